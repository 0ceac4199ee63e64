#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList cabinetPictures()
{
    return {};
}
} // namespace zavori::artgen
