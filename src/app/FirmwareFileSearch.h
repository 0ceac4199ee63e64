#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace zavori
{
struct FirmwareVersion
{
    int major = 0;
    int minor = 0;

    bool isOlderThan(const FirmwareVersion& other) const noexcept
    {
        return major < other.major || (major == other.major && minor < other.minor);
    }
};

/** The newest firmware file for a device type among the files directly in `folder`:
    - types 3 and 4: "*.tfu" files whose header names the type (byte 1), version in bytes 4 and 5
      (each of the three bytes masked with 0x9B);
    - types 1 and 6: "*.tfa" files named "Corvane_ZT515_v<major>_<minor>" (type 1) or
      "Corvane_Halvo_v<major>_<minor>" (type 6) that have a ".tfb" companion of the same name.
    Nothing for other types, an empty or missing folder, or when no file qualifies. Files that
    cannot be read or whose names carry no version are skipped. */
std::optional<FirmwareVersion> findNewestFirmwareFile(const juce::File& folder, int deviceType);
} // namespace zavori
