// Unpacks arbitrary bytes as a downloaded cabinet container, in both modes. The first byte picks
// the mode and whether the rest is the file itself or an XML text to compress first (so that the
// fuzzer also reaches the payload handling behind the zlib layer).

#include "FuzzHarness.h"

#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const bool descriptionOnly = (data[0] & 1) != 0;
    const bool compressFirst = (data[0] & 2) != 0;
    const auto content = compressFirst ? zavori::fuzz::zlibCompressed(data + 1, size - 1)
                                       : juce::MemoryBlock(data + 1, size - 1);

    const auto& folder = zavori::fuzz::scratchFolder();
    auto container = folder.getChildFile(descriptionOnly ? "Cab.infocab" : "Cab.qlcab");
    container.replaceWithData(content.getData(), content.getSize());

    bool verified = false;
    zavori::unpackCabinetContainer(container, descriptionOnly, &verified, "0cc175b9c0f1b6a831c399e269772661");

    zavori::fuzz::emptyScratchFolder();
    return 0;
}
