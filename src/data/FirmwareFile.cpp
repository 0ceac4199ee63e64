/*
 * Turns firmware versions into text, reads and builds the masked header of single-channel firmware
 * files, and takes the version from a two-channel firmware file name. Header bytes 1, 4 and 5 hold
 * the device type, major and minor, each XORed with firmwareHeaderMask; make leaves every other
 * byte 0 and read removes the mask. A two-channel name is the family prefix, then the major, an
 * underscore and the minor, so the prefix followed by 3_12 gives 3 and 12.
 */
#include "data/FirmwareFile.h"

#include "data/UnitFamily.h"
#include "platform/NumberText.h"

namespace zavori
{
// Two decimals: major 2 with minor 5 gives 2.05.
juce::String FirmwareVersion::toText() const
{
    // Single precision, as the units' own version texts are made.
    return juce::String(static_cast<float>(major) + static_cast<float>(minor) / 100.0f, 2);
}

SingleChannelFirmwareHeader SingleChannelFirmwareHeader::read(const std::uint8_t* bytes, std::size_t count)
{
    // A file too short for a field gives 0 there: no device type, no version worth sending.
    const auto unmasked = [&](std::size_t at) {
        return bytes != nullptr && at < count ? static_cast<int>(bytes[at] ^ firmwareHeaderMask) : 0;
    };
    SingleChannelFirmwareHeader header;
    header.deviceType = deviceTypeFromNumber(unmasked(1));
    header.version = { unmasked(4), unmasked(5) };
    return header;
}

std::array<std::uint8_t, SingleChannelFirmwareHeader::size> SingleChannelFirmwareHeader::make(DeviceType deviceType,
                                                                                               FirmwareVersion version)
{
    std::array<std::uint8_t, size> bytes {};
    bytes[1] = static_cast<std::uint8_t>(deviceTypeNumber(deviceType) ^ firmwareHeaderMask);
    bytes[4] = static_cast<std::uint8_t>(version.major ^ firmwareHeaderMask);
    bytes[5] = static_cast<std::uint8_t>(version.minor ^ firmwareHeaderMask);
    return bytes;
}

namespace TwoChannelFirmwareName
{
juce::String prefixFor(DeviceType deviceType)
{
    const auto* family = UnitFamily::forDeviceType(deviceType);
    // A type with no family gives an empty prefix, which versionOf rejects.
    return family != nullptr ? family->firmwareFilePrefix : "";
}

std::optional<FirmwareVersion> versionOf(const juce::String& name, DeviceType deviceType)
{
    const auto prefix = prefixFor(deviceType);
    if (prefix.isEmpty() || ! name.startsWith(prefix))
        return std::nullopt;
    const auto lastSeparator = name.lastIndexOfChar('_');
    // Also rejects a name without an underscore (index -1) and one whose last underscore lies
    // inside the prefix.
    if (lastSeparator < prefix.length())
        return std::nullopt;
    return FirmwareVersion { NumberText::readInt(name.substring(prefix.length(), lastSeparator), 0),
                             NumberText::readInt(name.substring(lastSeparator + 1), 0) };
}
} // namespace TwoChannelFirmwareName
} // namespace zavori
