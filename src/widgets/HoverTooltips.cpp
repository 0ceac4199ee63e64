#include "widgets/HoverTooltips.h"

namespace zavori
{
HoverTooltips::HoverTooltips(juce::Component& areaToWatch, int delayBeforeTipMs) : area(areaToWatch), delayMs(delayBeforeTipMs)
{
    area.addMouseListener(this, true);
    if (area.isMouseOver(true))
        window = std::make_unique<juce::TooltipWindow>(nullptr, delayMs);
}

HoverTooltips::~HoverTooltips()
{
    area.removeMouseListener(this);
}

void HoverTooltips::mouseEnter(const juce::MouseEvent&)
{
    if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow>(nullptr, delayMs);
}

void HoverTooltips::mouseExit(const juce::MouseEvent&)
{
    // The exit from one child comes before the entry into the next: only a mouse that has left
    // the whole area ends the tips (the framework already counts the component it moved to).
    if (! area.isMouseOver(true))
        window.reset();
}
} // namespace zavori
