/*
 * Tests the update window against a local HTTP server that serves the update list and files, with
 * a fake host in place of the main component and fake dialog and desktop services. Each test
 * serves a list, runs the update thread's checks so the host's thread holds program and firmware
 * items, then builds a window in one mode, clicks its buttons inside a modal state and reads the
 * labels, the items' states and the host's counters. The order matters: the list is served before
 * `check`, and `check` runs before the window is built, since the window's texts come from what
 * the checks found.
 */
#include "app/UpdateWindow.h"
#include "dialogs/QuorleLinks.h"

#include "DialogTestSupport.h"
#include "FakeDialogHost.h"
#include "support/FakePlatform.h"
#include "support/ScopedWebDeadlines.h"
#include "support/TestSupport.h"

#include <filesystem>

using namespace zavori;
using namespace zavori::test;
using namespace zavori::test::updates;

namespace
{
class UpdateWindowTest : public DialogTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first. The store address override then points the program's
        // downloads at this test's server, and the binaries folder is created because downloads
        // are saved there (see `local` below).
        DialogTest::SetUp();
        writeStoreAddressOverride(FakeDialogHost::folders().programFolder, server.rootUrl());
        FakeDialogHost::folders().binariesFolder.createDirectory();
    }

    /** Runs the update thread's checks once, as the main component does before it opens the
        window. */
    void check(bool program, bool firmware)
    {
        // Both checks are requested before the thread starts, so that one run of the thread
        // handles both. Calling `check` again re-runs the checks, which is how the Later test
        // brings items back to available between cases.
        auto& thread = host.updateThread;
        if (program)
            thread.requestProgramUpdateCheck();
        if (firmware)
            thread.requestFirmwareUpdateCheck();
        thread.startThread();
        ASSERT_TRUE(thread.waitForThreadToExit(20000));
    }

    /** Clicks the button inside the window's modal state and waits for the result. */
    std::optional<int> click(UpdateWindow& window, juce::Button& button, int timeoutMs = 20000)
    {
        // The window is shown before `runModally` so that it has a peer while modal. The result is
        // the value the modal state ended with, or empty if nothing ended it within the timeout.
        window.showCentredOver(nullptr);
        return runModally(window, [&] { button.triggerClick(); }, timeoutMs);
    }

    // Each scoped service is declared after the fake it installs. It is therefore built after that
    // fake and destroyed before it, so no fake is torn down while still installed.
    ScopedXdgHome home;
    TestHttpServer server;
    FakeDialogHost host;
    FakeDialogService dialogs;
    ScopedDialogService scopedDialogs { dialogs };
    FakeDesktopService desktop;
    ScopedDesktopService scopedDesktop { desktop };

    const juce::MemoryBlock installer = fileData("installer");
    const juce::MemoryBlock pelkaImage = fileData("pelka", 30000);
};
} // namespace

TEST_F(UpdateWindowTest, TextsAndButtonsByMode)
{
    // One program entry and one Pelka firmware entry are served together, so one `check` gives a
    // window in any of the six modes something to describe.
    serveList(server, programEntry("4.0.4", "setup/zavori-4.0.4.deb", installer) + pelkaFirmware(3, 5, "fw/pelka.tfu", pelkaImage));
    check(true, true);
    // This is set after the check and read only by mode 4's message. Major 3 and minor 7 show as
    // "3.07".
    host.newestFileMajor = 3;
    host.newestFileMinor = 7;

    struct Case
    {
        int mode;
        const char* title;
        const char* message;
        bool changeLog;
        const char* action; // nullptr: no action button
        int storedMode;
    };
    const Case cases[] = {
        { 0, "Corvane Zavori update", "The new 4.0.4 Corvane Zavori is available for download.", true, "Download", 0 },
        { 1, "Corvane Zavori update", "The 4.0.4 Corvane Zavori is available on your computer.", true, "Install", 1 },
        { 2, "Corvane firmware update", "The new 3.5 firmware version is available for download.", true, "Download", 2 },
        { 3, "Corvane firmware update", "The new 3.5 firmware version is available on your computer.", true, "Install", 3 },
        { 4, "Corvane firmware update",
          "The new 3.07 firmware version is available on your computer and is required to run this version of the "
          "Corvane Zavori.", false, "Install", 3 },
        { 5, "Corvane Zavori update", "No update available.", false, nullptr, 5 },
    };
    for (const auto& c : cases)
    {
        // Mode 4 is built with the startup toggle hidden, and `getMode` reports it as mode 3
        // (storedMode). The other modes report their own number.
        UpdateWindow window(c.mode, c.mode != 4, host);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(window.getName(), "Update Window");
        EXPECT_EQ(window.getMode(), c.storedMode);
        EXPECT_EQ(window.getTitleLabel().getText(), c.title);
        EXPECT_EQ(window.getMessageLabel().getText(), c.message);
        EXPECT_EQ(window.getChangeLog().isVisible(), c.changeLog);
        EXPECT_EQ(window.getStartupToggle().isVisible(), c.mode != 4);
        EXPECT_FALSE(window.getIgnoreButton().isVisible());
        EXPECT_FALSE(window.getProgressBar().isVisible());
        EXPECT_FALSE(window.getRebootImage().isVisible());
        EXPECT_EQ(window.getActionButton().isVisible(), c.action != nullptr);
        // The Later button moves to make room. It sits at x 130 beside an action button; when
        // there is none, it becomes OK and moves to x 255.
        if (c.action != nullptr)
        {
            EXPECT_EQ(window.getActionButton().getButtonText(), c.action);
            EXPECT_EQ(window.getLaterButton().getButtonText(), "Later");
            EXPECT_EQ(window.getLaterButton().getBounds(), juce::Rectangle<int>(130, 270, 100, 24));
        }
        else
        {
            EXPECT_EQ(window.getLaterButton().getButtonText(), "OK");
            EXPECT_EQ(window.getLaterButton().getBounds(), juce::Rectangle<int>(255, 270, 100, 24));
        }
        if (c.mode == 0)
        {
            EXPECT_EQ(window.getChangeLog().getText(), "Faster start");
            EXPECT_EQ(window.getRebootImage().getBounds(), juce::Rectangle<int>(106, 85, 400, 188));
            saveDialogPicture(window, "update-program");
        }
        if (c.mode == 4)
            saveDialogPicture(window, "update-required-firmware");
        if (c.mode == 5)
            saveDialogPicture(window, "update-none");
    }

    // The minor number is padded to two digits: (3, 12) gives "3.12" and (2, 5) gives "2.05".
    EXPECT_EQ(UpdateWindow::firmwareFileVersionText(3, 12), "3.12");
    EXPECT_EQ(UpdateWindow::firmwareFileVersionText(2, 5), "2.05");

    // Serving the entry again with an empty last argument gives a program without a change log.
    // The install window then hides the log.
    serveList(server, programEntry("4.0.4", "setup/zavori-4.0.4.deb", installer, ""));
    check(true, false);
    UpdateWindow withoutLog(1, true, host);
    EXPECT_FALSE(withoutLog.getChangeLog().isVisible());
}

TEST_F(UpdateWindowTest, LaterPostponesTheOfferAndSavesOnlyAChangedToggle)
{
    serveList(server, programEntry("4.0.4", "setup/zavori-4.0.4.deb", installer) + pelkaFirmware(3, 5, "fw/pelka.tfu", pelkaImage));

    struct Case
    {
        int mode;
        bool toggleShown;
        bool untick;
        int programState, firmwareState;
    };
    // Later declines only the item the mode offers. Modes 0 and 1 decline the program, 2 to 4
    // decline the firmware, and mode 5 (no update) leaves both available.
    const Case cases[] = {
        { 0, true, false, UpdateItem::declined, UpdateItem::available },
        { 1, true, true, UpdateItem::declined, UpdateItem::available },
        { 2, true, false, UpdateItem::available, UpdateItem::declined },
        { 3, true, true, UpdateItem::available, UpdateItem::declined },
        { 4, false, false, UpdateItem::available, UpdateItem::declined },
        { 5, true, false, UpdateItem::available, UpdateItem::available },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // The checks re-run for each case, so states declined by an earlier case are back to
        // available.
        check(true, true);
        host.updateAlert = true;
        host.settingsSaves = 0;

        UpdateWindow window(c.mode, c.toggleShown, host);
        EXPECT_TRUE(window.getStartupToggle().getToggleState());
        // The toggle is changed without notification. The window must compare the toggle's state
        // against the stored setting when Later is clicked, not react to the click on the toggle.
        if (c.untick)
            window.getStartupToggle().setToggleState(false, juce::dontSendNotification);

        // Later always ends the window with 0. Settings are saved once, and only if the toggle was
        // unticked. The host's update alert follows the toggle's final state.
        EXPECT_EQ(click(window, window.getLaterButton()), 0);
        EXPECT_EQ(host.settingsSaves, c.untick ? 1 : 0);
        EXPECT_EQ(host.updateAlert, ! c.untick);
        EXPECT_EQ(host.updateThread.getProgramItem().state, c.programState);
        EXPECT_EQ(host.updateThread.getFirmwareItem(0).state, c.firmwareState);
    }
    // No case backs anything up, so Later never starts a backup.
    EXPECT_EQ(host.backups, 0);
}

TEST_F(UpdateWindowTest, ProgramDownloadFailsRetriesAndShowsTheInstallerWithoutRunningIt)
{
    serveList(server, programEntry("4.0.4", "setup/zavori-4.0.4.deb", installer));
    check(true, false);
    const auto local = FakeDialogHost::folders().binariesFolder.getChildFile("zavori-4.0.4.deb");

    // The window is driven by hand rather than through `click`. It has to stay modal across three
    // download attempts, and `ended` stays empty until it closes.
    UpdateWindow window(0, true, host);
    window.showCentredOver(nullptr);
    std::optional<int> result;
    auto ended = std::make_shared<std::optional<int>>();
    window.enterModalState(false, juce::ModalCallbackFunction::create([ended](int r) { *ended = r; }), false);

    // Not on the server: the run ends without touching the entry, which still counts as failed.
    window.getActionButton().triggerClick();
    // The same error text ends both failed attempts. The expected text is built from the current
    // support site, so a change of site does not break the test.
    const auto errorText = "Download error. Please try again or contact support at " + QuorleLinks::current().supportSite;
    ASSERT_TRUE(runMessageLoopUntil([&] { return window.getErrorLabel().getText() == errorText; }, 20000));
    EXPECT_TRUE(window.getLaterButton().isEnabled());
    EXPECT_TRUE(window.getActionButton().isEnabled());
    EXPECT_FALSE(window.getProgressBar().isVisible());
    EXPECT_FALSE(window.getStartupToggle().isVisible());
    EXPECT_FALSE(window.getChangeLog().isVisible());
    // A failed download leaves the window open, with both buttons enabled, so the player can
    // retry.
    EXPECT_FALSE(ended->has_value());
    saveDialogPicture(window, "update-download-error");

    // Cut short: the download fails its check.
    server.serve("/quorle_data/qvx/setup/zavori-4.0.4.deb", TestHttpServer::Reply::bytes(installer).truncatedAfter(1000));
    // The label is cleared first. Without this, the wait below would succeed at once on the error
    // left by the first attempt.
    window.getErrorLabel().setText({}, juce::dontSendNotification);
    window.getActionButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return window.getErrorLabel().getText() == errorText; }, 20000));
    EXPECT_EQ(host.updateThread.getProgramItem().state, UpdateItem::failed);

    // The whole file is served this time. The window closes with 1, and the item becomes ready.
    serveFile(server, "setup/zavori-4.0.4.deb", installer);
    window.getActionButton().triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return ended->has_value(); }, 20000));
    EXPECT_EQ(**ended, 1);
    // There are three backups in total across the three attempts.
    EXPECT_EQ(host.backups, 3);
    EXPECT_EQ(host.updateThread.getProgramItem().state, UpdateItem::ready);
    EXPECT_EQ(local.getSize(), (juce::int64) installer.getSize());
    // The saved installer is revealed through the host, and its owner-execute bit is clear. The
    // window shows the file but does not make it runnable.
    EXPECT_EQ(host.revealedFiles, juce::Array<juce::File>(local));
    EXPECT_EQ(std::filesystem::status(local.getFullPathName().toStdString()).permissions()
                  & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);

    // Already downloaded: "Install" shows it again and says how to install it; nothing quits.
    UpdateWindow install(1, true, host);
    // The install mode reveals the already-downloaded file through the desktop service and shows
    // one message box naming its folder. The window then closes with 0, not 1.
    EXPECT_EQ(click(install, install.getActionButton()), 0);
    EXPECT_EQ(desktop.revealedFiles, juce::Array<juce::File>(local));
    ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes[0].title, DownloadUpdateThread::programSavedTitle);
    EXPECT_TRUE(dialogs.messageBoxes[0].message.contains(local.getParentDirectory().getFullPathName()));
}

TEST_F(UpdateWindowTest, FirmwareDownloadIgnoresAFailedProgramEntryAndAsksBeforeTheLoader)
{
    serveList(server, programEntry("4.0.4", "setup/zavori-4.0.4.deb", installer) + pelkaFirmware(3, 5, "fw/pelka.tfu", pelkaImage));
    serveFile(server, "fw/pelka.tfu", pelkaImage);

    // The same download is run once for each answer to the confirmation box, which the fake dialog
    // service gives in place of a player.
    for (int answer : { 0, 1 }) // OK, Cancel
    {
        SCOPED_TRACE(answer);
        check(true, true);
        // An earlier program download that failed must not end this firmware download.
        host.updateThread.setProgramItemState(UpdateItem::failed);
        host.restarts = 0;
        host.firmwareUpdateInProgress = false;
        // The earlier run's downloaded image is deleted, so each case downloads it again.
        FakeDialogHost::folders().binariesFolder.getChildFile("pelka.tfu").deleteFile();
        dialogs.buttonAnswers = { answer };
        dialogs.messageBoxes.clear();

        UpdateWindow window(2, true, host);
        // The window ends with 1 whether the player confirms or cancels. What differs is the
        // restart, the in-progress flag and the item's state.
        EXPECT_EQ(click(window, window.getActionButton()), 1);
        ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
        EXPECT_EQ(dialogs.messageBoxes[0].title, "Firmware update");
        EXPECT_EQ(dialogs.messageBoxes[0].message, "Firmware update : Do you want to proceed ?");
        EXPECT_EQ(dialogs.messageBoxes[0].buttons, juce::StringArray({ "OK", "Cancel" }));
        EXPECT_EQ(host.restarts, answer == 0 ? 1 : 0);
        EXPECT_EQ(host.firmwareUpdateInProgress, answer == 0);
        EXPECT_EQ(host.updateThread.getFirmwareItem(0).state, answer == 0 ? UpdateItem::ready : UpdateItem::declined);
        // The program item stays failed throughout. The firmware path neither reads it as its own
        // failure nor resets it.
        EXPECT_EQ(host.updateThread.getProgramItem().state, UpdateItem::failed);
        EXPECT_TRUE(window.getErrorLabel().getText().isEmpty());
    }
}

TEST_F(UpdateWindowTest, TwoFileFirmwareWithAFailingSecondFileShowsTheFirmwareError)
{
    host.deviceType = DeviceType::halvo;
    const auto a = fileData("halvo-a"), b = fileData("halvo-b");
    serveList(server, twoFileFirmware("HALVO", "HALVO", 4, 9, "fw/halvo.tfa", a, "fw/halvo.tfb", b));
    serveFile(server, "fw/halvo.tfa", a);
    // The first file is served whole and the second is cut off after 5000 bytes. The first item
    // ends ready, the second failed, and the window reports a firmware error.
    server.serve("/quorle_data/qvx/fw/halvo.tfb", TestHttpServer::Reply::bytes(b).truncatedAfter(5000));
    check(false, true);

    UpdateWindow window(2, true, host);
    window.showCentredOver(nullptr);
    // No callback is needed, since the window stays open on a failure. It is closed by hand at the
    // end so it does not remain modal after the test.
    window.enterModalState(false, nullptr, false);
    window.getActionButton().triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return window.getErrorLabel().getText().isNotEmpty(); }, 20000));
    EXPECT_EQ(window.getErrorLabel().getText(),
              "Firmware download error. Please try again or contact support at " + QuorleLinks::current().supportSite);
    EXPECT_EQ(host.updateThread.getFirmwareItem(0).state, UpdateItem::ready);
    EXPECT_EQ(host.updateThread.getFirmwareItem(1).state, UpdateItem::failed);
    EXPECT_TRUE(window.getLaterButton().isEnabled());
    EXPECT_TRUE(window.getActionButton().isEnabled());
    EXPECT_EQ(host.restarts, 0);
    window.exitModalState(0);
}

// A server that slows to a trickle ends the download as a failed one, which the window tells.
TEST_F(UpdateWindowTest, AFirmwareDownloadThatTricklesEndsWithTheFirmwareError)
{
    // Tighter web deadlines apply for the life of this test, so a trickling reply fails within the
    // 20-second wait rather than running to completion.
    const ScopedWebDeadlines deadlines({ 30000, 1000, 16 * 1024 });
    host.deviceType = DeviceType::halvo;
    const auto a = fileData("halvo-a"), b = fileData("halvo-b");
    serveList(server, twoFileFirmware("HALVO", "HALVO", 4, 9, "fw/halvo.tfa", a, "fw/halvo.tfb", b));
    serveFile(server, "fw/halvo.tfa", a);
    // The second file comes slowly, in small pieces with pauses. The download must end on the
    // deadline, not on the data.
    server.serve("/quorle_data/qvx/fw/halvo.tfb", TestHttpServer::Reply::bytes(b).trickled(256, 50));
    check(false, true);

    UpdateWindow window(2, true, host);
    window.showCentredOver(nullptr);
    window.enterModalState(false, nullptr, false);
    window.getActionButton().triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return window.getErrorLabel().getText().isNotEmpty(); }, 20000));
    EXPECT_EQ(window.getErrorLabel().getText(),
              "Firmware download error. Please try again or contact support at " + QuorleLinks::current().supportSite);
    EXPECT_EQ(host.updateThread.getFirmwareItem(1).state, UpdateItem::failed);
    window.exitModalState(0);
}

TEST_F(UpdateWindowTest, UnitsThatCannotRestartThemselvesAreWaitedForInTheirLoader)
{
    // For this unit type, the window shows restart instructions instead of asking the host to
    // restart. The firmware version is set so that an update is offered.
    host.deviceType = DeviceType::zt515;
    host.firmware = { 3, 0 };
    const auto a = fileData("zt-a"), b = fileData("zt-b");
    serveList(server, twoFileFirmware("ZT515V3", "ZT515", 3, 99, "fw/zt.tfa", a, "fw/zt.tfb", b));
    serveFile(server, "fw/zt.tfa", a);
    serveFile(server, "fw/zt.tfb", b);
    check(false, true);

    for (int mode : { 2, 3 })
    {
        SCOPED_TRACE(mode);
        // The unit's mode, first-report time and in-progress flag are reset for each mode, because
        // the previous round left the unit in its loader.
        host.unitMode = UnitMode::normal;
        host.firstReportTime = juce::Time::currentTimeMillis();
        host.firmwareUpdateInProgress = false;

        UpdateWindow window(mode, true, host);
        window.showCentredOver(nullptr);
        auto ended = std::make_shared<std::optional<int>>();
        auto endedAt = std::make_shared<juce::int64>(0);
        window.enterModalState(false, juce::ModalCallbackFunction::create([ended, endedAt](int r) {
                                   *ended = r;
                                   *endedAt = juce::Time::currentTimeMillis();
                               }), false);
        window.getActionButton().triggerClick();

        // The reboot image signals that the restart instructions are showing. The action button is
        // hidden, and Later moves to y 280.
        ASSERT_TRUE(runMessageLoopUntil([&] { return window.getRebootImage().isVisible(); }, 20000));
        EXPECT_EQ(window.getMessageLabel().getText(), UpdateWindow::restartText);
        EXPECT_FALSE(window.getChangeLog().isVisible());
        EXPECT_FALSE(window.getActionButton().isVisible());
        EXPECT_TRUE(window.getLaterButton().isEnabled());
        EXPECT_EQ(window.getLaterButton().getBounds(), juce::Rectangle<int>(255, 280, 100, 24));
        if (mode == 2)
            saveDialogPicture(window, "update-restart-instructions");

        // The unit comes back in its loader: the window waits until its first report is a
        // second old. When it ends is taken by the clock it reads, not by how long the test
        // looked: a busy machine may keep this process away for longer than the second.
        host.unitMode = UnitMode::firmwareLoader;
        host.firstReportTime = juce::Time::currentTimeMillis();
        EXPECT_TRUE(runMessageLoopUntil([&] { return ended->has_value(); }, 20000));
        EXPECT_GE(*endedAt - host.firstReportTime, 1000);
        EXPECT_EQ(*ended, std::optional<int>(1));
        EXPECT_TRUE(host.firmwareUpdateInProgress);
        // The window ends with 1 and marks the update in progress without calling the host's
        // restart, since the unit restarts itself.
        EXPECT_EQ(host.restarts, 0);
    }
}

TEST_F(UpdateWindowTest, FailedBackupOffersRetryCancelAndIgnore)
{
    serveList(server, pelkaFirmware(3, 5, "fw/pelka.tfu", pelkaImage));
    serveFile(server, "fw/pelka.tfu", pelkaImage);
    check(false, true);
    // Every backup fails, which puts the window into its backup-error state.
    host.backupResult = [] { return false; };

    UpdateWindow window(3, true, host);
    window.showCentredOver(nullptr);
    auto ended = std::make_shared<std::optional<int>>();
    window.enterModalState(false, juce::ModalCallbackFunction::create([ended](int r) { *ended = r; }), false);

    // The handler is called directly, so the backup runs synchronously. The error state can be
    // checked at once, without waiting in the message loop.
    window.buttonClicked(&window.getActionButton());
    EXPECT_EQ(window.getErrorLabel().getText(), UpdateWindow::backupErrorText);
    EXPECT_TRUE(window.getIgnoreButton().isVisible());
    EXPECT_EQ(window.getLaterButton().getButtonText(), "Cancel");
    EXPECT_EQ(window.getActionButton().getButtonText(), "Retry");
    EXPECT_FALSE(window.getStartupToggle().isVisible());
    EXPECT_FALSE(window.getProgressBar().isVisible());
    saveDialogPicture(window, "update-backup-error");

    // Retry tries the backup again and it fails again. That makes two backups and still no
    // restart.
    window.buttonClicked(&window.getActionButton()); // Retry
    EXPECT_EQ(host.backups, 2);
    EXPECT_EQ(host.restarts, 0);

    // Ignore skips a third backup and goes on to the update. The host restarts once, the update is
    // marked in progress, and the window closes with 0.
    window.buttonClicked(&window.getIgnoreButton());
    EXPECT_TRUE(runMessageLoopUntil([&] { return ended->has_value(); }, 20000));
    EXPECT_EQ(*ended, std::optional<int>(0));
    EXPECT_EQ(host.backups, 2);
    EXPECT_EQ(host.restarts, 1);
    EXPECT_TRUE(host.firmwareUpdateInProgress);
}
