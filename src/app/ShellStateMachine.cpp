#include "app/ShellStateMachine.h"

#include "app/MainComponent.h"
#include "app/PageTable.h"
#include "app/WindowTitle.h"
#include "controller/DeviceNames.h"
#include "controller/FactoryReset.h"
#include "data/DeviceTables.h"
#include "data/FirmwareFileSearch.h"
#include "data/UnitFamily.h"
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

ShellStateMachine::ShellStateMachine(MainComponent& m) : main(m) {}

void ShellStateMachine::runTick()
{
    using Step = Next (ShellStateMachine::*)();
    static constexpr Step steps[] = {
        &ShellStateMachine::fitWindowToPage,
        &ShellStateMachine::keepSerialPage,
        &ShellStateMachine::tellFinishedFirmwareUpdate,
        &ShellStateMachine::waitForUnit,
        &ShellStateMachine::showTitle,
        &ShellStateMachine::waitForIdentity,
        &ShellStateMachine::refuseEarlierModels,
        &ShellStateMachine::waitForLists,
        &ShellStateMachine::holdBlankUnit,
        &ShellStateMachine::showConnectionMessage,
        &ShellStateMachine::runUpdateChecks,
        &ShellStateMachine::followAccountCheck,
        &ShellStateMachine::gateFirmware,
        &ShellStateMachine::choosePage,
        &ShellStateMachine::followFactoryReset,
    };
    unit = {};
    for (const auto step : steps)
        if ((this->*step)() == Next::endTick)
            return;
}

//==================================================================================================
// The steps.

ShellStateMachine::Next ShellStateMachine::fitWindowToPage()
{
    auto* shown = main.serialPage != nullptr ? main.serialPage.get() : main.page.get();
    if (shown != nullptr && (shown->getWidth() != main.getWidth() || shown->getHeight() != main.getHeight()))
        main.setSize(shown->getWidth(), shown->getHeight());
    main.returnKeysToPage();
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::keepSerialPage()
{
    if (main.serialPage == nullptr)
        return Next::goOn;
    if (main.shell.unitSerial() != blankUnitSerial)
        main.serialPage.reset();
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::tellFinishedFirmwareUpdate()
{
    auto& flags = main.shell.flags();
    if (flags.firmwareUpdateDone.load() && main.dialog == nullptr)
    {
        flags.firmwareUpdateDone = false;
        if (flags.migrationState.load() != ShellFlags::migrationUpdating)
            main.showDialog(MainComponent::DialogId::firmwareUpdated);
    }
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::waitForUnit()
{
    if (main.shell.unitCount() != 0)
        return Next::goOn;
    main.setWindowTitle(noUnitWindowTitle);
    waitWith(waitingText);
    followChecksWhileWaiting();
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::showTitle()
{
    main.setWindowTitle(main.buildWindowTitle());
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::waitForIdentity()
{
    unit.serial = main.shell.unitSerial();
    if (! unit.serial.isEmpty() && main.shell.unitReported())
        return Next::goOn;
    waitWith(waitingText);
    followChecksWhileWaiting();
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::refuseEarlierModels()
{
    unit.type = main.shell.deviceType();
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
    const auto firstReport = main.shell.firstReportTime();
    unit.mode = main.shell.unitMode();
    if (firstReport == 0 || (juce::Time::currentTimeMillis() - firstReport < listGraceMs && ! complete)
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
    if (unit.mode == UnitMode::normal)
    {
        main.showPage(PageNumber::idle);
        setIdleText("No serial...");
        if (main.serialPageRequested)
        {
            main.serialPageRequested = false;
            main.createSerialPage();
        }
        return Next::endTick;
    }
    main.shell.setGuestMode(true);
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::showConnectionMessage()
{
    showRequestedConnectionMessage();
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::runUpdateChecks()
{
    auto& flags = main.shell.flags();
    const int migration = flags.migrationState.load();
    const bool skipUpdates = flags.cabinetInstallMode.load() != ShellFlags::normalStart
                             || (unit.mode != UnitMode::normal && main.manualCheckCounter == 0)
                             || migration == 1 || migration == 2 || migration == 6 || migration == 7 || migration == 8;
    if (skipUpdates)
        return Next::goOn;

    auto* updateThread = main.shell.getUpdateThread();
    if (updateThread != nullptr && main.shell.isUpdateAlertOn())
    {
        bool requested = false;
        if (! flags.programCheckRequested.load())
        {
            updateThread->requestProgramUpdateCheck();
            flags.programCheckRequested = true;
            requested = true;
        }
        if (unit.type != DeviceType::none && ! flags.firmwareCheckRequested.load())
        {
            updateThread->requestFirmwareUpdateCheck();
            flags.firmwareCheckRequested = true;
            requested = true;
        }
        if (requested)
            updateThread->startRun();
    }
    return showUpdateResults(unit.mode) ? Next::endTick : Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::followAccountCheck()
{
    followLongAccountCheck();
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::gateFirmware()
{
    auto& flags = main.shell.flags();
    unit.major = main.shell.firmwareMajor();
    unit.minor = main.shell.firmwareMinor();
    unit.oldSingleChannel = UnitFamily::isSingleChannel(unit.type) && unit.major != 0
                            && (unit.major == 1 || (unit.major == 2 && unit.minor < 29));
    if (unit.mode != UnitMode::normal || unit.oldSingleChannel)
        return Next::goOn;

    const int fit = main.shell.findFirmwareFile();
    const int cabinetState = main.shell.getUnitCabinetState();
    if (fit == 2)
    {
        auto text = juce::String("Incompatible firmware version.\nPlease download a new firmware and update your Corvane.");
        if (cabinetState == 2)
            text << "\n" << elevenTabs();
        waitWith(text);
        return Next::endTick;
    }
    if (fit == 1)
    {
        main.showPage(PageNumber::idle);
        if (cabinetState == 2)
        {
            setIdleText("Incompatible firmware version.\nPlease update your Corvane.\n" + elevenTabs());
        }
        else
        {
            if (! firmwarePromptShown && ! flags.firmwareUpdateInProgress.load() && ! main.isDialogModal())
            {
                resetCursors(juce::MouseCursor::NormalCursor);
                main.openUpdateWindow(4, false, MainComponent::DialogId::firmwareFile);
                firmwarePromptShown = true;
            }
            setIdleText("Incompatible firmware version.\nPlease update your Corvane.");
            return Next::endTick;
        }
    }
    if (fit == 0)
        return Next::endTick;
    if (fit == 3 && (cabinetState == 1 || cabinetState == 2) && flags.cabinetCheckPending.load())
    {
        flags.cabinetCheckPending = false;
        if (main.shell.getUnitCabinetByte(0, 0) == 0 && UnitFamily::hasPages(unit.type))
        {
            const bool twoChannel = UnitFamily::isTwoChannel(unit.type);
            const int answer = main.showCabinetInstallationPrompt();
            if (! twoChannel)
                main.showPage(PageNumber::idle);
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
                main.pageRequests.raise(PageShell::PageRequest::memoryManager);
            }
        }
    }
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::choosePage()
{
    if (UnitFamily::isTwoChannel(unit.type) && UnitFamily::isEditedByThisVersion(unit.type))
        return chooseHalvoPage();
    if (UnitFamily::isSingleChannel(unit.type) && unit.oldSingleChannel)
        return chooseOldSingleChannelPage();
    if (UnitFamily::isSingleChannel(unit.type))
        return chooseSingleChannelPage();
    main.showPage(PageNumber::idle);
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::followFactoryReset()
{
    if (main.currentDialogId == MainComponent::DialogId::factoryResetRunning && main.dialog != nullptr)
        main.followFactoryReset();
    return Next::goOn;
}

//==================================================================================================
// The page choice of each family.

ShellStateMachine::Next ShellStateMachine::chooseHalvoPage()
{
    if (unit.mode == UnitMode::normal)
    {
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
        showChosenPage(PageNumber::editor);
    }
    else if (unit.mode == UnitMode::firmwareLoader)
    {
        main.showPage(PageNumber::firmwareUpdate);
    }
    return Next::goOn;
}

ShellStateMachine::Next ShellStateMachine::chooseOldSingleChannelPage()
{
    auto& flags = main.shell.flags();
    if (flags.migrationState.load() == ShellFlags::migrationUpdating && flags.firmwareUpdateInProgress.load())
    {
        if (unit.mode == UnitMode::firmwareLoader)
            main.showPage(PageNumber::firmwareUpdate);
        return Next::endTick;
    }
    if (unit.mode == UnitMode::firmwareLoader)
    {
        main.showPage(PageNumber::firmwareUpdate);
        return Next::endTick;
    }
    main.showPage(PageNumber::idle);
    setIdleText("You need to update your firmware to use this Zavori version...");
    if (flags.migrationState.load() != ShellFlags::migrationDeclined)
    {
        main.stopTimer();
        main.showBackupAndMigrateWindow();
        main.statePace.start(100);
    }
    return Next::endTick;
}

ShellStateMachine::Next ShellStateMachine::chooseSingleChannelPage()
{
    auto& flags = main.shell.flags();
    if (flags.migrationState.load() == ShellFlags::migrationUpdating)
    {
        const bool belowMigration = unit.major < 3 || (unit.major == 3 && unit.minor < 11);
        flags.migrationState = ShellFlags::migrationDone;
        if (belowMigration)
        {
            // The comparison asks the unit for each preset on this thread (bounded per preset);
            // the wait cursor shows at once, the overlay keeps clicks away.
            main.setWaitOverlayVisible(true);
            juce::MouseCursor::showWaitCursor();
            const bool matches = main.shell.checkPresetsBackup(64, 64);
            juce::MouseCursor::hideWaitCursor();
            main.setWaitOverlayVisible(false);
            if (! matches)
                flags.migrationState = ShellFlags::migrationFailed;
        }
        main.stopTimer();
        main.showBackupAndMigrateWindow();
        main.statePace.start(100);
        return Next::endTick;
    }
    if (flags.migrationState.load() == ShellFlags::migrationPresetManagerRequested)
    {
        flags.migrationState = ShellFlags::migrationDone;
        main.pageRequests.raise(PageShell::PageRequest::presetManager);
    }
    if (unit.mode == UnitMode::normal)
    {
        if (unit.major == 255 || ! main.shell.unitInfoReceived())
        {
            main.selectedPage = PageNumber::idle;
            waitWith(waitingText);
            return Next::endTick;
        }
        PageNumber lastRule = PageNumber::idle;
        if (main.shell.firstValuesReceived())
            lastRule = main.shell.arcadeMode() ? PageNumber::arcade : PageNumber::editor;
        showChosenPage(lastRule);
    }
    else if (unit.mode == UnitMode::firmwareLoader)
    {
        main.showPage(PageNumber::firmwareUpdate);
    }
    return Next::goOn;
}

//==================================================================================================
// What the steps share.

void ShellStateMachine::setIdleText(const juce::String& text)
{
    if (main.idlePage != nullptr)
        main.idlePage->setText(text);
}

void ShellStateMachine::waitWith(const juce::String& text)
{
    main.showPage(PageNumber::idle);
    setIdleText(text);
}

void ShellStateMachine::resetCursors(const juce::MouseCursor& cursor)
{
    main.setMouseCursor(cursor);
    if (main.currentPageNumber != PageNumber::idle && main.page != nullptr)
        main.page->setMouseCursor(cursor);
}

bool ShellStateMachine::listsComplete()
{
    auto& shell = main.shell;
    const DeviceType type = shell.deviceType();
    if (! UnitFamily::isEditedByThisVersion(type))
        return false;
    // The cabinet bank's list, then one a user-impulse bank.
    for (int bank = 0; bank <= UnitFamily::impulseBankCount(type); ++bank)
        if (! shell.bankListReceived(bank))
            return false;
    return shell.presetNamesReceived();
}

void ShellStateMachine::showChosenPage(PageNumber lastRule)
{
    auto& flags = main.shell.flags();
    auto& requests = main.pageRequests;
    if (flags.cabinetInstallMode.load() == ShellFlags::installMissingCabinets)
    {
        if (main.shell.checkUnitCabinets() <= 1)
            requests.raise(PageShell::PageRequest::memoryManager);
        else
            flags.cabinetInstallMode = ShellFlags::normalStart;
    }

    PageNumber chosen = lastRule;
    if (const auto request = requests.first())
        chosen = PageRequests::pageNumberOf(*request);
    else if (flags.firmwareUpdateInProgress.load())
        chosen = main.selectedPage;
    else if (main.shell.storeMode())
        chosen = PageNumber::store;
    else if (main.shell.arcadeMode() && UnitFamily::hasTwoChannelArcade(main.shell.deviceType()))
        chosen = PageNumber::arcade;

    main.selectedPage = chosen;
    main.showPage(chosen);
}

void ShellStateMachine::showRequestedConnectionMessage()
{
    if (main.dialog != nullptr)
        return;
    const auto request = main.pendingDialogRequest.exchange(MainComponent::DialogId::none);
    if (request != MainComponent::DialogId::none)
        main.showDialog(request);
}

bool ShellStateMachine::showUpdateResults(UnitMode mode)
{
    auto* updateThread = main.shell.getUpdateThread();
    auto& flags = main.shell.flags();
    if (updateThread == nullptr || ! main.updateResultsPending.load() || flags.firmwareUpdateInProgress.load()
        || main.isDialogModal())
        return false;

    const auto programState = updateThread->getProgramItem().state;
    const auto firmwareState = updateThread->getFirmwareItem(0).state;
    const auto countWindow = [this] {
        if (main.manualCheckCounter != 0)
            ++main.manualCheckCounter;
    };

    if (programState == UpdateItem::ready)
    {
        countWindow();
        main.openUpdateWindow(1, true, MainComponent::DialogId::programReady);
        return true;
    }
    if (programState == UpdateItem::available)
    {
        countWindow();
        main.openUpdateWindow(0, true, MainComponent::DialogId::programUpdate);
        return true;
    }
    if (firmwareState == UpdateItem::nothingFound && findNewestFirmwareFileForUnit())
    {
        countWindow();
        updateThread->setFirmwareItemVersion(0, juce::String(newestFirmwareMajor) + "."
                                                    + juce::String(newestFirmwareMinor).paddedLeft('0', 2));
        main.openUpdateWindow(3, true, MainComponent::DialogId::firmwareFile);
        return true;
    }
    if (firmwareState == UpdateItem::ready && findNewestFirmwareFileForUnit() && main.shell.getUnitCabinetState() != 2
        && mode == UnitMode::normal && ! flags.firmwareUpdateInProgress.load())
    {
        countWindow();
        main.openUpdateWindow(3, true, MainComponent::DialogId::firmwareFile);
        return true;
    }
    if (firmwareState == UpdateItem::available)
    {
        countWindow();
        main.openUpdateWindow(2, true, MainComponent::DialogId::firmwareUpdate);
        return true;
    }
    const bool cabinetsMissing = updateThread->getNumCabinetItems() > 0 && ! flags.missingCabinetPromptShown.load()
                                 && ! main.shell.isGuestMode();
    if (cabinetsMissing && main.currentPageNumber != PageNumber::idle)
    {
        flags.missingCabinetPromptShown = true;
        main.openMissingCabinetWindow();
        return true;
    }
    if (main.manualCheckCounter == 1)
        main.openUpdateWindow(5, false, MainComponent::DialogId::noUpdate);
    main.manualCheckCounter = 0;
    if (! cabinetsMissing)
        main.updateResultsPending = false;
    return false;
}

void ShellStateMachine::followLongAccountCheck()
{
    auto& connectThread = globalConnectThread();
    const auto checkState = connectThread.runState.load();
    if (checkState == ConnectThread::RunState::started && ! main.isDialogModal() && ! main.checkWindowShown
        && juce::Time::currentTimeMillis() - connectThread.startTime.load() >= checkingWindowDelayMs)
    {
        main.checkWindowShown = true;
        main.openCheckingWindow();
    }
    else if (checkState == ConnectThread::RunState::ended && main.checkWindowShown && main.dialog != nullptr && main.dialog->isCurrentlyModal())
    {
        main.dialog->exitModalState(0);
    }
}

void ShellStateMachine::followChecksWhileWaiting()
{
    // "Check for updates" works without a unit: its messages and its outcome come all the same.
    // The checks at start-up wait for a unit.
    showRequestedConnectionMessage();
    if (main.manualCheckCounter != 0)
        showUpdateResults(main.shell.unitMode());
    followLongAccountCheck();
}

bool ShellStateMachine::findNewestFirmwareFileForUnit()
{
    newestFirmwareMajor = newestFirmwareMinor = 0;
    const auto newest = findNewestFirmwareFile(main.shell.getFirmwareFolder(), main.shell.deviceType());
    if (! newest.has_value())
        return false;
    newestFirmwareMajor = newest->major;
    newestFirmwareMinor = newest->minor;
    return FirmwareVersion { main.shell.firmwareMajor(), main.shell.firmwareMinor() }.isOlderThan(*newest);
}
} // namespace zavori
