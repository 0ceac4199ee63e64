#include "AssembledProgram.h"

#include "app/ShellController.h"
#include "app/ShellStateMachine.h"
#include "app/ShellWindow.h"
#include "data/ParameterTables.h"
#include "support/ScopedLogCapture.h"
#include "usb/StartupListWatch.h"
#include "usb/UnitProtocol.h"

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
    /** The machine's clock: the wall clock until a test sets it, then moved by the test alone. */
    juce::int64 clockMs = 0;
    ShellStateMachine machine { shell, window, [this] { return clockMs != 0 ? clockMs : juce::Time::currentTimeMillis(); } };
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

// The window waits for the mode a unit plays, which comes after its lists and names, but not for
// ever: a unit whose values stay away gets, after the wait, the page of what is known, and the
// log says why. A Halvo's link (channel B's arcade row) is waited for as its mode is.
TEST(ShellStateMachine, TheWaitForTheModeAUnitPlaysEndsWithThePageOfWhatIsKnown)
{
    using Fault = ReportFault;
    const int halvoEditBuffer = UnitFamily::presetNumbersOf(true).editBuffer;
    struct Case
    {
        const char* what;
        UnitModel model;
        /** What the unit plays, and the faults that keep some of its values away. */
        std::function<void(EmulatedUnit&)> setUp;
        /** The unit has sent everything it will send. */
        std::function<bool(EmulatedUnit&, UnitState&)> allSent;
        PageNumber page;
        const char* why;
    };
    const Case cases[] = {
        { "a Halvo in Arcade mode whose link (in its dump's last report) stays away", UnitModel::halvo,
          [&](EmulatedUnit& u) {
              u.setParameter(ZTParameter::arcadeMode, 1, false);
              // Of each dump, the first and the ones asked for again, the last report is lost.
              for (int dump = 0; dump <= StartupListWatch::maxRequestsAgain; ++dump)
                  u.addFault({ Fault::Direction::unitToHost, Fault::Action::drop, 1, UnitMessage::presetDump, halvoEditBuffer, 0, 0, 3 });
          },
          [](EmulatedUnit&, UnitState& s) { return s.presetModeKnown.load() && s.isParameterGiven(ZTParameter::arcadeMode, 0); },
          PageNumber::arcade, "as its arcade row says, the rest of its values not come" },
        { "a Pelka on its Arcade preset 01 whose arcade row stays away", UnitModel::pelka,
          [](EmulatedUnit& u) {
              auto preset = u.getPreset(0);
              preset.values[PelkaParameter::arcadeMode] = 1;
              u.setPreset(0, preset);
              u.playPreset(0);
              u.addFault({ Fault::Direction::unitToHost, Fault::Action::drop, 100, UnitMessage::parameter, PelkaParameter::arcadeMode });
          },
          [](EmulatedUnit&, UnitState& s) { return s.presetModeKnown.load(); },
          PageNumber::arcade, "the letter of the preset it plays in its list" },
        { "a Halvo whose values all stay away", UnitModel::halvo,
          [&](EmulatedUnit& u) {
              u.addFault({ Fault::Direction::unitToHost, Fault::Action::hold, 1, UnitMessage::presetDump, halvoEditBuffer });
          },
          [](EmulatedUnit& u, UnitState&) { return u.isHoldingReports(); },
          PageNumber::editor, "nothing being known of the preset it plays" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MachineOverProgram m;
        test::ScopedLogCapture log; // in place of the program's log file, which the program opened
        auto unit = m.program.addUnit(c.model);
        c.setUp(*unit);
        auto& state = m.program.controller().getUnitState();
        const auto type = UnitFamily::get(c.model).deviceKind;
        ASSERT_TRUE(m.program.waitFor([&] {
            for (int bank = 0; bank <= UnitFamily::impulseBankCount(type); ++bank)
                if (! m.shell.bankListReceived(bank))
                    return false;
            return m.shell.presetNamesReceived() && c.allSent(*unit, state);
        }));

        m.clockMs = juce::Time::currentTimeMillis();
        m.machine.runTick();
        EXPECT_EQ(m.window.page, PageNumber::idle);
        EXPECT_EQ(m.window.idleText, "Waiting for connection...");
        m.clockMs += ShellStateMachine::playedModeWaitMs - 1;
        m.machine.runTick();
        EXPECT_EQ(m.window.page, PageNumber::idle);

        m.clockMs += 1;
        m.machine.runTick();
        EXPECT_EQ(m.window.page, c.page);
        const juce::String line = "Unit " + unit->getSerial() + ": the mode it plays has not come after 15000 ms; showing the "
                                  + (c.page == PageNumber::arcade ? "Arcade" : "editor") + " page, " + c.why;
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.lines().joinIntoString("\n");
        unit->releaseHeldReports();
    }
}
} // namespace zavori
