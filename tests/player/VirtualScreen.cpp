/*
 * Drives a private X server for the player tests. Xvfb is started on a display number it writes
 * back through a pipe, that display is opened and checked for XTest, and then openbox is started
 * and waited for until it has set its check property and a work area. A started screen captures
 * root-window pixels into Pictures, finds managed clients by title prefix through
 * _NET_CLIENT_LIST, reports client and frame areas, and fakes pointer and key input through XTest,
 * syncing after each event so the server has it before the next step. SpawnedProcess starts each
 * helper in its own process group, and the destructor closes the display before stopping openbox
 * and then Xvfb.
 */
#include "player/VirtualScreen.h"

#include "support/XScreen.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zavori::test::player
{
juce::String Area::describe() const
{
    return juce::String(w) + "x" + juce::String(h) + " at " + juce::String(x) + "," + juce::String(y);
}

// Counts a pixel once if any of its three low bytes, the colour channels, differ by more than
// tolerance; pictures of another size count every pixel of this one. Example: 0x102030 against
// 0x102036 counts one at tolerance 5 and none at 6.
size_t Picture::countDifferences(const Picture& other, int tolerance) const
{
    if (other.area.w != area.w || other.area.h != area.h)
        return pixels.size();
    size_t count = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const auto a = pixels[i], b = other.pixels[i];
        for (int shift : { 0, 8, 16 })
            if (std::abs((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > tolerance)
            {
                ++count;
                break;
            }
    }
    return count;
}

bool Picture::writePng(const juce::File& file) const
{
    if (empty())
        return false;
    // Pixels are kept without alpha, so each is ORed with 0xff000000 to make it opaque. The
    // BitmapData has its own scope so that it is gone before the image is encoded.
    juce::Image image(juce::Image::RGB, area.w, area.h, false, juce::SoftwareImageType());
    {
        juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.h; ++y)
            for (int x = 0; x < area.w; ++x)
                data.setPixelColour(x, y, juce::Colour((juce::uint32) (0xff000000u | at(x, y))));
    }
    file.getParentDirectory().createDirectory();
    // The old file is deleted first because a JUCE FileOutputStream writes after the end of an
    // existing file.
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

//==================================================================================================
SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                               const juce::File& outputFile, int extraFd)
{
    // Both arrays point into the caller's strings and end with the null that posix_spawnp
    // requires.
    std::vector<char*> args, env;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const auto out = outputFile.getFullPathName().toStdString();
    // In the child, stdout appends to outputFile, stderr shares it and stdin reads /dev/null;
    // extraFd, when given, becomes descriptor 3, which is where Xvfb's -displayfd 3 writes.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);

    // Its own process group, so that what it starts goes with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t child = -1;
    // pid is set only on success, and running() reports false for any pid of 0 or below.
    if (posix_spawnp(&child, args[0], &actions, &attributes, args.data(), env.data()) == 0)
        pid = child;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

SpawnedProcess::~SpawnedProcess()
{
    stop();
}

bool SpawnedProcess::running()
{
    // ended records that the child has been reaped, so waitpid is not asked again about a pid that
    // may since have been reused.
    if (pid <= 0 || ended)
        return false;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
        ended = true;
    return ! ended;
}

void SpawnedProcess::stop()
{
    if (! running())
        return;
    ::kill(-pid, SIGTERM);
    if (! waitUntil([this] { return ! running(); }, 3000, 20))
    {
        ::kill(-pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ended = true;
    }
}

//==================================================================================================
namespace
{
// Copies this process's environment without the entries whose key is changed, then appends the
// changes. Example: DISPLAY=:0 with the change DISPLAY to :5 gives one DISPLAY=:5 at the end.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& changes)
{
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry(*e);
        bool replaced = false;
        for (auto& [key, value] : changes)
            replaced = replaced || entry.rfind(key + "=", 0) == 0;
        if (! replaced)
            result.push_back(entry);
    }
    for (auto& [key, value] : changes)
        result.push_back(key + "=" + value);
    return result;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    // A window can go between asking for it and asking about it (a menu that closes).
    return 0;
}

Atom atom(Display* d, const char* name)
{
    return XInternAtom(d, name, False);
}

} // namespace

VirtualScreen::VirtualScreen(int width, int height, const juce::File& folder) : screenWidth(width), screenHeight(height)
{
    folder.createDirectory();
    // Xvfb writes its display number and a newline to this pipe through descriptor 3.
    int ends[2];
    if (::pipe(ends) != 0)
    {
        failure = "no pipe";
        return;
    }
    const auto size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server = std::make_unique<SpawnedProcess>(std::vector<std::string> { "Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp" },
                                              environmentWith({}), folder.getChildFile("xvfb.log"), ends[1]);
    ::close(ends[1]);
    // The write end is closed in this process first, so if Xvfb exits without writing, the read
    // ends at end of file instead of blocking. The read then takes bytes one at a time up to the
    // newline.
    std::string number;
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ends[0]);
    // An empty number means Xvfb never reported a display, and the failure carries its log.
    if (! server->started() || number.empty())
    {
        failure = "Xvfb did not start: " + folder.getChildFile("xvfb.log").loadFileAsString();
        return;
    }
    name = ":" + juce::String(number);

    // Through the framework's loader, whose Xlib entry points the property readers use.
    display = static_cast<_XDisplay*>(openDisplay(name));
    if (display == nullptr)
    {
        failure = "cannot open " + name;
        return;
    }
    XSetErrorHandler(ignoreErrors);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (! XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
    {
        failure = "no XTest on " + name;
        return;
    }

    windowManager = std::make_unique<SpawnedProcess>(std::vector<std::string> { "openbox", "--sm-disable" },
                                                     environmentWith({ { "DISPLAY", name.toStdString() } }),
                                                     folder.getChildFile("openbox.log"));
    const auto root = DefaultRootWindow(display);
    // openbox counts as started once the root has _NET_SUPPORTING_WM_CHECK and a non-empty work
    // area, polled every 50 ms for up to 20 s.
    if (! waitUntil([&] { return ! cardinalProperty(display, root, "_NET_SUPPORTING_WM_CHECK").empty() && workArea().w > 0; }, 20000, 50))
        failure = "openbox did not start";
}

// The display is closed before openbox and Xvfb are stopped.
VirtualScreen::~VirtualScreen()
{
    closeDisplay(display);
    if (windowManager)
        windowManager->stop();
    if (server)
        server->stop();
}

void VirtualScreen::sync()
{
    XSync(display, False);
}

// _NET_WORKAREA holds x, y, width and height for each desktop, and only the first four values are
// used. With fewer values an empty Area is returned, which the constructor's wait treats as not
// ready.
Area VirtualScreen::workArea()
{
    const auto values = cardinalProperty(display, DefaultRootWindow(display), "_NET_WORKAREA");
    if (values.size() < 4)
        return {};
    return { (int) values[0], (int) values[1], (int) values[2], (int) values[3] };
}

// The area is first clipped to the screen, and an area that lies wholly off it gives an empty
// Picture.
Picture VirtualScreen::capture(Area area)
{
    Picture picture;
    // What lies off the screen is not seen.
    const int left = juce::jmax(0, area.x), top = juce::jmax(0, area.y);
    area = { left, top, juce::jmin(area.right(), screenWidth) - left, juce::jmin(area.bottom(), screenHeight) - top };
    if (area.w <= 0 || area.h <= 0)
        return picture;
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, (unsigned) area.w, (unsigned) area.h, AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.area = area;
    picture.pixels.resize((size_t) area.w * (size_t) area.h);
    // For 32-bit pixels with plain 8-bit RGB masks the row is read directly; other layouts go
    // through XGetPixel. Rows are addressed by bytes_per_line because they may be padded, and each
    // value is masked to 24 bits so that comparisons ignore the top byte.
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 && image->blue_mask == 0xff;
    for (int y = 0; y < area.h; ++y)
    {
        auto* row = reinterpret_cast<const uint32_t*>(image->data + (size_t) y * (size_t) image->bytes_per_line);
        for (int x = 0; x < area.w; ++x)
            picture.pixels[(size_t) (y * area.w + x)] = (plain ? row[x] : (uint32_t) XGetPixel(image, x, y)) & 0xffffff;
    }
    XDestroyImage(image);
    return picture;
}

//==================================================================================================
juce::String VirtualScreen::title(WindowId client)
{
    return titleOf(display, client);
}

// Reads up to 1024 entries of the window manager's client list and returns the first whose title
// starts with the prefix, or 0 when none does or the property cannot be read.
WindowId VirtualScreen::findClient(const juce::String& titlePrefix)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atom(display, "_NET_CLIENT_LIST"), 0, 1024, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success && data != nullptr)
    {
        for (unsigned long i = 0; i < count && found == 0; ++i)
        {
            const auto w = reinterpret_cast<Window*>(data)[i];
            if (title(w).startsWith(titlePrefix))
                found = w;
        }
        XFree(data);
    }
    return found;
}

// Gives an empty Area for window 0, for a window whose attributes cannot be read, and for one that
// is not viewable. The position is translated to root coordinates, since the attributes give it
// relative to the parent.
Area VirtualScreen::clientArea(WindowId client)
{
    XWindowAttributes attributes {};
    if (client == 0 || ! XGetWindowAttributes(display, client, &attributes) || attributes.map_state != IsViewable)
        return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, client, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

Area VirtualScreen::frameArea(WindowId client)
{
    auto area = clientArea(client);
    // Example: extents 1, 1, 24, 1 around a 400x300 client at 100,124 give a 402x325 frame at
    // 99,100.
    const auto extents = cardinalProperty(display, client, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (extents.size() == 4)
        area = { area.x - (int) extents[0], area.y - (int) extents[2], area.w + (int) (extents[0] + extents[1]),
                 area.h + (int) (extents[2] + extents[3]) };
    return area;
}

// Lists root children that are override-redirect, viewable, InputOutput and larger than 4 pixels
// each way. These are popups such as menus, which the window manager does not list.
std::vector<Area> VirtualScreen::unmanagedWindows()
{
    std::vector<Area> result;
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (! XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count))
        return result;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect
            && attributes.map_state == IsViewable && attributes.width > 4 && attributes.height > 4
            && attributes.c_class == InputOutput)
            result.push_back({ attributes.x, attributes.y, attributes.width, attributes.height });
    }
    if (children != nullptr)
        XFree(children);
    return result;
}

// Maps an override-redirect window of coverColour over the area and waits up to 2 s for it to
// become viewable. It then destroys the window, so the windows beneath are exposed and paint that
// area again.
void VirtualScreen::exposeArea(Area area)
{
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = coverColour; // a 24-bit TrueColor screen: the pixel is the colour
    const auto cover = XCreateWindow(display, DefaultRootWindow(display), area.x, area.y, (unsigned) area.w, (unsigned) area.h, 0,
                                     CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    sync();
    waitUntil([&] {
        XWindowAttributes a {};
        return XGetWindowAttributes(display, cover, &a) && a.map_state == IsViewable;
    }, 2000, 5);
    XDestroyWindow(display, cover);
    sync();
}

WindowId VirtualScreen::focusWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

//==================================================================================================
void VirtualScreen::movePointer(int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    sync();
}

void VirtualScreen::click(int x, int y)
{
    movePointer(x, y);
    // A hand rests a moment on what it is about to press; a press that comes with the same event
    // as the arrival over a menu title opens nothing in the framework.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    sync();
}

// Keys with no keycode are ignored. When shift is asked for, Shift_L is held around the key, and
// the 20 ms pauses space the press, the release and the next key.
void VirtualScreen::pressKey(unsigned long keysym, bool shift)
{
    const auto code = XKeysymToKeycode(display, (KeySym) keysym);
    if (code == 0)
        return;
    const auto shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Characters with no keycode are skipped without notice.
void VirtualScreen::type(const juce::String& text)
{
    for (auto c : text)
    {
        const auto keysym = (KeySym) c; // Latin-1 keysyms are their characters
        const auto code = XKeysymToKeycode(display, keysym);
        if (code == 0)
            continue;
        // A character on the key's second level needs Shift ('@', capitals).
        const bool shift = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
        pressKey(keysym, shift);
    }
}
} // namespace zavori::test::player
