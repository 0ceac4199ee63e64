#include "app/ControllerWidgetEnvironment.h"

#include "app/ShellController.h"

namespace zavori
{
float ControllerWidgetEnvironment::getGuiScale() const
{
    auto* controller = MainTraitement::getInstance();
    return controller != nullptr ? ShellController(*controller).getGuiScale() : 1.0f;
}

int ControllerWidgetEnvironment::getDeviceType() const
{
    auto* controller = MainTraitement::getInstance();
    return controller != nullptr ? controller->getUnitState().deviceType.load() : 0;
}

juce::File ControllerWidgetEnvironment::getCabinetsFolder() const
{
    auto* controller = MainTraitement::getInstance();
    return controller != nullptr ? controller->getCabinetFolder() : juce::File();
}
} // namespace zavori
