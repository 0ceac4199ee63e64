#include "AssembledProgram.h"
#include "support/XScreen.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

#include <vector>

namespace zavori
{
using test::AssembledProgram;
using test::PagesShown;

namespace
{
/** Reads the window's size from the X server until it has the size the program gave it, as the
    framework does all the time outside its event handler (isShowing() asks the window
    manager's state of the window). Each reading is a round trip during which Xlib takes the
    events that came meanwhile into its own queue: among them the configure and expose events of
    the resize, which the program must now handle without having seen them arrive. */
bool readSizeUntilTheServerHasIt(juce::Component& window)
{
    // The window manager answers the resize in its own time.
    return test::waitUntil([&] {
        const auto onScreen = test::screenBoundsOf(test::programDisplay(), test::windowOf(window));
        return onScreen.getWidth() == window.getWidth() && onScreen.getHeight() == window.getHeight();
    }, 10000);
}

/** The share of the window's pixels on the screen that show what the window draws. */
double shareShownAsDrawn(juce::Component& window)
{
    // Other tests' windows share the test display: where one stands over this window the server
    // shows its pixels. The window is brought up and read on a later try.
    if (test::isCoveredByAnotherWindow(test::programDisplay(), test::windowOf(window)))
    {
        test::raiseWindow(test::programDisplay(), test::windowOf(window));
        return 0.0;
    }
    const auto shown = test::readWindowPixels(test::programDisplay(), test::windowOf(window));
    const auto drawn = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    return test::shareOfMatchingPixels(shown, drawn);
}

// What moves by itself (meters, the selected strip's glow) may differ between the two readings.
constexpr double paintedShare = 0.97;

/** The count of decoded pictures at the moment the window took the size of a page of that class. */
struct PicturesAtResize final : private juce::ComponentListener
{
    PicturesAtResize(AssembledProgram& p, juce::String pageClass) : program(p), wanted(std::move(pageClass))
    {
        program.window().addComponentListener(this);
    }
    ~PicturesAtResize() override { program.window().removeComponentListener(this); }

    void componentMovedOrResized(juce::Component&, bool, bool wasResized) override
    {
        auto* page = program.main().getPage();
        if (wasResized && ! count && program.pageClass() == wanted && program.main().getWidth() == page->getWidth())
            count = decodedResourceImageCount();
    }

    AssembledProgram& program;
    const juce::String wanted;
    std::optional<int> count;
};
} // namespace

// The window on the screen, as the X server has it, shows the page after every page swap,
// whether the window grows or shrinks, with no mouse moving over it: the expose events of a
// resize are handled although the framework's own round trips took them off the X connection.
TEST(WindowOnScreen, EveryPageSwapIsPaintedWithoutTheMouse)
{
    AssembledProgram program({ "halvo" });
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    auto& window = program.window();
    double share = 0.0;
    EXPECT_TRUE(program.waitFor([&] { return (share = shareShownAsDrawn(window)) >= paintedShare; })) << share;

    struct Step
    {
        int item;
        const char* page;
    };
    // The setup page is smaller than the editor: going there shrinks the window, going back
    // grows it and uncovers what the server has never had from the program.
    const Step steps[] = { { MainComponent::setupManagerItem, "SetupComponent" },
                           { MainComponent::editWindowItem, "ZTComponent" },
                           { MainComponent::setupManagerItem, "SetupComponent" },
                           { MainComponent::editWindowItem, "ZTComponent" } };
    for (const auto& step : steps)
    {
        program.chooseMenuItem(MainComponent::managersMenu, step.item);
        ASSERT_EQ(program.pageClass(), step.page);
        ASSERT_TRUE(readSizeUntilTheServerHasIt(window)) << step.page;
        EXPECT_TRUE(program.waitFor([&] { return (share = shareShownAsDrawn(window)) >= paintedShare; }))
            << step.page << ": " << share;
    }
}

// Page Down on the preset manager switches to the next unit: the window passes through the
// smaller idle page and grows back to the other unit's preset manager, painted again.
TEST(WindowOnScreen, AUnitSwitchOnThePresetManagerIsPainted)
{
    AssembledProgram::Options options { "pelka,halvo" };
    options.beforeStart = [](const ProgramFolders& folders) {
        // The welcome window would stand in front of the page; at "M" the preset manager is
        // much larger than the idle page.
        folders.configFile.getParentDirectory().createDirectory();
        folders.configFile.replaceWithText("<?xml version=\"1.0\"?>\n<Zavori Version=\"2\"><GUISize value=\"0.75\"/>"
                                           "<ShowWelcomePresetManagerWindow value=\"0\"/></Zavori>\n");
    };
    AssembledProgram program(options);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_EQ(program.pageClass(), "PelkaPresetManager");
    auto& window = program.window();
    double share = 0.0;
    EXPECT_TRUE(program.waitFor([&] { return (share = shareShownAsDrawn(window)) >= paintedShare; })) << share;

    program.main().keyPressed(juce::KeyPress(juce::KeyPress::pageDownKey), &program.main());
    ASSERT_TRUE(program.waitForPage("ZTPresetManager")) << program.pageClass();
    ASSERT_TRUE(readSizeUntilTheServerHasIt(window));
    EXPECT_TRUE(program.waitFor([&] { return (share = shareShownAsDrawn(window)) >= paintedShare; })) << share;
}

// A unit switch shows only the new unit's page: one that plays a simulation preset goes from
// the idle page straight to its editor, one that plays an arcade preset to its arcade page,
// never first to the page of the mode the last unit played in.
// A Halvo that follows a Pelka in arcade mode shows its editor, not first its arcade page.
TEST(WindowOnScreen, AUnitSwitchShowsOnlyThePageOfTheNewUnitsMode)
{
    struct Step
    {
        juce::KeyPress key;
        const char* page;
    };
    const juce::KeyPress down(juce::KeyPress::pageDownKey), up(juce::KeyPress::pageUpKey);
    // A unit fresh from the factory plays an arcade preset on a Pelka.
    struct Case
    {
        const char* units;
        bool firstPlaysSimulation, secondPlaysSimulation;
        const char* firstPage;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { "pelka,pelka:0B0C0D0E", true, false, "PelkaComponent", { { down, "PelkaArcadeComponent" }, { up, "PelkaComponent" } } },
        { "pelka,halvo", false, true, "PelkaArcadeComponent", { { down, "ZTComponent" } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.units);
        AssembledProgram program({ c.units });
        if (c.firstPlaysSimulation)
            program.unit(0).playPreset(AssembledProgram::firstSimulationPreset);
        if (c.secondPlaysSimulation)
            for (int n = 0; n < 100; ++n)
                if (! program.unit(1).getPreset(n).arcade())
                {
                    program.unit(1).playPreset(n);
                    break;
                }
        ASSERT_TRUE(program.waitForPage(c.firstPage)) << program.pageClass();
        for (const auto& step : c.steps)
        {
            PagesShown shown(program);
            program.main().keyPressed(step.key, &program.main());
            ASSERT_TRUE(program.waitForPage(step.page)) << program.pageClass();
            EXPECT_EQ(shown.pages.joinIntoString(" "), juce::String("IdleComponent ") + step.page);
        }
    }
}

// The new page's pictures are decoded before the window takes the page's size: the first paint
// after the resize has nothing to decode and comes at once. Decoded after it, on a busy machine
// the window stood at its new size for seconds, the old page's pixels in a corner and nothing
// where it had grown.
TEST(WindowOnScreen, AUnitSwitchDecodesThePagesPicturesBeforeTheWindowGrows)
{
    AssembledProgram program({ "pelka,pelka:0B0C0D0E" });
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    auto& window = program.window();
    double share = 0.0;
    EXPECT_TRUE(program.waitFor([&] { return (share = shareShownAsDrawn(window)) >= paintedShare; })) << share;

    PicturesAtResize atResize(program, "PelkaArcadeComponent");
    program.main().keyPressed(juce::KeyPress(juce::KeyPress::pageDownKey), &program.main());
    ASSERT_TRUE(program.waitFor([&] { return atResize.count.has_value(); })) << program.pageClass();
    // The window's first paint at its new size, if the screen has not had it yet.
    window.getPeer()->performAnyPendingRepaintsNow();
    EXPECT_EQ(decodedResourceImageCount(), *atResize.count);
    ASSERT_TRUE(readSizeUntilTheServerHasIt(window));
    EXPECT_TRUE(program.waitFor([&] { return (share = shareShownAsDrawn(window)) >= paintedShare; })) << share;
}
} // namespace zavori
