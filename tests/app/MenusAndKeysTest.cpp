#include "AssembledProgram.h"

#include "app/PageTable.h"
#include "data/FirmwareFile.h"
#include "resources/SimulationLayout.h"
#include "support/WindowPointer.h"
#include "usb/UnitProtocol.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::runMessageLoopUntil;

namespace
{
bool received(const EmulatedUnit& unit, std::initializer_list<int> bytes)
{
    for (const auto& report : unit.getReceivedReports())
    {
        int i = 0;
        bool same = true;
        for (int b : bytes)
            same = same && report.bytes[static_cast<size_t>(i++)] == b;
        if (same)
            return true;
    }
    return false;
}

/** A press and release of the left button at the centre of the menu bar's item `index`, through
    the window's peer as the desktop delivers it. */
void clickMenuBarItem(juce::DocumentWindow& window, int index)
{
    auto* bar = window.getMenuBarComponent();
    ASSERT_NE(bar, nullptr);
    auto* item = bar->getChildComponent(index);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(window.getPeer(), nullptr);
    const test::WindowPointer pointer(window);
    pointer.click(pointer.centreOf(*item));
}

/** Runs the message loop until what is queued now, and what that queues in turn, has run. */
void runQueuedMessages()
{
    bool done = false;
    juce::MessageManager::callAsync([&done] { juce::MessageManager::callAsync([&done] { done = true; }); });
    runMessageLoopUntil([&done] { return done; }, 3000);
}

bool aMenuIsOpen()
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && modal->getName() == "menu";
}

/** The menu bar's item clicked until its menu is open. The tests beside this one share the
    display's one focus: should another window take it between the check and the click, the menu
    shuts at once and the player would click again. */
bool openFromTheBar(juce::DocumentWindow& window, int index)
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        if (! test::windowHasFocus(window))
            continue;
        clickMenuBarItem(window, index);
        auto* peer = window.getPeer();
        runMessageLoopUntil([&] { return aMenuIsOpen() || peer == nullptr || ! peer->isFocused(); }, 20000);
        if (aMenuIsOpen())
            return true;
        runQueuedMessages(); // the bar hears that its menu closed
    }
    return false;
}

const juce::KeyPress pageUp(juce::KeyPress::pageUpKey);
const juce::KeyPress pageDown(juce::KeyPress::pageDownKey);
} // namespace

TEST(HotKeys, PageUpAndDownWalkTheDeviceListRoundTheEnds)
{
    AssembledProgram shell;
    auto first = shell.addUnit(UnitModel::pelka);
    auto second = shell.addUnit(UnitModel::drx);
    auto third = shell.addUnit(UnitModel::halvo);
    auto& unitState = shell.controller().getUnitState();
    ASSERT_TRUE(runMessageLoopUntil([&] { return unitState.getUnitSerial() == first->getSerial(); }, 10000));
    // The first unit's reader has told its identity: a reader still opening would tell it over
    // the unit the keys select, until the link is reopened for that one.
    ASSERT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass();

    EXPECT_TRUE(shell.main().keyPressed(pageUp, &shell.main()));
    EXPECT_EQ(unitState.getUnitSerial(), third->getSerial());
    EXPECT_EQ(unitState.deviceType.load(), DeviceType::halvo);

    EXPECT_TRUE(shell.main().keyPressed(pageDown, &shell.main()));
    EXPECT_EQ(unitState.getUnitSerial(), first->getSerial());

    // The link is reopened for the unit selected with the keys.
    EXPECT_TRUE(shell.main().keyPressed(pageDown, &shell.main()));
    EXPECT_EQ(unitState.getUnitSerial(), second->getSerial());
    EXPECT_TRUE(runMessageLoopUntil([&] { return shell.window().getName().startsWith("Corvane D.R.X. - "); }, 20000))
        << shell.window().getName();
    EXPECT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass();

    // Keys with a modifier and other keys are not the shell's.
    EXPECT_FALSE(shell.main().keyPressed(juce::KeyPress(juce::KeyPress::pageUpKey, juce::ModifierKeys::shiftModifier, 0),
                                         &shell.main()));
    EXPECT_FALSE(shell.main().keyPressed(juce::KeyPress('a'), &shell.main()));
    EXPECT_EQ(unitState.getUnitSerial(), second->getSerial());
}

TEST(HotKeys, OneUnitConsumesTheKeysAndStays)
{
    AssembledProgram shell;
    auto only = shell.addUnit(UnitModel::pelka);
    auto& unitState = shell.controller().getUnitState();
    ASSERT_TRUE(runMessageLoopUntil([&] { return unitState.getUnitSerial() == only->getSerial(); }, 10000));

    EXPECT_TRUE(shell.main().keyPressed(pageUp, &shell.main()));
    EXPECT_TRUE(shell.main().keyPressed(pageDown, &shell.main()));
    EXPECT_EQ(unitState.getUnitSerial(), only->getSerial());
}

TEST(Menus, DeviceMenuListsTheUnitsAndTicksTheSelectedOne)
{
    AssembledProgram shell;
    auto pelka = shell.addUnit(UnitModel::pelka);
    auto halvo = shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(runMessageLoopUntil([&] { return shell.controller().getUnitState().getUnitSerial() == pelka->getSerial(); }, 10000));

    const auto menu = shell.main().getMenuForIndex(MainComponent::deviceMenu, "Device");
    juce::StringArray texts;
    juce::Array<bool> ticks;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        texts.add(it.getItem().text);
        ticks.add(it.getItem().isTicked);
    }
    EXPECT_EQ(texts, juce::StringArray(pelka->getSerial() + " - Pelka", halvo->getSerial() + " - Halvo"));
    EXPECT_EQ(ticks, juce::Array<bool>({ true, false }));

    // Choosing the Halvo goes through the idle page to its editor.
    shell.main().menuItemSelected(2, MainComponent::deviceMenu);
    EXPECT_EQ(shell.main().getCurrentPageNumber(), PageNumber::idle);
    EXPECT_TRUE(shell.waitForPage("ZTComponent")) << shell.pageClass();

    // Not in cabinet-installation mode, and not past the end of a list that shrank.
    shell.controller().getShellFlags().cabinetInstallMode = ShellFlags::installMissingCabinets;
    shell.main().menuItemSelected(1, MainComponent::deviceMenu);
    shell.controller().getShellFlags().cabinetInstallMode = ShellFlags::normalStart;
    shell.main().menuItemSelected(3, MainComponent::deviceMenu);
    EXPECT_EQ(shell.controller().getUnitState().getUnitSerial(), halvo->getSerial());
}

TEST(Menus, DeviceMenuWithoutAUnitSaysSoAndTheMenuBarKeepsWorking)
{
    AssembledProgram shell;
    ASSERT_TRUE(shell.waitForIdleText("Waiting for connection..."));

    const auto menu = shell.main().getMenuForIndex(MainComponent::deviceMenu, "Device");
    juce::PopupMenu::MenuItemIterator it(menu);
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.getItem().text, "No unit connected");
    EXPECT_FALSE(it.getItem().isEnabled);
    EXPECT_FALSE(it.next());

    // Clicked in the menu bar, the Device menu opens; afterwards so does the File menu.
    for (int index : { (int) MainComponent::deviceMenu, (int) MainComponent::fileMenu })
    {
        EXPECT_TRUE(openFromTheBar(shell.window(), index)) << index << ": " << shell.describeDialogs();
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE(runMessageLoopUntil([] { return ! aMenuIsOpen(); }, 20000));
        runQueuedMessages(); // the bar hears that its menu closed
    }
}

// The unit goes into its loader only with a firmware there to install: nothing else brings it
// back out. Without one the player is told where the file goes and the unit stays as it is.
TEST(Menus, UpdateFirmwareRestartsTheUnitInItsLoaderOnlyWithAFirmwareToInstall)
{
    AssembledProgram shell;
    auto pelka = shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass();
    pelka->clearLogs();

    shell.main().menuItemSelected(MainComponent::updateFirmwareItem, MainComponent::updateMenu);
    EXPECT_FALSE(shell.controller().getShellFlags().firmwareUpdateInProgress.load());
    auto* notice = dynamic_cast<QuorleMessageWindow*>(shell.main().getDialog());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->mMessageLabel->getText().contains(shell.controller().getSettings().binariesFolder.getFullPathName()))
        << notice->mMessageLabel->getText();
    EXPECT_TRUE(test::acknowledgeMessageWindow("No firmware found"));
    // A request queued after the menu's choice goes out after anything the choice queued.
    auto* writer = shell.controller().getUnitPresence().getCurrentWriter();
    ASSERT_NE(writer, nullptr);
    writer->sendMessage({ UnitCommand::askPresetNames });
    ASSERT_TRUE(runMessageLoopUntil([&] { return received(*pelka, { 4, 9 }); }, 20000));
    EXPECT_FALSE(received(*pelka, { 4, 3 }));
    EXPECT_EQ(shell.pageClass(), "PelkaComponent");

    const auto header = SingleChannelFirmwareHeader::make(DeviceType::pelka, { 3, 20 });
    juce::MemoryBlock firmware(header.data(), header.size());
    firmware.setSize(4000, true);
    ASSERT_TRUE(shell.controller().getSettings().binariesFolder.getChildFile("Pelka_3_20.tfu").replaceWithData(
        firmware.getData(), firmware.getSize()));
    shell.main().menuItemSelected(MainComponent::updateFirmwareItem, MainComponent::updateMenu);
    EXPECT_TRUE(shell.controller().getShellFlags().firmwareUpdateInProgress.load());
    EXPECT_TRUE(runMessageLoopUntil([&] { return received(*pelka, { 4, 3 }); }, 20000));

    // The unit now reports its loader mode: the firmware-update page follows.
    EXPECT_TRUE(shell.waitForPage("CorvaneUpdateComponent")) << shell.pageClass();
}

TEST(Menus, ManagersMenuRequestsItsPage)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(shell.waitForPage("ZTComponent"));

    shell.main().menuItemSelected(MainComponent::presetManagerItem, MainComponent::managersMenu);
    EXPECT_EQ(shell.pageClass(), "ZTPresetManager");
    EXPECT_TRUE(shell.main().getPageRequests().isRaised(PageShell::PageRequest::presetManager));
    // The state timer's next ticks keep the requested page.
    for (int tick = 0; tick < 3; ++tick)
        shell.main().timerCallback();
    ASSERT_TRUE(test::deliverPostedMessages());
    EXPECT_EQ(shell.pageClass(), "ZTPresetManager");

    shell.main().menuItemSelected(MainComponent::editWindowItem, MainComponent::managersMenu);
    EXPECT_EQ(shell.pageClass(), "ZTComponent");
    EXPECT_FALSE(shell.main().getPageRequests().isRaised(PageShell::PageRequest::presetManager));
}

TEST(Menus, ViewSizesAreForEditingPagesAndResizeTheWindow)
{
    AssembledProgram shell;
    auto viewItems = [&] {
        juce::Array<bool> enabled;
        const auto menu = shell.main().getMenuForIndex(MainComponent::viewMenu, "View");
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            enabled.add(it.getItem().isEnabled);
        return enabled;
    };
    EXPECT_EQ(viewItems(), juce::Array<bool>({ false, false, false }));

    shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(shell.waitForPage("ZTComponent"));
    EXPECT_EQ(viewItems(), juce::Array<bool>({ true, true, true }));

    shell.main().menuItemSelected(MainComponent::largeViewItem, MainComponent::viewMenu);
    EXPECT_EQ(shell.main().getScale(), 1.0f);
    EXPECT_EQ(shell.main().getWidth(), layout::zt::width);
    EXPECT_EQ(shell.main().getHeight(), layout::zt::height);
}
} // namespace zavori
