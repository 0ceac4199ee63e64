#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** Model name of a device type for titles and messages: "ZT-515", "KY-626", "Pelka", "D.R.X.",
    "Halvo"; empty for every other type (the Tarvik included, which has no pages). */
juce::String getDeviceName(DeviceType deviceType);

/** Full product name of a device type ("Corvane Tarvik" for 5); empty for unknown types. */
juce::String getProductName(DeviceType deviceType);

/** The window title of a unit: "Corvane " + model name + " - " + the unit's display name. */
juce::String getDeviceTitle(DeviceType deviceType, const juce::String& displayName);
} // namespace zavori
