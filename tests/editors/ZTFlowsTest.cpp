/*
 * Drives the two-channel editor page against an emulated unit through whole user flows: saving a
 * preset to a unit slot or to a file, refusing saves for cabinets the unit does not hold, deleting
 * the page while a dialog runs, loading a store cabinet onto channel B, labelling mixer channels
 * that have no cabinet, and opening the store only for the right program version. Each test builds
 * a ZTFlowPage, connects it, and calls build() so the page's start-up exchange is finished. It
 * then scripts the next dialog with NextDialog before clicking the control that opens it.
 * Assertions read what the emulated unit took, either as raw reports through reportsOfClass or as
 * commands, and compare it with the page's and session's state.
 */
#include "editors/FlowTestSupport.h"
#include "data/ParameterTables.h"
#include "editors/StorePageFixture.h"
#include "editors/ZTComponent.h"
#include "support/FakePlatform.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A connected emulated two-channel unit, the program's cabinet sender, and the page over them. */
struct ZTFlowPage : FlowPageFixture
{
    // Defaults to the two-channel halvo model. The session asks the editor unit for its current
    // channel, so per-channel flows follow whichever channel the unit reports as current.
    explicit ZTFlowPage(UnitModel model = UnitModel::halvo) : FlowPageFixture(model)
    {
        session.currentChannel = [this] { return editorUnit.getCurrentChannel(); };
    }

    /** Builds the page and waits until the unit has answered its questions, so that nothing of
        the start overtakes what the test does next. */
    void build()
    {
        // -1 is a sentinel that the page's start-up overwrites. The wait below ends as soon as
        // status value 0 changes, so resetting it first stops a value left by an earlier build
        // from ending the wait at once.
        state.setStatusValue(0, -1);
        page = std::make_unique<ZTComponent>(services);
        ASSERT_TRUE(runMessageLoopUntil([this] { return state.getStatusValue(0) != -1; }));
    }

    /** The reports the unit took, as their class byte and the bytes after it. */
    std::vector<std::vector<int>> reportsOfClass(int reportClass, int length) const
    {
        // Each match yields bytes 1 to length of a report whose byte 0 equals reportClass, in the
        // order the unit took them. For example, class 3 with length 15 gives the slot byte
        // followed by fourteen name bytes.
        std::vector<std::vector<int>> found;
        for (const auto& r : emulated->getReceivedReports())
            if (r.bytes[0] == reportClass)
            {
                std::vector<int> bytes;
                for (int i = 1; i <= length; ++i)
                    bytes.push_back(r.bytes[(size_t) i]);
                found.push_back(bytes);
            }
        return found;
    }

    std::unique_ptr<ZTComponent> page;
};
} // namespace

TEST(ZTFlows, SavePresetStoresTheNamedPresetInTheChosenSlotOrInAFile)
{
    ZTFlowPage p;
    // Slot 4 holds CLEAN and is made the unit's current preset, so the dialog should propose it.
    p.unitHoldsPreset(4, "CLEAN", 134);
    p.emulated->setParameter(ZTParameter::setupPreset, 4, false);
    ASSERT_TRUE(p.connect());
    p.build();
    p.makeCurrent(cabinetAt("Cab 0", 0, 0));

    NextDialog save([](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mTitleLabel->getText(), "Save Preset");
        ASSERT_NE(window.mComboBox, nullptr);
        EXPECT_EQ(window.mComboBox->getNumItems(), 100);
        // The unit's current preset is proposed, with its name.
        EXPECT_EQ(window.mComboBox->getSelectedId(), 5);
        EXPECT_EQ(window.mComboBox->getItemText(4), "05 CLEAN");
        EXPECT_TRUE(window.mComboBox->getItemText(99).startsWith("100 "));
        ASSERT_NE(window.mTextEditor, nullptr);
        EXPECT_EQ(window.mTextEditor->getText(), "CLEAN");
        window.mComboBox->setSelectedId(12, juce::sendNotificationSync);
        window.mTextEditor->setText("my lead");
        window.mRightButton->triggerClick(); // "OK"
    });
    clickByTrigger(*p.page->saveButton);
    EXPECT_EQ(save.seen, "Save Preset");

    // The name for the unit's current preset (100), thirteen characters, then the store command.
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getPreset(11).name == "MY LEAD"; }));
    // The lowercase input arrives uppercased and zero-padded after its seven letters. back() is
    // used so that only the most recent name report is compared.
    const auto names = p.reportsOfClass(3, 15);
    ASSERT_FALSE(names.empty());
    const std::vector<int> expectedName { 100, 'M', 'Y', ' ', 'L', 'E', 'A', 'D', 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(names.back(), expectedName);
    const auto stores = p.reportsOfClass(4, 2);
    // Class 4 followed by 115, 11 is the store of slot 11; it may sit anywhere among the class-4
    // reports.
    EXPECT_NE(std::find(stores.begin(), stores.end(), std::vector<int> { 115, 11 }), stores.end());
    // After storing, both the unit's preset parameter and the unit submenu reflect slot 11, which
    // the menu labels S12.
    EXPECT_EQ(p.state.getParameterEntryAt(ZTParameter::setupPreset).value, 11);
    auto* unitMenu = p.page->presetComboBox->menu.getSubMenu(0);
    ASSERT_NE(unitMenu, nullptr);
    EXPECT_EQ(unitMenu->items[11].text, "S12 MY LEAD");

    // "Save to computer": the program's save chooser, then the file.
    FakeDialogService chooser;
    ScopedDialogService scopedChooser { chooser };
    const auto file = p.folder.file("Lead.top");
    chooser.chooserAnswers.push_back(file);
    juce::Array<juce::File> written;
    p.session.presetFileWriter = [&](const juce::File& f) {
        written.add(f);
        return f.replaceWithText("<TOP/>");
    };
    // The middle button of the save dialog takes the save-to-computer path.
    NextDialog toComputer([](QuorleMessageWindow& window) { window.mMiddleButton->triggerClick(); });
    clickByTrigger(*p.page->saveButton);
    ASSERT_TRUE(runMessageLoopUntil([&] { return written.size() == 1; }));
    ASSERT_EQ(chooser.chooserRequests.size(), 1u);
    const auto& request = chooser.chooserRequests[0];
    EXPECT_EQ(request.title, "save the preset as");
    EXPECT_EQ(request.patterns, "*.top");
    EXPECT_TRUE(request.warnAboutOverwriting);
    EXPECT_EQ(written[0], file);
    // Saving to a file makes that file current and leaves no unit preset selected.
    EXPECT_EQ(p.session.getCurrentPresetFile(), file);
    EXPECT_FALSE(p.editorUnit.isUnitPresetSelected());
}

TEST(ZTFlows, SaveIsRefusedForACabinetNotInTheUnitUnlessTheChannelPlaysNone)
{
    ZTFlowPage p;
    // The channel's cabinet comes from the unit, so a cabinet at location 1 or 2, which the unit
    // does not hold, must block the save.
    p.emulated->setParameter(ZTParameter::simuMode, cabinetSourceValue(ZTCabinetSource::unitCabinet), false);
    ASSERT_TRUE(p.connect());
    p.build();
    for (int location : { 1, 2 })
    {
        SCOPED_TRACE(location);
        p.makeCurrent(cabinetAt("Foo Bar", location));
        NextDialog refusal([](QuorleMessageWindow& window) {
            EXPECT_EQ(window.mTitleLabel->getText(), " You can't save this preset");
            window.mSingleButton->triggerClick();
        });
        clickByTrigger(*p.page->saveButton);
        EXPECT_EQ(refusal.seen, "Save Preset");
    }
    // With its miking off the channel plays no cabinet: the preset can be saved.
    p.editorUnit.setParameter(ZTParameter::simuMode, cabinetSourceValue(ZTCabinetSource::off), 0);
    NextDialog save([](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mTitleLabel->getText(), "Save Preset");
        window.mLeftButton->triggerClick(); // "Cancel"
    });
    clickByTrigger(*p.page->saveButton);
    EXPECT_EQ(save.seen, "Save Preset");
    // Neither the refusals nor the cancelled dialog may send a store command, whose first byte is
    // 115.
    for (const auto& c : commandsTaken(*p.emulated))
        EXPECT_NE(c[0], 115);
}

TEST(ZTFlows, APageDeletedWhileTheSaveDialogRunsStoresNothingAndIsNotTouchedAgain)
{
    ZTFlowPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    p.makeCurrent(cabinetAt("Cab 0", 0, 0));

    // The helper deletes the page while its save dialog is open; any store command reaching the
    // unit afterwards fails the loop below.
    ASSERT_NO_FATAL_FAILURE(deleteThePageWhileItsDialogRuns(p, *p.page->saveButton));
    for (const auto& c : commandsTaken(*p.emulated))
        EXPECT_NE(c[0], 115);
}

TEST(ZTFlows, AStoreCabinetChosenForChannelBIsDownloadedOnceAndPlaysOnChannelB)
{
    TestHttpServer server;
    // The served path contains a raw space; the check on the request further down expects the
    // client to send it percent-encoded.
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::bytes(previewContainer("Foo Bar")));
    ZTFlowPage p;
    p.session.storeAddress = StoreAddress(server.rootUrl());
    ASSERT_TRUE(p.connect());
    p.build();
    ASSERT_FALSE(p.page->showingChannelB);
    const auto sourceA = p.page->cabinetSource;
    const auto online = cabinetAt("Foo Bar", 2);
    p.makeCurrent(online);

    // Chosen for channel B while A is shown: B's source, A's page state.
    p.page->loadSelectedCabinet(online, 1);
    EXPECT_TRUE(p.unitReceives(67 + 7, 6));
    EXPECT_EQ(p.page->cabinetSource, sourceA);
    // Download and transfer both run before the file reaches the unit, hence the ten-second limit.
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 1; }, 10000));
    EXPECT_EQ(p.emulated->getReceivedFiles()[0].channel, 1);

    // Again: from memory, on the same channel, without a second request.
    p.page->loadSelectedCabinet(online, 1);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 2; }, 10000));
    EXPECT_EQ(p.emulated->getReceivedFiles()[1].channel, 1);
    // A single HTTP request across both loads shows that the second load was served from memory.
    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Foo%20Bar.qlcab");
}

TEST(ZTFlows, TheMixerNamesAChannelWithoutACabinetOffOrLinked)
{
    // Each case gives the raw source values for channels A and B and the label expected in each
    // mixer; a null labelA skips the channel A checks. For example, 0 shows Off, 3 on B shows
    // Link, and 0 on B shows Off.
    struct Case
    {
        int sourceA, sourceB;
        const char* labelA;
        const char* labelB;
    };
    for (const auto& c : { Case { 0, 3, "Off", "Link" }, Case { 1, 0, nullptr, "Off" } })
    {
        SCOPED_TRACE(juce::String(c.sourceA) + "/" + juce::String(c.sourceB));
        ZTFlowPage p;
        p.emulated->setParameter(ZTParameter::simuMode, c.sourceA, false);
        p.emulated->setParameter(67 + 7, c.sourceB, false);
        ASSERT_TRUE(p.connect());
        p.build();
        if (c.labelA != nullptr)
        {
            EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->mixerA.cabinetLabel->getText() == c.labelA; }));
            EXPECT_FALSE(p.page->mixerA.microphoneLabel->isVisible());
            EXPECT_FALSE(p.page->cabComboBox->isVisible());
        }
        // showChannel(1) switches the page to channel B. With no cabinet there, the cabinet column
        // is covered and the load button is hidden.
        ASSERT_TRUE(p.page->showChannel(1));
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->mixerB.cabinetLabel->getText() == c.labelB; }));
        EXPECT_FALSE(p.page->mixerB.microphoneLabel->isVisible());
        EXPECT_TRUE(p.page->cabinetColumnCover->isVisible());
        EXPECT_FALSE(p.page->loadButton->isVisible());
    }
}

TEST(ZTFlows, TheStoreOpensOnlyForTheProgramVersionItRequires)
{
    // When the store should open, the wait is 3000 ms so the settings have time to reach the unit.
    // When it should not, a short 200 ms wait only confirms that nothing arrives. Either way, no
    // command starting with 28 may be taken.
    checkTheStoreOpensOnlyForTheProgramVersion<ZTFlowPage>([](auto& p, bool opens) {
        // A two-channel unit takes no store command: it mutes channel B and plays the store
        // settings on the current channel.
        EXPECT_EQ(p.unitReceives(67 + 38, 1, opens ? 3000 : 200), opens);
        EXPECT_EQ(p.unitReceives(7, 7, opens ? 3000 : 200), opens);
        for (const auto& cmd : commandsTaken(*p.emulated))
        {
            EXPECT_NE(cmd[0], 28);
        }
    });
}
