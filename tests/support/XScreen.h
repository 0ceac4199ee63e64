#pragma once

// What an X server has on its screen, read through the framework's Xlib entry points: the pixels
// of a window as the server shows them, its geometry, its properties. Displays and windows are
// Xlib's, passed as plain values so that no test includes the X headers (their macros clash
// with ordinary names).

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zavori::test
{
using XDisplay = void*;         // Xlib's Display*
using XWindow = unsigned long;  // Xlib's Window

/** The framework's own connection: the program's, in a test that runs it in its process. */
XDisplay programDisplay();
/** The X window of a component on the desktop (0 when it has none). */
XWindow windowOf(juce::Component& topLevel);

/** The program's own window (on programDisplay) hears no pointer from X from now on: no enters,
    moves, leaves or buttons. The pointer is shared by every test process on the display, and one
    moving it across the window would give the window mouse events its own test did not make; a
    test that hears no real pointer gives the window's peer its moves itself. */
void hearNoRealPointer(XWindow window);

/** A connection of the test's own to the display called name (":7"); null when none answers. */
XDisplay openDisplay(const juce::String& name);
void closeDisplay(XDisplay display);

/** The window's size and place on the screen, as the server has them. */
juce::Rectangle<int> screenBoundsOf(XDisplay display, XWindow window);
/** The part of the window that lies on its screen (from the window's top left), as the server
    shows it; an invalid image when the server gives none. */
juce::Image readWindowPixels(XDisplay display, XWindow window);
/** A property of 32-bit items (an empty list when the window has none). */
std::vector<long> cardinalProperty(XDisplay display, XWindow window, const char* name);
/** True when another window of the screen stands over a part of this one: the server then shows
    that window's pixels there. */
bool isCoveredByAnotherWindow(XDisplay display, XWindow window);
/** Asks the window manager to move the window (with its frame) so that the window's own top left
    lands at topLeft, as a player dragging its title bar does. */
void moveWindow(XDisplay display, XWindow window, juce::Point<int> topLeft);
/** Puts the window (with the window manager's frame around it) in front of the others. */
void raiseWindow(XDisplay display, XWindow window);
/** Asks the window to close, as the window manager does when its close button is clicked. */
void askToClose(XDisplay display, XWindow window);
/** The root window of the display's first screen. */
XWindow rootWindow(XDisplay display);
/** The first window below root whose title ("WM_NAME") starts with prefix, or 0. */
XWindow findWindowTitled(XDisplay display, const juce::String& prefix);
/** The title of a window. */
juce::String titleOf(XDisplay display, XWindow window);

/** The serial number the next request on the connection will have: a stretch of code that
    leaves it as it found it asked the server nothing, and waited for no reply. */
unsigned long nextRequestSerial(XDisplay display);

/** The share of the pixels of `shown` that differ from those of `drawn` by at most a few steps
    in each colour. */
double shareOfMatchingPixels(const juce::Image& shown, const juce::Image& drawn);
} // namespace zavori::test
