// Arbitrary firmware files as the firmware search finds them in the firmware folder: the
// header of a single-channel file and the name of a two-channel pair. The first byte picks the
// unit, the second the length of the name; then come the name and the file's bytes. The found
// version must be one that the file's header or name gives.

#include "FuzzHarness.h"

#include "data/FirmwareFile.h"
#include "data/FirmwareFileSearch.h"
#include "web/UntrustedText.h"

#include <cstdint>

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    fuzz::silenceLog();

    static constexpr DeviceType types[] = { DeviceType::zt515, DeviceType::pelka, DeviceType::drx, DeviceType::halvo };
    const DeviceType deviceType = types[data[0] & 3];
    const size_t nameLength = std::min<size_t>(data[1], size - 2);
    // The framework gives file names as well-formed text.
    const auto name = textFromUntrustedBytes(data + 2, nameLength);
    const auto* content = data + 2 + nameLength;
    const auto contentSize = size - 2 - nameLength;

    const auto header = SingleChannelFirmwareHeader::read(content, contentSize);
    (void) header.version.toText();
    const auto named = TwoChannelFirmwareName::versionOf(name, deviceType);
    if (named.has_value())
        (void) named->toText();

    // On disk the name must be one plain file name: the search only ever sees such names.
    const auto& folder = fuzz::scratchFolder();
    const auto stem = juce::File::createLegalFileName(name).substring(0, 64);
    if (stem.isNotEmpty() && stem != "." && stem != "..")
    {
        for (const char* extension : { ".tfu", ".TFA", ".tfb" })
            folder.getChildFile(stem + extension).replaceWithData(content, contentSize);

        if (const auto found = findNewestFirmware(folder, deviceType, FirmwareVersion { data[0] >> 6, 0 }))
        {
            const bool singleChannel = deviceType == DeviceType::pelka || deviceType == DeviceType::drx;
            const auto expected = singleChannel ? std::optional<FirmwareVersion>(header.version)
                                                : TwoChannelFirmwareName::versionOf(stem, deviceType);
            if (found->file.getParentDirectory() != folder || ! expected.has_value() || ! (found->version == *expected))
                __builtin_trap();
        }
    }
    fuzz::emptyScratchFolder();
    return 0;
}
