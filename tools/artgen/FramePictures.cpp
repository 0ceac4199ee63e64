#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList framePictures()
{
    return {};
}
} // namespace zavori::artgen
