#include "app/AssembledProgram.h"
#include "app/ManagerBatches.h"
#include "app/DownloadMissingCabWindow.h"
#include "app/UnitSwitching.h"
#include "data/DeviceTables.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/ManagerPageFixture.h"
#include "support/DemoStore.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"
#include "support/WindowPointer.h"
#include "widgets/ListBoxTestSupport.h"
#include "web/DownloadUpdateThread.h"
#include "web/InternetInfosThread.h"
#include "web/TsrListThread.h"
#include "widgets/SubMenuComboBox.h"

#include <map>

using namespace zavori;
using namespace zavori::test;

// The program as it starts: the memory manager opens from the Managers menu over an emulated
// unit, greets once, and a user file dropped on the unit's bank lands in the unit.
TEST(MemoryManagerProgram, OpensFromTheMenuAndPutsADroppedUserFileIntoTheUnit)
{
    for (const auto model : editedModels())
    {
        const juce::String editor = pageClassName(model, "Component"), manager = pageClassName(model, "ImpulseManager");
        AssembledProgram shell;
        auto unit = shell.addUnit(model);
        ASSERT_TRUE(shell.waitForPage(editor)) << manager;
        shell.main().menuItemSelected(MainComponent::memoryManagerItem, MainComponent::managersMenu);
        ASSERT_TRUE(shell.waitForPage(manager));
        auto* page = dynamic_cast<ImpulseManagerPage*>(shell.main().getPage());
        ASSERT_NE(page, nullptr);

        ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Memory Manager!")) << manager;

        // A user file picked in the folder tree, dropped on the bank's empty-slot row.
        const auto file = shell.controller().getSettings().userImpulseFolder.getChildFile("Dropped Take.wav");
        writeImpulseWav(file);
        clickByTrigger(*page->mUserBankButtons[0]);
        ASSERT_EQ(page->mView, 1);
        auto* tree = page->getFileTree();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(runMessageLoopUntil([&] { return tree->getNumRowsInTree() > 0; }, 20000));
        tree->setSelectedFile(file);
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->mBrowserSelection.size() == 1; }, 20000));
        EXPECT_EQ(page->mSelectionLabel->getText(), "Selected files: 1");

        auto& list = *page->mUnitList;
        const int freeRow = list.items.size() - 1;
        ASSERT_TRUE(list.items[freeRow].isPlaceholder());
        list.dropRow = freeRow;
        list.insertMode = true;
        list.dragFromSelf = false;
        list.dropped = true;

        ASSERT_TRUE(runMessageLoopUntil([&] {
            const auto entry = unit->getUserImpulseEntry(0, freeRow);
            return entry[0] == 1 && entry[3] == 'D';
        }, 20000)) << manager;
        ASSERT_TRUE(runMessageLoopUntil([&] { return list.items[freeRow].name.trimEnd() == "Dropped Take"; }, 10000));

        // Quit: back to the editor.
        clickByTrigger(*page->mCloseButton);
        EXPECT_TRUE(shell.waitForPage(editor));
    }
}

// Without an account signed in, the memory manager's cabinet view says why its two lists are
// closed, on every family's page; a user bank opens them, and the cabinet view closes them again
// with the same words.
TEST(MemoryManagerProgram, SignedOutTheCabinetViewSaysItIsNotAvailable)
{
    for (const auto model : editedModels())
    {
        const juce::String manager = pageClassName(model, "ImpulseManager");
        SCOPED_TRACE(manager);
        AssembledProgram program(AssembledProgram::withoutWelcomeWindows(UnitFamily::get(model).name));
        ASSERT_TRUE(program.waitFor([&] { return program.pageClass().startsWith(pageClassName(model, "")); }))
            << program.pageClass();
        program.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
        ASSERT_TRUE(program.waitForPage(manager)) << program.pageClass();
        auto* page = program.page<ImpulseManagerPage>();
        ASSERT_NE(page, nullptr);

        const auto closedWithTheWords = [&] {
            return ! page->mComputerList->isEnabled() && ! page->mUnitList->isEnabled() && page->mStatusLabel->isVisible()
                   && page->mStatusLabel->getText() == "Not available in guest mode !";
        };
        EXPECT_TRUE(closedWithTheWords()) << page->mStatusLabel->getText();
        // The words stand on the page, clear of both lists.
        EXPECT_TRUE(page->getLocalBounds().contains(page->mStatusLabel->getBounds()));
        for (auto* list : { page->mComputerList.get(), page->mUnitList.get() })
            EXPECT_LE(list->getBottom(), page->mStatusLabel->getBounds().getCentreY());

        clickByTrigger(*page->mUserBankButtons[0]);
        EXPECT_TRUE(page->mUnitList->isEnabled());
        EXPECT_FALSE(page->mStatusLabel->isVisible());
        clickByTrigger(*page->mCabinetBankButton);
        EXPECT_TRUE(closedWithTheWords()) << page->mStatusLabel->getText();
    }
}

// A user folder of 1,500 takes and a folder of rooms: the tree lists them all, and the search
// narrows the tree to the matching paths and back, the opened folder kept open throughout.
TEST(MemoryManagerProgram, TheTreeListsALargeUserFolderAndTheSearchNarrowsIt)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
    const auto folder = shell.controller().getSettings().userImpulseFolder;
    const int takes = 1500;
    for (int i = 0; i < takes; ++i)
        ASSERT_TRUE(folder.getChildFile("Take " + juce::String(i).paddedLeft('0', 4) + ".wav").create());
    ASSERT_TRUE(folder.getChildFile("Rooms").createDirectory());
    ASSERT_TRUE(folder.getChildFile("Rooms/Clean Room.wav").create());
    ASSERT_TRUE(folder.getChildFile("Rooms/Drive Room.aiff").create());
    shell.main().menuItemSelected(MainComponent::memoryManagerItem, MainComponent::managersMenu);
    ASSERT_TRUE(shell.waitForPage("PelkaImpulseManager"));
    auto* page = dynamic_cast<ImpulseManagerPage*>(shell.main().getPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Memory Manager!"));

    clickByTrigger(*page->mUserBankButtons[0]);
    auto* tree = page->getFileTree();
    ASSERT_NE(tree, nullptr);
    const int all = takes + 1;
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! tree->isListing() && tree->getNumRowsInTree() == all; }, 20000))
        << tree->getNumRowsInTree();
    auto* rooms = tree->getItemOnRow(0);
    ASSERT_EQ(rooms->getUniqueName(), folder.getChildFile("Rooms").getFullPathName());
    rooms->setOpen(true);
    ASSERT_EQ(tree->getNumRowsInTree(), all + 2);

    page->mSearchField->setText("clean", true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! tree->isListing() && tree->getNumRowsInTree() == 2; }, 20000))
        << tree->getNumRowsInTree();
    EXPECT_TRUE(tree->getItemOnRow(0)->isOpen());
    EXPECT_EQ(tree->getItemOnRow(1)->getUniqueName(), folder.getChildFile("Rooms/Clean Room.wav").getFullPathName());

    page->mSearchField->setText({}, true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! tree->isListing() && tree->getNumRowsInTree() == all + 2; }, 20000))
        << tree->getNumRowsInTree();
    EXPECT_TRUE(tree->getItemOnRow(0)->isOpen());
}

//==================================================================================================
namespace
{
/** The demo store's account: the two-channel units' 50 factory cabinets (the single-channel
    units' 32 among them) and six bought in the store; all of them on the computer once
    downloaded. */
juce::StringArray demoAccountCabinets()
{
    juce::StringArray names;
    for (const auto* name : ztCabinetNames)
        names.add(name);
    names.addArray({ "Green Slant", "Foggy 112", "Liberty 410", "Low Tide 410", "Cedar 112", "Ivory 112" });
    return names;
}

juce::String cabinetNameOf(const std::array<std::uint8_t, 217>& entry)
{
    return juce::String(reinterpret_cast<const char*>(entry.data() + 3), 58).trimEnd();
}

juce::StringArray cabinetsOf(const EmulatedUnit& unit)
{
    juce::StringArray names;
    for (int slot = 0; slot < unit.getFamily().cabinetSlots; ++slot)
        if (const auto entry = unit.getCabinetEntry(slot); entry[0] == 1)
            names.add(cabinetNameOf(entry));
    return names;
}

/** The rows of the memory manager's computer list, a row the unit also holds marked. */
juce::StringArray computerRowsOf(const ImpulseManagerPage& page)
{
    juce::StringArray rows;
    for (const auto& item : page.mComputerList->items)
        rows.add(item.name + (item.onUnit != 0 ? " (unit)" : ""));
    rows.sort(true);
    return rows;
}

/** What a fresh opening of the page lists: every account cabinet on the computer, those the
    unit holds as well only while the "Corvane" toggle is on, and then marked. */
juce::StringArray freshComputerRows(const EmulatedUnit& unit, bool unitCabinetsShown)
{
    const auto onUnit = cabinetsOf(unit);
    juce::StringArray rows;
    for (const auto& name : demoAccountCabinets())
        if (! onUnit.contains(name))
            rows.add(name);
        else if (unitCabinetsShown)
            rows.add(name + " (unit)");
    rows.sort(true);
    return rows;
}

/** Once the computer list and its header show what a fresh opening of the page on `unit` shows. */
::testing::AssertionResult listsAsOnAFreshOpening(AssembledProgram& program, const ImpulseManagerPage& page,
                                                  const EmulatedUnit& unit, int timeoutMs = 30000)
{
    const bool unitShown = page.mLocationUnitButton->getToggleState();
    const auto expected = freshComputerRows(unit, unitShown);
    const auto label = "Local Quorle cabinets : " + juce::String(expected.size()) + "/"
                       + juce::String(demoAccountCabinets().size());
    if (program.waitFor([&] { return computerRowsOf(page) == expected && page.mComputerListLabel->getText() == label; }, timeoutMs))
        return ::testing::AssertionSuccess();
    const auto shown = computerRowsOf(page);
    juce::StringArray missing, extra;
    for (const auto& row : expected)
        if (! shown.contains(row))
            missing.add(row);
    for (const auto& row : shown)
        if (! expected.contains(row))
            extra.add(row);
    return ::testing::AssertionFailure() << "\"" << page.mComputerListLabel->getText() << "\" where a fresh opening shows \""
                                         << label << "\", missing: "
                                         << missing.joinIntoString(", ") << "; not expected: " << extra.joinIntoString(", ");
}

/** The computer list's cabinet `replacement` dropped on the unit's cabinet `replaced`, the
    question answered "Yes"; true once the unit holds it in that slot and the batch is over. */
::testing::AssertionResult replaceOnTheUnit(AssembledProgram& program, ImpulseManagerPage& page,
                                            const juce::String& replaced, const juce::String& replacement)
{
    const auto rowOf = [](const CorvaneListBox& list, const juce::String& name) {
        for (int i = 0; i < list.items.size(); ++i)
            if (list.items.getReference(i).name.trimEnd() == name)
                return i;
        return -1;
    };
    const int from = rowOf(*page.mComputerList, replacement), slot = rowOf(*page.mUnitList, replaced);
    if (from < 0 || slot < 0)
        return ::testing::AssertionFailure() << replacement << " listed at " << from << ", " << replaced << " at " << slot;
    page.mComputerList->selectRow(from);
    AlertAnswers yes("Yes");
    recordDrop(*page.mUnitList, slot, false, false);
    if (! program.waitFor([&] {
            return cabinetNameOf(program.unit().getCabinetEntry(slot)) == replacement && page.mTransferQueue.isEmpty()
                   && page.mCurrentRequest == 0 && page.mUnitList->isEnabled();
        }, 60000))
        return ::testing::AssertionFailure() << "slot " << slot << " holds " << cabinetNameOf(program.unit().getCabinetEntry(slot));
    return ::testing::AssertionSuccess();
}

/** The names of the editor's cabinet menu (the simulation or the arcade page's). */
juce::StringArray editorCabinetMenu(const AssembledProgram& program)
{
    juce::StringArray names;
    auto* box = program.find<juce::ComboBox>("Cab Box");
    if (box == nullptr)
        box = program.find<juce::ComboBox>("Cab ComboBox A");
    if (box != nullptr)
        for (int i = 0; i < box->getNumItems(); ++i)
            names.add(box->getItemText(i));
    return names;
}

/** The size and type ("1x12 Guitar") of every factory cabinet as a unit fresh from the factory
    gives them: a two-channel unit holds them all. */
std::map<juce::String, juce::String> factorySizesAndTypes()
{
    EmulatedUnit unit(UnitModel::halvo, "0A1B2C3D");
    std::map<juce::String, juce::String> kinds;
    for (int slot = 0; slot < (int) ztCabinetNames.size(); ++slot)
    {
        const auto entry = unit.getCabinetEntry(slot);
        kinds[cabinetNameOf(entry)] = juce::String(speakerConfigName(entry[61])) + " " + (entry[63] != 0 ? "Bass" : "Guitar");
    }
    return kinds;
}

/** Once the unit list shows what the unit holds: every row of a factory cabinet, in the unit's
    list and in the computer's, gives the size and type the unit gave it when it left the factory. */
::testing::AssertionResult factoryCabinetsAsTheUnitsHaveThem(AssembledProgram& program, const ImpulseManagerPage& page)
{
    static const auto factory = factorySizesAndTypes();
    juce::StringArray unlike;
    const auto asTheFactoryMadeThem = [&] {
        juce::StringArray unitRows;
        for (const auto& item : page.mUnitList->items)
            if (! item.isPlaceholder())
                unitRows.add(item.name.trimEnd());
        if (unitRows != cabinetsOf(program.unit()))
            return false;
        unlike.clear();
        for (const CorvaneListBox* list : { page.mUnitList.get(), page.mComputerList.get() })
            for (const auto& item : list->items)
                if (const auto kind = factory.find(item.name.trimEnd());
                    kind != factory.end() && item.speakerConfig + " " + item.type != kind->second)
                    unlike.add(item.name.trimEnd() + " \"" + item.speakerConfig + " " + item.type + "\" (factory \""
                               + kind->second + "\")");
        return unlike.isEmpty();
    };
    if (program.waitFor(asTheFactoryMadeThem, 30000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "factory cabinets listed unlike the unit's: " << unlike.joinIntoString(", ");
}

/** The sub-menus of the editor's cabinet menu that show no name (a size group of the store's
    cabinets without a size text). */
juce::StringArray unnamedSubMenus(const CorvPopupMenu& menu, const juce::String& path = {})
{
    juce::StringArray unnamed;
    for (const auto& item : menu.items)
        if (item.subMenu != nullptr)
        {
            const auto at = path + (path.isEmpty() ? "" : " > ") + "\"" + item.text + "\"";
            if (! item.text.containsNonWhitespaceChars())
                unnamed.add(at + " (" + juce::String(item.subMenu->getNumItems()) + " cabinets)");
            unnamed.addArray(unnamedSubMenus(*item.subMenu, at));
        }
    return unnamed;
}

::testing::AssertionResult everySubMenuNamed(const AssembledProgram& program)
{
    auto* box = program.find<SubMenuComboBox>("Cab Box");
    if (box == nullptr)
        box = program.find<SubMenuComboBox>("Cab ComboBox A");
    if (box == nullptr)
        return ::testing::AssertionFailure() << "no cabinet menu on " << program.pageClass();
    const auto unnamed = unnamedSubMenus(box->menu);
    if (unnamed.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the cabinet menu's sub-menus without a name: " << unnamed.joinIntoString(", ");
}

struct ReplaceWalk
{
    UnitModel model;
    /** A cabinet of the account that the unit does not hold, put in place of "1x12 Black". */
    const char* firstReplacement;
};

class MemoryManagerDemoStore : public ::testing::TestWithParam<ReplaceWalk>
{
};
} // namespace

// The demo store signed in, all 56 account cabinets on the computer. Replacing unit cabinets in
// the memory manager, and a factory reset, leave both lists as a fresh opening of the page shows
// them: every account cabinet on the computer listed (the factory cabinets of the store without
// a size text, "Tube Room" among them), the replaced one among them at once and the new one
// marked as the unit's; the editor's cabinet menu keeps every cabinet too, each size group under
// its name. A factory cabinet keeps its size and type through a download, a replace and a reset.
TEST_P(MemoryManagerDemoStore, ReplacesAndAResetKeepEveryAccountCabinetListed)
{
    const auto walk = GetParam();
    DemoStore store;
    ASSERT_TRUE(store.waitUntilReady()) << store.describe();
    AssembledProgram program({ UnitFamily::get(walk.model).name, store.rootUrl(), {}, false });
    // The simulation or the arcade page, whichever the unit's preset asks for.
    const auto editorShown = [&] {
        const auto shown = program.pageClass();
        return shown == pageClassName(walk.model, "Component") || shown == pageClassName(walk.model, "ArcadeComponent");
    };
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    auto* offer = program.waitForDialog<DownloadMissingCabWindow>(120000);
    ASSERT_NE(offer, nullptr) << program.describeDialogs();
    clickByTrigger(offer->getDownloadButton());
    auto& list = program.controller().getTsrListThread();
    const int accountCabinets = demoAccountCabinets().size();
    ASSERT_TRUE(program.waitFor([&] {
        return program.main().getDialog() == nullptr && list.getState() == TsrListThread::State::finished
               && list.getNumCabinets() == accountCabinets;
    }, 240000)) << list.getNumCabinets() << " " << program.describeDialogs();

    // The editor's menu: every cabinet of the account and of the store (its 40 and the 50
    // factory cabinets).
    auto everyCabinet = demoAccountCabinets();
    ASSERT_TRUE(program.waitFor([&] {
        for (const auto& cabinet : program.controller().getInternetInfosThread().getStoreCabinets())
            everyCabinet.addIfNotAlreadyThere(cabinet.name);
        return everyCabinet.size() == 90;
    }, 60000)) << everyCabinet.size();
    const auto menuHoldsEveryCabinet = [&]() -> ::testing::AssertionResult {
        juce::StringArray missing;
        if (program.waitFor([&] {
                const auto menu = editorCabinetMenu(program);
                missing.clear();
                for (const auto& name : everyCabinet)
                    if (! menu.contains(name))
                        missing.add(name);
                return missing.isEmpty();
            }, 30000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the editor's cabinet menu lacks " << missing.joinIntoString(", ");
    };
    ASSERT_TRUE(menuHoldsEveryCabinet());
    EXPECT_TRUE(everySubMenuNamed(program));

    const auto openManager = [&] {
        program.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
        return program.waitForPage(pageClassName(walk.model, "ImpulseManager")) ? program.page<ImpulseManagerPage>() : nullptr;
    };
    auto* page = openManager();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Memory Manager!"));
    ASSERT_FALSE(page->mLocationUnitButton->getToggleState());
    ASSERT_TRUE(listsAsOnAFreshOpening(program, *page, program.unit()));

    ASSERT_TRUE(replaceOnTheUnit(program, *page, "1x12 Black", walk.firstReplacement));
    EXPECT_TRUE(listsAsOnAFreshOpening(program, *page, program.unit())) << "after " << walk.firstReplacement << " replaced 1x12 Black";
    EXPECT_TRUE(factoryCabinetsAsTheUnitsHaveThem(program, *page)) << "after " << walk.firstReplacement << " replaced 1x12 Black";

    clickByTrigger(*page->mLocationUnitButton); // "Corvane": the unit's cabinets too
    EXPECT_TRUE(listsAsOnAFreshOpening(program, *page, program.unit())) << "with the unit's cabinets";
    EXPECT_TRUE(factoryCabinetsAsTheUnitsHaveThem(program, *page)) << "with the unit's cabinets";
    ASSERT_TRUE(replaceOnTheUnit(program, *page, "Open Back", "Low Tide 410"));
    EXPECT_TRUE(listsAsOnAFreshOpening(program, *page, program.unit())) << "after Low Tide 410 replaced Open Back";

    clickByTrigger(*page->mCloseButton);
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    EXPECT_TRUE(menuHoldsEveryCabinet());
    EXPECT_TRUE(everySubMenuNamed(program));

    // The unit's factory cabinets back: the first opening after the reset lists them as such.
    auto* last = runFactoryResetFromTheMenu(program, 240000);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->mTitleLabel->getText(), "Factory Reset Succeeded!") << program.controller().getFactoryReset().getError();
    clickByTrigger(*last->mSingleButton);
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    page = openManager();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(listsAsOnAFreshOpening(program, *page, program.unit())) << "after the reset, with the unit's cabinets";
    EXPECT_TRUE(factoryCabinetsAsTheUnitsHaveThem(program, *page)) << "after the reset";
    clickByTrigger(*page->mLocationUnitButton);
    EXPECT_TRUE(listsAsOnAFreshOpening(program, *page, program.unit())) << "after the reset";
    clickByTrigger(*page->mCloseButton);
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    EXPECT_TRUE(menuHoldsEveryCabinet());
    EXPECT_TRUE(everySubMenuNamed(program));
}

INSTANTIATE_TEST_SUITE_P(Families, MemoryManagerDemoStore,
                         ::testing::Values(ReplaceWalk { UnitModel::pelka, "1x10 Tweed" },
                                           ReplaceWalk { UnitModel::halvo, "Cedar 112" }),
                         [](const ::testing::TestParamInfo<ReplaceWalk>& info) {
                             return std::string(UnitFamily::get(info.param.model).name);
                         });

//==================================================================================================
namespace
{
/** The lowest row whose info button the list shows whole. */
int lowestRowShownWhole(CorvaneListBox& list)
{
    auto& viewport = *list.getViewport();
    const auto bottom = list.getLocalPoint(&viewport, juce::Point<int>(0, viewport.getMaximumVisibleHeight() - 1));
    int row = list.getRowContainingPosition(1, bottom.y);
    while (row > 0 && ! rowShowsItsInfoButtonAndTexts(list, row))
        --row;
    return row;
}
} // namespace

// Signed in to the demo store with its cabinets downloaded, at the sizes S (a 1280 x 800 laptop's)
// and M: the memory manager's computer list shows each row's info button inside the row, left of
// the scroll bar, with the cabinet's name, type and size whole left of it, and the pointer on a
// button shows the cabinet's bubble, its picture and its description, whole on the page beside
// the button, for an upper row and for the lowest the list shows, the description's font scaled
// as the page is.
TEST(MemoryManagerProgram, TheComputerListsInfoButtonsShowAtTheSmallerSizes)
{
    DemoStore store;
    ASSERT_TRUE(store.waitUntilReady()) << store.describe();
    AssembledProgram program({ "pelka", store.rootUrl(), {}, false });
    const auto editorShown = [&] {
        const auto shown = program.pageClass();
        return shown == "PelkaComponent" || shown == "PelkaArcadeComponent";
    };
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    program.chooseMenuItem(MainComponent::viewMenu, MainComponent::smallViewItem);
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    auto* offer = program.waitForDialog<DownloadMissingCabWindow>(120000);
    ASSERT_NE(offer, nullptr) << program.describeDialogs();
    clickByTrigger(offer->getDownloadButton());
    auto& cabinets = program.controller().getTsrListThread();
    ASSERT_TRUE(program.waitFor([&] {
        return program.main().getDialog() == nullptr && cabinets.getState() == TsrListThread::State::finished
               && cabinets.getNumCabinets() == demoAccountCabinets().size();
    }, 240000)) << cabinets.getNumCabinets() << " " << program.describeDialogs();

    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaImpulseManager"));
    auto* page = program.page<ImpulseManagerPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Memory Manager!"));
    ASSERT_TRUE(listsAsOnAFreshOpening(program, *page, program.unit()));
    auto& list = *page->mComputerList;

    const struct
    {
        const char* size;
        int item;
        float scale;
    } sizes[] = { { "S", MainComponent::smallViewItem, 0.5f }, { "M", MainComponent::mediumViewItem, 0.75f } };
    juce::StringArray unscaledFontHeights;
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.size);
        program.chooseMenuItem(MainComponent::viewMenu, size.item);
        ASSERT_TRUE(program.waitFor([&] { return page->scale == size.scale && list.getComponentForRowNumber(0) != nullptr; }));
        ASSERT_TRUE(list.getVerticalScrollBar().isVisible()) << list.getNumRows() << " rows";
        // The display's one pointer may have been left over a button by another test process:
        // the bubble it brings up would lie over the buttons beside it.
        WindowPointer pointer(program.window());
        const auto offTheList = pointer.at(*page, { 2, 2 });
        pointer.move(offTheList);
        ASSERT_TRUE(program.waitFor([&] {
            pointer.keepAt(offTheList);
            return list.infoBubble == nullptr;
        }));
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_TRUE(rowShowsItsInfoButtonAndTexts(list, row));
            EXPECT_TRUE(test::windowShowsWhole(program.window(), *list.getComponentForRowNumber(row)->getChildComponent(0), "button"))
                << "row " << row;
        }

        // The second row's bubble, and the lowest row's, whose bubble ran off the page's bottom.
        for (const int row : { 1, lowestRowShownWhole(list) })
        {
            auto& button = *list.getComponentForRowNumber(row)->getChildComponent(0);
            const auto onButton = pointer.centreOf(button);
            pointer.move(onButton);
            EXPECT_TRUE(program.waitFor([&] {
                pointer.keepAt(onButton);
                return list.infoBubble != nullptr && list.infoBubble->isVisible();
            }, 5000)) << "no bubble for the pointer at " << onButton.toString() << ", row " << row;
            if (list.infoBubble != nullptr)
            {
                EXPECT_TRUE(list.infoBubble->picture.isValid()) << "the bubble of " << list.items[row].name << " has no picture";
                EXPECT_EQ(list.infoBubble->getParentComponent(), page);
                EXPECT_TRUE(windowShowsTheBubbleWholeBesideItsButton(program.window(), list, button)) << "row " << row;
                if (const auto& layout = list.infoBubble->getTextLayout(); layout.getNumLines() > 0)
                    unscaledFontHeights.addIfNotAlreadyThere(
                        juce::String(layout.getLine(0).runs.getFirst()->font.getHeight() / size.scale, 2));
            }
            pointer.move(offTheList);
            EXPECT_EQ(list.infoBubble, nullptr);
        }
    }
    EXPECT_EQ(unscaledFontHeights.size(), 1) << "the bubble's font at the page's scale 1: "
                                             << unscaledFontHeights.joinIntoString(", ");
}

//==================================================================================================
namespace
{
/** A Pelka and a Halvo, the account's cabinets of the store `server` now serves already on the
    computer, the managers' welcome windows seen. */
AssembledProgram::Options pelkaAndHalvoWithAccountCabinets(TestHttpServer& server)
{
    AssembledProgram::serveStore(server, demoAccountCabinets());
    auto options = AssembledProgram::withoutWelcomeWindows("pelka,halvo");
    options.storeRoot = server.rootUrl();
    options.beforeStart = [config = options.beforeStart](const ProgramFolders& folders) {
        config(folders);
        for (const auto& name : demoAccountCabinets())
            installComputerCabinet(folders, name);
    };
    return options;
}

/** User > Log In, then the account's cabinets listed. */
::testing::AssertionResult signInAndListTheAccount(AssembledProgram& program)
{
    if (program.signIn("player@example.com", "secret") != 1)
        return ::testing::AssertionFailure() << "not signed in";
    auto& cabinets = program.controller().getTsrListThread();
    if (program.waitFor([&] {
            return cabinets.getState() == TsrListThread::State::finished
                   && cabinets.getNumCabinets() == demoAccountCabinets().size();
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cabinets.getNumCabinets() << " cabinets listed";
}

/** How the player selects the other unit. */
enum class Switch
{
    pageDownKey,
    deviceMenu
};

/** The unit of the program that is selected now. */
EmulatedUnit& selectedUnit(AssembledProgram& program)
{
    const auto serial = program.controller().getUnitState().getUnitSerial();
    return program.unit(program.unit(0).getSerial() == serial ? 0 : 1);
}

/** The other unit selected as the player does it: Page Down pressed in the window, or the unit's
    item of the Device menu. */
::testing::AssertionResult selectOtherUnit(AssembledProgram& program, Switch way)
{
    const auto other = selectedUnit(program).getSerial() == program.unit(0).getSerial() ? 1 : 0;
    return test::selectUnit(program, program.unit(other), way == Switch::pageDownKey ? test::UnitSwitch::keys : test::UnitSwitch::deviceMenu,
                            juce::KeyPress(juce::KeyPress::pageDownKey));
}

/** The folder tree's filter lets through what it lets through on a fresh opening: the user files
    whose path holds the search text the memory managers keep. */
::testing::AssertionResult treeFilterAsOnAFreshOpening(AssembledProgram& program, ImpulseManagerPage& page)
{
    const auto text = program.controller().getManagerFilter().getSearchText();
    const juce::File holding("/t/" + text + ".tur"), without("/t/1.tur");
    if (page.mSearchField->getText() == text && page.mFileFilter->isFileSuitable(holding)
        && page.mFileFilter->isFileSuitable(without) == without.getFullPathName().containsIgnoreCase(text))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the search field holds \"" << page.mSearchField->getText()
                                         << "\", the memory managers keep \"" << text << "\"";
}
} // namespace

// Signed in, every account cabinet on the computer, a Pelka (24 of them not in it) and a Halvo (6).
// With the memory manager open, Page Down or the Device menu brings the other unit's page up, and
// with the preset manager open, a switch and then Managers > Memory manager opens it: either way
// its computer list, the list's header and the folder tree's filter are those a fresh opening on
// the new unit shows, both ways between the two families. They come with the switch itself: from
// the switch to the lists shown, neither the cabinet listing nor the store information ran (their
// ends log "Tsr Status" and "IIS Status", and each starts a full pass of the program's filter, as
// an editor page does when it opens) and no editor page was shown.
TEST(MemoryManagerProgram, AfterAUnitSwitchItListsWhatAFreshOpeningOnTheNewUnitLists)
{
    TestHttpServer server;
    AssembledProgram program(pelkaAndHalvoWithAccountCabinets(server));
    const auto editorShown = [&] {
        const auto model = selectedUnit(program).getFamily().model;
        const auto shown = program.pageClass();
        return shown == pageClassName(model, "Component") || shown == pageClassName(model, "ArcadeComponent");
    };
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    ASSERT_TRUE(signInAndListTheAccount(program));
    auto& cabinets = program.controller().getTsrListThread();
    // The sign-in's runs go on after the listing (the store information's, then its cabinet
    // information files'); on a loaded machine their ends can come seconds later. Each switch is
    // made once none runs, so that a line of theirs in the log says the switch started them.
    auto& storeInformation = program.controller().getInternetInfosThread();
    auto& updates = program.controller().getDownloadUpdateThread();
    const auto storeThreadsAtRest = [&] {
        return ! cabinets.isThreadRunning() && cabinets.getState() != TsrListThread::State::listing
               && ! storeInformation.isThreadRunning()
               && storeInformation.getRunState() != InternetInfosThread::RunState::started && ! updates.isThreadRunning();
    };

    const auto openFromTheMenu = [&](int item, const char* page) {
        program.chooseMenuItem(MainComponent::managersMenu, item);
        return program.waitForPage(pageClassName(selectedUnit(program).getFamily().model, page));
    };
    const auto managerPage = [&] { return program.page<ImpulseManagerPage>(); };

    // A search text every cabinet passes (each type's name holds an "a"), which the folder tree
    // applies to the paths of the user files.
    ASSERT_TRUE(openFromTheMenu(MainComponent::memoryManagerItem, "ImpulseManager"));
    AssembledProgram::type(*managerPage()->mSearchField, "a");
    ASSERT_TRUE(program.waitFor([&] { return program.controller().getManagerFilter().getSearchText() == "a"; }));

    ScopedLogCapture log;
    for (const bool fromPresetManager : { false, true })
        for (const auto way : { Switch::pageDownKey, Switch::deviceMenu })
            for (int direction = 0; direction < 2; ++direction)
            {
                const auto& from = selectedUnit(program);
                SCOPED_TRACE(juce::String(from.getFamily().displayName) + " to the other unit, "
                             + (way == Switch::pageDownKey ? "Page Down" : "the Device menu") + ", from the "
                             + (fromPresetManager ? "preset" : "memory") + " manager");
                // Each switch from a page opened afresh from the editor.
                program.chooseMenuItem(MainComponent::managersMenu, MainComponent::editWindowItem);
                ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
                if (fromPresetManager)
                {
                    ASSERT_TRUE(openFromTheMenu(MainComponent::presetManagerItem, "PresetManager"));
                }
                else
                {
                    ASSERT_TRUE(openFromTheMenu(MainComponent::memoryManagerItem, "ImpulseManager"));
                    ASSERT_TRUE(listsAsOnAFreshOpening(program, *managerPage(), from));
                }

                ASSERT_TRUE(program.waitFor(storeThreadsAtRest));
                log.clear();
                PagesShown pages(program);
                ASSERT_TRUE(selectOtherUnit(program, way));
                const auto& to = selectedUnit(program);
                if (fromPresetManager)
                {
                    ASSERT_TRUE(program.waitForPage(pageClassName(to.getFamily().model, "PresetManager")));
                    ASSERT_TRUE(openFromTheMenu(MainComponent::memoryManagerItem, "ImpulseManager"));
                }
                else
                {
                    ASSERT_TRUE(program.waitForPage(pageClassName(to.getFamily().model, "ImpulseManager")));
                }
                auto* page = managerPage();
                ASSERT_NE(page, nullptr);
                EXPECT_TRUE(listsAsOnAFreshOpening(program, *page, to));
                EXPECT_TRUE(treeFilterAsOnAFreshOpening(program, *page));
                for (const auto& line : log.lines())
                    EXPECT_FALSE(line.contains("Tsr Status") || line.contains("IIS Status")) << line;
                for (const auto& shown : pages.pages)
                    EXPECT_TRUE(shown == "IdleComponent" || shown.endsWith("Manager")) << pages.pages.joinIntoString(", ");
            }
}

// Signed in, every account cabinet on the computer, a Pelka and a Halvo. In the Pelka's memory
// manager three of the computer's cabinets replace the unit's rows 2 to 4, and Page Down comes
// once the first of them is in the unit. The notice that the transfer stopped shows over the
// Halvo's memory manager and says that another unit was selected. Page Up: the Pelka's memory
// manager lists what the Pelka holds now, as a fresh opening does, and the editor's cabinet menu
// offers the Pelka's cabinets as it holds them.
TEST(MemoryManagerProgram, AReplaceCutByAUnitSwitchLeavesTheUnitListedAsItIs)
{
    TestHttpServer server;
    AssembledProgram program(pelkaAndHalvoWithAccountCabinets(server));
    auto& pelka = program.unit(0);
    auto& halvo = program.unit(1);
    const auto editorShown = [&] { return program.pageClass().startsWith("PelkaArcade") || program.pageClass() == "PelkaComponent"; };
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    ASSERT_TRUE(signInAndListTheAccount(program));

    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaImpulseManager"));
    auto* page = program.page<ImpulseManagerPage>();
    ASSERT_TRUE(listsAsOnAFreshOpening(program, *page, pelka));
    page->mComputerList->selectRangeOfRows(0, 2);
    {
        AlertAnswers yes("Yes");
        recordDrop(*page->mUnitList, 2, false, false);
        ASSERT_TRUE(program.waitFor([&] { return pelka.getReceivedFiles().size() == 1; }, 60000)) << yes.titles.joinIntoString(", ");
    }
    ASSERT_FALSE(page->mTransferQueue.isEmpty());

    test::StoppedBatchNotice notice(program, "ZTImpulseManager", test::otherUnitChosenText(pelka));
    ASSERT_TRUE(test::selectUnit(program, halvo, test::UnitSwitch::keys, juce::KeyPress(juce::KeyPress::pageDownKey)));
    ASSERT_TRUE(program.waitFor([&] { return notice.closed; }, test::StoppedBatchNotice::giveUpMs + 5000)) << notice.describe();
    EXPECT_TRUE(notice.cameWithLaterPage()) << notice.describe();

    ASSERT_TRUE(test::selectUnit(program, pelka, test::UnitSwitch::keys, juce::KeyPress(juce::KeyPress::pageUpKey)));
    ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "PelkaImpulseManager"));
    page = program.page<ImpulseManagerPage>();
    const auto unitRows = [&] {
        juce::StringArray rows;
        for (const auto& item : page->mUnitList->items)
            if (! item.isPlaceholder())
                rows.add(item.name.trimEnd());
        return rows;
    };
    EXPECT_TRUE(program.waitFor([&] { return unitRows() == cabinetsOf(pelka); }))
        << unitRows().joinIntoString(", ") << " | the Pelka: " << cabinetsOf(pelka).joinIntoString(", ");
    EXPECT_TRUE(listsAsOnAFreshOpening(program, *page, pelka));

    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::editWindowItem);
    ASSERT_TRUE(program.waitFor(editorShown)) << program.pageClass();
    const auto offeredAsThePelkas = [&] {
        juce::StringArray names;
        for (const auto& entry : globalFilterThread().getResults())
            if (entry.location == locationUnit && entry.type != cabinetTypeUserImpulse)
                names.add(entry.name.trimEnd());
        names.sort(true);
        return names;
    };
    auto held = cabinetsOf(pelka);
    held.sort(true);
    EXPECT_TRUE(program.waitFor([&] { return offeredAsThePelkas() == held; }))
        << offeredAsThePelkas().joinIntoString(", ") << " | the Pelka: " << held.joinIntoString(", ");
}
