#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList knobPictures()
{
    return {};
}

PictureList knobPreviews()
{
    return {};
}
} // namespace zavori::artgen
