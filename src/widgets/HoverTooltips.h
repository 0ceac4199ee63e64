#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The tooltips of a window's components, there only while the mouse is over the window: a
    tooltip window ticks (its own timer and the desktop's mouse watch, about eighteen times a
    second) for as long as it exists, also while the mouse is elsewhere and no tip can show.

    The area hears the mouse leave only from the component the mouse was last over. When that
    component goes (a page replaced under the mouse) and the mouse then leaves the window, no exit
    comes: while the tips are on, a slow check of its own therefore also looks whether the pointer
    is still over the area, and ends the tips when it is not.

    Message thread only. */
class HoverTooltips final : private juce::MouseListener,
                            private juce::Timer
{
public:
    /** area: the component (and its children) whose tips show, outliving this object. */
    HoverTooltips(juce::Component& area, int delayBeforeTipMs);
    ~HoverTooltips() override;

    /** The tooltip window while the mouse is over the area, else null. */
    juce::TooltipWindow* getWindow() const noexcept { return window.get(); }

private:
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void timerCallback() override;
    bool isMouseOverArea() const;
    void showTips();
    void endTips();

    juce::Component& area;
    const int delayMs;
    std::unique_ptr<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE(HoverTooltips)
};
} // namespace zavori
