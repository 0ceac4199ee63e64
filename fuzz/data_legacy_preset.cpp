// Feeds arbitrary bytes to one reader of the binary presets of earlier editions and decodes
// what it read.
#include "data/LegacyPresetImport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zavori::LegacyPresetImage image;
    if (zavori::readPresetData(image, data, size) == zavori::LegacyReadResult::read)
    {
        zavori::decodeLegacyParameters(image);
        (void) image.getName();
        for (unsigned k = 0; k < 36; ++k)
            (void) image.getValue(k);
    }
    return 0;
}
