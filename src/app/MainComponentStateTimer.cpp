// The state timer of MainComponent: every 100 ms while anything may have changed (PollPace) it
// reads the controller and the worker threads afresh and decides what the window shows.

#include "app/MainComponent.h"
#include "controller/FactoryReset.h"
#include "data/UnitFamily.h"

#include "app/PageTable.h"
#include "app/WindowTitle.h"
#include "controller/DeviceNames.h"
#include "data/DeviceTables.h"
#include "data/FirmwareFileSearch.h"
#include "dialogs/QuorleDialogWindow.h"
#include "widgets/IdleComponent.h"

namespace zavori
{
namespace
{
const juce::String waitingText = "Waiting for connection...";
const juce::String blankUnitSerial = "FFFFFFFF";
constexpr juce::int64 listGraceMs = 2000;
constexpr juce::int64 checkingWindowDelayMs = 2001;

juce::String elevenTabs()
{
    return juce::String::repeatedString("\t", 11);
}
} // namespace

void MainComponent::setIdleText(const juce::String& text)
{
    if (idlePage != nullptr)
        idlePage->setText(text);
}

void MainComponent::waitWith(const juce::String& text)
{
    showPage(idlePageNumber);
    setIdleText(text);
}

void MainComponent::setWindowTitle(const juce::String& title)
{
    if (owner != nullptr && owner->getName() != title)
        owner->setName(title);
}

juce::String MainComponent::buildWindowTitle()
{
    return zavori::buildWindowTitle(shell.deviceType(), shell.unitDisplayName(), shell.isLoggedIn(),
                                    shell.getAccountLogin(), shell.isGuestMode());
}

void MainComponent::resetCursors(const juce::MouseCursor& cursor)
{
    setMouseCursor(cursor);
    if (currentPageNumber != idlePageNumber && page != nullptr)
        page->setMouseCursor(cursor);
}

bool MainComponent::listsComplete()
{
    const int type = shell.deviceType();
    if (UnitFamily::isSingleChannel(type))
    {
        for (int bank = 0; bank < 5; ++bank)
            if (! shell.bankListReceived(bank))
                return false;
        return shell.presetNamesReceived();
    }
    if (type == deviceTypeHalvo)
        return shell.bankListReceived(0) && shell.bankListReceived(1) && shell.presetNamesReceived();
    return false;
}

void MainComponent::choosePage(int lastRule)
{
    auto& flags = shell.flags();
    if (flags.cabinetInstallMode.load() == ShellFlags::installMissingCabinets)
    {
        if (shell.checkUnitCabinets() <= 1)
            pageRequestMemoryManager = true;
        else
            flags.cabinetInstallMode = ShellFlags::normalStart;
    }

    int chosen = lastRule;
    if (pageRequestMemoryManager)
        chosen = memoryManagerPageNumber;
    else if (pageRequestPresetManager)
        chosen = presetManagerPageNumber;
    else if (pageRequestSetup)
        chosen = setupPageNumber;
    else if (flags.firmwareUpdateInProgress.load())
        chosen = selectedPage;
    else if (shell.storeMode())
        chosen = storePageNumber;
    else if (shell.arcadeMode() && shell.deviceType() == deviceTypeHalvo)
        chosen = arcadePageNumber;

    selectedPage = chosen;
    showPage(chosen);
}

void MainComponent::returnKeysToPage()
{
    // A page shown while a menu or a dialog was modal could not take the keyboard focus, and when
    // a menu or a dialog goes the focus falls to the window itself or to nothing: Page Up and
    // Page Down would then reach nothing until the player clicked the page.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (page == nullptr || ! isShowing() || (focused != nullptr && ! focused->isParentOf(this))
        || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;
    if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
        page->grabKeyboardFocus();
}

void MainComponent::runStateStepForUnitProgress()
{
    // Only while the idle page waits for the unit: once a page shows, its own work (a firmware
    // update's end, say) goes first, as the tick leaves it to.
    if (currentPageNumber == idlePageNumber && isTimerRunning() && ! inStateStep && ! ShellController::isQuitting()
        && ! shell.flags().firmwareUpdateInProgress.load())
        timerCallback();
}

bool MainComponent::stateWorkUnderWay()
{
    // A menu or a page's own window (a manager's welcome, say) may stay modal for long: the end of
    // its modal state wakes the tick that gives the keys back to the page.
    PollPace::wakeAllWhenModalEnds();
    const auto& flags = shell.flags();
    return currentPageNumber == idlePageNumber || page == nullptr || serialPage != nullptr || serialPageRequested
           || dialog != nullptr || updateResultsPending.load() || pendingDialogRequest.load() != -1 || manualCheckCounter != 0
           || globalConnectThread().runState.load() == 1 || flags.firmwareUpdateInProgress.load()
           || flags.firmwareUpdateDone.load() || flags.cabinetInstallMode.load() != 0;
}

void MainComponent::timerCallback()
{
    statePace.runTick(*this, [this] { runStateStep(); });
}

void MainComponent::runStateStep()
{
    if (ShellController::isQuitting())
        return;
    // A prompt's modal loop inside a step delivers messages; the unit's progress must not start
    // a second step in the middle of the first.
    const juce::ScopedValueSetter<bool> stepping(inStateStep, true);
    auto& flags = shell.flags();

    // 1. The window follows the page, or the serial page while that shows over it.
    auto* shown = serialPage != nullptr ? serialPage.get() : page.get();
    if (shown != nullptr && (shown->getWidth() != getWidth() || shown->getHeight() != getHeight()))
        setSize(shown->getWidth(), shown->getHeight());
    returnKeysToPage();

    // 2. The serial page of a blank unit stays until the unit has its serial.
    if (serialPage != nullptr)
    {
        if (shell.unitSerial() != blankUnitSerial)
            serialPage.reset();
        return;
    }

    // A finished firmware update is told whatever page follows it; the migration's own window
    // tells it on that road.
    if (flags.firmwareUpdateDone.load() && dialog == nullptr)
    {
        flags.firmwareUpdateDone = false;
        if (flags.migrationState.load() != ShellFlags::migrationUpdating)
            showDialog(firmwareUpdatedDialog);
    }

    // 3. No unit on USB.
    if (shell.unitCount() == 0)
    {
        setWindowTitle(noUnitWindowTitle);
        waitWith(waitingText);
        followChecksWhileWaiting();
        return;
    }

    // 4. Title.
    setWindowTitle(buildWindowTitle());

    // 5. Identity.
    const auto serial = shell.unitSerial();
    if (serial.isEmpty() || ! shell.unitReported())
    {
        waitWith(waitingText);
        followChecksWhileWaiting();
        return;
    }

    // 6. Models this version does not edit.
    const int type = shell.deviceType();
    if (UnitFamily::needsEarlierVersion(type))
    {
        waitWith("This version of Corvane Zavori is not compatible\n with your " + getProductName(type)
                 + "\nPlease use Corvane Zavori Version 3.1.15.");
        followChecksWhileWaiting();
        return;
    }

    // 7. The unit's lists: in normal mode the unit is shown once they all arrived; a unit in its
    // firmware loader (or of another type) goes on after two seconds.
    const bool complete = listsComplete();
    const auto firstReport = shell.firstReportTime();
    const int mode = shell.unitMode();
    if (firstReport == 0 || (juce::Time::currentTimeMillis() - firstReport < listGraceMs && ! complete)
        || (mode == unitModeNormal && ! complete && UnitFamily::isEditedByThisVersion(type)))
    {
        waitWith(waitingText);
        followChecksWhileWaiting();
        return;
    }

    // 8. Blank unit.
    if (serial == blankUnitSerial)
    {
        if (mode == unitModeNormal)
        {
            showPage(idlePageNumber);
            setIdleText("No serial...");
            if (serialPageRequested)
            {
                serialPageRequested = false;
                createSerialPage();
            }
            return;
        }
        shell.setGuestMode(true);
    }

    // 9. A failed account check asks for its message.
    showRequestedConnectionMessage();

    // 10. Update checks and their results.
    const int migration = flags.migrationState.load();
    const bool skipUpdates = flags.cabinetInstallMode.load() != ShellFlags::normalStart
                             || (mode != unitModeNormal && manualCheckCounter == 0)
                             || migration == 1 || migration == 2 || migration == 6 || migration == 7 || migration == 8;
    if (! skipUpdates)
    {
        auto* updateThread = shell.getUpdateThread();
        if (updateThread != nullptr && shell.isUpdateAlertOn())
        {
            bool requested = false;
            if (! flags.programCheckRequested.load())
            {
                updateThread->requestProgramUpdateCheck();
                flags.programCheckRequested = true;
                requested = true;
            }
            if (type != deviceTypeNone && ! flags.firmwareCheckRequested.load())
            {
                updateThread->requestFirmwareUpdateCheck();
                flags.firmwareCheckRequested = true;
                requested = true;
            }
            if (requested)
                updateThread->startRun();
        }

        if (showUpdateResults(mode))
            return;
    }

    // 11. An account check that runs long gets its window; the window goes when it ends.
    followAccountCheck();

    // 12. Firmware gate, in normal mode.
    const int major = shell.firmwareMajor();
    const int minor = shell.firmwareMinor();
    const bool oldSingle = UnitFamily::isSingleChannel(type) && major != 0 && (major == 1 || (major == 2 && minor < 29));
    if (mode == unitModeNormal && ! oldSingle)
    {
        const int fit = shell.findFirmwareFile();
        const int cabinetState = shell.getUnitCabinetState();
        if (fit == 2)
        {
            auto text = juce::String("Incompatible firmware version.\nPlease download a new firmware and update your Corvane.");
            if (cabinetState == 2)
                text << "\n" << elevenTabs();
            waitWith(text);
            return;
        }
        if (fit == 1)
        {
            showPage(idlePageNumber);
            if (cabinetState == 2)
            {
                setIdleText("Incompatible firmware version.\nPlease update your Corvane.\n" + elevenTabs());
            }
            else
            {
                if (! firmwarePromptShown && ! flags.firmwareUpdateInProgress.load() && ! isDialogModal())
                {
                    resetCursors(juce::MouseCursor::NormalCursor);
                    openUpdateWindow(4, false, firmwareFileDialog);
                    firmwarePromptShown = true;
                }
                setIdleText("Incompatible firmware version.\nPlease update your Corvane.");
                return;
            }
        }
        if (fit == 0)
            return;
        if (fit == 3 && (cabinetState == 1 || cabinetState == 2) && flags.cabinetCheckPending.load())
        {
            flags.cabinetCheckPending = false;
            if (shell.getUnitCabinetByte(0, 0) == 0 && UnitFamily::hasPages(type))
            {
                const bool twoChannel = UnitFamily::isTwoChannel(type);
                const int answer = showCabinetInstallationPrompt();
                if (! twoChannel)
                    showPage(idlePageNumber);
                if (answer == 0)
                {
                    flags.cabinetsToInstall.clear();
                    flags.cabinetsExpected.clear();
                    const auto names = FactoryReset::factoryCabinetNames(type);
                    flags.cabinetsToInstall.addArray(names);
                    flags.cabinetsExpected.addArray(names);
                    flags.cabinetInstallMode = ShellFlags::installMissingCabinets;
                }
                else
                {
                    pageRequestMemoryManager = true;
                }
            }
        }
    }

    // 13. Page choice.
    bool goOn = false;
    if (type == deviceTypeHalvo)
    {
        if (mode == unitModeNormal)
        {
            if (major == 255)
            {
                waitWith(waitingText);
                return;
            }
            if (major == 0 || major == 1)
            {
                waitWith("Incompatible firmware version.\nPlease update your Corvane.");
                return;
            }
            choosePage(editorPageNumber);
        }
        else if (mode == unitModeFirmwareLoader)
        {
            showPage(firmwareUpdatePageNumber);
        }
        goOn = true;
    }
    else if (UnitFamily::isSingleChannel(type) && oldSingle)
    {
        if (flags.migrationState.load() == ShellFlags::migrationUpdating && flags.firmwareUpdateInProgress.load())
        {
            if (mode == unitModeFirmwareLoader)
                showPage(firmwareUpdatePageNumber);
            return;
        }
        if (mode == unitModeFirmwareLoader)
        {
            showPage(firmwareUpdatePageNumber);
            return;
        }
        showPage(idlePageNumber);
        setIdleText("You need to update your firmware to use this Zavori version...");
        if (flags.migrationState.load() != ShellFlags::migrationDeclined)
        {
            stopTimer();
            showBackupAndMigrateWindow();
            statePace.start(100);
        }
        return;
    }
    else if (UnitFamily::isSingleChannel(type))
    {
        if (flags.migrationState.load() == ShellFlags::migrationUpdating)
        {
            const bool belowMigration = major < 3 || (major == 3 && minor < 11);
            flags.migrationState = ShellFlags::migrationDone;
            if (belowMigration)
            {
                // The comparison asks the unit for each preset on this thread (bounded per
                // preset); the wait cursor shows at once, the overlay keeps clicks away.
                setWaitOverlayVisible(true);
                juce::MouseCursor::showWaitCursor();
                const bool matches = shell.checkPresetsBackup(64, 64);
                juce::MouseCursor::hideWaitCursor();
                setWaitOverlayVisible(false);
                if (! matches)
                    flags.migrationState = ShellFlags::migrationFailed;
            }
            stopTimer();
            showBackupAndMigrateWindow();
            statePace.start(100);
            return;
        }
        if (flags.migrationState.load() == ShellFlags::migrationPresetManagerRequested)
        {
            flags.migrationState = ShellFlags::migrationDone;
            pageRequestPresetManager = true;
        }
        if (mode == unitModeNormal)
        {
            if (major == 255 || ! shell.unitInfoReceived())
            {
                selectedPage = idlePageNumber;
                waitWith(waitingText);
                return;
            }
            int lastRule = idlePageNumber;
            if (shell.firstValuesReceived())
                lastRule = shell.arcadeMode() ? arcadePageNumber : editorPageNumber;
            choosePage(lastRule);
        }
        else if (mode == unitModeFirmwareLoader)
        {
            showPage(firmwareUpdatePageNumber);
        }
        goOn = true;
    }
    else
    {
        showPage(idlePageNumber);
        goOn = true;
    }
    if (! goOn)
        return;

    // 14. Factory-reset progress.
    if (currentDialogId == factoryResetRunning && dialog != nullptr)
        followFactoryReset();
}

void MainComponent::showRequestedConnectionMessage()
{
    if (dialog != nullptr)
        return;
    const int request = pendingDialogRequest.exchange(-1);
    if (request == 1)
        showDialog(serverErrorDialog);
    else if (request == 0)
        showDialog(noConnectionDialog);
    else if (request != -1)
        pendingDialogRequest = request;
}

bool MainComponent::showUpdateResults(int mode)
{
    auto* updateThread = shell.getUpdateThread();
    auto& flags = shell.flags();
    if (updateThread == nullptr || ! updateResultsPending.load() || flags.firmwareUpdateInProgress.load()
        || isDialogModal())
        return false;

    const auto programState = updateThread->getProgramItem().state;
    const auto firmwareState = updateThread->getFirmwareItem(0).state;
    const auto countWindow = [this] {
        if (manualCheckCounter != 0)
            ++manualCheckCounter;
    };

    if (programState == UpdateItem::ready)
    {
        countWindow();
        openUpdateWindow(1, true, programReadyDialog);
        return true;
    }
    if (programState == UpdateItem::available)
    {
        countWindow();
        openUpdateWindow(0, true, programUpdateDialog);
        return true;
    }
    if (firmwareState == UpdateItem::nothingFound && findNewestFirmwareFileForUnit())
    {
        countWindow();
        updateThread->setFirmwareItemVersion(0, juce::String(newestFirmwareMajor) + "."
                                                    + juce::String(newestFirmwareMinor).paddedLeft('0', 2));
        openUpdateWindow(3, true, firmwareFileDialog);
        return true;
    }
    if (firmwareState == UpdateItem::ready && findNewestFirmwareFileForUnit() && shell.getUnitCabinetState() != 2
        && mode == unitModeNormal && ! flags.firmwareUpdateInProgress.load())
    {
        countWindow();
        openUpdateWindow(3, true, firmwareFileDialog);
        return true;
    }
    if (firmwareState == UpdateItem::available)
    {
        countWindow();
        openUpdateWindow(2, true, firmwareUpdateDialog);
        return true;
    }
    const bool cabinetsMissing = updateThread->getNumCabinetItems() > 0 && ! flags.missingCabinetPromptShown.load()
                                 && ! shell.isGuestMode();
    if (cabinetsMissing && currentPageNumber != idlePageNumber)
    {
        flags.missingCabinetPromptShown = true;
        openMissingCabinetWindow();
        return true;
    }
    if (manualCheckCounter == 1)
        openUpdateWindow(5, false, noUpdateDialog);
    manualCheckCounter = 0;
    if (! cabinetsMissing)
        updateResultsPending = false;
    return false;
}

void MainComponent::followAccountCheck()
{
    auto& connectThread = globalConnectThread();
    const int checkState = connectThread.runState.load();
    if (checkState == 1 && ! isDialogModal() && ! checkWindowShown
        && juce::Time::currentTimeMillis() - connectThread.startTime.load() >= checkingWindowDelayMs)
    {
        checkWindowShown = true;
        openCheckingWindow();
    }
    else if (checkState == 2 && checkWindowShown && dialog != nullptr && dialog->isCurrentlyModal())
    {
        dialog->exitModalState(0);
    }
}

void MainComponent::followChecksWhileWaiting()
{
    // "Check for updates" works without a unit: its messages and its outcome come all the same.
    // The checks at start-up wait for a unit.
    showRequestedConnectionMessage();
    if (manualCheckCounter != 0)
        showUpdateResults(shell.unitMode());
    followAccountCheck();
}

bool MainComponent::findNewestFirmwareFileForUnit()
{
    newestFirmwareMajor = newestFirmwareMinor = 0;
    const auto newest = findNewestFirmwareFile(shell.getFirmwareFolder(), shell.deviceType());
    if (! newest.has_value())
        return false;
    newestFirmwareMajor = newest->major;
    newestFirmwareMinor = newest->minor;
    return FirmwareVersion { shell.firmwareMajor(), shell.firmwareMinor() }.isOlderThan(*newest);
}
} // namespace zavori
