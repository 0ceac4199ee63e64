#include "controller/DeviceNames.h"

#include "data/UnitFamily.h"

namespace zavori
{
juce::String getDeviceName(DeviceType deviceType)
{
    if (const auto* family = UnitFamily::forDeviceType(deviceType))
        return family->displayName;
    // The KY-626 has no pages, but the device menu and its version message name it.
    return deviceType == DeviceType::ky626 ? juce::String("KY-626") : juce::String();
}

juce::String getProductName(DeviceType deviceType)
{
    // The Tarvik has no pages nor device name, but the incompatible-unit message names its product.
    if (deviceType == DeviceType::tarvik)
        return "Corvane Tarvik";
    const auto model = getDeviceName(deviceType);
    return model.isEmpty() ? juce::String() : "Corvane " + model;
}

juce::String getDeviceTitle(DeviceType deviceType, const juce::String& displayName)
{
    return "Corvane " + getDeviceName(deviceType) + " - " + displayName;
}
} // namespace zavori
