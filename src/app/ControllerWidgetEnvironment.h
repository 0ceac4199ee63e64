#pragma once

#include "data/DeviceType.h"
#include "widgets/WidgetEnvironment.h"

namespace zavori
{
/** What the widgets read of the controller: the window scale, the selected unit's type and the
    cabinet pictures' folder. Installed by the program while the controller exists. */
class ControllerWidgetEnvironment final : public WidgetEnvironment
{
public:
    float getGuiScale() const override;
    DeviceType getDeviceType() const override;
    juce::File getCabinetsFolder() const override;
};
} // namespace zavori
