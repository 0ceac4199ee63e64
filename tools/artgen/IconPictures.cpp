#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList iconPictures()
{
    return {};
}
} // namespace zavori::artgen
