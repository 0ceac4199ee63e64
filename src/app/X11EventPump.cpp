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
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr && windowSystem->isX11Available() ? windowSystem->getDisplay() : nullptr;
}

/** The X connection's descriptor when Xlib holds events nobody has handled, else -1. */
int connectionWithEventsWaiting()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return -1;
    // Asked at every frame, most often of an empty queue: its length is read as it stands first,
    // without taking the display's lock. Only the message thread, this one, reads the connection
    // (the framework's X calls all run on it), so the queue cannot grow meanwhile.
    if (QLength(display) == 0)
        return -1;
    auto& xlib = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // QueuedAlready: only what Xlib holds, without reading the socket.
    if (xlib.xEventsQueued(display, QueuedAlready) == 0)
        return -1;
    return xlib.xConnectionNumber(display);
}
} // namespace

X11EventPump::X11EventPump(juce::Component& w) : window(w)
{
    window.addComponentListener(this);
    attachToPeer();
}

X11EventPump::~X11EventPump()
{
    window.removeComponentListener(this);
    detachFromPeer();
}

void X11EventPump::attachToPeer()
{
    auto* current = frameworkDisplay() != nullptr ? window.getPeer() : nullptr;
    if (current != peer)
        detachFromPeer();
    peer = current;
    // Added again even to the same address: a peer deleted without a word (removeFromDesktop)
    // may have left its place to the new one. A listener is added once at most.
    if (peer != nullptr)
        peer->addVBlankListener(this);
}

void X11EventPump::detachFromPeer()
{
    // A peer the window has already let go of has taken its listeners with it.
    if (peer != nullptr && juce::ComponentPeer::isValidPeer(peer))
        peer->removeVBlankListener(this);
    peer = nullptr;
}

void X11EventPump::takeEventsSentSoFar()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        // A round trip: whatever the server sent before its answer is in Xlib's queue after it.
        juce::X11Symbols::getInstance()->xSync(display, False);
    }
    if (const int connection = connectionWithEventsWaiting(); connection >= 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
}

std::optional<juce::Point<int>> X11EventPump::serverPositionOf(juce::Component& topLevel)
{
    auto* display = frameworkDisplay();
    auto* peer = topLevel.getPeer();
    if (display == nullptr || peer == nullptr)
        return std::nullopt;
    auto& xlib = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto window = (::Window) peer->getNativeHandle();
    ::Window child = 0;
    int x = 0, y = 0;
    if (xlib.xTranslateCoordinates(display, window, xlib.xRootWindow(display, xlib.xDefaultScreen(display)), 0, 0, &x, &y,
                                   &child) == 0)
        return std::nullopt;
    return juce::Point<int>(x, y) / juce::Desktop::getInstance().getGlobalScaleFactor();
}

void X11EventPump::onVBlank()
{
    if (posted->load() || connectionWithEventsWaiting() < 0)
        return;
    // Handled from the message loop, not inside the peer's own frame callback: the events may
    // do anything to the window, its peer included.
    posted->store(true);
    juce::MessageManager::callAsync([flag = posted] {
        flag->store(false);
        const int connection = connectionWithEventsWaiting();
        // The handler takes the lock itself, and handles every event queued, also those that
        // come while it runs.
        if (connection >= 0)
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(connection);
    });
}
} // namespace zavori
