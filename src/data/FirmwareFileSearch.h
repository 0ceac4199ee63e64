#pragma once

#include "data/DeviceType.h"
#include "data/FirmwareFile.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace zavori
{
/** A firmware file for a unit, as found in the firmware folder: the file itself (".tfu", or
    ".tfa" for the two-channel units) with the ".tfb" companion of a two-channel pair. */
struct FirmwareFileChoice
{
    juce::File file;
    juce::File companion; // two-channel units only
    FirmwareVersion version;
};

/** Files larger than this are no firmware of ours (a few hundred kilobytes are usual). */
constexpr juce::int64 maximumFirmwareFileBytes = 8 * 1024 * 1024;

/** The newest firmware file for a device type among the files directly in `folder` whose version
    is at least `minimum`:
    - types 3 and 4: ".tfu" files whose header names the type (SingleChannelFirmwareHeader);
    - types 1 and 6: ".tfa" files named after the model (TwoChannelFirmwareName) that have a
      ".tfb" companion of the same name.
    Extensions match in any case. A file (or companion) that is empty or larger than
    maximumFirmwareFileBytes is no firmware, whatever version it claims, so it never hides one
    that the page could send. Among files of the same version the one whose name sorts last
    wins, so the choice does not depend on the order the folder lists its files. Nothing for other
    types, an empty or missing folder, or when no file qualifies; files that cannot be read or
    whose names carry no version are skipped. */
std::optional<FirmwareFileChoice> findNewestFirmware(const juce::File& folder, DeviceType deviceType,
                                                     FirmwareVersion minimum = {});

/** The file the firmware page sends to a unit in its loader: the newest for the device type of
    at least the oldest firmware the page installs (2.07 for the single-channel units, 3.00 for
    the two-channel ones). Nothing when the folder holds none; a unit is not sent into its loader
    then, as nothing could bring it back. */
std::optional<FirmwareFileChoice> findInstallableFirmware(const juce::File& folder, DeviceType deviceType);

/** The version of findNewestFirmware's file, for the shell's firmware checks. */
std::optional<FirmwareVersion> findNewestFirmwareFile(const juce::File& folder, DeviceType deviceType);
} // namespace zavori
