#pragma once

namespace zavori
{
/** The unit models by the device type number the USB link assigns (0 = no unit). Types 1 and 6
    are two-channel units, 3 and 4 single-channel units; 2 and 5 have names but no pages. What
    a type means for the program, UnitFamily (data/UnitFamily.h) answers. */
enum DeviceType
{
    deviceTypeNone = 0,
    deviceTypeZT515 = 1,
    deviceTypeKY626 = 2,
    deviceTypePelka = 3,
    deviceTypeDRX = 4,
    deviceTypeTarvik = 5,
    deviceTypeHalvo = 6
};

/** What the unit is running, byte 1 of its identity report (0 until the report came). */
enum UnitMode
{
    unitModeUnknown = 0,
    unitModeFirmwareLoader = 1,
    unitModeNormal = 2
};
} // namespace zavori
