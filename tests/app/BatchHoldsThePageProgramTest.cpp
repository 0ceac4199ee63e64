// A manager's batch works on the unit's memory while the player goes on using the window: what
// would take the page away (the Managers, User and Update menus, a window of the update checks,
// the Device menu's item of the unit selected, which would only open it again) waits for the
// batch's end, as the page's own close button does, even from a menu built before the batch
// began; the window's size may change meanwhile. File > Exit stays offered, and the log
// says what it stopped.

#include "AssembledProgram.h"
#include "ManagerBatches.h"
#include "UnitSwitching.h"

#include "app/UpdateWindow.h"
#include "support/ScopedLogCapture.h"
#include "support/WindowPointer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <vector>

namespace zavori
{
using test::AssembledProgram;
using test::Manager;
using test::ManagerOnScreen;

namespace
{
/** A menu item, and how its text begins. */
struct MenuItem
{
    int menu;
    int item;
    juce::String text;
};

/** The menu items that take the page away, but for the Device menu's. */
const MenuItem pageLeavers[] = {
    { MainComponent::managersMenu, MainComponent::editWindowItem, "Edit window" },
    { MainComponent::managersMenu, MainComponent::memoryManagerItem, "Memory manager" },
    { MainComponent::managersMenu, MainComponent::presetManagerItem, "Preset manager" },
    { MainComponent::managersMenu, MainComponent::setupManagerItem, "Setup manager" },
    { MainComponent::userMenu, MainComponent::logInItem, "Log In" },
    { MainComponent::userMenu, MainComponent::logOutItem, "Log Out" },
    { MainComponent::userMenu, MainComponent::factoryResetItem, "Factory Reset" },
    { MainComponent::updateMenu, MainComponent::updateFirmwareItem, "Update firmware" },
    { MainComponent::updateMenu, MainComponent::updateSerialItem, "Update Serial" },
};

/** The item as its menu shows it when the player opens it now: offered (enabled) or not. */
bool isOffered(AssembledProgram& program, const MenuItem& item)
{
    const auto menu = program.main().getMenuForIndex(item.menu, {});
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().itemID == item.item && it.getItem().text.startsWith(item.text))
            return it.getItem().isEnabled;
    ADD_FAILURE() << "no item " << item.text;
    return false;
}

/** Closes every window that becomes modal (a question, the sign-in window) as the player would
    with its first button, and counts them: a refused item opens none. */
struct WindowsOpened : private juce::Timer
{
    WindowsOpened() { startTimer(10); }
    void timerCallback() override
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            names.add(modal->getName());
            modal->exitModalState(0);
        }
    }
    juce::StringArray names;
};

/** The program with a Pelka and the Update menu (advanced mode), its managers' welcome windows
    seen; signed in to a store that signs anyone in when `signedIn`. */
AssembledProgram::Options pelkaProgram(bool signedIn, test::TestHttpServer& server)
{
    auto options = AssembledProgram::withoutWelcomeWindows("pelka");
    options.beforeStart = [](const ProgramFolders& folders) {
        folders.configFile.getParentDirectory().createDirectory();
        folders.configFile.replaceWithText("<?xml version=\"1.0\"?>\n<Zavori Version=\"2\">"
                                           "<ShowWelcomeMemoryManagerWindow value=\"0\"/>"
                                           "<ShowWelcomePresetManagerWindow value=\"0\"/><Advanced/></Zavori>\n");
    };
    if (signedIn)
    {
        AssembledProgram::serveStore(server);
        options.storeRoot = server.rootUrl();
    }
    return options;
}

struct HeldPageCase
{
    Manager manager;
    bool signedIn;
};

std::string heldPageCaseName(const ::testing::TestParamInfo<HeldPageCase>& info)
{
    return std::string(info.param.manager == Manager::memory ? "MemoryManager" : "PresetManager")
           + (info.param.signedIn ? "_SignedIn" : "_Guest");
}

class BatchHoldsThePage : public ::testing::TestWithParam<HeldPageCase>
{
protected:
    static constexpr int rows = 8;

    /** The program on the Pelka's manager, ready for a batch of `rows` erases. */
    void openTheManager()
    {
        const auto c = GetParam();
        program = std::make_unique<AssembledProgram>(pelkaProgram(c.signedIn, server));
        auto& pelka = program->unit();
        if (c.manager == Manager::memory)
            for (int slot = 0; slot < rows; ++slot)
                pelka.setUserImpulse(0, slot, "Impulse " + juce::String(slot + 1));
        ASSERT_TRUE(program->waitFor([&] { return program->pageClass().startsWith("PelkaArcade"); })) << program->pageClass();
        if (c.signedIn)
        {
            ASSERT_EQ(program->signIn("player@example.com", "secret"), 1);
        }
        program->chooseMenuItem(MainComponent::managersMenu,
                                c.manager == Manager::memory ? MainComponent::memoryManagerItem : MainComponent::presetManagerItem);
        ASSERT_TRUE(program->waitForPage(c.manager == Manager::memory ? "PelkaImpulseManager" : "PelkaPresetManager"));
        shown = std::make_unique<ManagerOnScreen>(*program, c.manager, rows);
        ASSERT_TRUE(shown->ready);
        held.assign(std::begin(pageLeavers), std::end(pageLeavers));
        // The Pelka's own item, ticked: chosen, it would open the Pelka again.
        const auto serial = program->unit().getSerial();
        held.push_back({ MainComponent::deviceMenu, test::deviceMenuItemOf(*program, serial), serial });
    }

    /** The batch started, the unit holding its answer to the third erase: the batch waits there. */
    void startTheBatchAndHoldIt()
    {
        test::holdTheAnswerAfter(program->unit(), 2);
        shown->eraseTheRows();
        ASSERT_TRUE(program->waitFor([&] {
            return shown->progress() == std::make_pair(2, rows) && test::erasesTaken(program->unit(), shown->manager) == 3;
        })) << shown->progress().first << " of " << shown->progress().second;
    }

    /** The names the manager shows now are those the unit holds (its first user bank, or its
        presets). */
    ::testing::AssertionResult listsWhatTheUnitHolds()
    {
        ManagerOnScreen again(*program, GetParam().manager, 0);
        const auto unitNames = [&] { return test::namesOnTheUnit(program->unit(), GetParam().manager); };
        if (program->waitFor([&] { return again.rowNames() == unitNames(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << again.rowNames().joinIntoString(", ")
                                             << " | the unit: " << unitNames().joinIntoString(", ");
    }

    test::TestHttpServer server;
    std::unique_ptr<AssembledProgram> program;
    std::unique_ptr<ManagerOnScreen> shown;
    /** The menu items held while the batch runs. */
    std::vector<MenuItem> held;
};
} // namespace

// Each item that would take the page away is not offered while the batch runs, and chosen from a
// menu built before the batch began it does nothing: the page stays with its batch, no window
// opens, no page is asked for, the unit is neither opened again nor sent into its loader. A
// window size chosen from the View menu meanwhile only scales the page. The update check's window
// waits for the batch's end, then shows. Once the batch is over every item is offered as before it, and the manager
// opened again lists what the unit holds.
TEST_P(BatchHoldsThePage, NothingTakesThePageAwayUntilItsBatchHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(openTheManager());
    auto& main = program->main();
    std::map<int, bool> offeredBefore;
    for (const auto& item : held)
        offeredBefore[item.menu * 100 + item.item] = isOffered(*program, item);
    ASSERT_NO_FATAL_FAILURE(startTheBatchAndHoldIt());
    const auto pageClass = program->pageClass();
    const auto requestBefore = main.getPageRequests().first();
    // The page's own close button waits too.
    auto* close = shown->closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isEnabled());

    {
        WindowsOpened windows;
        for (const auto& item : held)
        {
            SCOPED_TRACE(item.text);
            EXPECT_FALSE(isOffered(*program, item));
            // As a menu built before the batch hands it over.
            main.menuItemSelected(item.item, item.menu);
            ASSERT_TRUE(test::deliverPostedMessages());
            main.runStateStep();
            ASSERT_EQ(main.getPage(), shown->page.getComponent()) << program->pageClass();
            EXPECT_TRUE(shown->isBatchUnderWay());
            EXPECT_EQ(main.getDialog(), nullptr);
            EXPECT_TRUE(windows.names.isEmpty()) << windows.names.joinIntoString(", ");
            EXPECT_TRUE(main.getPageRequests().first() == requestBefore);
            EXPECT_FALSE(program->controller().getShellFlags().firmwareUpdateInProgress.load());
        }

        // The window's size: only the page's scale changes.
        program->chooseMenuItem(MainComponent::viewMenu, MainComponent::smallViewItem);
        EXPECT_EQ(main.getPage(), shown->page.getComponent());
        EXPECT_TRUE(program->waitFor([&] { return dynamic_cast<ResizableEditor*>(main.getPage())->scale == 0.5f; }));

        // An update check ends with a newer program to offer: its window waits.
        program->controller().getDownloadUpdateThread().setProgramItemState(UpdateItem::available);
        main.downloadUpdateFinished();
        ASSERT_TRUE(test::deliverPostedMessages());
        main.runStateStep();
        EXPECT_EQ(main.getDialog(), nullptr);
        EXPECT_TRUE(windows.names.isEmpty()) << windows.names.joinIntoString(", ");
    }

    // The unit answers at last; the batch runs to its end, the unit's list back.
    test::tellOperationFinished(program->unit());
    ASSERT_TRUE(program->waitFor([&] { return ! shown->isBatchUnderWay(); }, 30000))
        << shown->progress().first << " of " << shown->progress().second;
    EXPECT_EQ(test::erasesTaken(program->unit(), shown->manager), rows);
    // The preset manager waits for the unit's names too, then has the unit play the slot it
    // reset again.
    const auto offeredAsBefore = [&] {
        for (const auto& item : held)
            if (isOffered(*program, item) != offeredBefore[item.menu * 100 + item.item])
                return false;
        return true;
    };
    ASSERT_TRUE(program->waitFor(offeredAsBefore));
    EXPECT_TRUE(close->isEnabled());
    auto* offer = program->waitForDialog<UpdateWindow>();
    ASSERT_NE(offer, nullptr) << program->describeDialogs();
    test::clickByTrigger(offer->getLaterButton());
    ASSERT_TRUE(program->waitFor([&] { return main.getDialog() == nullptr; }));

    // Away and back: the rows the batch erased are gone from the list.
    // The simulation page when the reset took the arcade preset the unit plays.
    program->chooseMenuItem(MainComponent::managersMenu, MainComponent::editWindowItem);
    ASSERT_TRUE(program->waitFor([&] {
        return program->pageClass() == "PelkaArcadeComponent" || program->pageClass() == "PelkaComponent";
    })) << program->pageClass();
    program->chooseMenuItem(MainComponent::managersMenu, GetParam().manager == Manager::memory ? MainComponent::memoryManagerItem
                                                                                             : MainComponent::presetManagerItem);
    ASSERT_TRUE(program->waitForPage(pageClass));
    EXPECT_TRUE(listsWhatTheUnitHolds());
}

// QUIT clicked as soon as the batch is queued (Delete, the question answered "Yes"), before the
// page's tick has greyed it: the click does nothing. The page stays with its batch, which runs to
// its end.
TEST_P(BatchHoldsThePage, AQuitClickBeforeTheButtonIsGreyedDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openTheManager());
    auto& main = program->main();
    const auto requestBefore = main.getPageRequests().first();
    ASSERT_TRUE(requestBefore.has_value());
    auto* close = shown->closeButton();
    ASSERT_NE(close, nullptr);
    test::ScopedLogCapture log;
    {
        test::AlertAnswers yes("Yes");
        shown->list->selectRangeOfRows(0, rows - 1);
        dynamic_cast<juce::KeyListener*>(shown->page.getComponent())->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), shown->list);
        ASSERT_EQ(yes.titles.size(), 1);
    }
    ASSERT_TRUE(shown->isBatchUnderWay());
    ASSERT_TRUE(close->isEnabled());
    const test::WindowPointer mouse(*main.getTopLevelComponent());
    mouse.click(mouse.centreOf(*close));
    EXPECT_TRUE(main.getPageRequests().first() == requestBefore);

    ASSERT_TRUE(program->waitFor([&] { return ! shown->isBatchUnderWay(); }, 30000))
        << shown->progress().first << " of " << shown->progress().second;
    EXPECT_EQ(main.getPage(), shown->page.getComponent()) << program->pageClass();
    EXPECT_EQ(test::erasesTaken(program->unit(), shown->manager), rows);
    for (const auto& line : log.lines())
        EXPECT_FALSE(line.contains("the page was closed")) << line;
}

// File > Exit with the batch under way: offered, and the program leaves; the log names the batch
// it stopped and how far it went: the requests the unit answered, and the one it was sent.
TEST_P(BatchHoldsThePage, TheProgramsEndStopsItWithALogLine)
{
    ASSERT_NO_FATAL_FAILURE(openTheManager());
    ASSERT_NO_FATAL_FAILURE(startTheBatchAndHoldIt());
    const MenuItem exit { MainComponent::fileMenu, MainComponent::exitItem, "Exit" };
    EXPECT_TRUE(isOffered(*program, exit));

    test::ScopedLogCapture log;
    program->chooseMenuItem(MainComponent::fileMenu, MainComponent::exitItem);
    EXPECT_EQ(program->quitRequests(), 1);
    program->getLifetime().shutdown();
    const juce::String manager = GetParam().manager == Manager::memory ? "Memory manager" : "Preset manager";
    EXPECT_TRUE(log.contains(manager + ": batch of " + juce::String(rows) + " requests stopped at 2, request 3 sent and not "
                             + "answered: the program is leaving"))
        << log.lines().joinIntoString(" | ");
}

// The window's own page switch, which none of its roads makes while a batch runs: the batch
// stops with its log line, and the unit is told the batch's end and asked for its list again, so
// that the manager made again for its request lists what the unit holds.
TEST_P(BatchHoldsThePage, AnyOtherWayOutLeavesTheUnitListedAsItIs)
{
    ASSERT_NO_FATAL_FAILURE(openTheManager());
    ASSERT_NO_FATAL_FAILURE(startTheBatchAndHoldIt());
    const auto pageClass = program->pageClass();

    test::ScopedLogCapture log;
    program->main().showPage(PageNumber::editor);
    ASSERT_TRUE(program->waitForPage(pageClass));
    EXPECT_TRUE(listsWhatTheUnitHolds());
    const juce::String manager = GetParam().manager == Manager::memory ? "Memory manager" : "Preset manager";
    EXPECT_TRUE(log.contains(manager + ": batch of " + juce::String(rows)
                             + " requests stopped at 2, request 3 sent and not answered: the page was closed"))
        << log.lines().joinIntoString(" | ");
}

INSTANTIATE_TEST_SUITE_P(BothManagers, BatchHoldsThePage,
                         ::testing::Values(HeldPageCase { Manager::memory, true }, HeldPageCase { Manager::memory, false },
                                           HeldPageCase { Manager::presets, true }, HeldPageCase { Manager::presets, false }),
                         heldPageCaseName);
} // namespace zavori
