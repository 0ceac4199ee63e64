#pragma once

#include <cstdint>

namespace zavori
{
/** The unit models by the device type number the USB link assigns (none: no unit). The ZT-515
    and the Halvo are two-channel units, the Pelka and the D.R.X. single-channel units; the
    KY-626 and the Tarvik have names but no pages. What a type means for the program, UnitFamily
    (data/UnitFamily.h) answers. The numbers are the unit's own: they travel in its identity
    report, on the command line and in firmware headers. */
enum class DeviceType : int
{
    none = 0,
    zt515 = 1,
    ky626 = 2,
    pelka = 3,
    drx = 4,
    tarvik = 5,
    halvo = 6
};

/** The device type a unit, a file or the command line gives by number; none for a number no
    model has. */
constexpr DeviceType deviceTypeFromNumber(int number) noexcept
{
    return number >= static_cast<int>(DeviceType::zt515) && number <= static_cast<int>(DeviceType::halvo)
               ? static_cast<DeviceType>(number)
               : DeviceType::none;
}

/** The number of a device type, as the unit sends it and the log prints it. */
constexpr int deviceTypeNumber(DeviceType type) noexcept { return static_cast<int>(type); }

/** What the unit is running, byte 1 of its identity report (unknown until the report came). A
    unit may report a number none of these names: it is kept, and is neither mode. */
enum class UnitMode : int
{
    unknown = 0,
    firmwareLoader = 1,
    normal = 2
};

/** The unit mode of an identity report's byte 1, kept as the unit sent it. */
constexpr UnitMode unitModeFromReport(std::uint8_t byte) noexcept { return static_cast<UnitMode>(byte); }

/** The number of a unit mode, as the unit sends it and the log prints it. */
constexpr int unitModeNumber(UnitMode mode) noexcept { return static_cast<int>(mode); }
} // namespace zavori
