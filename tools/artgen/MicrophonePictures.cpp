#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
PictureList microphonePictures()
{
    return {};
}
} // namespace zavori::artgen
