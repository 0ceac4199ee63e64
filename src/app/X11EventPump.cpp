// The framework declares its X11 window system and the Xlib entry points it loaded only for
// files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/X11EventPump.h"

namespace zavori
{
namespace
{
// How long an event may wait in Xlib's queue at most.
constexpr int checkIntervalMs = 10;

::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr && windowSystem->isX11Available() ? windowSystem->getDisplay() : nullptr;
}
} // namespace

X11EventPump::X11EventPump()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;

    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // An input-only window that is never mapped: nothing of it is seen, and an event sent to it
    // with an empty mask goes to the client that made it, this program.
    wakeWindow = x->xCreateWindow(display, x->xDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly,
                                  nullptr, 0, nullptr);
    wakeAtom = x->xInternAtom(display, "ZAVORI_EVENT_PUMP", False);
    startTimer(checkIntervalMs);
}

X11EventPump::~X11EventPump()
{
    stopTimer();
    auto* display = frameworkDisplay();
    if (display != nullptr && wakeWindow != 0)
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xDestroyWindow(display, wakeWindow);
    }
}

bool X11EventPump::pumpQueuedEvents()
{
    auto* display = frameworkDisplay();
    if (display == nullptr || wakeWindow == 0)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // QueuedAlready: only what Xlib holds, without reading the socket (which would strand more).
    if (x->xEventsQueued(display, QueuedAlready) == 0)
        return false;

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.display = display;
    wake.xclient.window = wakeWindow;
    wake.xclient.message_type = wakeAtom;
    wake.xclient.format = 32;
    x->xSendEvent(display, wakeWindow, False, NoEventMask, &wake);
    x->xFlush(display);
    return true;
}

void X11EventPump::timerCallback()
{
    pumpQueuedEvents();
}
} // namespace zavori
