#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zavori
{
/** A firmware version as the units and the firmware files give it: major and minor number,
    written "major.minor" with two decimals for the minor (2.07). */
struct FirmwareVersion
{
    int major = 0;
    int minor = 0;

    bool isOlderThan(const FirmwareVersion& other) const noexcept
    {
        return major < other.major || (major == other.major && minor < other.minor);
    }
    bool operator==(const FirmwareVersion& other) const noexcept { return major == other.major && minor == other.minor; }

    /** major + minor / 100 with two decimals, as the pages show it: 3.05 for {3, 5}, 3.50 for
        {2, 150}, 257.55 for the {255, 255} of a unit that reported no version. */
    juce::String toText() const;
};

/** What the first six bytes of a single-channel firmware file (".tfu") say: byte 1 the device
    type the firmware is made for, bytes 4 and 5 its major and minor version, each stored XOR-ed
    with firmwareHeaderMask. The rest of the file is the unit's own business. */
struct SingleChannelFirmwareHeader
{
    static constexpr std::uint8_t firmwareHeaderMask = 0xD3;
    static constexpr std::size_t size = 6;

    DeviceType deviceType = DeviceType::none;
    FirmwareVersion version;

    /** Bytes past `count` read as zero, so a short file names no device type; nor does a type
        byte no model has (DeviceType::none). */
    static SingleChannelFirmwareHeader read(const std::uint8_t* bytes, std::size_t count);
    /** The six header bytes of a file for that type and version (the unmasked bytes 0, 2 and 3
        are zero). */
    static std::array<std::uint8_t, size> make(DeviceType deviceType, FirmwareVersion version);
};

/** The two-channel firmware comes as a pair of files, ".tfa" then ".tfb", whose version is in
    their name: the model's prefix, the major version, "_", the minor version
    ("Corvane_Halvo_v4_09"). */
namespace TwoChannelFirmwareName
{
/** The model's prefix from the family table ("Corvane_ZT515_v", "Corvane_Halvo_v"); empty for
    a type without two-channel firmware files. */
juce::String prefixFor(DeviceType deviceType);

/** The version in a file name without extension: the number between the prefix and the last
    "_", and the number after it, each read as a leading decimal integer (no digits give 0).
    Nothing when the name lacks the type's prefix or has no "_" after it. */
std::optional<FirmwareVersion> versionOf(const juce::String& nameWithoutExtension, DeviceType deviceType);
} // namespace TwoChannelFirmwareName
} // namespace zavori
