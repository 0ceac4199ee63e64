#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList meterPictures()
{
    return {};
}

PictureList meterPreviews()
{
    return {};
}
} // namespace zavori::artgen
