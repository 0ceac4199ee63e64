/*
 * Drives the shell from a periodic tick. runTick clears the per-tick unit snapshot and runs a
 * fixed list of steps in order; each step either lets the next one run or ends the tick. The early
 * steps wait for a unit, its identity and its lists, and the later ones run update checks, gate
 * the firmware and choose the page for the unit's family. Values one step reads are kept in unit
 * for the steps after it, so the order matters. Members that outlive a tick (prompts shown, the
 * played-mode wait, the manual check, pending dialog and page requests) let a step act once and
 * resume where an earlier tick stopped.
 */
#include "app/ShellStateMachine.h"

#include "app/PageTable.h"
#include "app/ShellController.h"
#include "app/ShellWindow.h"
#include "app/WindowTitle.h"
#include "controller/DeviceNames.h"
#include "controller/FactoryReset.h"
#include "data/DeviceTables.h"
#include "data/FirmwareFileSearch.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "web/ConnectThread.h"

namespace zavori
{
namespace
{
// The serial the machine treats as blank: a unit with it is held in normal mode, and the serial
// page stays open until the serial differs.
const juce::String blankUnitSerial = "FFFFFFFF";
// After the first report, missing lists stop holding the tick once 2000 ms have passed, except for
// a normal-mode unit of a family this version edits.
constexpr juce::int64 listGraceMs = 2000;
// The checking window opens once a started account check has run at least this long.
constexpr juce::int64 checkingWindowDelayMs = 2001;

juce::String elevenTabs()
{
    return juce::String::repeatedString("\t", 11);
}
} // namespace

ShellStateMachine::ShellStateMachine(ShellController& shellController, ShellWindow& shellWindow, Clock clock)
    : shell(shellController), window(shellWindow), clock(std::move(clock))
{
}

juce::int64 ShellStateMachine::now() const
{
    // An injected clock replaces wall time, so the waits can be driven without real delay; an
    // empty clock falls back to the system time.
    return clock ? clock() : juce::Time::currentTimeMillis();
}

void ShellStateMachine::runTick()
{
    // The order follows what each step needs: the serial, type, mode and version are filled by
    // earlier steps and read by later ones.
    static constexpr Step steps[] = {
        Step::fitWindowToPage,       Step::keepSerialPage,  Step::tellFinishedFirmwareUpdate,
        Step::waitForUnit,           Step::showTitle,       Step::waitForIdentity,
        Step::refuseEarlierModels,   Step::waitForLists,    Step::holdBlankUnit,
        Step::showConnectionMessage, Step::runUpdateChecks, Step::followAccountCheck,
        Step::gateFirmware,          Step::choosePage,      Step::followFactoryReset,
    };
    // Cleared on each tick, so no value from an earlier tick or another unit reaches this one.
    unit = {};
    for (const auto step : steps)
        if (! runStep(step))
            return;
}

bool ShellStateMachine::runStep(Step step)
{
    return run(step) == Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::run(Step step)
{
    switch (step)
    {
        case Step::fitWindowToPage: return fitWindowToPage();
        case Step::keepSerialPage: return keepSerialPage();
        case Step::tellFinishedFirmwareUpdate: return tellFinishedFirmwareUpdate();
        case Step::waitForUnit: return waitForUnit();
        case Step::showTitle: return showTitle();
        case Step::waitForIdentity: return waitForIdentity();
        case Step::refuseEarlierModels: return refuseEarlierModels();
        case Step::waitForLists: return waitForLists();
        case Step::holdBlankUnit: return holdBlankUnit();
        case Step::showConnectionMessage: return showConnectionMessage();
        case Step::runUpdateChecks: return runUpdateChecks();
        case Step::followAccountCheck: return followAccountCheck();
        case Step::gateFirmware: return gateFirmware();
        case Step::choosePage: return choosePage();
        case Step::followFactoryReset: return followFactoryReset();
    }
    // Reached only for a value outside the enum, and lets the tick go on.
    return Next::goOn;
}

bool ShellStateMachine::hasWorkWaiting() const noexcept
{
    return serialPageRequested || updateResultsPending.load() || pendingDialogRequest.load() != ShellDialogId::none
           || manualCheck != ManualUpdateCheck::none;
}

//==================================================================================================
// The steps.

ShellStateMachine::Next ShellStateMachine::fitWindowToPage()
{
    window.fitToShownPage();
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::keepSerialPage()
{
    // While the serial page is open, the rest of the tick never runs.
    if (! window.hasSerialPage())
        return Next::goOn;
    // The page closes once the serial is no longer the blank one; the tick still ends, and the
    // next tick starts without the page.
    if (shell.unitSerial() != blankUnitSerial)
        window.closeSerialPage();
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::tellFinishedFirmwareUpdate()
{
    auto& flags = shell.flags();
    // The done flag waits across ticks until no dialog is open, and it is cleared first, so the
    // message is told at most once.
    if (flags.firmwareUpdateDone.load() && ! window.hasDialog())
    {
        flags.firmwareUpdateDone = false;
        // During the migration's own update, the flag is only used up and no window opens for it.
        if (flags.migrationState.load() != ShellFlags::migrationUpdating)
            window.showDialog(ShellDialogId::firmwareUpdated);
    }
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::waitForUnit()
{
    if (shell.unitCount() != 0)
        return Next::goOn;
    window.setWindowTitle(noUnitWindowTitle);
    waitWith(waitingText);
    // Even without a unit, connection messages, a manual update check and the account check are
    // still followed.
    followChecksWhileWaiting();
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::showTitle()
{
    window.setWindowTitle(shell.windowTitle());
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::waitForIdentity()
{
    unit.serial = shell.unitSerial();
    // Both a serial and a report are needed; a unit just selected has its serial before its first
    // report.
    if (! unit.serial.isEmpty() && shell.unitReported())
        return Next::goOn;
    waitWith(waitingText);
    followChecksWhileWaiting();
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::refuseEarlierModels()
{
    unit.type = shell.deviceType();
    // Families that need an earlier program stop here on every tick with a message naming the
    // product.
    if (! UnitFamily::needsEarlierVersion(unit.type))
        return Next::goOn;
    waitWith("This version of Corvane Zavori is not compatible\n with your " + getProductName(unit.type)
             + "\nPlease use Corvane Zavori Version 3.1.15.");
    followChecksWhileWaiting();
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::waitForLists()
{
    const bool complete = listsComplete();
    const auto firstReport = shell.firstReportTime();
    unit.mode = shell.unitMode();
    // Waits with no report at all, and during the first 2000 ms unless the lists are complete. An
    // edited normal-mode unit also waits until its lists are complete: with a report at t=10000
    // and lists missing, only a loader-mode or unedited unit goes on from t=12000.
    if (firstReport == 0 || (now() - firstReport < listGraceMs && ! complete)
        || (unit.mode == UnitMode::normal && ! complete && UnitFamily::isEditedByThisVersion(unit.type)))
    {
        waitWith(waitingText);
        followChecksWhileWaiting();
        return Next::endTick;
    }
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::holdBlankUnit()
{
    if (unit.serial != blankUnitSerial)
        return Next::goOn;
    // Only normal mode holds the blank unit; in any other mode it goes on as a guest.
    if (unit.mode == UnitMode::normal)
    {
        window.showPage(PageNumber::idle);
        window.setIdleText("No serial...");
        // A requested serial page opens once, and the request is used up.
        if (serialPageRequested)
        {
            serialPageRequested = false;
            window.openSerialPage();
        }
        return Next::endTick;
    }
    // Guest mode is set again on every tick that gets here with a blank unit.
    shell.setGuestMode(true);
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::showConnectionMessage()
{
    showRequestedConnectionMessage();
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::runUpdateChecks()
{
    auto& flags = shell.flags();
    const int migration = flags.migrationState.load();
    // Skips the checks outside a normal start, for a unit not in normal mode unless the user asked
    // for a check, and in the listed migration states.
    const bool skipUpdates = flags.cabinetInstallMode.load() != ShellFlags::normalStart
                             || (unit.mode != UnitMode::normal && manualCheck == ManualUpdateCheck::none)
                             || migration == ShellFlags::migrationDeclined || migration == 2 || migration == 6
                             || migration == ShellFlags::migrationUpdating || migration == 8;
    if (skipUpdates)
        return Next::goOn;

    auto* updateThread = shell.getUpdateThread();
    // The alert setting gates only the automatic requests; results already waiting are still shown
    // below.
    if (updateThread != nullptr && shell.isUpdateAlertOn())
    {
        bool requested = false;
        // Each request flag is set once, so each check is requested a single time rather than on
        // every tick.
        if (! flags.programCheckRequested.load())
        {
            updateThread->requestProgramUpdateCheck();
            flags.programCheckRequested = true;
            requested = true;
        }
        // The firmware check needs a known device type, so it may be requested on a later tick
        // than the program check.
        if (unit.type != DeviceType::none && ! flags.firmwareCheckRequested.load())
        {
            updateThread->requestFirmwareUpdateCheck();
            flags.firmwareCheckRequested = true;
            requested = true;
        }
        // One run carries all the requests made in this tick.
        if (requested)
            updateThread->startRun();
    }
    // An open result window ends the tick, so the page choice does not paint over it.
    return showUpdateResults(unit.mode) ? Next::endTick : Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::followAccountCheck()
{
    followLongAccountCheck();
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::gateFirmware()
{
    auto& flags = shell.flags();
    unit.major = shell.firmwareMajor();
    unit.minor = shell.firmwareMinor();
    // Flags single-channel firmware 1.x, and 2.x below 2.29; a major of 0 does not count. So 2.28
    // is old, while 2.29 and 3.0 are not.
    unit.oldSingleChannel = UnitFamily::isSingleChannel(unit.type) && unit.major != 0
                            && (unit.major == 1 || (unit.major == 2 && unit.minor < 29));
    // Units outside normal mode and old single-channel units skip the gate, and their page choice
    // handles them.
    if (unit.mode != UnitMode::normal || unit.oldSingleChannel)
        return Next::goOn;

    using Fit = ShellController::FirmwareFit;
    using CabinetState = ShellController::UnitCabinetState;
    const auto fit = shell.findFirmwareFile();
    const auto cabinetState = shell.getUnitCabinetState();
    if (fit == Fit::nothingRecent)
    {
        auto text = juce::String("Incompatible firmware version.\nPlease download a new firmware and update your Corvane.");
        if (cabinetState == CabinetState::accountHasCabinets)
            text << "\n" << elevenTabs();
        waitWith(text);
        // No page choice follows, so the idle text stays on every tick until the fit changes.
        return Next::endTick;
    }
    if (fit == Fit::fileIsRecent)
    {
        window.showPage(PageNumber::idle);
        if (cabinetState == CabinetState::accountHasCabinets)
        {
            window.setIdleText("Incompatible firmware version.\nPlease update your Corvane.\n" + elevenTabs());
        }
        else
        {
            // The required-update window opens once in the machine's life, and never during an
            // update or over a modal dialog.
            if (! firmwarePromptShown && ! flags.firmwareUpdateInProgress.load() && ! window.isDialogModal())
            {
                window.resetCursors(juce::MouseCursor::NormalCursor);
                window.openUpdateWindow(UpdateWindow::Kind::requiredFirmwareOnComputer, false, ShellDialogId::firmwareFile);
                firmwarePromptShown = true;
            }
            window.setIdleText("Incompatible firmware version.\nPlease update your Corvane.");
            return Next::endTick;
        }
    }
    if (fit == Fit::noRule)
        return Next::endTick;
    // Runs once: the pending flag is cleared on the first pass, whatever the prompt's answer.
    if (fit == Fit::unitIsRecent && cabinetState != CabinetState::unitHasAccountCabinet && flags.cabinetCheckPending.load())
    {
        flags.cabinetCheckPending = false;
        // Asks only when the first slot's byte 0 is 0 and the family has pages.
        if (shell.getUnitCabinetByte(0, 0) == 0 && UnitFamily::hasPages(unit.type))
        {
            const bool twoChannel = UnitFamily::isTwoChannel(unit.type);
            const int answer = window.showCabinetInstallationPrompt();
            // Units that are not two-channel go back to idle after the prompt.
            if (! twoChannel)
                window.showPage(PageNumber::idle);
            // Answer 0 queues the family's factory cabinets both to install and to expect, and
            // turns on install mode; any other answer requests the memory manager page.
            if (answer == 0)
            {
                flags.cabinetsToInstall.clear();
                flags.cabinetsExpected.clear();
                const auto names = FactoryReset::factoryCabinetNames(unit.type);
                flags.cabinetsToInstall.addArray(names);
                flags.cabinetsExpected.addArray(names);
                flags.cabinetInstallMode = ShellFlags::installMissingCabinets;
            }
            else
            {
                pageRequests.raise(PageShell::PageRequest::memoryManager);
            }
        }
    }
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::choosePage()
{
    // The old single-channel check must come before the general single-channel choice, or old
    // units would get the normal pages.
    if (UnitFamily::isTwoChannel(unit.type) && UnitFamily::isEditedByThisVersion(unit.type))
        return chooseHalvoPage();
    if (UnitFamily::isSingleChannel(unit.type) && unit.oldSingleChannel)
        return chooseOldSingleChannelPage();
    if (UnitFamily::isSingleChannel(unit.type))
        return chooseSingleChannelPage();
    // Any other family shows the idle page.
    window.showPage(PageNumber::idle);
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::followFactoryReset()
{
    // Follows the reset only while its own running dialog is the one open.
    if (window.getCurrentDialogId() == ShellDialogId::factoryResetRunning && window.hasDialog())
        window.followFactoryReset();
    return Next::goOn;
}

//==================================================================================================
// The page choice of each family.

ShellStateMachine::Next ShellStateMachine::chooseHalvoPage()
{
    if (unit.mode == UnitMode::normal)
    {
        // A major of 255 waits like an unreported unit; majors 0 and 1 are refused with the
        // firmware message.
        if (unit.major == 255)
        {
            waitWith(waitingText);
            return Next::endTick;
        }
        if (unit.major == 0 || unit.major == 1)
        {
            waitWith("Incompatible firmware version.\nPlease update your Corvane.");
            return Next::endTick;
        }
        showUnitPage();
    }
    else if (unit.mode == UnitMode::firmwareLoader)
    {
        // A loader-mode unit gets the firmware page; any other mode leaves the page as it is.
        window.showPage(PageNumber::firmwareUpdate);
    }
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::chooseOldSingleChannelPage()
{
    auto& flags = shell.flags();
    // During the migration's update, only a loader-mode unit changes page, and the tick ends
    // either way.
    if (flags.migrationState.load() == ShellFlags::migrationUpdating && flags.firmwareUpdateInProgress.load())
    {
        if (unit.mode == UnitMode::firmwareLoader)
            window.showPage(PageNumber::firmwareUpdate);
        return Next::endTick;
    }
    if (unit.mode == UnitMode::firmwareLoader)
    {
        window.showPage(PageNumber::firmwareUpdate);
        return Next::endTick;
    }
    window.showPage(PageNumber::idle);
    window.setIdleText("You need to update your firmware to use this Zavori version...");
    // Until the user declines, the window is called on every tick that gets here.
    if (flags.migrationState.load() != ShellFlags::migrationDeclined)
    {
        window.showBackupAndMigrateWindow();
    }
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::chooseSingleChannelPage()
{
    auto& flags = shell.flags();
    if (flags.migrationState.load() == ShellFlags::migrationUpdating)
    {
        // For example, 3.10 is below and starts the preset comparison, while 3.11 is not.
        const bool belowMigration = unit.major < 3 || (unit.major == 3 && unit.minor < 11);
        // Done is set before the comparison, so a failed match overwrites it and the window reads
        // the outcome.
        flags.migrationState = ShellFlags::migrationDone;
        if (belowMigration)
        {
            // The comparison asks the unit for each preset on this thread (bounded per preset);
            // the wait cursor shows at once, the overlay keeps clicks away.
            window.setWaitOverlayVisible(true);
            juce::MouseCursor::showWaitCursor();
            const bool matches = shell.checkPresetsBackup(64, 64);
            juce::MouseCursor::hideWaitCursor();
            window.setWaitOverlayVisible(false);
            if (! matches)
                flags.migrationState = ShellFlags::migrationFailed;
        }
        window.showBackupAndMigrateWindow();
        return Next::endTick;
    }
    // A preset-manager request turns into one page request and marks the migration as done.
    if (flags.migrationState.load() == ShellFlags::migrationPresetManagerRequested)
    {
        flags.migrationState = ShellFlags::migrationDone;
        pageRequests.raise(PageShell::PageRequest::presetManager);
    }
    if (unit.mode == UnitMode::normal)
    {
        // Without a version or the identity report, the selected page falls back to idle, so an
        // update in progress cannot reuse a stale page.
        if (unit.major == 255 || ! shell.unitInfoReceived())
        {
            selectedPage = PageNumber::idle;
            waitWith(waitingText);
            return Next::endTick;
        }
        showUnitPage();
    }
    else if (unit.mode == UnitMode::firmwareLoader)
    {
        window.showPage(PageNumber::firmwareUpdate);
    }
    return Next::goOn;
}

//==================================================================================================
// What the steps share.

void ShellStateMachine::waitWith(const juce::String& text)
{
    window.showPage(PageNumber::idle);
    window.setIdleText(text);
}

bool ShellStateMachine::listsComplete()
{
    const DeviceType type = shell.deviceType();
    // Families this version does not edit never count as complete, so waitForLists lets them
    // through only after the grace time.
    if (! UnitFamily::isEditedByThisVersion(type))
        return false;
    // The cabinet bank's list, then one a user-impulse bank.
    for (int bank = 0; bank <= UnitFamily::impulseBankCount(type); ++bank)
        if (! shell.bankListReceived(bank))
            return false;
    // Names are checked last; with 4 impulse banks, banks 0..4 must all be committed first.
    return shell.presetNamesReceived();
}

void ShellStateMachine::showUnitPage()
{
    auto& flags = shell.flags();
    // In install mode, the memory manager is requested while checkUnitCabinets returns 1 or less;
    // a higher result ends install mode.
    if (flags.cabinetInstallMode.load() == ShellFlags::installMissingCabinets)
    {
        if (shell.checkUnitCabinets() <= 1)
            pageRequests.raise(PageShell::PageRequest::memoryManager);
        else
            flags.cabinetInstallMode = ShellFlags::normalStart;
    }

    PageNumber chosen = PageNumber::editor;
    // The order of priority: a raised page request, then the page kept during a firmware update,
    // then store mode, then the played mode, where editor holds unless arcade applies.
    if (const auto request = pageRequests.first())
        chosen = PageRequests::pageNumberOf(*request);
    else if (flags.firmwareUpdateInProgress.load())
        chosen = selectedPage;
    else if (shell.storeMode())
        chosen = PageNumber::store;
    else if (! takePlayedMode())
    {
        // While the mode is unsettled, the tick waits on idle rather than show a page that may be
        // wrong.
        selectedPage = PageNumber::idle;
        waitWith(waitingText);
        return;
    }
    else if (shell.arcadeMode() && (UnitFamily::isSingleChannel(unit.type) || UnitFamily::hasTwoChannelArcade(unit.type)))
        chosen = PageNumber::arcade;

    selectedPage = chosen;
    window.showPage(chosen);
}

bool ShellStateMachine::takePlayedMode()
{
    const auto opening = shell.firstReportTime();
    const auto time = now();
    // A new first-report time means the link was opened again: the wait restarts from now and the
    // mode must be taken again.
    if (opening != playedModeWait.opening)
        playedModeWait = { opening, time, false };
    // Once the mode is taken for this opening, later ticks skip the whole decision.
    if (playedModeWait.taken)
        return true;

    // Milliseconds since this opening was first seen; first seen at 5000 and now 5600 gives 600.
    const auto waited = static_cast<int>(time - playedModeWait.since);
    const auto reported = shell.reportedArcadeMode();
    // A unit lost in its store reports the store's state as it comes back, then leaves the
    // store: its page is the mode that gives it back.
    const bool storeLeaveOwed = shell.storeLeaveOwed();
    // The mode the store gave back is taken once and wins over every other source.
    if (const auto givenBack = shell.takeModeGivenBackFromStore())
    {
        programLog.logPrintf("Unit %s: back from the store it was lost in, it plays in %s mode", unit.serial,
                             *givenBack ? "Arcade" : "Simulation");
        shell.takePlayedMode(*givenBack);
    }
    else if (storeLeaveOwed && waited < playedModeWaitMs)
    {
        // A unit still owed its store exit gets up to playedModeWaitMs before the values it
        // reported are trusted.
        return false;
    }
    else if (shell.firstValuesReceived())
    {
        // With the first values in, a missing arcade row reads as Simulation.
        const bool arcade = reported.value_or(false);
        // Logged only after a real wait, so an immediate answer leaves no log line.
        if (waited > 0)
            programLog.logPrintf("Unit %s: told the mode it plays (%s) after %i ms", unit.serial,
                                 arcade ? "Arcade" : "Simulation", waited);
        shell.takePlayedMode(arcade);
    }
    else if (waited >= playedModeWaitMs)
    {
        // What is known stands in: the arcade row without the rest (the preset, a Halvo's link),
        // else the letter of the preset it plays in its list, else the mode it played before
        // (a unit back after a loss), which is the editor's for a unit just opened.
        const auto listed = shell.playedPresetIsArcade();
        const bool before = shell.arcadeMode();
        // The arcade row comes first, then the preset's letter, then the earlier mode; with no row
        // and a preset listed as Arcade, the result is Arcade.
        const bool arcade = reported.value_or(listed.value_or(before));
        const char* why = reported ? "as its arcade row says, the rest of its values not come"
                          : listed ? "the letter of the preset it plays in its list"
                          : before ? "the mode it played before it was opened again"
                                   : "nothing being known of the preset it plays";
        programLog.logPrintf("Unit %s: the mode it plays has not come after %i ms; showing the %s page, %s",
                             unit.serial, waited, arcade ? "Arcade" : "editor", why);
        shell.takePlayedMode(arcade);
    }
    else
    {
        return false;
    }
    // Marks the mode as taken for this opening, so later ticks return true at once.
    playedModeWait.taken = true;
    return true;
}

void ShellStateMachine::showRequestedConnectionMessage()
{
    // A request waits while any dialog is open; the exchange takes it and clears it in one atomic
    // step, so each request is shown once.
    if (window.hasDialog())
        return;
    const auto request = pendingDialogRequest.exchange(ShellDialogId::none);
    if (request != ShellDialogId::none)
        window.showDialog(request);
}

bool ShellStateMachine::showUpdateResults(UnitMode mode)
{
    auto* updateThread = shell.getUpdateThread();
    auto& flags = shell.flags();
    // A window of the results may restart the unit in its loader or bring the program's end: it
    // waits until the page's batch on the unit's memory has ended.
    if (updateThread == nullptr || ! updateResultsPending.load() || flags.firmwareUpdateInProgress.load()
        || window.isDialogModal() || window.isPageBatchUnderWay())
        return false;
    // A check the user asked for reports what its own run found: the results waiting may be an
    // earlier run's (the checks after a sign-in, the controller's cabinet check), told while the
    // check's own run has yet to carry out its requests.
    if (manualCheck != ManualUpdateCheck::none && ! updateThread->hasCarriedOut(manualCheckRequests))
        return false;

    // Only the first firmware item is consulted.
    const auto programState = updateThread->getProgramItem().state;
    const auto firmwareState = updateThread->getFirmwareItem(0).state;

    // Program results come before firmware; each window ends the tick and leaves results pending,
    // so the rest can show on a later tick.
    if (programState == UpdateItem::ready)
    {
        countManualCheckWindow();
        window.openUpdateWindow(UpdateWindow::Kind::programOnComputer, true, ShellDialogId::programReady);
        return true;
    }
    if (programState == UpdateItem::available)
    {
        countManualCheckWindow();
        window.openUpdateWindow(UpdateWindow::Kind::programOnServer, true, ShellDialogId::programUpdate);
        return true;
    }
    // With nothing found on the server, a newer local file is offered, and its version is written
    // into the item with a two-digit minor: 3 and 5 give "3.05".
    if (firmwareState == UpdateItem::nothingFound && findNewestFirmwareFileForUnit())
    {
        countManualCheckWindow();
        updateThread->setFirmwareItemVersion(0, juce::String(newestFirmwareMajor) + "."
                                                    + juce::String(newestFirmwareMinor).paddedLeft('0', 2));
        window.openUpdateWindow(UpdateWindow::Kind::firmwareOnComputer, true, ShellDialogId::firmwareFile);
        return true;
    }
    // A ready firmware is offered from the computer only in normal mode, without account cabinets,
    // and when a local file is newer than the unit.
    if (firmwareState == UpdateItem::ready && findNewestFirmwareFileForUnit()
        && shell.getUnitCabinetState() != ShellController::UnitCabinetState::accountHasCabinets
        && mode == UnitMode::normal && ! flags.firmwareUpdateInProgress.load())
    {
        countManualCheckWindow();
        window.openUpdateWindow(UpdateWindow::Kind::firmwareOnComputer, true, ShellDialogId::firmwareFile);
        return true;
    }
    if (firmwareState == UpdateItem::available)
    {
        countManualCheckWindow();
        window.openUpdateWindow(UpdateWindow::Kind::firmwareOnServer, true, ShellDialogId::firmwareUpdate);
        return true;
    }
    // Guests, and a prompt already shown, get no cabinet window; on the idle page the window waits
    // for another page.
    const bool cabinetsMissing = updateThread->getNumCabinetItems() > 0 && ! flags.missingCabinetPromptShown.load()
                                 && ! shell.isGuestMode();
    if (cabinetsMissing && window.getCurrentPageNumber() != PageNumber::idle)
    {
        countManualCheckWindow();
        flags.missingCabinetPromptShown = true;
        window.openMissingCabinetWindow();
        return true;
    }
    // A manual check that opened no window ends with the no-update window; windowShown prevents
    // it.
    if (manualCheck == ManualUpdateCheck::running)
        window.openUpdateWindow(UpdateWindow::Kind::noUpdate, false, ShellDialogId::noUpdate);
    manualCheck = ManualUpdateCheck::none;
    // Missing cabinets keep the results pending, so the prompt can open once a page other than
    // idle shows.
    if (! cabinetsMissing)
        updateResultsPending = false;
    return false;
}

void ShellStateMachine::countManualCheckWindow() noexcept
{
    // Records that the manual check produced a window, so the no-update window is not added at the
    // end.
    if (manualCheck != ManualUpdateCheck::none)
        manualCheck = ManualUpdateCheck::windowShown;
}

void ShellStateMachine::followLongAccountCheck()
{
    auto& connectThread = globalConnectThread();
    const auto checkState = connectThread.runState.load();
    // The checking window opens once, at 2001 ms into a started check, and only when no modal
    // dialog is open.
    if (checkState == ConnectThread::RunState::started && ! window.isDialogModal() && ! checkingWindowShown
        && now() - connectThread.startTime.load() >= checkingWindowDelayMs)
    {
        checkingWindowShown = true;
        window.openCheckingWindow();
    }
    else if (checkState == ConnectThread::RunState::ended && checkingWindowShown && window.isDialogModal())
    {
        // Ends the modal dialog with result 0 once the check has ended; checkingWindowShown is not
        // reset here.
        window.endModalDialog(0);
    }
}

void ShellStateMachine::followChecksWhileWaiting()
{
    // "Check for updates" works without a unit: its messages and its outcome come all the same.
    // The checks at start-up wait for a unit.
    showRequestedConnectionMessage();
    // Without a unit, only a manual check's results are shown, using whatever mode the state
    // holds.
    if (manualCheck != ManualUpdateCheck::none)
        showUpdateResults(shell.unitMode());
    followLongAccountCheck();
}

bool ShellStateMachine::findNewestFirmwareFileForUnit()
{
    // Zeroed first, so a search that finds nothing leaves no stale version behind.
    newestFirmwareMajor = newestFirmwareMinor = 0;
    const auto newest = findNewestFirmwareFile(shell.getFirmwareFolder(), shell.deviceType());
    if (! newest.has_value())
        return false;
    newestFirmwareMajor = newest->major;
    newestFirmwareMinor = newest->minor;
    // True only when the unit is older than the newest file; a unit at 3.10 with a file at 3.12
    // gives true.
    return FirmwareVersion { shell.firmwareMajor(), shell.firmwareMinor() }.isOlderThan(*newest);
}
} // namespace zavori
