#include "support/XScreen.h"
#include "support/LimitedChildProcess.h"
#include "support/MessageLoop.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace zavori
{
using test::LimitedChildProcess;

namespace
{
/** A screen of the given size ("1280x800") on an X server of its own, with the openbox window
    manager, as a desktop has them. */
class TestScreen
{
public:
    explicit TestScreen(const juce::String& size)
        : server(juce::File("/usr/bin/Xvfb"), { "-displayfd", "1", "-screen", "0", size + "x24", "-nolisten", "tcp" }, {})
    {
        juce::String number;
        if (! server.readLine(number))
            return;
        name = ":" + number.trim();
        display = test::openDisplay(name);
        if (display == nullptr)
            return;
        windowManager = std::make_unique<LimitedChildProcess>(
            juce::File("/usr/bin/env"), juce::StringArray { "DISPLAY=" + name, "openbox", "--sm-disable" },
            LimitedChildProcess::Limits {});
        ready = test::waitUntil([this] { return workArea().getWidth() > 0; }, 30000, 20);
    }

    ~TestScreen()
    {
        test::closeDisplay(display);
    }

    /** The screen less what the desktop keeps for itself, as the window manager tells it. */
    juce::Rectangle<int> workArea() const
    {
        const auto area = test::cardinalProperty(display, test::rootWindow(display), "_NET_WORKAREA");
        return area.size() >= 4 ? juce::Rectangle<int>((int) area[0], (int) area[1], (int) area[2], (int) area[3])
                                : juce::Rectangle<int>();
    }

    /** The window with its frame and title bar. */
    juce::Rectangle<int> outerBoundsOf(test::XWindow window) const
    {
        const auto frame = test::cardinalProperty(display, window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
        const auto inner = test::screenBoundsOf(display, window);
        if (frame.size() < 4)
            return inner;
        return { inner.getX() - (int) frame[0], inner.getY() - (int) frame[2], inner.getWidth() + (int) (frame[0] + frame[1]),
                 inner.getHeight() + (int) (frame[2] + frame[3]) };
    }

    LimitedChildProcess server;
    juce::String name;
    test::XDisplay display = nullptr;
    std::unique_ptr<LimitedChildProcess> windowManager;
    bool ready = false;
};

/** The program itself, built beside the tests, started on a screen as a user starts it: in a
    home of its own with emulated units. */
class ProgramOnScreen
{
public:
    ProgramOnScreen(const TestScreen& screen, const juce::File& home, const juce::String& units)
    {
        home.getChildFile("run").createDirectory();
        home.getChildFile("run").setExecutePermission(true);
        process = std::make_unique<LimitedChildProcess>(
            juce::File("/usr/bin/env"),
            juce::StringArray { "DISPLAY=" + screen.name, "HOME=" + home.getFullPathName(),
                                "XDG_DATA_HOME=" + home.getChildFile("data").getFullPathName(),
                                "XDG_STATE_HOME=" + home.getChildFile("state").getFullPathName(),
                                "XDG_RUNTIME_DIR=" + home.getChildFile("run").getFullPathName(),
                                "ZAVORI_EMULATED_UNITS=" + units, ZAVORI_PROGRAM_FILE },
            LimitedChildProcess::Limits {});
    }

    static juce::File settingsFile(const juce::File& home)
    {
        return home.getChildFile("data/Quorle Audio Engineering/Corvane Zavori/Zavori.cfg");
    }

    std::unique_ptr<LimitedChildProcess> process;
};

/** The window the program shows for its Halvo once the two-channel editor (1956 design pixels
    wide) is open at `scale`; 0 when it does not come. */
test::XWindow halvoEditorWindow(const TestScreen& screen, float scale)
{
    test::XWindow window = 0;
    const bool shown = test::waitUntil([&] {
        window = test::findWindowTitled(screen.display, "Corvane Halvo");
        return window != 0 && test::screenBoundsOf(screen.display, window).getWidth() == juce::roundToInt(1956 * scale);
    }, 30000, 20);
    return shown ? window : 0;
}
} // namespace

// At the first start the window takes the largest size whose every page, with the window's frame,
// title bar and menu bar, fits the screen's work area: on a 1280x800 laptop "S", at 1920x1200
// "M" (at "XL" the two-channel arcade page would need 2199 pixels). The size is remembered.
TEST(WindowFitsScreen, TheFirstStartChoosesTheLargestSizeThatFits)
{
    struct Case
    {
        const char* screen;
        float scale;
    };
    for (const auto& c : { Case { "1280x800", 0.5f }, Case { "1920x1200", 0.75f } })
    {
        SCOPED_TRACE(c.screen);
        TestScreen screen(c.screen);
        ASSERT_TRUE(screen.ready);
        test::TemporaryFolder home;
        ProgramOnScreen program(screen, home.folder(), "halvo");

        const auto window = halvoEditorWindow(screen, c.scale);
        ASSERT_NE(window, 0u);
        const auto outer = screen.outerBoundsOf(window);
        EXPECT_TRUE(screen.workArea().contains(outer)) << outer.toString() << " in " << screen.workArea().toString();
        EXPECT_TRUE(test::waitUntil([&] {
            const auto settings = juce::XmlDocument::parse(ProgramOnScreen::settingsFile(home.folder()));
            return settings != nullptr && settings->getChildByName("GUISize") != nullptr
                   && (float) settings->getChildByName("GUISize")->getDoubleAttribute("value") == c.scale;
        }, 30000, 20));
    }
}

// A size the user chose is theirs, even when the window does not fit this screen.
TEST(WindowFitsScreen, ASavedSizeIsKeptEvenWhenItDoesNotFit)
{
    TestScreen screen("1280x800");
    ASSERT_TRUE(screen.ready);
    test::TemporaryFolder home;
    const auto settings = ProgramOnScreen::settingsFile(home.folder());
    settings.getParentDirectory().createDirectory();
    settings.replaceWithText("<?xml version=\"1.0\"?>\n<Zavori Version=\"2\"><GUISize value=\"1.0\"/></Zavori>\n");
    ProgramOnScreen program(screen, home.folder(), "halvo");

    EXPECT_NE(halvoEditorWindow(screen, 1.0f), 0u);
}
} // namespace zavori
