#pragma once

#include "data/DeviceType.h"

namespace zavori
{
/** What the preset files record of the connected unit and of the editor that writes them.
    With no unit connected the device type is DeviceType::none. */
struct PresetUnitInfo
{
    DeviceType deviceType = DeviceType::none;
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    int softwareMajor = 0;
    int softwareIntermediate = 0;
    int softwareMinor = 0;
};
} // namespace zavori
