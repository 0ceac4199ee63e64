// The framework declares its X11 window system and the Xlib entry points it loaded only for
// files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
// How a host runs the framework's handler of a file descriptor (the X connection's here).
#include <juce_events/native/juce_linux_EventLoopInternal.h>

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
    if (frameworkDisplay() != nullptr)
        startTimer(checkIntervalMs);
}

X11EventPump::~X11EventPump()
{
    stopTimer();
}

void X11EventPump::timerCallback()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;

    int connection = -1;
    {
        auto& xlib = *juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        // QueuedAlready: only what Xlib holds, without reading the socket.
        if (xlib.xEventsQueued(display, QueuedAlready) == 0)
            return;
        connection = xlib.xConnectionNumber(display);
    }
    // The handler takes the lock itself, and handles every event queued, also those that come
    // while it runs.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
}
} // namespace zavori
