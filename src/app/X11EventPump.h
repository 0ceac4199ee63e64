#pragma once

#include <juce_events/juce_events.h>

namespace zavori
{
/** Hands the framework the X events that Xlib has read but nobody has handled.

    The framework's Linux message loop handles X events only when the X connection's socket turns
    readable. But Xlib also reads the socket whenever it waits for the reply to a request, and
    the framework makes such requests all the time outside its event handler (every isShowing()
    asks for the window manager's state of the window, every geometry or pointer query); the
    events that arrive meanwhile go into Xlib's own queue, the socket is empty again, and the loop
    sleeps on it while they wait. They are handled only when the server next sends something at a
    moment the loop is waiting, most often on the next mouse move. The configure and expose events
    that follow a window resize are the ones that show: after a page swap the window had its new
    size on the screen, but the part it uncovered stayed unpainted until the mouse moved.

    The pump looks at Xlib's queue at short intervals and, when events wait there, runs the
    framework's own handler of the X connection, which takes them all in order.

    Threads: message thread only (the check runs on a framework timer). */
class X11EventPump final : private juce::Timer
{
public:
    X11EventPump();
    ~X11EventPump() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE(X11EventPump)
};
} // namespace zavori
