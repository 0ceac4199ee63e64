#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <optional>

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

    The pump looks at Xlib's queue at each frame of the window (the framework's vertical-blank
    callback of its peer, which runs anyway to paint) and, when events wait there, has the
    framework's own handler of the X connection take them all in order, from the message loop.
    A timer of its own would wake the program a hundred times a second on top of the frames.

    Threads: message thread only. */
class X11EventPump final : private juce::ComponentListener, private juce::ComponentPeer::VBlankListener
{
public:
    /** window: the top-level component whose peer's frames drive the pump; it outlives this. */
    explicit X11EventPump(juce::Component& window);
    ~X11EventPump() override;

    /** Has the framework handle, now, every event the X server has sent so far. A window moved by
        the window manager learns where it stands from such an event, which may still wait in the
        queue: a window placed over it (a dialog centred on it) is placed after this. */
    static void takeEventsSentSoFar();
    /** Where the X server has the top-level component's window now (its top left on the screen):
        the framework learns of a move only from the window manager's word of it, which comes
        later. None without an X server or a window. */
    static std::optional<juce::Point<int>> serverPositionOf(juce::Component& topLevel);

private:
    void onVBlank() override;
    void componentParentHierarchyChanged(juce::Component&) override { attachToPeer(); }
    void attachToPeer();
    void detachFromPeer();

    juce::Component& window;
    juce::ComponentPeer* peer = nullptr;
    /** A handling of the queue is posted and has not run yet. */
    std::shared_ptr<std::atomic<bool>> posted = std::make_shared<std::atomic<bool>>(false);

    JUCE_DECLARE_NON_COPYABLE(X11EventPump)
};
} // namespace zavori
