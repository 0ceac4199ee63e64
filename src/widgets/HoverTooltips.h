#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zavori
{
/** The tooltips of a window's components. The framework's tooltip window finds the tip under
    the mouse by ticking (its own timer and the desktop's mouse watch, which asks the X server
    where the pointer is, about eighteen times a second) for as long as it exists, also while
    the pointer rests on a control that has no tip or while its tip shows. Here the mouse's own
    events over the area say which component the pointer is over: a tip window is made only once
    the pointer has stayed delayBeforeTipMs over a component with a tip, shows that tip as the
    framework's window draws it (the look-and-feel's tooltip bounds and drawing), and goes when
    the pointer moves to another one, clicks, turns the wheel or leaves the area. A pointer at
    rest over a component without a tip keeps nothing ticking.

    The area hears the mouse leave only from the component the mouse was last over. When that
    component goes (a page replaced under the mouse) and the mouse then leaves the window, no exit
    comes: while a tip is due or shown, a slow check of its own therefore also looks whether the
    pointer is still over that component, and ends the tip when it is not.

    Message thread only. */
class HoverTooltips final : private juce::MouseListener,
                            private juce::Timer
{
public:
    /** area: the component (and its children) whose tips show, outliving this object.
        programInFront: whether the user works in this program now (tips show only then); empty:
        the framework's answer, which follows the display's keyboard focus.
        pointerPosition: where the pointer is on the screen; empty: the framework's answer, which
        asks the X server. */
    HoverTooltips(juce::Component& area, int delayBeforeTipMs, std::function<bool()> programInFront = {},
                  std::function<juce::Point<int>()> pointerPosition = {});
    ~HoverTooltips() override;

    /** The tip window while a tip shows, else null. */
    juce::Component* getWindow() const noexcept { return window.get(); }
    /** True while a tip is due (the pointer resting on a component with one) or shown. */
    bool isWatching() const noexcept { return isTimerRunning(); }

private:
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback() override;

    /** The pointer is over c at pos (screen): a tip of its own becomes due, another one goes. */
    void pointerOver(juce::Component* c, juce::Point<int> pos);
    juce::String tipFor(juce::Component& c) const;
    bool isPointerOverTipComponent() const;
    /** Visible all the way up to a window on the desktop; unlike isShowing(), without asking
        the X server whether that window is minimised (the pointer leaves a window that goes). */
    static bool isOnDesktop(const juce::Component& c);
    void endTip();

    juce::Component& area;
    const int delayMs;
    const std::function<bool()> inFront;
    const std::function<juce::Point<int>()> pointerAt;
    juce::Component::SafePointer<juce::Component> tipComponent;
    juce::String tip;
    juce::Point<int> pointer;
    bool due = false;
    std::unique_ptr<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE(HoverTooltips)
};
} // namespace zavori
