#include "controller/DeviceNames.h"

#include "data/DeviceType.h"

namespace zavori
{
juce::String getDeviceName(int deviceType)
{
    switch (deviceType)
    {
        case deviceTypeZT515: return "ZT-515";
        case deviceTypeKY626: return "KY-626";
        case deviceTypePelka: return "Pelka";
        case deviceTypeDRX: return "D.R.X.";
        case deviceTypeHalvo: return "Halvo";
        default: return {};
    }
}

juce::String getProductName(int deviceType)
{
    if (deviceType == deviceTypeTarvik)
        return "Corvane Tarvik";
    const auto model = getDeviceName(deviceType);
    return model.isEmpty() ? juce::String() : "Corvane " + model;
}

juce::String getDeviceTitle(int deviceType, const juce::String& displayName)
{
    return "Corvane " + getDeviceName(deviceType) + " - " + displayName;
}
} // namespace zavori
