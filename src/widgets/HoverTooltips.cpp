#include "widgets/HoverTooltips.h"

namespace zavori
{
namespace
{
// How often the pointer is looked at while the tips are on.
constexpr int pointerCheckMs = 500;
} // namespace

HoverTooltips::HoverTooltips(juce::Component& areaToWatch, int delayBeforeTipMs) : area(areaToWatch), delayMs(delayBeforeTipMs)
{
    area.addMouseListener(this, true);
    if (area.isMouseOver(true))
        showTips();
}

HoverTooltips::~HoverTooltips()
{
    area.removeMouseListener(this);
}

void HoverTooltips::showTips()
{
    if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow>(nullptr, delayMs);
    startTimer(pointerCheckMs);
}

void HoverTooltips::endTips()
{
    stopTimer();
    window.reset();
}

void HoverTooltips::mouseEnter(const juce::MouseEvent&)
{
    showTips();
}

void HoverTooltips::mouseExit(const juce::MouseEvent&)
{
    // The exit from one child comes before the entry into the next: only a mouse that has left
    // the whole area ends the tips (the framework already counts the component it moved to).
    if (! area.isMouseOver(true))
        endTips();
}

void HoverTooltips::timerCallback()
{
    if (! isMouseOverArea())
        endTips();
}

bool HoverTooltips::isMouseOverArea() const
{
    if (area.isMouseOver(true))
        return true;
    // The component under the mouse may have gone without a word: the pointer itself decides.
    return area.isShowing() && area.getScreenBounds().contains(juce::Desktop::getMousePosition());
}
} // namespace zavori
