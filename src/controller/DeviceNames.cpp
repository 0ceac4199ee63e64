#include "controller/DeviceNames.h"

namespace zavori
{
juce::String getDeviceName(int deviceType)
{
    switch (deviceType)
    {
        case 1: return "ZT-515";
        case 2: return "KY-626";
        case 3: return "Pelka";
        case 4: return "D.R.X.";
        case 6: return "Halvo";
        default: return {};
    }
}

juce::String getProductName(int deviceType)
{
    if (deviceType == 5)
        return "Corvane Tarvik";
    const auto model = getDeviceName(deviceType);
    return model.isEmpty() ? juce::String() : "Corvane " + model;
}

juce::String getDeviceTitle(int deviceType, const juce::String& displayName)
{
    return "Corvane " + getDeviceName(deviceType) + " - " + displayName;
}
} // namespace zavori
