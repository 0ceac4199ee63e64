#pragma once

#include <juce_events/juce_events.h>

namespace zavori
{
/** Makes the framework handle X events that Xlib has already read.

    The framework's Linux message loop handles X events only when the X connection's socket turns
    readable. But Xlib also reads the socket whenever it waits for the reply to a request, and
    the framework makes such requests all the time outside its event handler (every isShowing()
    asks the window manager's state of the window, every geometry or pointer query); the events
    that arrive meanwhile go into Xlib's own queue, the socket is empty again, and the loop sleeps
    on it while they wait. They are handled only when the server next sends something, most often
    the next mouse move. The configure and expose events that follow a window resize are the ones
    that matter: after a page swap the window took its new size on the screen but the newly
    uncovered part stayed unpainted until the mouse moved.

    While events wait in Xlib's queue, the pump has the X server send the program an empty client
    message on a window of its own; its arrival makes the socket readable, and the framework's
    handler then takes every queued event in order (and ignores the message, whose window it does
    not know).

    Threads: message thread only (the check runs on a framework timer). */
class X11EventPump final : private juce::Timer
{
public:
    X11EventPump();
    ~X11EventPump() override;

    /** Looks at Xlib's queue once; true when events were waiting there (a wake-up was sent). */
    bool pumpQueuedEvents();

private:
    void timerCallback() override;

    unsigned long wakeWindow = 0; // an X window id; 0 without an X display
    unsigned long wakeAtom = 0;

    JUCE_DECLARE_NON_COPYABLE(X11EventPump)
};
} // namespace zavori
