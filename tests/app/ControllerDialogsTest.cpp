// The dialogs over the real controller: sign-in against the local server, the update window with
// an emulated Halvo, and the backup-and-migrate window with an emulated Pelka.

#include "AssembledProgram.h"
#include "app/BackupAndMigrateStep1Window.h"
#include "app/ControllerDialogHost.h"
#include "app/UpdateWindow.h"
#include "dialogs/MarkettaLoginWindow.h"

#include "DialogTestSupport.h"
#include "FakeDialogHost.h"
#include "controller/ControllerGlobals.h"
#include "controller/MainTraitement.h"
#include "emulator/EmulatorBackend.h"
#include "support/FakePlatform.h"
#include "support/TestSupport.h"
#include "usb/USBThread.h"
#include "web/FilterThread.h"

#include <optional>

using namespace zavori;
using namespace zavori::test;
using namespace zavori::test::updates;

namespace
{
/** The controller's host, with the shell's part of the firmware update held here. */
struct ShellSideHost : ControllerDialogHost
{
    using ControllerDialogHost::ControllerDialogHost;

    void setFirmwareUpdateInProgress(bool inProgress) override { firmwareUpdateInProgress = inProgress; }
    int getNewestFirmwareFileMajor() override { return 0; }
    int getNewestFirmwareFileMinor() override { return 0; }
    int getMigrationState() override { return migrationState; }
    void setMigrationState(int state) override { migrationState = state; }

    bool firmwareUpdateInProgress = false;
    int migrationState = 0;
};

class ControllerDialogsTest : public DialogTest
{
protected:
    void TearDown() override
    {
        stopController();
        DialogTest::TearDown();
    }

    void stopController()
    {
        setDialogHost(nullptr);
        host.reset();
        MainTraitement::deleteInstance();
        auto& filter = globalFilterThread();
        filter.reset(false);
        filter.clearAllLists();
        filter.unitCabinetsReceived = false;
        for (auto& bank : filter.userBanksReceived)
            bank = false;
        isOnline = false;
        isLoggedIn = false;
        accountLogin.clear();
        accountPassword.clear();
        accountPasswordRsa.clear();
    }

    /** A controller on the store root given, with an emulated unit of that model on its USB
        when one is named, started as the application starts it. */
    MainTraitement& startController(const juce::String& storeRoot, std::optional<UnitModel> model = std::nullopt)
    {
        writeStoreAddressOverride(FakeDialogHost::folders().programFolder, storeRoot);
        auto* controller = MainTraitement::createInstance();
        if (model.has_value())
        {
            emulated = emulators->addUnit(*model, "0A1B2C3D", test::AssembledProgram::unitSettings());
            controller->getTransport().addBackend(emulators);
        }
        host = std::make_unique<ShellSideHost>(*controller);
        setDialogHost(host.get());
        controller->start();
        return *controller;
    }

    /** Waits until the emulated unit has been opened and has sent its presets' names. */
    static bool unitReady(MainTraitement& controller, DeviceType deviceType)
    {
        auto& unit = controller.getUnitState();
        return runMessageLoopUntil([&] {
            return unit.deviceType.load() == deviceType && unit.reportSeen.load() && unit.presetNamesComplete.load()
                   && unit.unitMode.load() == UnitMode::normal && controller.getUnitPresence().getCurrentWriter() != nullptr;
        }, 20000);
    }

    ScopedXdgHome home;
    TestHttpServer server;
    FakeDesktopService desktop;
    ScopedDesktopService scopedDesktop { desktop };
    FakeDialogService dialogs;
    ScopedDialogService scopedDialogs { dialogs };
    std::unique_ptr<ShellSideHost> host;
    std::shared_ptr<EmulatorBackend> emulators = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> emulated;
};
} // namespace

TEST_F(ControllerDialogsTest, SignInAgainstTheStoreService)
{
    struct Case
    {
        const char* answer; // nullptr: nothing listens
        bool signedIn;
        const char* error;
    };
    for (const auto& c : { Case { "true", true, "" }, Case { "false", false, MarkettaLoginWindow::wrongLoginText },
                           Case { "<html>busy</html>", false, MarkettaLoginWindow::serverErrorText },
                           Case { nullptr, false, MarkettaLoginWindow::noServerText } })
    {
        SCOPED_TRACE(c.answer != nullptr ? c.answer : "no server");
        if (c.answer != nullptr)
            server.serve("/modules/qlLicenses/api.php", { { "opt", "iul" } }, TestHttpServer::Reply::text(c.answer, "text/plain"));
        server.clearRequests();
        auto& controller = startController(c.answer != nullptr ? server.rootUrl() : TestHttpServer::refusedRootUrl());
        accountLogin.set("ana@example.com");

        MarkettaLoginWindow window; // the installed host: the controller's
        window.getPasswordEditor().setText(" pw ", false);
        window.showCentredOver(nullptr);
        // A refused sign-in keeps the window open with its error: the look at the window waits
        // for the error, however long a busy machine takes to bring the answer.
        const auto result = runModally(window, [&] {
            window.getLoginButton().triggerClick();
            if (! c.signedIn)
            {
                EXPECT_TRUE(runMessageLoopUntil([&] { return window.getErrorLabel().getText() == c.error; }, 10000));
            }
        }, c.signedIn ? 10000 : 300);

        EXPECT_EQ(result, c.signedIn ? std::optional<int>(1) : std::nullopt);
        EXPECT_EQ(isLoggedIn.load(), c.signedIn);
        EXPECT_EQ(window.getErrorLabel().getText(), c.error);
        EXPECT_EQ(accountPassword.get(), c.signedIn ? " pw " : "");
        EXPECT_EQ(controller.accountForm.password, c.signedIn ? " pw " : "");
        EXPECT_EQ(accountPasswordRsa.isEmpty(), ! c.signedIn);
        if (c.answer != nullptr)
        {
            const auto requests = server.getRequests();
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].parameters["login"], "ana@example.com");
        }
        stopController();
    }
}

TEST_F(ControllerDialogsTest, NewerProgramAndFirmwareReachTheComputerAndTheUnit)
{
    const auto installer = fileData("installer");
    const auto tfa = fileData("Corvane_Halvo_v4_12.tfa", 20000), tfb = fileData("Corvane_Halvo_v4_12.tfb", 12000);
    serveList(server, programEntry("4.0.9", "setup/zavori-4.0.9.deb", installer)
                          + twoFileFirmware("HALVO", "HALVO", 4, 12, "fw/Corvane_Halvo_v4_12.tfa", tfa,
                                            "fw/Corvane_Halvo_v4_12.tfb", tfb));
    serveFile(server, "setup/zavori-4.0.9.deb", installer);
    serveFile(server, "fw/Corvane_Halvo_v4_12.tfa", tfa);
    serveFile(server, "fw/Corvane_Halvo_v4_12.tfb", tfb);

    auto& controller = startController(server.rootUrl(), UnitModel::halvo);
    ASSERT_TRUE(unitReady(controller, DeviceType::halvo));
    auto& updates = controller.getDownloadUpdateThread();
    updates.requestProgramUpdateCheck();
    updates.requestFirmwareUpdateCheck();
    updates.startThread();
    ASSERT_TRUE(updates.waitForThreadToExit(20000));
    ASSERT_EQ(updates.getProgramItem().state, UpdateItem::available);
    ASSERT_EQ(updates.getFirmwareItem(1).state, UpdateItem::available);

    // The program: downloaded, checked and shown, never run.
    {
        UpdateWindow window(0, true);
        window.showCentredOver(nullptr);
        EXPECT_EQ(runModally(window, [&] { window.getActionButton().triggerClick(); }, 30000), 1);
        const auto local = controller.getFolders().binariesFolder.getChildFile("zavori-4.0.9.deb");
        EXPECT_EQ(local.getSize(), (juce::int64) installer.getSize());
        EXPECT_TRUE(desktop.revealedFiles.contains(local));
    }

    // The firmware: both files downloaded and checked, the unit's presets saved, then the unit
    // restarts in its loader.
    dialogs.buttonAnswers = { 0 }; // "OK" to "Firmware update : Do you want to proceed ?"
    {
        UpdateWindow window(2, true);
        window.showCentredOver(nullptr);
        EXPECT_EQ(runModally(window, [&] { window.getActionButton().triggerClick(); }, 60000), 1);
    }
    EXPECT_TRUE(host->firmwareUpdateInProgress);
    auto& unit = controller.getUnitState();
    ASSERT_TRUE(runMessageLoopUntil([&] { return unit.unitMode.load() == UnitMode::firmwareLoader; }, 10000));
    EXPECT_TRUE(controller.getFolders().makerFolder.getChildFile("Presets/Backup/" + unit.getUnitSerial()).isDirectory());

    // What the firmware-update page then does: both files to the loader, which reports the new
    // version when it restarts.
    auto* writer = controller.getUnitPresence().getCurrentWriter();
    ASSERT_NE(writer, nullptr);
    const auto folder = controller.getFolders().binariesFolder;
    int type = 1;
    for (const char* name : { "Corvane_Halvo_v4_12.tfa", "Corvane_Halvo_v4_12.tfb" })
    {
        juce::MemoryBlock data;
        ASSERT_TRUE(folder.getChildFile(name).loadFileAsData(data)) << name;
        ASSERT_TRUE(runMessageLoopUntil([&] { return writer->sendFile(type, data, 0, 0, name, -1); }, 5000)) << name;
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! writer->isFileTransferPending(); }, 30000)) << name;
        ++type;
    }
    EXPECT_TRUE(runMessageLoopUntil([&] {
        return unit.firmwareMajor.load() == 4 && unit.firmwareMinor.load() == 12 && unit.unitMode.load() == UnitMode::normal;
    }, 10000));
}

TEST_F(ControllerDialogsTest, MigrationBacksUpAnEmulatedUnitAndStopsWhenItFallsSilent)
{
    auto& controller = startController(TestHttpServer::refusedRootUrl(), UnitModel::pelka);
    ASSERT_TRUE(unitReady(controller, DeviceType::pelka));

    BackupAndMigrateStep1Window window;
    window.showCentredOver(nullptr);
    auto ended = std::make_shared<std::optional<int>>();
    window.enterModalState(false, juce::ModalCallbackFunction::create([ended](int r) { *ended = r; }), false);

    // The unit stops answering: no backup, so no check and no firmware update.
    emulated->setSilent(true);
    window.buttonClicked(&window.getStartButton());
    ASSERT_TRUE(runMessageLoopUntil([&] {
        return window.getSecondMessageLabel().getText() == BackupAndMigrateStep1Window::backupFailedText;
    }, 20000));
    EXPECT_FALSE(ended->has_value());
    EXPECT_EQ(host->migrationState, 0);
    EXPECT_FALSE(host->firmwareUpdateInProgress);
    EXPECT_EQ(emulated->getUnitMode(), UnitMode::normal);

    // It answers again: Update saves every preset, checks them and sends the unit to its loader.
    emulated->setSilent(false);
    window.buttonClicked(&window.getStartButton());
    ASSERT_TRUE(runMessageLoopUntil([&] { return ended->has_value(); }, 60000));
    EXPECT_EQ(**ended, 1);
    EXPECT_EQ(host->migrationState, 7);
    EXPECT_TRUE(host->firmwareUpdateInProgress);
    EXPECT_TRUE(runMessageLoopUntil([&] { return emulated->getUnitMode() == UnitMode::firmwareLoader; }, 5000));
}
