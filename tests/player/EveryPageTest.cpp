// Every page of every family as a player meets it: the real program on a screen of its own at
// 1280x800 and 1920x1200, each page reached through the menus, the keys and the page's buttons,
// then the other unit chosen with Page Down and the first one again with Page Up. After each step
// the window lies inside the screen's work area, none of it is left unpainted, and the menu bar
// shows every title whole (PlayerProgram.h says how each is judged).
//
// One test a family, size and page, each with its own server, program and units, so that ctest
// runs them side by side.

#include "data/UnitFamily.h"
#include "player/PlayerProgram.h"
#include "resources/SimulationLayout.h"
#include "support/StoreService.h"
#include "support/TestHttpServer.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <tuple>
#include <vector>

namespace zavori::test::player
{
namespace
{
struct DesignPoint
{
    int x, y;
};

struct Family
{
    const char* name;       ///< as ZAVORI_EMULATED_UNITS names it
    const char* model;      ///< as the window title names it
    juce::String firstSerial; ///< the emulator's serial for the first unit of the family
    int designWidth;        ///< the simulation page's width at window scale 1.0
    layout::Box storeButton, convertButton;
    /** A single-channel unit fresh from the factory plays an arcade preset: the program opens on
        its Arcade page (this wide), whose buttons lead to the store and to the simulation page. */
    bool startsOnArcade = false;
    int arcadeWidth = 0;
    DesignPoint arcadeStoreButton {}, arcadeConvertButton {};
};

/** Every family the program edits, from the family table; the pages' places by its channel
    column. */
std::vector<Family> everyFamily()
{
    std::vector<Family> families;
    for (const auto& row : unitFamilies)
    {
        if (! row.editedByThisVersion)
            continue;
        const auto serial = juce::String::toHexString(row.serialBase).paddedLeft('0', 8).toUpperCase();
        if (row.twoChannel)
            families.push_back({ row.name, row.displayName, serial, layout::zt::width, layout::zt::storeButton, layout::zt::convertButton });
        else
            families.push_back({ row.name, row.displayName, serial, layout::pelka::width, layout::pelka::storeButton,
                                 layout::pelka::convertButton, true, 1240, { 140, 70 }, { 165, 212 } });
    }
    return families;
}

struct ScreenSize
{
    int width, height;
};
const ScreenSize screenSizes[] = { { 1280, 800 }, { 1920, 1200 } };

enum class Page { editor, arcade, memoryManager, presetManager, setup, store };
const Page pages[] = { Page::editor, Page::arcade, Page::memoryManager, Page::presetManager, Page::setup, Page::store };

const char* pageName(Page page)
{
    switch (page)
    {
        case Page::editor: return "editor";
        case Page::arcade: return "arcade";
        case Page::memoryManager: return "memory_manager";
        case Page::presetManager: return "preset_manager";
        case Page::setup: return "setup";
        case Page::store: return "store";
    }
    return "";
}

// What each case checks after each step, by kind.
enum class Check { fits, painted, menuTitles, keys, reach, unitWaits };

const char* checkName(Check check)
{
    switch (check)
    {
        case Check::fits: return "fits";
        case Check::painted: return "painted";
        case Check::menuTitles: return "menu titles";
        case Check::keys: return "keys";
        case Check::reach: return "reach";
        case Check::unitWaits: return "unit waits";
    }
    return "";
}

// Faults a player meets today that are being mended on their own branches: a check of this kind
// that fails in a case whose name matches (a wildcard over family_WIDTHxHEIGHT_page) is reported
// and the case is skipped instead of failed; a case that meets none of them passes. Delete a line
// once its mend is in. ZAVORI_PLAYER_KNOWN_FAULTS=fail fails them as any other.
struct KnownFault
{
    const char* cases;
    Check check;
    const char* fault;
    const char* steps = "*"; // a wildcard over the step's name, e.g. "* after Page Up"
};
// The mends of issue 39 (window size, lost exposes, keys after a menu or a dialog) are in; an
// entry reads e.g. { "halvo_1280x800_*", Check::fits, "the window does not fit a 1280x800 screen" }.
const std::vector<KnownFault> knownFaults = {};

const KnownFault* findKnownFault(const std::string& testCase, Check check, const juce::String& step)
{
    const char* mode = std::getenv("ZAVORI_PLAYER_KNOWN_FAULTS");
    if (mode != nullptr && std::strcmp(mode, "fail") == 0)
        return nullptr;
    for (auto& k : knownFaults)
        if (k.check == check && juce::String(testCase).matchesWildcard(k.cases, false) && step.matchesWildcard(k.steps, false))
            return &k;
    return nullptr;
}

struct Case
{
    Family family;
    ScreenSize size;
    Page page;
};

std::string caseName(const Case& c)
{
    return std::string(c.family.name) + "_" + std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + "_"
           + pageName(c.page);
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << caseName(c);
}

std::vector<Case> everyCase()
{
    std::vector<Case> cases;
    for (auto& family : everyFamily())
        for (auto& size : screenSizes)
            for (auto page : pages)
                cases.push_back({ family, size, page });
    return cases;
}

class EveryPage : public ::testing::TestWithParam<Case>
{
protected:
    /** A failed check: a failure, or a known fault noted for the end of the case. */
    void verdict(Check check, const juce::String& step, const juce::String& problem)
    {
        if (problem.isEmpty())
            return;
        if (auto* known = findKnownFault(caseName(GetParam()), check, step))
        {
            const auto note = juce::String(step) + ": " + checkName(check) + ": " + known->fault + " (" + problem + ")";
            std::cout << "known fault: " << note << std::endl;
            knownFaultsMet.add(note);
            return;
        }
        ADD_FAILURE() << step << ": " << checkName(check) << ": " << problem;
    }

    void expectSeenWell(PlayerProgram& program, const juce::String& step)
    {
        verdict(Check::fits, step, program.windowFitsScreen());
        verdict(Check::painted, step, program.windowFullyPainted(step));
        // A page that greets the player with a window (the managers, the store) is seen with it,
        // then again once the player has closed it.
        if (! program.dialogButtons().empty())
        {
            ASSERT_TRUE(program.answerDialog()) << step << ": its window does not close; " << program.saveScreen("welcome");
            program.settledPicture();
            verdict(Check::painted, step + ", welcome closed", program.windowFullyPainted(step + " welcome closed"));
        }
        // The menu bar once no dialog stands over it.
        verdict(Check::menuTitles, step, program.menuTitlesFit());
    }

    /** Page Down or Page Up, and the page of the unit it selects. */
    bool switchUnit(PlayerProgram& program, unsigned long key, const juce::String& title, const juce::String& step)
    {
        // The title names the unit as soon as the key has selected it; its page follows once the
        // unit has sent its lists.
        const auto selected = [&] { return waitUntil([&] { return program.title().startsWith(title); }, 10000, 50); };
        program.pressKey(key);
        if (! selected())
        {
            verdict(Check::keys, step, "the key selected no other unit; " + program.saveScreen(step));
            // What a player does next: click the page (its empty top left corner) and press again.
            const auto area = program.client();
            program.click(area.x + 6, area.y + PlayerProgram::menuBarHeight + 6);
            program.pressKey(key);
        }
        return program.waitForPage(title);
    }

    void skipForKnownFaults()
    {
        if (! knownFaultsMet.isEmpty() && ! HasFailure())
            GTEST_SKIP() << "known faults:\n" << knownFaultsMet.joinIntoString("\n");
    }

    juce::StringArray knownFaultsMet;
};

TEST_P(EveryPage, IsPaintedAndFitsTheScreen)
{
    const auto& [family, size, page] = GetParam();
    const auto name = caseName(GetParam());

    TestHttpServer server;
    serveStore(server);
    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("player").getChildFile(name);
    folder.deleteRecursively();
    VirtualScreen screen(size.width, size.height, folder);
    ASSERT_EQ(screen.startFailure(), "");

    const juce::String secondSerial = "0B0C0D0E";
    PlayerProgram program(screen, { juce::String(family.name) + "," + family.name + ":" + secondSerial, server.rootUrl(), folder });
    const auto titleOf = [&](const juce::String& serial) { return "Corvane " + juce::String(family.model) + " - " + serial; };
    if (! program.waitForPage(titleOf(family.firstSerial)))
    {
        ASSERT_TRUE(program.showsIdlePage()) << "no window; title \"" << program.title() << "\", " << folder.getFullPathName();
        verdict(Check::unitWaits, "first page", "the idle page stays; " + program.saveScreen("no_page"));
        skipForKnownFaults();
        return;
    }
    expectSeenWell(program, "first page");

    // Each way there says where it stopped, for the failure's message. A new page redraws most
    // of the window; a closing menu and the hover names it leaves on the old page change a few
    // per cent of it, and a busy program still shows the old page whole while it builds the new.
    constexpr double newPage = 0.25;
    const auto before = program.settledPicture();
    juce::String stopped;
    const auto menu = [&](int title, int item) {
        if (! program.chooseMenuItem(title, item))
            stopped = program.menuFailure;
        else if (! program.waitForChange(before, newPage))
            stopped = "the window did not change after the menu";
    };
    switch (page)
    {
        case Page::editor:
            if (family.startsOnArcade)
            {
                program.clickDesignPoint(family.arcadeWidth, family.arcadeConvertButton.x, family.arcadeConvertButton.y);
                if (! program.answerDialog())
                    stopped = "no conversion warning, or it did not close";
                else if (! program.waitForChange(before, newPage))
                    stopped = "the window did not change after the conversion";
            }
            break;
        case Page::memoryManager:
            menu(PlayerProgram::managersMenu, PlayerProgram::memoryManagerItem);
            break;
        case Page::presetManager:
            menu(PlayerProgram::managersMenu, PlayerProgram::presetManagerItem);
            break;
        case Page::setup:
            menu(PlayerProgram::managersMenu, PlayerProgram::setupManagerItem);
            break;
        case Page::arcade:
            if (family.startsOnArcade)
                break;
            program.clickDesignPoint(family.designWidth, family.convertButton.x + family.convertButton.w / 2,
                                     family.convertButton.y + family.convertButton.h / 2);
            if (! program.answerDialog())
                stopped = "no conversion warning, or it did not close";
            else if (! program.waitForChange(before, newPage))
                stopped = "the window did not change after the conversion";
            break;
        case Page::store:
            if (! program.signIn())
                stopped = "the sign-in did not come through";
            else
            {
                const auto signedIn = program.settledPicture();
                if (family.startsOnArcade)
                    program.clickDesignPoint(family.arcadeWidth, family.arcadeStoreButton.x, family.arcadeStoreButton.y);
                else
                    program.clickDesignPoint(family.designWidth, family.storeButton.x + family.storeButton.w / 2,
                                             family.storeButton.y + family.storeButton.h / 2);
                if (! program.waitForChange(signedIn, newPage))
                    stopped = "the window did not change after the store button";
            }
            break;
    }
    if (stopped.isNotEmpty())
    {
        verdict(Check::reach, pageName(page), stopped + "; " + program.saveScreen("not_reached"));
        skipForKnownFaults();
        return;
    }
    expectSeenWell(program, pageName(page));

    for (auto [key, serial, name] : { std::tuple { (unsigned long) XK_Next, secondSerial, "Page Down" },
                                      std::tuple { (unsigned long) XK_Prior, juce::String(family.firstSerial), "Page Up" } })
    {
        const auto step = juce::String(pageName(page)) + " " + name;
        if (! switchUnit(program, key, titleOf(serial), step))
        {
            ASSERT_TRUE(program.showsIdlePage()) << step << ": no page; " << program.saveScreen(step);
            verdict(Check::unitWaits, step, "the idle page stays; " + program.saveScreen(step));
            break;
        }
        expectSeenWell(program, juce::String(pageName(page)) + " after " + name);
    }
    skipForKnownFaults();
}

INSTANTIATE_TEST_SUITE_P(Player, EveryPage, ::testing::ValuesIn(everyCase()),
                         [](const ::testing::TestParamInfo<Case>& info) { return caseName(info.param); });
} // namespace
} // namespace zavori::test::player
