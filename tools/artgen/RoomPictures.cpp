#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList roomPictures()
{
    return {};
}
} // namespace zavori::artgen
