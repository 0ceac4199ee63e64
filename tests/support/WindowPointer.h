#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace zavori::test
{
/** The mouse and the keyboard of a user at a window of the program: each event goes through the
    window's peer as the desktop delivers it, to whatever lies at that point of the window (or has
    the keyboard focus), modal states and focus rules included. Points are the window's own, and
    at(component, point) turns a point of a component into one. Message thread. */
struct WindowPointer
{
    explicit WindowPointer(juce::Component& window) : window(window) {}

    juce::Point<float> at(juce::Component& c, juce::Point<int> local) const
    {
        return window.getLocalPoint(&c, local).toFloat();
    }
    juce::Point<float> centreOf(juce::Component& c) const { return at(c, c.getLocalBounds().getCentre()); }

    void move(juce::Point<float> p, juce::ModifierKeys buttons = {}) const
    {
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition(window.localPointToGlobal(p));
        peer().handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, p, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }
    /** The pointer moved back to p when another test process has taken the display's one
        pointer away since (the framework's hover asks where it really is); nothing otherwise.
        For a wait on a hover: call it in the wait's condition. */
    void keepAt(juce::Point<float> p) const
    {
        if (juce::Desktop::getMousePosition() != window.localPointToGlobal(p).roundToInt())
            move(p);
    }
    void press(juce::Point<float> p) const
    {
        move(p);
        move(p, juce::ModifierKeys::leftButtonModifier);
    }
    void release(juce::Point<float> p) const { move(p); }
    void click(juce::Point<float> p) const
    {
        press(p);
        release(p);
    }
    /** A press at from, moves in steps towards to with the button held, the release at to: no
        message is delivered in between, as when a hand moves fast. */
    void drag(juce::Point<float> from, juce::Point<float> to, int steps = 8) const
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * ((float) i / (float) steps), juce::ModifierKeys::leftButtonModifier);
        release(to);
    }
    void wheel(juce::Point<float> p, float deltaY) const
    {
        move(p);
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        peer().handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, p, juce::Time::currentTimeMillis(), details);
    }
    /** A key press as the window's peer takes it: to the focused component, or to the modal one
        (an open menu) that blocks it. True when some component used it. */
    /** The display's one keyboard focus is shared with the windows of the tests that run beside
        this one, and a key reaches the page only while this window holds it: the key is pressed
        once the window has the focus back. A key pressed without the focus went to the window
        alone, where nothing takes it, so pressing it again changes nothing twice. */
    bool key(const juce::KeyPress& k) const
    {
        return runMessageLoopUntil([&] {
            auto& p = peer();
            if (! p.isFocused())
            {
                p.grabFocus();
                return false;
            }
            return p.handleKeyPress(k);
        });
    }

    /** Keys a player presses one right after the other, taken before the window turns to
        anything else (a timer, a page's tick): the first is pressed as key() presses it, and the
        others in the same turn of the message loop as the first is used. Waiting for the focus
        between two of them would let the program's timers run in between, as they do whenever
        another test's window has taken the display's one focus. True when each key was used. */
    bool keysInOneTurn(std::initializer_list<juce::KeyPress> keys) const
    {
        bool used = true;
        const bool pressed = runMessageLoopUntil([&] {
            auto& p = peer();
            if (! p.isFocused())
            {
                p.grabFocus();
                return false;
            }
            auto k = keys.begin();
            if (k == keys.end() || ! p.handleKeyPress(*k))
                return k == keys.end();
            while (++k != keys.end())
                used = p.handleKeyPress(*k) && used;
            return true;
        });
        return pressed && used;
    }

    juce::ComponentPeer& peer() const { return *window.getPeer(); }
    juce::Component& window;
};
/** Waits until the window is the display's focused window. A menu of the bar closes at once
    while no window of the program has the focus, and every test process on the display shares
    that one focus: the window takes it back as the user's click on it would. */
inline bool windowHasFocus(juce::Component& window)
{
    return runMessageLoopUntil([&] {
        auto* peer = window.getPeer();
        if (peer != nullptr && ! peer->isFocused())
            peer->grabFocus();
        return peer != nullptr && peer->isFocused();
    }, 5000);
}
} // namespace zavori::test
