// The setup, firmware-update and serial-number pages in the running program: reached as the user
// reaches them, over the program's own controller and an emulated unit.

#include "app/AssembledProgram.h"
#include "data/FirmwareFile.h"
#include "managers/CorvaneUpdateComponent.h"
#include "managers/SetupComponent.h"
#include "managers/UpdateSerialComponent.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::runMessageLoopUntil;

TEST(UnitPagesInTheProgram, SetupManagerEditsTheUnitAndQuits)
{
    AssembledProgram shell;
    auto pelka = shell.addUnit(UnitModel::pelka);
    pelka->setParameter(48, 16, false);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass() << " " << shell.idleText();

    shell.main().menuItemSelected(MainComponent::setupManagerItem, MainComponent::managersMenu);
    ASSERT_TRUE(shell.waitForPage("SetupComponent")) << shell.pageClass();
    auto* setup = dynamic_cast<SetupComponent*>(shell.main().getPage());
    ASSERT_NE(setup, nullptr);
    auto* channel = setup->getCombo(SetupItem::midiChannel);
    ASSERT_TRUE(runMessageLoopUntil([&] { return channel->getText() == "All"; }, 20000)) << channel->getText();

    selectIdWithChangeMessage(*channel, 3, juce::sendNotificationSync); // "3"
    EXPECT_TRUE(runMessageLoopUntil([&] { return pelka->getParameter(48) == 2; }, 20000));

    setup->getQuitButton().triggerClick();
    EXPECT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass();
}

// "Update firmware" restarts the unit into its loader; the firmware page then installs the
// newest file of the firmware folder by itself and the unit comes back with it. The editor that
// follows at once has the word that the update is done over it.
TEST(UnitPagesInTheProgram, UpdateFirmwareInstallsTheNewestFile)
{
    AssembledProgram shell;
    auto pelka = shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass() << " " << shell.idleText();

    const auto header = SingleChannelFirmwareHeader::make(DeviceType::pelka, { 3, 20 });
    juce::MemoryBlock firmware(header.data(), header.size());
    firmware.setSize(4000, true);
    const auto binaries = shell.controller().getSettings().binariesFolder;
    ASSERT_TRUE(binaries.getChildFile("Pelka_3_20.tfu").replaceWithData(firmware.getData(), firmware.getSize()));

    shell.main().menuItemSelected(MainComponent::updateFirmwareItem, MainComponent::updateMenu);
    ASSERT_TRUE(shell.waitForPage("CorvaneUpdateComponent")) << shell.pageClass();
    // The unit restarts in normal operation once the file is in: the program ends the update and
    // the editor comes back.
    ASSERT_TRUE(runMessageLoopUntil([&] {
        return ! pelka->getReceivedFiles().empty() && ! shell.controller().getShellFlags().firmwareUpdateInProgress.load()
               && shell.pageClass() == "PelkaComponent";
    }, 20000)) << shell.pageClass();

    const auto files = pelka->getReceivedFiles();
    EXPECT_EQ(files[0].type, 4);
    EXPECT_EQ(files[0].data.size(), firmware.getSize());
    EXPECT_EQ(pelka->getFirmwareVersion(), std::make_pair(3, 20));

    // The word comes with the state timer's next step after the editor's.
    QuorleMessageWindow* notice = nullptr;
    ASSERT_TRUE(runMessageLoopUntil([&] {
        notice = dynamic_cast<QuorleMessageWindow*>(shell.main().getDialog());
        return notice != nullptr;
    }, 20000));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->mMessageLabel->getText(), "Firmware updated. Please restart your Corvane");
    EXPECT_TRUE(test::acknowledgeMessageWindow("Corvane firmware update"));
}

TEST(UnitPagesInTheProgram, BlankUnitReceivesItsSerial)
{
    AssembledProgram shell;
    auto pelka = shell.addUnit(UnitModel::pelka);
    pelka->setSerial("FFFFFFFF");
    ASSERT_TRUE(shell.waitForIdleText("No serial...")) << shell.idleText();

    shell.main().menuItemSelected(MainComponent::updateSerialItem, MainComponent::updateMenu);
    UpdateSerialComponent* page = nullptr;
    ASSERT_TRUE(runMessageLoopUntil([&] {
        auto* top = shell.main().getChildComponent(shell.main().getNumChildComponents() - 1);
        page = dynamic_cast<UpdateSerialComponent*>(top);
        return page != nullptr;
    }, 20000));
    ASSERT_TRUE(runMessageLoopUntil([&] { return page->getSendButton().isVisible(); }, 20000));

    page->getManualButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return page->getSerialEditor().isEnabled(); }, 20000));
    page->getSerialEditor().insertTextAtCaret("0315A42D");
    ASSERT_TRUE(runMessageLoopUntil([&] { return page->getSendButton().isEnabled(); }, 20000));
    page->getSendButton().triggerClick();

    ASSERT_TRUE(runMessageLoopUntil([&] { return pelka->getSerial() == "0315A42D"; }, 20000));
    // The program takes the new serial; the serial page goes and the editor follows.
    EXPECT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass() << " " << shell.idleText();
    EXPECT_EQ(shell.controller().getUnitState().getUnitSerial(), "0315A42D");
    for (auto* child : shell.main().getChildren())
        EXPECT_EQ(dynamic_cast<UpdateSerialComponent*>(child), nullptr);
}
} // namespace zavori
