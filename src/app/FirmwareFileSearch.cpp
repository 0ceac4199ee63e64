/*
 * Scans a folder's direct files for the newest firmware version of a device type. One of two
 * readers is picked by type: types 3 and 4 are read from header bytes, and types 1 and 6 from file
 * names.
 */
#include "app/FirmwareFileSearch.h"

namespace zavori
{
namespace
{
constexpr std::uint8_t tfuMask = 0x9B;

std::optional<FirmwareVersion> readTfuVersion(const juce::File& file, int deviceType)
{
    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return std::nullopt;
    std::uint8_t header[6] {};
    // Files shorter than six bytes are skipped.
    if (in.read(header, sizeof(header)) != static_cast<int>(sizeof(header)))
        return std::nullopt;
    // Byte 1, XORed with the mask, must equal the requested type; bytes 4 and 5 give major and
    // minor the same way.
    if ((header[1] ^ tfuMask) != deviceType)
        return std::nullopt;
    return FirmwareVersion { header[4] ^ tfuMask, header[5] ^ tfuMask };
}

std::optional<FirmwareVersion> readTfaVersion(const juce::File& file, const juce::String& prefix)
{
    const auto name = file.getFileNameWithoutExtension();
    if (! name.startsWith(prefix) || ! file.withFileExtension(".tfb").existsAsFile())
        return std::nullopt;
    const auto lastSeparator = name.lastIndexOfChar('_');
    // An underscore is needed after the prefix; without one, the last underscore lies inside the
    // prefix or the index is -1. For example, the prefix followed by "3_7" gives major 3 and minor
    // 7.
    if (lastSeparator < prefix.length())
        return std::nullopt;
    return FirmwareVersion { name.substring(prefix.length(), lastSeparator).getIntValue(),
                             name.substring(lastSeparator + 1).getIntValue() };
}
} // namespace

std::optional<FirmwareVersion> findNewestFirmwareFile(const juce::File& folder, int deviceType)
{
    juce::String pattern, prefix;
    switch (deviceType)
    {
        case 3:
        case 4: pattern = "*.tfu"; break;
        case 1: pattern = "*.tfa"; prefix = "Corvane_ZT515_v"; break;
        case 6: pattern = "*.tfa"; prefix = "Corvane_Halvo_v"; break;
        default: return std::nullopt;
    }
    if (! folder.isDirectory())
        return std::nullopt;

    std::optional<FirmwareVersion> best;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, pattern, juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto version = prefix.isEmpty() ? readTfuVersion(file, deviceType) : readTfaVersion(file, prefix);
        // Keeps the highest version by major, then minor; on a tie the first file found stays,
        // because isOlderThan is strict.
        if (version.has_value() && (! best.has_value() || best->isOlderThan(*version)))
            best = version;
    }
    return best;
}
} // namespace zavori
