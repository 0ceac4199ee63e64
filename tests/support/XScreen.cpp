// The framework declares its X11 window system and the Xlib entry points it loaded only for
// files that ask for the X headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/XScreen.h"

namespace zavori::test
{
namespace
{
// The table of Xlib entry points that the framework loaded; every X call in this file goes through
// it.
juce::X11Symbols& xlib()
{
    return *juce::X11Symbols::getInstance();
}

::Display* asDisplay(XDisplay display)
{
    return static_cast<::Display*>(display);
}

// Shifts the mask down to its lowest set bit and takes the pixel's bits under it. For example,
// mask 0xff0000 gives shift 16, so pixel 0x336699 yields red 0x33. A zero mask gives 0.
juce::uint8 channelOf(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return (juce::uint8) ((pixel >> shift) & mask);
}
} // namespace

XDisplay programDisplay()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

// Read under the framework's X lock, so no request from the framework's own threads moves the
// serial while it is read.
unsigned long nextRequestSerial(XDisplay display)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return NextRequest(asDisplay(display));
}

// 0 when the component has no peer, that is, when it is not on the desktop.
XWindow windowOf(juce::Component& topLevel)
{
    auto* peer = topLevel.getPeer();
    return peer != nullptr ? (XWindow) (::Window) peer->getNativeHandle() : 0;
}

// Replaces the window's whole event mask, so the server stops sending it the pointer's motion,
// buttons and crossings. Mouse events then come only from calls made straight on the peer, such as
// WindowPointer's. The sync makes the new mask take effect before returning.
void hearNoRealPointer(XWindow window)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* display = asDisplay(programDisplay());
    // What the framework asks of its windows, less the pointer's events.
    const long keysFocusAndExposure = KeyPressMask | KeyReleaseMask | KeymapStateMask | ExposureMask | StructureNotifyMask
                                      | FocusChangeMask | PropertyChangeMask;
    xlib().xSelectInput(display, (::Window) window, keysFocusAndExposure);
    xlib().xSync(display, False);
}

// Opens a separate connection to the named display and returns null when Xlib cannot be loaded or
// the display cannot be opened. The error handler is set for the whole process, not just for this
// connection.
XDisplay openDisplay(const juce::String& name)
{
    // The framework loads Xlib when it opens its own display, which a test without one has not.
    if (! xlib().loadAllSymbols())
        return nullptr;
    // Windows of another process come and go while a test asks about them; Xlib's own handler
    // would end the test process on the first BadWindow (and hang it in its exit handlers).
    xlib().xSetErrorHandler([](::Display*, ::XErrorEvent*) { return 0; });
    return xlib().xOpenDisplay(name.toRawUTF8());
}

void closeDisplay(XDisplay display)
{
    if (display != nullptr)
        xlib().xCloseDisplay(asDisplay(display));
}

XWindow rootWindow(XDisplay display)
{
    return xlib().xDefaultRootWindow(asDisplay(display));
}

namespace
{
/** The child of root that holds window (the window manager's frame, or the window itself). */
::Window topLevelOf(::Display* display, ::Window window)
{
    // Climbs the parent chain until the parent is the root; a failed query or a missing parent
    // stops the climb at the current window.
    for (;;)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (xlib().xQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return window;
        if (children != nullptr)
            xlib().xFree(children);
        if (parent == 0 || parent == root)
            return window;
        window = parent;
    }
}
} // namespace

// Walks the root's stacking order for a viewable input-output window above window's top-level that
// overlaps window's screen bounds. It returns false when the root cannot be queried, or when the
// top-level is not a child of the root.
bool isCoveredByAnotherWindow(XDisplay display, XWindow window)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* d = asDisplay(display);
    const auto bounds = screenBoundsOf(display, window);
    const auto top = topLevelOf(d, (::Window) window);

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (xlib().xQueryTree(d, rootWindow(display), &root, &parent, &children, &count) == 0)
        return false;
    // The children come from the bottom of the stack to its top.
    bool above = false, covered = false;
    for (unsigned int i = 0; i < count && ! covered; ++i)
    {
        if (children[i] == top)
        {
            above = true;
            continue;
        }
        ::XWindowAttributes attributes {};
        // Only children after top in the list lie above it. As children of the root, their x and y
        // are root coordinates, the same as bounds.
        if (above && xlib().xGetWindowAttributes(d, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.c_class == InputOutput)
            covered = bounds.intersects(juce::Rectangle<int>(attributes.x, attributes.y, attributes.width, attributes.height));
    }
    if (children != nullptr)
        xlib().xFree(children);
    return covered;
}

// Asks the window manager, through the root window, to put window's own top-left corner at
// topLeft. The sync only waits for the server to pass the request on; the window manager may move
// the window later, adjust the position or ignore the request.
void moveWindow(XDisplay display, XWindow window, juce::Point<int> topLeft)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* d = asDisplay(display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) window;
    event.xclient.message_type = xlib().xInternAtom(d, "_NET_MOVERESIZE_WINDOW", False);
    event.xclient.format = 32;
    // Static gravity (the client's own corner), x and y given, from a pager: the player's hand.
    event.xclient.data.l[0] = StaticGravity | (1 << 8) | (1 << 9) | (2 << 12);
    event.xclient.data.l[1] = topLeft.x;
    event.xclient.data.l[2] = topLeft.y;
    xlib().xSendEvent(d, rootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    xlib().xSync(d, False);
}

// Raises the top-level, that is, the frame when there is one, because raising the client alone
// would only restack it inside its frame.
void raiseWindow(XDisplay display, XWindow window)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* d = asDisplay(display);
    xlib().xMapRaised(d, topLevelOf(d, (::Window) window));
    xlib().xSync(d, False);
}

// Sends WM_DELETE_WINDOW straight to the client, as a window manager's close button does, so the
// program handles it as a user closing the window.
void askToClose(XDisplay display, XWindow window)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* d = asDisplay(display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) window;
    event.xclient.message_type = xlib().xInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) xlib().xInternAtom(d, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    xlib().xSendEvent(d, (::Window) window, False, NoEventMask, &event);
    xlib().xSync(d, False);
}

// The window's inner size, border excluded, with its origin in root coordinates. The result is an
// empty rectangle when the geometry cannot be read, for example for a window that is gone.
juce::Rectangle<int> screenBoundsOf(XDisplay display, XWindow window)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, child = 0;
    int wx = 0, wy = 0, rootX = 0, rootY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (xlib().xGetGeometry(asDisplay(display), window, &root, &wx, &wy, &width, &height, &border, &depth) == 0)
        return {};
    xlib().xTranslateCoordinates(asDisplay(display), window, root, 0, 0, &rootX, &rootY, &child);
    return { rootX, rootY, (int) width, (int) height };
}

// Copies the on-screen part of window into an RGB image. For example, a 300-wide window at x =
// -100 yields a 200-wide image read from the window's column 100. The result is an invalid image
// when nothing is on screen or the server returns no image.
juce::Image readWindowPixels(XDisplay display, XWindow window)
{
    const auto bounds = screenBoundsOf(display, window);
    const auto screen = screenBoundsOf(display, rootWindow(display));
    // The server only gives the pixels of a window's part that is on the screen.
    const auto onScreen = bounds.getIntersection(screen);
    if (onScreen.isEmpty())
        return {};

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* image = xlib().xGetImage(asDisplay(display), window, onScreen.getX() - bounds.getX(),
                                   onScreen.getY() - bounds.getY(), (unsigned int) onScreen.getWidth(),
                                   (unsigned int) onScreen.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    juce::Image result(juce::Image::RGB, onScreen.getWidth(), onScreen.getHeight(), false);
    for (int y = 0; y < onScreen.getHeight(); ++y)
        for (int x = 0; x < onScreen.getWidth(); ++x)
        {
            const auto pixel = XGetPixel(image, x, y);
            result.setPixelAt(x, y, juce::Colour(channelOf(pixel, image->red_mask), channelOf(pixel, image->green_mask),
                                                 channelOf(pixel, image->blue_mask)));
        }
    XDestroyImage(image);
    return result;
}

// Reads up to 64 items of a format-32 property, which Xlib hands back as longs. An atom that does
// not exist yet (asked with only-if-exists), a missing property or another format gives an empty
// vector.
std::vector<long> cardinalProperty(XDisplay display, XWindow window, const char* name)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto atom = xlib().xInternAtom(asDisplay(display), name, True);
    if (atom == None)
        return {};
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (xlib().xGetWindowProperty(asDisplay(display), window, atom, 0, 64, False, AnyPropertyType, &type, &format, &count,
                                  &left, &data)
            == Success
        && data != nullptr && format == 32)
        items.assign((long*) data, (long*) data + count);
    if (data != nullptr)
        xlib().xFree(data);
    return items;
}

// Reads WM_NAME as 8-bit text, up to 256 four-byte units, and decodes it as UTF-8; an absent title
// or one in another format gives an empty string.
juce::String titleOf(XDisplay display, XWindow window)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    juce::String title;
    if (xlib().xGetWindowProperty(asDisplay(display), window, XA_WM_NAME, 0, 256, False, AnyPropertyType, &type, &format,
                                  &count, &left, &data)
            == Success
        && data != nullptr && format == 8)
        title = juce::String::fromUTF8((const char*) data, (int) count);
    if (data != nullptr)
        xlib().xFree(data);
    return title;
}

// Searches the whole window tree breadth-first from the root, so frames are checked before the
// clients inside them. It returns the first window whose WM_NAME starts with prefix, or 0 when
// none does.
XWindow findWindowTitled(XDisplay display, const juce::String& prefix)
{
    juce::Array<XWindow> toVisit { rootWindow(display) };
    while (! toVisit.isEmpty())
    {
        const auto window = toVisit.removeAndReturn(0);
        if (titleOf(display, window).startsWith(prefix))
            return window;

        const juce::XWindowSystemUtilities::ScopedXLock lock;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (xlib().xQueryTree(asDisplay(display), window, &root, &parent, &children, &count) != 0 && children != nullptr)
        {
            for (unsigned int i = 0; i < count; ++i)
                toVisit.add(children[i]);
            xlib().xFree(children);
        }
    }
    return 0;
}

// The share of shown's pixels that lie within 8 per channel of drawn's pixel at the same place.
// Only the overlap of the two sizes is compared, but the count is divided by shown's whole area.
// For example, a 10×10 shown against a fully matching 10×5 drawn gives 50 / 100 = 0.5. Either
// image invalid gives 0.
double shareOfMatchingPixels(const juce::Image& shown, const juce::Image& drawn)
{
    if (! shown.isValid() || ! drawn.isValid())
        return 0.0;
    const juce::Image::BitmapData a(shown, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b(drawn, juce::Image::BitmapData::readOnly);
    int matching = 0;
    for (int y = 0; y < juce::jmin(shown.getHeight(), drawn.getHeight()); ++y)
        for (int x = 0; x < juce::jmin(shown.getWidth(), drawn.getWidth()); ++x)
        {
            const auto p = a.getPixelColour(x, y), q = b.getPixelColour(x, y);
            if (std::abs(p.getRed() - q.getRed()) <= 8 && std::abs(p.getGreen() - q.getGreen()) <= 8
                && std::abs(p.getBlue() - q.getBlue()) <= 8)
                ++matching;
        }
    return (double) matching / ((double) shown.getWidth() * shown.getHeight());
}
} // namespace zavori::test
