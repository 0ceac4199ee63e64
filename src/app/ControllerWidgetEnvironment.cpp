/*
 * Reads the widgets' view of the controller through its singleton, fetched anew on every call;
 * each getter falls back to a neutral value while no controller exists.
 */
#include "app/ControllerWidgetEnvironment.h"

#include "app/ShellController.h"

namespace zavori
{
float ControllerWidgetEnvironment::getGuiScale() const
{
    auto* controller = MainTraitement::getInstance();
    return controller != nullptr ? ShellController(*controller).getGuiScale() : 1.0f;
}

DeviceType ControllerWidgetEnvironment::getDeviceType() const
{
    auto* controller = MainTraitement::getInstance();
    // The unit state's device type is atomic, so load() takes a single snapshot of it.
    return controller != nullptr ? controller->getUnitState().deviceType.load() : DeviceType::none;
}

juce::File ControllerWidgetEnvironment::getCabinetsFolder() const
{
    auto* controller = MainTraitement::getInstance();
    return controller != nullptr ? controller->getCabinetFolder() : juce::File();
}
} // namespace zavori
