#include "player/PlayerProgram.h"

#include "support/TestHttpServer.h"

#include <X11/keysym.h>

#include <algorithm>
#include <map>
#include <thread>

namespace zavori::test::player
{
namespace
{
// The idle page ("Waiting for connection...") is its picture's size at every window scale.
constexpr int idlePageWidth = 750;
// The menu bar's lettering lies within these rows of the window.
constexpr int menuTextTop = 3, menuTextBottom = 20;
constexpr int tile = 16;

juce::File programFile()
{
    return juce::File(ZAVORI_BINARY_DIR).getChildFile("zavori");
}

int luma(uint32_t c)
{
    return (int) (((c >> 16) & 0xff) * 3 + ((c >> 8) & 0xff) * 6 + (c & 0xff)) / 10;
}

uint32_t dominantColour(const Picture& p, Area a)
{
    std::map<uint32_t, int> counts;
    for (int y = a.y; y < a.bottom(); ++y)
        for (int x = a.x; x < a.right(); ++x)
            ++counts[p.at(x, y)];
    uint32_t best = 0;
    int most = -1;
    for (auto& [colour, count] : counts)
        if (count > most)
            best = colour, most = count;
    return best;
}

/** Runs of true values, merged across gaps shorter than minGap: {start, end} pairs. */
std::vector<std::pair<int, int>> runs(const std::vector<bool>& marked, int minGap)
{
    std::vector<std::pair<int, int>> result;
    for (int i = 0; i < (int) marked.size(); ++i)
    {
        if (! marked[(size_t) i])
            continue;
        if (! result.empty() && i - result.back().second < minGap)
            result.back().second = i + 1;
        else
            result.push_back({ i, i + 1 });
    }
    return result;
}

// Where the sign-in window's e-mail field lies from its "Login" button (both in the window's
// body), and its password field below it.
const Area emailFromLogin { 150 - 380, 115 - 270, 220, 24 };
constexpr int passwordBelowEmail = 30;
constexpr const char* signInTitle = "Log In";

/** The dialog buttons' purple (0xFF411385) as the look-and-feel shades it, light to dark. */
bool isDialogPurple(uint32_t c)
{
    const int r = (int) (c >> 16) & 0xff, g = (int) (c >> 8) & 0xff, b = (int) c & 0xff;
    return b >= 100 && b - r >= 25 && r - g >= 15;
}
} // namespace

PlayerProgram::PlayerProgram(VirtualScreen& s, Options o) : screen(s), options(std::move(o))
{
    const auto home = options.folder.getChildFile("home");
    for (auto* sub : { "data", "state", "config", "runtime" })
        home.getChildFile(sub).createDirectory();
    // The store address override, where a user would write it.
    writeStoreAddressOverride(home.getChildFile("data/Quorle Audio Engineering/Corvane Zavori"), options.storeRoot);

    std::vector<std::string> environment;
    for (auto* name : { "PATH", "LANG", "LC_ALL" })
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    environment.push_back("DISPLAY=" + screen.displayName().toStdString());
    environment.push_back("HOME=" + home.getFullPathName().toStdString());
    environment.push_back("XDG_DATA_HOME=" + home.getChildFile("data").getFullPathName().toStdString());
    environment.push_back("XDG_STATE_HOME=" + home.getChildFile("state").getFullPathName().toStdString());
    environment.push_back("XDG_CONFIG_HOME=" + home.getChildFile("config").getFullPathName().toStdString());
    // Its own place for the one-instance lock: other tests run their own program at the same time.
    environment.push_back("XDG_RUNTIME_DIR=" + home.getChildFile("runtime").getFullPathName().toStdString());
    environment.push_back("ZAVORI_EMULATED_UNITS=" + options.units.toStdString());
    process = std::make_unique<SpawnedProcess>(std::vector<std::string> { programFile().getFullPathName().toStdString() }, environment,
                                               options.folder.getChildFile("zavori.out"));
}

PlayerProgram::~PlayerProgram()
{
    process->stop();
}

juce::String PlayerProgram::title()
{
    return window != 0 ? screen.title(window) : juce::String();
}

Area PlayerProgram::client()
{
    return screen.clientArea(window);
}

bool PlayerProgram::showsIdlePage()
{
    return client().w == idlePageWidth;
}

Picture PlayerProgram::captureWindow()
{
    return screen.capture(client());
}

void PlayerProgram::parkPointer()
{
    // On the page's top left corner: inside the window, where a closing dialog leaves the keys
    // (to the window under the pointer), yet on nothing that lights up under it or on the menu bar.
    const auto area = client();
    screen.movePointer(area.x + 6, area.y + menuBarHeight + 6);
}

bool PlayerProgram::waitForPage(const juce::String& titlePrefix, int timeoutMs)
{
    const bool found = waitUntil([&] {
        if (window == 0)
            window = screen.findClient("Corvane");
        return window != 0 && title().startsWith(titlePrefix) && client().w > 0 && client().w != idlePageWidth;
    }, timeoutMs, 100);
    if (! found)
        return false;
    return ! settledPicture().empty();
}

Picture PlayerProgram::settledPicture(int timeoutMs)
{
    Picture previous;
    int stillFor = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    for (;;)
    {
        auto current = captureWindow();
        const bool idle = current.area.w == idlePageWidth;
        const bool still = ! current.empty() && ! idle && current.area == previous.area
                           && current.countDifferences(previous) * 500 <= current.pixels.size();
        stillFor = still ? stillFor + 1 : 0;
        if (stillFor >= 4 || (juce::Time::getMillisecondCounterHiRes() > end && ! current.empty()))
            return current;
        if (juce::Time::getMillisecondCounterHiRes() > end + 10000)
            return {};
        previous = std::move(current);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool PlayerProgram::waitForChange(const Picture& before, double fraction, int timeoutMs)
{
    const bool changed = waitUntil([&] {
        const auto now = captureWindow();
        if (now.empty() || now.area.w == idlePageWidth)
            return false;
        if (now.area.w != before.area.w || now.area.h != before.area.h)
            return true;
        return (double) now.countDifferences(before) >= fraction * (double) now.pixels.size();
    }, timeoutMs, 100);
    return changed && ! settledPicture().empty();
}

//==================================================================================================
std::vector<Area> PlayerProgram::menuTitleAreas()
{
    parkPointer();
    const auto picture = captureWindow();
    std::vector<Area> titles;
    if (picture.empty() || picture.area.h < menuTextBottom)
        return titles;
    const Area strip { 0, menuTextTop, picture.area.w, menuTextBottom - menuTextTop };
    const int background = luma(dominantColour(picture, strip));
    std::vector<bool> ink((size_t) picture.area.w, false);
    for (int x = 0; x < picture.area.w; ++x)
        for (int y = strip.y; y < strip.bottom() && ! ink[(size_t) x]; ++y)
            ink[(size_t) x] = std::abs(luma(picture.at(x, y)) - background) > 70;
    // Letters stand a few pixels apart, titles more than ten.
    for (auto [start, end] : runs(ink, 8))
        titles.push_back({ picture.area.x + start, picture.area.y + strip.y, end - start, strip.h });
    return titles;
}

bool PlayerProgram::chooseMenuItem(int titleIndex, int itemIndex)
{
    menuFailure.clear();
    const auto titles = menuTitleAreas();
    if (titleIndex >= (int) titles.size())
    {
        menuFailure = "the menu bar shows " + juce::String((int) titles.size()) + " titles";
        return false;
    }
    const auto& t = titles[(size_t) titleIndex];
    std::optional<Area> menu;
    // A busy program answers a click seconds late: each wait is long, so that the player's next
    // click does not cross a menu that is only now opening (a click beside it shuts it).
    constexpr int programAnswerMs = 10000;
    // The framework opens nothing for a press it takes as the end of an earlier gesture; a
    // player clicks again, and so does the test (a few times at most).
    for (int attempt = 0; attempt < 4 && ! menu; ++attempt)
    {
        // A menu shuts at once while the window is not the active one: the player first clicks
        // the window (the page's empty top left corner) and sees it become active.
        if (screen.focusWindow() != window)
        {
            const auto area = client();
            screen.click(area.x + 6, area.y + menuBarHeight + 6);
            waitUntil([&] { return screen.focusWindow() == window; }, programAnswerMs, 50);
        }
        screen.click(t.x + t.w / 2, t.y + t.h / 2);
        waitUntil([&] {
            for (auto& w : screen.unmanagedWindows())
                if (w.y >= t.y && w.x <= t.right() && w.right() >= t.x)
                    menu = w;
            return menu.has_value();
        }, programAnswerMs, 50);
    }
    if (! menu)
    {
        menuFailure = "the menu did not open";
        return false;
    }
    // Its lines of lettering, top to bottom, once it is drawn whole: enough lines, and the same
    // ones in two pictures in a row.
    std::vector<std::pair<int, int>> lines, previous;
    waitUntil([&] {
        const auto picture = screen.capture(*menu);
        if (picture.empty() || picture.area.w < 20)
            return false;
        const Area inside { 6, 3, picture.area.w - 12, picture.area.h - 6 };
        const int background = luma(dominantColour(picture, inside));
        std::vector<bool> ink((size_t) picture.area.h, false);
        for (int y = inside.y; y < inside.bottom(); ++y)
            for (int x = inside.x; x < inside.right() && ! ink[(size_t) y]; ++x)
                ink[(size_t) y] = std::abs(luma(picture.at(x, y)) - background) > 50;
        previous = std::move(lines);
        lines.clear();
        for (auto run : runs(ink, 3))
            if (run.second - run.first >= 6) // a separator is a thin line
                lines.push_back(run);
        return (int) lines.size() > itemIndex && lines == previous;
    }, programAnswerMs, 50);
    if (itemIndex >= (int) lines.size())
    {
        menuFailure = "the menu shows " + juce::String((int) lines.size()) + " lines";
        return false;
    }
    // The framework takes a release within a quarter of a second of a menu's opening as the end
    // of the press that opened it, and chooses nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto& line = lines[(size_t) itemIndex];
    const auto menuOpen = [&] {
        for (auto& w : screen.unmanagedWindows())
            if (w == *menu)
                return true;
        return false;
    };
    // A busy program may miss a click on an item as it misses one on a title; the player clicks
    // the item again while the menu stays open.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        screen.click(menu->x + menu->w / 3, menu->y + (line.first + line.second) / 2);
        if (waitUntil([&] { return ! menuOpen(); }, programAnswerMs, 50))
            return true;
    }
    menuFailure = "the menu stayed open after its item was clicked";
    return false;
}

void PlayerProgram::clickDesignPoint(int designWidth, int x, int y)
{
    const auto area = client();
    // The page lies under the menu bar and fills the window's width.
    const int pageTop = area.y + menuBarHeight;
    const double scale = (double) area.w / (double) designWidth;
    screen.click(area.x + juce::roundToInt(x * scale), pageTop + juce::roundToInt(y * scale));
}

bool PlayerProgram::waitForDialogFocus(int timeoutMs)
{
    return waitUntil([&] {
        const auto focus = screen.focusWindow();
        return focus > 1 && focus != window;
    }, timeoutMs, 50);
}

std::vector<Area> PlayerProgram::dialogButtons()
{
    // The whole screen: a dialog is a window of its own and may stand out of the main window.
    const auto picture = screen.capture({ 0, 0, screen.width(), screen.height() });
    std::vector<Area> buttons;
    if (picture.empty())
        return buttons;
    // Rows of purple at least 40 wide (across the white letters of the button's text),
    // gathered into boxes.
    std::vector<bool> purple((size_t) picture.area.w);
    for (int y = 0; y < picture.area.h; ++y)
    {
        for (int x = 0; x < picture.area.w; ++x)
            purple[(size_t) x] = isDialogPurple(picture.at(x, y));
        for (auto [start, end] : runs(purple, 14))
        {
            if (end - start < 40)
                continue;
            bool joined = false;
            for (auto& b : buttons)
                if (b.bottom() >= y - 3 && std::abs(b.x - start) <= 6)
                {
                    b.h = y + 1 - b.y;
                    joined = true;
                }
            if (! joined)
                buttons.push_back({ start, y, end - start, 1 });
        }
    }
    // The dialog's own buttons stand on its light body; the help buttons of its dark footer
    // ("Search the Quorle knowledge base"...) are not what a dialog asks.
    const auto onLightGround = [&](const Area& b) {
        for (int y : { b.y - 4, b.bottom() + 3 })
            if (y < 0 || y >= picture.area.h || luma(picture.at(b.x + b.w / 2, y)) < 150)
                return false;
        return true;
    };
    std::vector<Area> result;
    for (auto& b : buttons)
        if (b.h >= 10 && onLightGround(b))
            result.push_back({ picture.area.x + b.x, picture.area.y + b.y, b.w, b.h });
    std::sort(result.begin(), result.end(), [](auto& a, auto& b) { return a.x < b.x; });
    return result;
}

bool PlayerProgram::answerDialog(bool leftmost)
{
    std::vector<Area> buttons;
    if (! waitUntil([&] { return ! (buttons = dialogButtons()).empty(); }, 10000, 100))
        return false;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto& b = leftmost ? buttons.front() : buttons.back();
        click(b.x + b.w / 2, b.y + b.h / 2);
        if (waitUntil([&] { return (buttons = dialogButtons()).empty(); }, 3000, 100))
            return true;
    }
    return false;
}

bool PlayerProgram::signIn()
{
    if (! chooseMenuItem(userMenu, logInItem))
        return false;
    std::vector<Area> buttons;
    if (! waitUntil([&] { return (buttons = dialogButtons()).size() == 2; }, 10000, 100))
        return false;
    // Keys go to the window the window manager has made active: the sign-in window, once it has.
    waitForDialogFocus();
    const auto& login = buttons.back();
    const Area email { login.x + emailFromLogin.x, login.y + emailFromLogin.y, emailFromLogin.w, emailFromLogin.h };
    const Area password { email.x, email.y + passwordBelowEmail, email.w, email.h };
    // Any account signs in: a field typed twice by a slow eye still does.
    typeInto(email, "player@example.com");
    typeInto(password, "secret", true);
    if (screen.findClient(signInTitle) == 0)
        return false;
    pressKey(XK_Return);
    // Gone by its title: a window the sign-in brings up (the missing cabinets) may follow at once.
    return waitUntil([&] { return screen.findClient(signInTitle) == 0; }, 20000, 100);
}

bool PlayerProgram::typeInto(Area field, const juce::String& text, bool withTab)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto before = screen.capture(field);
        if (withTab && attempt == 0)
            screen.pressKey(XK_Tab);
        else
            screen.click(field.x + field.w / 2, field.y + field.h / 2);
        screen.type(text);
        if (waitUntil([&] { return screen.capture(field).countDifferences(before) >= 30; }, 5000, 50))
            return true;
    }
    return false;
}

juce::int64 PlayerProgram::peakResidentBytes() const
{
    juce::StringArray lines;
    lines.addLines(juce::File("/proc/" + juce::String(process->processId()) + "/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith("VmHWM:"))
            return line.fromFirstOccurrenceOf(":", false, false).trim().getLargeIntValue() * 1024;
    return -1;
}

juce::String PlayerProgram::saveScreen(const juce::String& name)
{
    const auto file = options.folder.getChildFile(juce::File::createLegalFileName(name.replaceCharacter(' ', '_')) + ".png");
    screen.capture({ 0, 0, screen.width(), screen.height() }).writePng(file);
    return file.getFullPathName();
}

//==================================================================================================
juce::String PlayerProgram::windowFitsScreen()
{
    const auto frame = screen.frameArea(window);
    const auto work = screen.workArea();
    if (work.contains(frame))
        return {};
    return "the window with its frame (" + frame.describe() + ") is not inside the work area (" + work.describe() + ")";
}

juce::String PlayerProgram::windowFullyPainted(const juce::String& step)
{
    parkPointer();
    const auto before = settledPicture();
    if (before.empty())
        return "the window shows no settled picture";
    screen.exposeArea(before.area);
    // A busy program paints late, not never: wait for the cover's colour to go first.
    waitUntil([&] {
        const auto now = captureWindow();
        return std::count(now.pixels.begin(), now.pixels.end(), VirtualScreen::coverColour) * 1000 <= (long) now.pixels.size();
    }, 15000, 100);
    const auto after = settledPicture();
    if (after.area != before.area)
        return "the window moved or changed its size when painted again (" + before.area.describe() + " -> " + after.area.describe() + ")";

    int unpainted = 0;
    int left = before.area.w, top = before.area.h, right = 0, bottom = 0;
    for (int ty = 0; ty + tile <= before.area.h; ty += tile)
        for (int tx = 0; tx + tile <= before.area.w; tx += tile)
        {
            const auto flat = before.at(tx, ty);
            bool uniform = true;
            int changed = 0;
            for (int y = ty; y < ty + tile; ++y)
                for (int x = tx; x < tx + tile; ++x)
                {
                    uniform = uniform && before.at(x, y) == flat;
                    const auto a = before.at(x, y), b = after.at(x, y);
                    if (std::abs(luma(a) - luma(b)) > 24 || ((a ^ b) & 0xe0e0e0) != 0)
                        ++changed;
                }
            if ((uniform && changed * 4 >= tile * tile) || after.at(tx + tile / 2, ty + tile / 2) == VirtualScreen::coverColour)
            {
                ++unpainted;
                left = juce::jmin(left, tx), top = juce::jmin(top, ty);
                right = juce::jmax(right, tx + tile), bottom = juce::jmax(bottom, ty + tile);
            }
        }
    if (unpainted < minUnpaintedTiles)
        return {};
    const auto name = juce::File::createLegalFileName(step.replaceCharacter(' ', '_'));
    before.writePng(options.folder.getChildFile(name + "_seen.png"));
    after.writePng(options.folder.getChildFile(name + "_repainted.png"));
    return juce::String(unpainted) + " tiles of " + juce::String(tile) + "x" + juce::String(tile) + " ("
           + juce::String(100.0 * unpainted * tile * tile / (double) before.pixels.size(), 1) + " % of the window, within "
           + Area { left, top, right - left, bottom - top }.describe() + ", colour #"
           + juce::String::toHexString((int) before.at(left, top)).paddedLeft('0', 6) + ") were left unpainted; pictures: "
           + options.folder.getChildFile(name + "_seen.png").getFullPathName();
}

juce::String PlayerProgram::menuTitlesFit()
{
    // Judged once the bar is drawn: a window that has just changed its size draws it a moment later.
    std::vector<Area> titles;
    Area area;
    if (waitUntil([&] {
            titles = menuTitleAreas();
            area = client();
            return (int) titles.size() == menuTitles && titles.back().right() <= area.right() - 2;
        }, 5000, 100))
        return {};
    juce::String seen;
    for (auto& t : titles)
        seen << " [" << (t.x - area.x) << ".." << (t.right() - area.x) << "]";
    return "the menu bar shows " + juce::String((int) titles.size()) + " titles of " + juce::String(menuTitles)
           + " in a window " + juce::String(area.w) + " wide:" + seen + "; " + saveScreen("menu_titles");
}
} // namespace zavori::test::player
