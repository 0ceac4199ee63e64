// Arbitrary bytes as a store cabinet's preview download, decoded in memory as the preview does.
// The first byte picks whether the rest is the download itself or an XML text to compress
// first (so that the container's elements and the "Qvx" payload behind the zlib layer see
// varied input). What is accepted must hold a data file with its cabinet header.

#include "FuzzHarness.h"

#include "controller/PreviewCabinet.h"

#include <cstdint>

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::silenceLog();

    const auto bytes = (data[0] & 1) != 0 ? fuzz::zlibCompressed(data + 1, size - 1)
                                          : juce::MemoryBlock(data + 1, size - 1);

    CabinetListEntry entry;
    if (decodePreviewCabinet(bytes, "Cab", entry)
        && (entry.header == nullptr || entry.data.getSize() < 4 + sizeof(CabinetHeader)))
        __builtin_trap();
    return 0;
}
