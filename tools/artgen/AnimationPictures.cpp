#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList animationPictures()
{
    return {};
}
} // namespace zavori::artgen
