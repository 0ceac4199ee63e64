/*
 * These tests drive a Pelka page over a connected emulated unit through user flows: loading a user
 * impulse, deleting the page during a dialog, refused saves and the convert warning, store cabinet
 * downloads, and store version gating. Each test seeds the emulated unit, connects, and then
 * builds the page. Any modal answer is armed with NextDialog before the click that opens it. The
 * test then checks the files and parameters the emulated unit received and what the session
 * records.
 */
#include "editors/FlowTestSupport.h"
#include "editors/PelkaComponent.h"
#include "editors/StorePageFixture.h"
#include "support/TestHttpServer.h"
#include "web/CabinetFixtures.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A connected emulated Pelka, the program's cabinet sender, and the page over them. */
struct PelkaFlowPage : FlowPageFixture
{
    // Each test here calls connect() before this, so the page is built over a unit that is already
    // connected.
    void build() { page = std::make_unique<PelkaComponent>(services); }

    /** What the page's transfer window shows; empty when it has none. */
    juce::String transferWindowText() const
    {
        // The title and message are joined with " | ", so callers can match the message end with
        // endsWith.
        auto* window = page->getFlows().getDialogs().getTransferWindow();
        return window == nullptr ? juce::String()
                                 : window->mTitleLabel->getText() + " | " + window->mMessageLabel->getText();
    }

    std::unique_ptr<PelkaComponent> page;
};

/** A short mono impulse in a WAV file. */
void writeImpulseFile(const juce::File& file)
{
    // The file holds 2048 samples; only the first 400 carry a decaying sine (amplitude
    // 0.8·e^(-i/60), about 0.29 of the peak at i = 60), and the rest stay silent.
    juce::AudioBuffer<float> buffer(1, 2048);
    buffer.clear();
    for (int i = 0; i < 400; ++i)
        buffer.setSample(0, i, 0.8f * std::exp(-i / 60.0f) * std::sin(i * 0.4f));
    // An existing file would be opened for appending, so it is deleted first to get a fresh WAV.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> out(file.createOutputStream());
    juce::WavAudioFormat wav;
    // This writes 48 kHz mono at 24 bits.
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(out.get(), 48000.0, 1, 24, {}, 0));
    // If no writer is made, the assertion returns while out still owns the stream, so the stream
    // is deleted.
    ASSERT_NE(writer, nullptr);
    // The writer now owns the stream, so releasing it here avoids deleting it twice.
    out.release();
    writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
}
} // namespace

TEST(PelkaFlows, AUserImpulseGoesToTheChosenBankAndEndsOnItsParameters)
{
    PelkaFlowPage p;
    // Bank 1 slots 0 to 6 are filled, and the checks below expect the new impulse in zone 7.
    for (int i = 0; i < 7; ++i)
        p.emulated->setUserImpulse(1, i, "Take " + juce::String(i));
    ASSERT_TRUE(p.connect());
    p.build();
    const auto file = p.folder.file("Room.wav");
    writeImpulseFile(file);
    CabinetDescription impulse;
    impulse.name = "Room.wav";
    impulse.type = cabinetTypeUserImpulse;
    impulse.location = locationComputer;
    impulse.userPath = file;
    p.makeCurrent(impulse);
    feedUnitLists(p.filter, *p.emulated);

    NextDialog bank([](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mTitleLabel->getText(), "Select your user bank");
        // Item id 2 is chosen; the received file must then carry bank 2, and the session cabinet
        // must carry userBank 1.
        window.mComboBox->setSelectedId(2, juce::sendNotificationSync); // "Bank 1"
        window.mRightButton->triggerClick();
    });
    clickByTrigger(*p.page->loadButton);
    // The test waits up to 20 s for the transfer to stop.
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.page->getFlows().getTransfer().isStarted(); }, 20000));

    const auto files = p.emulated->getReceivedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].type, 6);
    EXPECT_EQ(files[0].bank, 2);
    EXPECT_EQ(files[0].zone, 7);
    EXPECT_TRUE(p.transferWindowText().endsWith("The Room user impulse has been successfully transferred into your Corvane Pelka."));
    EXPECT_TRUE(p.unitReceives(10, 7));
    EXPECT_TRUE(p.unitReceives(7, 2));
    const auto cabinet = p.session.getCurrentCabinet(-1);
    // The session names the cabinet without the ".wav" extension.
    EXPECT_EQ(cabinet.name, "Room");
    EXPECT_EQ(cabinet.userBank, 1);
    EXPECT_EQ(cabinet.location, 0);
}

TEST(PelkaFlows, APageDeletedWhileItsDialogRunsEndsTheDialogAndIsNotTouchedAgain)
{
    PelkaFlowPage p;
    p.emulated->clearMemory();
    for (int i = 0; i < 32; ++i)
        p.emulated->setCabinet(i, "Cab " + juce::String(i));
    ASSERT_TRUE(p.connect());
    p.build();
    feedUnitLists(p.filter, *p.emulated);
    p.makeCurrent(cabinetAt("Foo Bar", 1));

    // The page goes while the replace dialog is open.
    ASSERT_NO_FATAL_FAILURE(deleteThePageWhileItsDialogRuns(p, *p.page->loadButton));
    // No command whose first value is 108 may reach the unit after the page is gone.
    for (const auto& c : commandsTaken(*p.emulated))
        EXPECT_NE(c[0], 108);
}

TEST(PelkaFlows, SaveRefusesAComputerCabinetAndConvertWarnsFirst)
{
    PelkaFlowPage p;
    ASSERT_TRUE(p.connect());
    p.build();

    p.makeCurrent(cabinetAt("Foo Bar", 1));
    NextDialog refusal([](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mTitleLabel->getText(), "You can't save this preset");
        window.mSingleButton->triggerClick();
    });
    clickByTrigger(*p.page->saveButton);
    // The seen value proves the armed dialog was the one answered.
    EXPECT_EQ(refusal.seen, "Save Preset");

    // The warning's toggle counts even when the user cancels.
    NextDialog warning([](QuorleMessageWindow& window) {
        // The toggle is set before Cancel, so the warning is switched off without any conversion.
        window.mDontShowAgainToggle->setToggleState(true, juce::dontSendNotification);
        window.mLeftButton->triggerClick();
    });
    clickByTrigger(*p.page->convertButton);
    EXPECT_EQ(warning.seen, "Preset conversion");
    EXPECT_FALSE(p.session.showConvertPreset);
    // Cancelling leaves arcade mode unchanged.
    EXPECT_FALSE(p.editorUnit.getArcadeMode());

    // No dialog is armed for this click, because the warning is now off and the conversion runs
    // directly.
    clickByTrigger(*p.page->convertButton);
    EXPECT_TRUE(p.unitReceives(34, 1));
    EXPECT_TRUE(p.editorUnit.getArcadeMode());
    EXPECT_TRUE(p.editorUnit.getUnitPresetArcadeFlag(128));
}


TEST(PelkaFlows, AStoreCabinetIsDownloadedOncePlayedOnTheUnitAndAgainFromMemory)
{
    TestHttpServer server;
    // The served path contains a space; the request check at the end expects it percent-encoded.
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::bytes(previewContainer("Foo Bar")));
    PelkaFlowPage p;
    p.session.storeAddress = StoreAddress(server.rootUrl());
    ASSERT_TRUE(p.connect());
    p.build();
    const auto online = cabinetAt("Foo Bar", 2);
    p.makeCurrent(online);

    p.page->loadSelectedCabinet(online);
    EXPECT_EQ(p.page->waitLabel->getText(), "Connecting to server...");
    // Parameter 7 must take 7 before the file arrives, and bank 7 on the file matches it.
    ASSERT_TRUE(p.unitReceives(7, 7));
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 1; }, 10000));
    const auto file = p.emulated->getReceivedFiles()[0];
    EXPECT_EQ(file.type, 5);
    EXPECT_EQ(file.bank, 7); // played, not stored
    EXPECT_EQ(file.data.size(), CabinetConverter::singleChannelSelectionSize);
    // Once there, the page shows the preview's pictures.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.session.getPreviewCabinetName(-1) == "Foo Bar"; }));
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->cabMenuImage->getImage().getWidth() == 40; }));

    // Chosen again: straight from memory, no second request.
    p.page->loadSelectedCabinet(online);
    EXPECT_EQ(p.page->waitLabel->getText(), "Loading cabinet...");
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 2; }, 10000));
    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Foo%20Bar.qlcab");
}

TEST(PelkaFlows, TheStoreOpensOnlyForTheProgramVersionItRequires)
{
    checkTheStoreOpensOnlyForTheProgramVersion<PelkaFlowPage>([](auto& p, bool opens) {
        bool storeCommand = false;
        runMessageLoopUntil([&] {
            for (const auto& cmd : commandsTaken(*p.emulated))
                storeCommand = storeCommand || cmd[0] == 28;
            return storeCommand;
        }, opens ? 3000 : 200);
        EXPECT_EQ(storeCommand, opens);
    });
}
