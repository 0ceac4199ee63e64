#include "AssembledProgram.h"

#include "app/ShellController.h"
#include "app/ShellStateMachine.h"
#include "app/ShellWindow.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
/** The main window as the state machine sees it: what it was asked to show. */
struct RecordingWindow : ShellWindow
{
    struct UpdateWindowOpened
    {
        UpdateWindow::Kind kind;
        ShellDialogId id;
        bool operator==(const UpdateWindowOpened& other) const { return kind == other.kind && id == other.id; }
    };

    PageNumber page = PageNumber::idle;
    juce::String idleText, title;
    bool serialPage = false;
    bool dialogOpen = false;
    ShellDialogId currentDialog = ShellDialogId::none;
    std::vector<ShellDialogId> dialogsShown;
    std::vector<UpdateWindowOpened> updateWindows;
    int missingCabinetWindows = 0;

    void showPage(PageNumber number) override { page = number; }
    PageNumber getCurrentPageNumber() const override { return page; }
    void setIdleText(const juce::String& text) override { idleText = text; }
    void fitToShownPage() override {}
    bool hasSerialPage() const override { return serialPage; }
    void openSerialPage() override { serialPage = true; }
    void closeSerialPage() override { serialPage = false; }
    void resetCursors(const juce::MouseCursor&) override {}
    void setWaitOverlayVisible(bool) override {}
    void setWindowTitle(const juce::String& text) override { title = text; }
    bool isPageBatchUnderWay() const override { return false; }
    bool hasDialog() const override { return dialogOpen; }
    bool isDialogModal() const override { return dialogOpen; }
    void endModalDialog(int) override { dialogOpen = false; }
    ShellDialogId getCurrentDialogId() const override { return currentDialog; }
    void showDialog(ShellDialogId id) override
    {
        if (dialogOpen)
            return;
        currentDialog = id;
        dialogsShown.push_back(id);
        dialogOpen = true;
    }
    void openUpdateWindow(UpdateWindow::Kind kind, bool, ShellDialogId id) override
    {
        updateWindows.push_back({ kind, id });
        dialogOpen = true;
    }
    void openMissingCabinetWindow() override
    {
        ++missingCabinetWindows;
        dialogOpen = true;
    }
    void openCheckingWindow() override { dialogOpen = true; }
    void followFactoryReset() override {}
    int showCabinetInstallationPrompt() override { return -1; }
    int showBackupAndMigrateWindow() override { return 0; }
};

/** A state machine of its own over the program's controller and a recording window; the
    program's own state timer is stopped once its first tick has run. */
struct MachineOverProgram
{
    explicit MachineOverProgram(test::AssembledProgram::Options options = {}) : program(std::move(options))
    {
        EXPECT_TRUE(program.waitForIdleText("Waiting for connection..."));
        program.main().stopStateTimer();
    }

    /** Plugs in a Pelka, ticks until the window shows its page, and waits for the update checks
        that its connection started to end. */
    testing::AssertionResult showAPelkaAfterItsChecks()
    {
        program.addUnit(UnitModel::pelka);
        if (! program.waitFor([&] {
                machine.runTick();
                return window.page != PageNumber::idle;
            }))
            return testing::AssertionFailure() << "no unit's page: " << window.idleText;
        if (! program.waitFor([&] { return ! shell.getUpdateThread()->isThreadRunning(); }))
            return testing::AssertionFailure() << "the checks at connection did not end";
        return testing::AssertionSuccess();
    }

    test::AssembledProgram program;
    ShellController shell { program.controller() };
    RecordingWindow window;
    ShellStateMachine machine { shell, window };
};
} // namespace

TEST(ShellStateMachine, WithoutAUnitTheWindowWaitsUnderTheEmptyTitle)
{
    MachineOverProgram m;
    m.machine.runTick();
    EXPECT_EQ(m.window.title, "Corvane Zavori ");
    EXPECT_EQ(m.window.page, PageNumber::idle);
    EXPECT_EQ(m.window.idleText, "Waiting for connection...");
    // Each step by its name: the tick ends at the one that finds no unit.
    EXPECT_TRUE(m.machine.runStep(ShellStateMachine::Step::fitWindowToPage));
    EXPECT_TRUE(m.machine.runStep(ShellStateMachine::Step::keepSerialPage));
    EXPECT_FALSE(m.machine.runStep(ShellStateMachine::Step::waitForUnit));
}

TEST(ShellStateMachine, AConnectionMessageWaitsForTheOpenDialogToGo)
{
    MachineOverProgram m;
    m.window.dialogOpen = true;
    m.machine.requestDialog(ShellDialogId::serverError);
    EXPECT_TRUE(m.machine.hasWorkWaiting());
    m.machine.runTick();
    EXPECT_TRUE(m.window.dialogsShown.empty());
    EXPECT_EQ(m.machine.getPendingDialogRequest(), ShellDialogId::serverError);

    m.window.dialogOpen = false;
    m.machine.runTick();
    EXPECT_EQ(m.window.dialogsShown, std::vector<ShellDialogId> { ShellDialogId::serverError });
    EXPECT_EQ(m.machine.getPendingDialogRequest(), ShellDialogId::none);
    EXPECT_FALSE(m.machine.hasWorkWaiting());
}

// A check for updates the user asked for ends with "No update available." only when none of its
// windows showed.
TEST(ShellStateMachine, AManualUpdateCheckSaysNoUpdateOnlyWhenNothingShowed)
{
    using Check = ShellStateMachine::ManualUpdateCheck;
    using Opened = RecordingWindow::UpdateWindowOpened;
    struct Case
    {
        const char* what;
        int programState;
        std::vector<Opened> windows;
    };
    const Case cases[] = {
        { "nothing found", UpdateItem::nothingFound, { { UpdateWindow::Kind::noUpdate, ShellDialogId::noUpdate } } },
        { "a newer program", UpdateItem::available, { { UpdateWindow::Kind::programOnServer, ShellDialogId::programUpdate } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MachineOverProgram m;
        auto& updates = *m.shell.getUpdateThread();
        updates.setProgramItemState(c.programState);
        m.machine.startManualUpdateCheck(updates.markRequests());
        m.machine.updateResultsArrived();

        m.machine.runTick();
        EXPECT_EQ(m.window.updateWindows, c.windows);
        const bool offered = c.programState == UpdateItem::available;
        EXPECT_EQ(m.machine.getManualUpdateCheck(), offered ? Check::windowShown : Check::none);
        EXPECT_EQ(m.machine.areUpdateResultsPending(), offered);

        // The user turns the offer down; the next tick ends the check without another window.
        updates.setProgramItemState(UpdateItem::declined);
        m.window.dialogOpen = false;
        m.machine.runTick();
        EXPECT_EQ(m.window.updateWindows, c.windows);
        EXPECT_EQ(m.machine.getManualUpdateCheck(), Check::none);
        EXPECT_FALSE(m.machine.areUpdateResultsPending());
        EXPECT_FALSE(m.machine.hasWorkWaiting());
    }
}

// The missing-cabinet window is one of the check's windows too: a check that finds only cabinets
// to download shows their window, and "No update available." does not follow it.
TEST(ShellStateMachine, AManualUpdateCheckThatFindsOnlyMissingCabinetsSaysNoMore)
{
    using Check = ShellStateMachine::ManualUpdateCheck;
    MachineOverProgram m;
    // The window waits for a unit's page.
    ASSERT_TRUE(m.showAPelkaAfterItsChecks());
    auto& updates = *m.shell.getUpdateThread();

    // The account owns a cabinet that is not on the computer, and the update list offers it.
    m.program.controller().getTsrListThread().addMissingCabinet(
        m.program.getFolders().qvxCabinetsFolder.getChildFile("Crate.qlcab"));
    const auto list = juce::parseXML("<quorle><impulse><name>Crate</name><fileurl>cabinets/Crate.qlcab</fileurl>"
                                     "<filesize>10</filesize><filechecksum>1;2</filechecksum></impulse></quorle>");
    updates.readCabinetList(*list);
    ASSERT_EQ(updates.getNumCabinetItems(), 1);
    updates.setProgramItemState(UpdateItem::nothingFound);
    updates.setFirmwareItemState(0, UpdateItem::nothingFound);
    m.shell.flags().missingCabinetPromptShown = false;

    m.machine.startManualUpdateCheck(updates.markRequests());
    m.machine.updateResultsArrived();
    m.machine.runTick();
    EXPECT_EQ(m.window.missingCabinetWindows, 1);
    EXPECT_EQ(m.machine.getManualUpdateCheck(), Check::windowShown);

    // "Later": the next tick ends the check without another window.
    m.window.dialogOpen = false;
    m.machine.runTick();
    EXPECT_EQ(m.window.missingCabinetWindows, 1);
    EXPECT_TRUE(m.window.updateWindows.empty());
    EXPECT_EQ(m.machine.getManualUpdateCheck(), Check::none);
    EXPECT_FALSE(m.machine.areUpdateResultsPending());
}

// A check the user asks for reports what its own run finds. When it starts, the results of an
// earlier run may still wait for a tick (the window they opened was answered under the checking
// window), and that run may still be reading the cabinet list: nothing shows for the check until
// its own run has told its end.
TEST(ShellStateMachine, AManualUpdateCheckReportsWhatItsOwnRunFound)
{
    using Check = ShellStateMachine::ManualUpdateCheck;
    const juce::String crateList = "<quorle><impulse><name>Crate</name><fileurl>cabinets/Crate.qlcab</fileurl>"
                                   "<filesize>10</filesize><filechecksum>1;2</filechecksum></impulse></quorle>";
    test::TestHttpServer server;
    server.serve("/modules/qlLicenses/update.php", test::TestHttpServer::Reply::text(crateList));
    MachineOverProgram m({ {}, server.rootUrl() });
    ASSERT_TRUE(m.showAPelkaAfterItsChecks());
    auto& updates = *m.shell.getUpdateThread();
    updates.setProgramItemState(UpdateItem::nothingFound);
    updates.setFirmwareItemState(0, UpdateItem::nothingFound);

    // The account owns a cabinet the computer lacks; a run found it, its window was answered
    // "Later", and no tick has taken that run's end since.
    m.program.controller().getTsrListThread().addMissingCabinet(
        m.program.getFolders().qvxCabinetsFolder.getChildFile("Crate.qlcab"));
    updates.readCabinetList(*juce::parseXML(crateList));
    ASSERT_EQ(updates.getNumCabinetItems(), 1);
    m.shell.flags().missingCabinetPromptShown = true;
    m.machine.updateResultsArrived();

    // The controller's cabinet check is under way, its list not read yet, when the check starts.
    server.holdReplies();
    const auto requestsBefore = server.getRequests().size();
    updates.requestCabinetListCheck();
    updates.startRun();
    ASSERT_TRUE(server.waitForRequestCount(requestsBefore + 1, 20000));
    updates.requestProgramUpdateCheck();
    updates.requestFirmwareUpdateCheck();
    updates.requestCabinetListCheck();
    const auto checkRequests = updates.markRequests();
    m.machine.startManualUpdateCheck(checkRequests);
    m.shell.flags().missingCabinetPromptShown = false;
    updates.startRun();

    m.machine.runTick();
    EXPECT_TRUE(m.window.updateWindows.empty());
    EXPECT_EQ(m.window.missingCabinetWindows, 0);
    EXPECT_EQ(m.machine.getManualUpdateCheck(), Check::running);

    server.releaseReplies();
    ASSERT_TRUE(m.program.waitFor([&] { return updates.hasCarriedOut(checkRequests); }));
    m.machine.updateResultsArrived();
    m.machine.runTick();
    EXPECT_EQ(m.window.missingCabinetWindows, 1);
    EXPECT_TRUE(m.window.updateWindows.empty());
    EXPECT_EQ(m.machine.getManualUpdateCheck(), Check::windowShown);
}

TEST(ShellStateMachine, ABlankUnitGetsTheSerialPageItWasAskedFor)
{
    MachineOverProgram m;
    m.program.addUnit(UnitModel::pelka)->setSerial("FFFFFFFF");
    ASSERT_TRUE(m.program.waitFor([&] {
        m.machine.runTick();
        return m.window.idleText == "No serial...";
    })) << m.window.idleText;
    EXPECT_FALSE(m.window.serialPage);

    m.machine.requestSerialPage();
    m.machine.runTick();
    EXPECT_TRUE(m.window.serialPage);
    EXPECT_FALSE(m.machine.isSerialPageRequested());
    // While the unit has no serial the serial page stays, and the tick ends at it.
    EXPECT_FALSE(m.machine.runStep(ShellStateMachine::Step::keepSerialPage));
    EXPECT_TRUE(m.window.serialPage);
}
} // namespace zavori
