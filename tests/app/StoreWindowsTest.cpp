/*
 * Tests the store's wait window and its missing-cabinet download window against a local test HTTP
 * server and a fake dialog host. Each test first drives the host's store, list or update threads,
 * then builds a window over the same host. It clicks the window's buttons and pumps the message
 * loop until a label, button state, modal result or server request shows the outcome. Holding and
 * releasing the server's replies lets a test look at a download while it runs. One test hands
 * reports to windows that are then destroyed, to show that a late report goes nowhere.
 */
#include "app/DownloadMissingCabWindow.h"
#include "dialogs/MarkettaWaitWindow.h"

#include "DialogTestSupport.h"
#include "FakeDialogHost.h"
#include "support/TestSupport.h"

using namespace zavori;
using namespace zavori::test;
using namespace zavori::test::updates;

namespace
{
class StoreWindowsTest : public DialogTest
{
protected:
    // The store address is written before any thread runs, so every store request in these tests
    // goes to this fixture's server.
    void SetUp() override
    {
        DialogTest::SetUp();
        writeStoreAddressOverride(FakeDialogHost::folders().programFolder, server.rootUrl());
        // Downloaded cabinets and the files cabinetFile() names are written into this folder, so
        // it has to exist before a download ends.
        FakeDialogHost::folders().cabinetsFolder.createDirectory();
    }

    /** One run of the store-information thread, to its end. */
    void runStoreInformation()
    {
        // The run state can read ended while the thread is still exiting; waiting for both keeps
        // the next step from meeting a live thread.
        auto& thread = host.storeInformationThread;
        thread.start();
        ASSERT_TRUE(runMessageLoopUntil([&] { return thread.getRunState() == InternetInfosThread::RunState::ended
                                                     && ! thread.isThreadRunning(); }, 10000));
    }

    juce::File cabinetFile(const juce::String& name) const
    {
        // For example, "Big Box" maps to "Big Box.qlcab" in the cabinets folder.
        return FakeDialogHost::folders().cabinetsFolder.getChildFile(name + ".qlcab");
    }

    juce::String cabinetEntry(const juce::String& name, const juce::MemoryBlock& data) const
    {
        // One list entry per cabinet: spaces in the URL become %20 ("Big Box" gives
        // "cabs/Big%20Box.qlcab"), and the size and checksum are taken from the same bytes the
        // server will send.
        return "<qlcab>" + element("name", name) + element("description", name + " cabinet")
               + element("fileurl", "cabs/" + name.replace(" ", "%20") + ".qlcab") + element("filesize", juce::String((int) data.getSize()))
               + element("filechecksum", sums(data)) + "</qlcab>";
    }

    // Members are built in this order and destroyed in reverse, so the host and its threads go
    // before the server they talk to.
    ScopedXdgHome home;
    TestHttpServer server;
    FakeDialogHost host;
};

// True only when every listed component has the given cursor; an empty list gives true.
bool cursorsAre(std::initializer_list<juce::Component*> components, juce::MouseCursor cursor)
{
    for (auto* c : components)
        if (c->getMouseCursor() != cursor)
            return false;
    return true;
}
} // namespace

TEST_F(StoreWindowsTest, WaitWindowShowsARunThatEndedShortAtOnce)
{
    host.storeAccountStatus = 0; // no connection: the run ends with its progress below 1
    runStoreInformation();

    // Built after the run has ended, the window has to find the short run by itself rather than
    // wait for a report.
    MarkettaWaitWindow window(host);
    EXPECT_EQ(window.getName(), "Marketta Info Loading...");
    EXPECT_TRUE(window.getCancelButton().isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(window.getProgressBar().getBounds(), juce::Rectangle<int>(160, 170, 290, 24));
    EXPECT_TRUE(window.getFrameButton(QuorleDialogWindow::FrameButton::facebook).isVisible());
    EXPECT_TRUE(cursorsAre({ &window.getBody(), &window.getExplanationLabel(), &window.getProgressBar(),
                             &window.getErrorLabel() }, juce::MouseCursor::WaitCursor));
    EXPECT_EQ(window.getCancelButton().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));

    window.showCentredOver(nullptr);
    // The error text shows up on its own; clicking Cancel then ends the modal loop with 0.
    const auto result = runModally(window, [&] {
        EXPECT_TRUE(runMessageLoopUntil([&] { return window.getErrorLabel().getText().isNotEmpty(); }, 10000));
        window.getCancelButton().triggerClick();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(window.getErrorLabel().getText(), MarkettaWaitWindow::failureText());
    EXPECT_TRUE(MarkettaWaitWindow::failureText().startsWith("Downloading Internet Infos failed. \nPlease contact support at "));
    // Once the failure is shown, the wait cursor gives way to the normal one.
    EXPECT_TRUE(cursorsAre({ &window.getBody(), &window.getExplanationLabel(), &window.getProgressBar(),
                             &window.getErrorLabel() }, juce::MouseCursor::NormalCursor));
    saveDialogPicture(window, "marketta-wait-failed");
}

TEST_F(StoreWindowsTest, WaitWindowEndsWhenTheRunItWaitsForCompletes)
{
    // The account check is held, so the run cannot finish before the window has been seen waiting.
    host.holdAccountCheck();
    host.storeInformationThread.start();

    MarkettaWaitWindow window(host);
    window.showCentredOver(nullptr);
    saveDialogPicture(window, "marketta-wait");
    const auto result = runModally(window, [&] {
        // After a short wait the window must still be modal with no error, which shows it is
        // waiting rather than failing.
        settle(100);
        EXPECT_TRUE(window.isCurrentlyModal());
        EXPECT_TRUE(window.getErrorLabel().getText().isEmpty());
        // Releasing the check lets the run complete; the window then ends with 1 and a full
        // progress bar.
        host.releaseAccountCheck();
    }, 10000);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(window.getProgress(), 1.0);
}

// There is nothing to compare here: the test passes if delivering reports to destroyed windows,
// and settling afterwards, does not crash.
TEST_F(StoreWindowsTest, AReportThatArrivesAfterTheWindowHasGoneIsDropped)
{
    runStoreInformation();
    {
        auto window = std::make_unique<MarkettaWaitWindow>(host);
        window->internetInfosFinished(); // as the thread would, just before the window goes
        window.reset();
    }
    settle(100);
    {
        auto window = std::make_unique<DownloadMissingCabWindow>(host);
        host.updateThread.requestCabinetDownload();
        window->downloadUpdateFinished();
        window->tsrListFinished();
        window.reset();
    }
    settle(100);
    SUCCEED();
}

TEST_F(StoreWindowsTest, MissingCabinetNamesAreSortedFileNamesWithoutExtension)
{
    const juce::File folder("/tmp/cabinets");
    juce::Array<juce::File> files;
    for (const char* name : { "Crate 4x12.qlcab", "big box.qlcab", "Open Back", ".hidden", "big box.qlcab", "a.b.qlcab", "Box" })
        files.add(folder.getChildFile(name));
    // Only a trailing ".qlcab" is removed, duplicates stay, and the sort ignores case: "a.b.qlcab"
    // gives "a.b", "Open Back" stays as it is, and "big box" sorts before "Box".
    EXPECT_EQ(DownloadMissingCabWindow::listText(files), ".hidden\na.b\nbig box\nbig box\nBox\nCrate 4x12\nOpen Back");
}

TEST_F(StoreWindowsTest, MissingCabinetsDownloadOneFailingThenBoth)
{
    const auto bigBox = fileData("Big Box", 5000), crate = fileData("Crate", 6000);
    serveList(server, cabinetEntry("Big Box", bigBox) + cabinetEntry("Crate", crate));
    serveFile(server, "cabs/Big Box.qlcab", bigBox);
    // Only 100 of Crate's 6000 bytes are sent, so Crate fails while Big Box arrives whole.
    server.serve("/quorle_data/qvx/cabs/Crate.qlcab", TestHttpServer::Reply::bytes(crate).truncatedAfter(100));

    auto& list = host.cabinetListThread;
    // Crate is added before Big Box, yet the window at first lists them sorted.
    list.addMissingCabinet(cabinetFile("Crate"));
    list.addMissingCabinet(cabinetFile("Big Box"));
    // The update thread runs one list check to its end, so the window starts with both cabinets
    // queued.
    host.updateThread.requestCabinetListCheck();
    host.updateThread.startThread();
    ASSERT_TRUE(host.updateThread.waitForThreadToExit(10000));
    ASSERT_EQ(host.updateThread.getNumCabinetItems(), 2);

    DownloadMissingCabWindow window(host);
    EXPECT_EQ(window.getName(), "Download missing Quorle Cabinets");
    EXPECT_EQ(window.getCabinetList().getText(), "Big Box\nCrate");
    EXPECT_FALSE(window.getProgressBar().isVisible());
    EXPECT_FALSE(window.getFrameButton(QuorleDialogWindow::FrameButton::youtube).isVisible());
    saveDialogPicture(window, "missing-cabinets");

    window.showCentredOver(nullptr);
    // The callback holds a shared pointer, so the result it stores outlives this scope even if it
    // arrives late.
    auto ended = std::make_shared<std::optional<int>>();
    // The window lives on the stack, so it must not be deleted when dismissed (the last argument).
    window.enterModalState(true, juce::ModalCallbackFunction::create([ended](int r) { *ended = r; }), false);
    window.focusDefaultComponent();
    EXPECT_TRUE(waitForKeyboardFocus(window.getDownloadButton()));

    // The server holds its replies while the running download is looked at: a local download
    // can otherwise end within the dispatch that handled the click.
    server.clearRequests();
    server.holdReplies();
    window.getDownloadButton().triggerClick();
    // The download button greys out once the download has started.
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! window.getDownloadButton().isEnabled(); }, 10000));
    ASSERT_TRUE(server.waitForRequestCount(1, 5000));
    EXPECT_TRUE(window.getProgressBar().isVisible());
    EXPECT_FALSE(window.getLaterButton().isEnabled());
    server.releaseReplies();

    // Big Box arrives, Crate is cut short: only Crate is offered again.
    ASSERT_TRUE(runMessageLoopUntil([&] { return window.getDownloadButton().isEnabled(); }, 10000));
    EXPECT_EQ(window.getMessageLabel().getText(), "Failed to download this cab file. Do you want to try again?");
    // After a failure only the failed cabinets are listed, each followed by a newline, and the
    // window stays in its downloading state.
    EXPECT_EQ(window.getCabinetList().getText(), "Crate\n");
    EXPECT_FALSE(window.getProgressBar().isVisible());
    EXPECT_TRUE(window.getLaterButton().isEnabled());
    EXPECT_EQ(window.getState(), DownloadMissingCabWindow::downloading);
    saveDialogPicture(window, "missing-cabinets-failed");

    // The listing that followed Big Box's arrival ends; it is not this window's refresh.
    // The thread posts its report after it has said it finished: once it has gone, the report is
    // in the queue, and the round trip below has it handled.
    ASSERT_TRUE(runMessageLoopUntil([&] { return list.getState() != TsrListThread::State::listing && ! list.isThreadRunning(); }, 10000));
    ASSERT_TRUE(deliverPostedMessages());
    EXPECT_FALSE(ended->has_value());

    // Crate is now served whole, so the second click downloads it and the window ends.
    serveFile(server, "cabs/Crate.qlcab", crate);
    window.getDownloadButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return ended->has_value(); }, 10000));
    EXPECT_EQ(**ended, DownloadMissingCabWindow::downloadedResult);
    // No cabinet is left to download, and both files are on disk.
    EXPECT_EQ(host.updateThread.getNumCabinetItems(), 0);
    EXPECT_TRUE(cabinetFile("Crate").existsAsFile());
    EXPECT_TRUE(cabinetFile("Big Box").existsAsFile());
}

TEST_F(StoreWindowsTest, TwoFailedCabinetsAreListedInDownloadOrder)
{
    // No cabinet files are served here, only the list, so both downloads fail.
    const auto a = fileData("Zed", 3000), b = fileData("Alpha", 3000);
    serveList(server, cabinetEntry("Zed", a) + cabinetEntry("Alpha", b));
    host.cabinetListThread.addMissingCabinet(cabinetFile("Zed"));
    host.cabinetListThread.addMissingCabinet(cabinetFile("Alpha"));
    host.updateThread.requestCabinetListCheck();
    host.updateThread.startThread();
    ASSERT_TRUE(host.updateThread.waitForThreadToExit(10000));

    DownloadMissingCabWindow window(host);
    EXPECT_EQ(window.getCabinetList().getText(), "Alpha\nZed");
    window.showCentredOver(nullptr);
    window.enterModalState(false, nullptr, false);
    window.getDownloadButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return window.getMessageLabel().getText().startsWith("Failed"); }, 10000));
    EXPECT_EQ(window.getMessageLabel().getText(), "Failed to download these cab files. Do you want to try again?");
    // Failures are listed in the order they were downloaded (Zed, then Alpha), not sorted like the
    // first list.
    EXPECT_EQ(window.getCabinetList().getText(), "Zed\nAlpha\n");
    // Entered with no callback, the modal state is ended by hand before the window goes.
    window.exitModalState(0);
}

// A server that trickles far more than the list announced: the window does not wait for all of
// it with its buttons greyed, it offers the cabinet again and the installed description stays.
TEST_F(StoreWindowsTest, ACabinetLargerThanAnnouncedFailsInsteadOfDownloadingOnAndOn)
{
    const auto announced = fileData("Crate", 15000);
    serveList(server, cabinetEntry("Crate", announced));
    // The server sends far more than the 15000 bytes the list announced, and sends it slowly.
    server.serve("/quorle_data/qvx/cabs/Crate.qlcab",
                 TestHttpServer::Reply::bytes(fileData("endless", 4 * 1024 * 1024)).trickled(1024, 40));
    // The cabinet already on disk must keep this text after the failed download.
    cabinetFile("Crate").replaceWithText("installed description");
    host.cabinetListThread.addMissingCabinet(cabinetFile("Crate"));
    host.updateThread.requestCabinetListCheck();
    host.updateThread.startThread();
    ASSERT_TRUE(host.updateThread.waitForThreadToExit(10000));

    DownloadMissingCabWindow window(host);
    window.showCentredOver(nullptr);
    window.enterModalState(false, nullptr, false);
    // The click arrives as a posted message: the buttons are still enabled right after it.
    window.getDownloadButton().triggerClick();
    // Both bounds start at 0 and follow the progress on every pass of the loop, so the checks
    // below catch any value outside 0 to 1.
    double lowest = 0.0, highest = 0.0;
    ASSERT_TRUE(runMessageLoopUntil([&] {
        lowest = juce::jmin(lowest, window.getProgress());
        highest = juce::jmax(highest, window.getProgress());
        return window.getMessageLabel().getText().startsWith("Failed");
    }, 10000));
    EXPECT_TRUE(window.getDownloadButton().isEnabled());
    EXPECT_EQ(window.getMessageLabel().getText(), "Failed to download this cab file. Do you want to try again?");
    EXPECT_EQ(window.getCabinetList().getText(), "Crate\n");
    EXPECT_TRUE(window.getLaterButton().isEnabled());
    EXPECT_GE(lowest, 0.0);
    EXPECT_LE(highest, 1.0);
    // The oversized download must not have replaced the installed file.
    EXPECT_EQ(cabinetFile("Crate").loadFileAsString(), "installed description");
    window.exitModalState(0);
}

TEST_F(StoreWindowsTest, ListingsOutsideTheWindowsDownloadNeitherEndNorHangIt)
{
    host.cabinetListThread.addMissingCabinet(cabinetFile("Big Box"));
    DownloadMissingCabWindow window(host);
    window.showCentredOver(nullptr);
    auto ended = std::make_shared<std::optional<int>>();
    window.enterModalState(false, juce::ModalCallbackFunction::create([ended](int r) { *ended = r; }), false);

    // A listing that ends before Download is pressed does not count as the refresh.
    host.cabinetListThread.startListing({}, false);
    ASSERT_TRUE(runMessageLoopUntil([&] { return host.cabinetListThread.getState() == TsrListThread::State::finished
                                                 && ! host.cabinetListThread.isThreadRunning(); }, 10000));
    ASSERT_TRUE(deliverPostedMessages());
    EXPECT_EQ(window.getState(), DownloadMissingCabWindow::downloading);
    EXPECT_FALSE(ended->has_value());

    // Nothing left to download, so no refresh listing follows: the window still ends.
    window.getDownloadButton().triggerClick();
    // With nothing to fetch, the click alone ends the window with the downloaded result.
    ASSERT_TRUE(runMessageLoopUntil([&] { return ended->has_value(); }, 10000));
    EXPECT_EQ(**ended, DownloadMissingCabWindow::downloadedResult);
}

TEST_F(StoreWindowsTest, LaterAsksForTheCabinetInformationFiles)
{
    runStoreInformation();
    host.cabinetListThread.startListing({}, false);
    ASSERT_TRUE(runMessageLoopUntil([&] { return host.cabinetListThread.getState() == TsrListThread::State::finished; }, 10000));
    // Requests are cleared so that only those caused by Later are searched below.
    server.clearRequests();

    DownloadMissingCabWindow window(host);
    window.showCentredOver(nullptr);
    EXPECT_EQ(runModally(window, [&] { window.getLaterButton().triggerClick(); }), 0);

    // The information files are asked for with the account's cabinet list ("opt=lic").
    EXPECT_TRUE(runMessageLoopUntil([&] {
        // Any request carrying opt=lic is enough.
        for (const auto& request : server.getRequests())
            if (request.parameters["opt"] == "lic")
                return true;
        return false;
    }, 10000));
    // Later must not start the update thread.
    EXPECT_EQ(host.updateThread.isThreadRunning(), false);
}
