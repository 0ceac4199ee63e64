#pragma once

// A screen of its own for one test: an Xvfb of the given size with openbox on it, and what a
// player does there and sees: the pointer and the keys (XTest, as if from the devices) and the
// server's pixels (XGetImage of the root window, so whatever is mapped on top shows too).
//
// Nothing here knows the program: windows are found by their title and their place on the
// screen, the way a person finds them.

#include "support/MessageLoop.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace zavori::test::player
{
/** An X window id (Xlib's Window, kept out of the headers: its macros meet gtest's names). */
using WindowId = unsigned long;

struct Area
{
    int x = 0, y = 0, w = 0, h = 0;

    int right() const noexcept { return x + w; }
    int bottom() const noexcept { return y + h; }
    bool contains(const Area& o) const noexcept { return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom(); }
    bool operator==(const Area& o) const noexcept { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const Area& o) const noexcept { return ! (*this == o); }
    juce::String describe() const;
};

/** Pixels of an area of the screen, 0xRRGGBB. */
struct Picture
{
    Area area;
    std::vector<uint32_t> pixels;

    bool empty() const noexcept { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[(size_t) (y * area.w + x)]; }
    /** Pixels that differ by more than the tolerance in some channel (same areas only). */
    size_t countDifferences(const Picture& other, int tolerance = 24) const;
    bool writePng(const juce::File& file) const;
};

/** A program started with posix_spawn: its own environment, its output into a file. */
class SpawnedProcess
{
public:
    /** extraFd: an open descriptor passed to the child as descriptor 3 (-1: none). */
    SpawnedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   const juce::File& outputFile, int extraFd = -1);
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool started() const noexcept { return pid > 0; }
    int processId() const noexcept { return pid; }
    bool running();
    /** SIGTERM, then SIGKILL after a grace time; waits for it. */
    void stop();

private:
    int pid = -1;
    bool ended = false;
};

class VirtualScreen
{
public:
    /** Starts the server and the window manager; the output of both goes into folder. */
    VirtualScreen(int width, int height, const juce::File& folder);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    /** Empty when the server or the window manager did not come up. */
    juce::String startFailure() const { return failure; }
    /** ":N", for the DISPLAY of programs started on it. */
    juce::String displayName() const { return name; }
    int width() const noexcept { return screenWidth; }
    int height() const noexcept { return screenHeight; }

    /** The window manager's work area (_NET_WORKAREA of the current desktop). */
    Area workArea();

    /** The part of the area that lies on the screen. */
    Picture capture(Area area);

    //==============================================================================================
    // Windows as the window manager and the server know them.

    /** The top-level client window whose title starts with prefix (0: none). */
    WindowId findClient(const juce::String& titlePrefix);
    juce::String title(WindowId client);
    /** The client window's area on the screen, and with the window manager's frame around it
        (_NET_FRAME_EXTENTS). */
    Area clientArea(WindowId client);
    Area frameArea(WindowId client);
    /** Windows the window manager does not frame (menus, tooltips) that are on the screen. */
    std::vector<Area> unmanagedWindows();
    /** Covers the area with a window of the server's own for a moment: everything under it
        gets an expose, as when a window that stood over it goes away. Until a program paints it
        again the area shows the cover's colour, which no page of the program has. */
    void exposeArea(Area area);
    static constexpr uint32_t coverColour = 0xff00ff;

    /** The window that has the keyboard focus (0: none, 1: whatever is under the pointer). */
    WindowId focusWindow();

    //==============================================================================================
    // The pointer and the keys.
    void movePointer(int x, int y);
    void click(int x, int y);
    /** A key by its keysym (XK_Next...), with Shift when asked. */
    void pressKey(unsigned long keysym, bool shift = false);
    /** Types plain ASCII text key by key. */
    void type(const juce::String& text);

private:
    void sync();

    std::unique_ptr<SpawnedProcess> server, windowManager;
    _XDisplay* display = nullptr;
    juce::String name, failure;
    int screenWidth = 0, screenHeight = 0;
};
} // namespace zavori::test::player
