// Picture files from the user's folders go through the safe PNG decoder: whatever the bytes, it
// returns an image or a null image, never crashes and never reads outside the data.
#include "widgets/SafePngDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto image = zavori::decodePngSafely(data, size);
    if (image.isValid())
        (void) image.getPixelAt(image.getWidth() - 1, image.getHeight() - 1);
    return 0;
}
