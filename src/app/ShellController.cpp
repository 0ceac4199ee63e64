/*
 * Puts the shell's reads and requests of the controller in one place. Most methods pass one read
 * or request on to the controller's unit state, device list, cabinet sender, factory reset or
 * settings. A few combine values: the played preset and the arcade row come from family-specific
 * parameter rows, and the firmware fit compares the unit's version and the newest file with a
 * per-family threshold. The cabinet state scans the unit's slots before it asks the account's
 * list. Quitting is a namespace-level atomic flag, and choosing a unit resets the controller's
 * device state before the new identity is taken.
 */
#include "app/ShellController.h"

#include "app/WindowTitle.h"
#include "controller/ControllerGlobals.h"
#include "data/FirmwareFileSearch.h"
#include "data/ParameterTables.h"
#include "dialogs/DialogHost.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "web/UserSettingsFile.h"

namespace zavori
{
bool ShellController::isQuitting() noexcept
{
    // The qualified name reaches the namespace-level atomic flag, not this static method of the
    // same name, so any thread can read it.
    return zavori::isQuitting.load();
}

void ShellController::setQuitting() noexcept
{
    // The first moment of the way out: a unit still in its store, or owed a slot to play again,
    // keeps its link until it has been given that.
    if (! zavori::isQuitting.load())
        if (auto* controller = MainTraitement::getInstance())
            controller->keepLinkWhileLeaving();
    // The flag is set after the controller has been asked, so anything that reads it as set finds
    // that request already made.
    zavori::isQuitting = true;
}

//==================================================================================================
int ShellController::unitCount() const
{
    return controller.getDeviceList().getFoundCount();
}

std::vector<DeviceListEntry> ShellController::deviceEntries() const
{
    return controller.getDeviceList().getEntries();
}

bool ShellController::runEnumeration(int timeoutMs)
{
    auto* enumeration = controller.getUSBList();
    // A null enumeration object means nothing can be started or waited for, and the caller gets
    // false, just as for a timeout.
    if (enumeration == nullptr)
        return false;
    // A pass that is already running is joined rather than restarted, so two callers wait on the
    // same pass.
    if (! enumeration->isThreadRunning())
        enumeration->startThread();
    const auto start = juce::Time::getMillisecondCounter();
    while (enumeration->isThreadRunning())
    {
        // Unsigned subtraction of the millisecond counter stays correct when the counter wraps;
        // with timeoutMs 500, the wait ends once 500 ms have passed since start.
        if (juce::Time::getMillisecondCounter() - start >= static_cast<juce::uint32>(timeoutMs))
        {
            programLog.logPrintf("USB enumeration still running after %i ms", timeoutMs);
            // The thread is left running, so a later call joins the same pass and can still see it
            // end.
            return false;
        }
        // Polls every millisecond and blocks the calling thread for up to timeoutMs.
        juce::Thread::sleep(1);
    }
    return true;
}

juce::int64 ShellController::firstReportTime()
{
    auto* reader = controller.getUnitPresence().getCurrentReader();
    // Zero covers both "no reader" and "no report yet"; the state machine's list wait treats the
    // two alike.
    return reader != nullptr ? reader->getState().firstReportTime.load() : 0;
}

bool ShellController::bankListReceived(int bank) const
{
    // Bank 0 is the cabinet bank; the state machine asks for banks 0 up to the family's
    // impulse-bank count.
    return controller.getUnitState().cabinetLists.isListCommitted(bank);
}

bool ShellController::unitInfoReceived() const
{
    // The single-channel units' information is their identity report.
    const auto& u = controller.getUnitState();
    // Both values must have moved off the ones the page choice also waits on: unknown for the
    // mode, 255 for the major version.
    return u.unitMode.load() != UnitMode::unknown && u.firmwareMajor.load() != 255;
}

namespace
{
/** The preset the unit has said it plays (its number as the current-preset row reads it); none
    before it has, also when it is back on its link after a loss. */
std::optional<int> reportedPreset(const UnitState& u, DeviceType type)
{
    // Each family keeps its current preset in its own parameter table, so the family picks the row
    // number first.
    const int row = UnitFamily::isTwoChannel(type) ? ZTParameter::setupPreset : PelkaParameter::setupPreset;
    // Both the preset-mode flag and the row's first value must be given; without them, for example
    // right after the link is back, no preset is claimed.
    if (! u.presetModeKnown.load() || ! u.isParameterGiven(row, 0))
        return std::nullopt;
    return u.getParameterEntryAt(row).value;
}
} // namespace

std::optional<bool> ShellController::reportedArcadeMode() const
{
    const auto& u = controller.getUnitState();
    const DeviceType type = deviceType();
    // Starts from the single-channel row and switches to the two-channel row for families that
    // have one; any other family has no arcade row to read.
    int row = PelkaParameter::arcadeMode;
    if (UnitFamily::hasTwoChannelArcade(type))
        row = ZTParameter::arcadeMode;
    else if (! UnitFamily::isSingleChannel(type))
        return std::nullopt;
    if (! u.isParameterGiven(row, 0))
        return std::nullopt;
    // Any non-zero value reads as Arcade.
    return u.getParameterEntryAt(row).value != 0;
}

std::optional<bool> ShellController::playedPresetIsArcade() const
{
    const DeviceType type = deviceType();
    const auto preset = reportedPreset(controller.getUnitState(), type);
    // While the edit buffer plays, the row reads its mark, which is no stored slot.
    if (! preset || ! juce::isPositiveAndBelow(*preset, UnitFamily::presetNumbersOf(UnitFamily::isTwoChannel(type)).editBufferMark))
        return std::nullopt;
    return controller.getUnitState().getUnitPresetArcadeFlag(*preset);
}

void ShellController::takePlayedMode(bool arcade)
{
    auto& u = controller.getUnitState();
    // The mode is stored before the letter, so the page choice sees it even when no preset can
    // take the letter.
    u.mbArcadeMode.store(arcade);
    const DeviceType type = deviceType();
    // A single-channel unit keeps its edit buffer's letter at the edit buffer's number; a
    // two-channel unit's row reads a slot's number, its mark, while its edit buffer plays.
    const auto numbers = UnitFamily::presetNumbersOf(UnitFamily::isTwoChannel(type));
    // The upper bound is inclusive: if the mark were 100, a two-channel unit could write up to 99,
    // while a single-channel unit may write its edit buffer's own number.
    const int last = UnitFamily::isTwoChannel(type) ? numbers.editBufferMark - 1 : numbers.editBuffer;
    // A negative or larger number, or no reported preset at all, leaves the preset list unchanged.
    if (const auto preset = reportedPreset(u, type); preset && juce::isPositiveAndNotGreaterThan(*preset, last))
        u.setUnitPresetArcadeFlag(*preset, arcade);
}

bool ShellController::storeLeaveOwed() const
{
    return controller.getCabinetSender().isStoreLeaveOwed();
}

std::optional<bool> ShellController::takeModeGivenBackFromStore()
{
    return controller.getCabinetSender().takeModeGivenBack();
}

bool ShellController::storeMode() const
{
    return controller.getCabinetSender().isMarkettaMode();
}

void ShellController::selectUnit(const DeviceListEntry& entry)
{
    // The reset disowns the old unit's link at once: whatever it still reads until the presence
    // timer replaces it lands nowhere.
    controller.resetDeviceState();
    auto& u = controller.getUnitState();
    // The new identity is taken after the reset, so whatever the reset clears cannot touch the new
    // serial, kind and name.
    u.takeUnit(entry.serial, entry.kind, entry.displayName);
    controller.unitSelected();
    // Incremented on every selection, including a second selection of the same serial.
    u.unitChoices.fetch_add(1);
    // The presence timer closes the link to the old unit and opens this one.
    u.linkLost.store(true);
}

void ShellController::sendCommand(std::uint8_t code)
{
    // No command goes out once quitting has begun, even while a link is kept open for the store.
    if (isQuitting())
        return;
    // No writer means no open link, and the byte is dropped without an error.
    if (auto* writer = controller.getUnitPresence().getCurrentWriter())
        writer->sendMessage({ code });
}

juce::String ShellController::windowTitle() const
{
    // Reads the login and guest mode on every call, so the title follows sign-in changes on the
    // next tick that asks.
    return buildWindowTitle(deviceType(), unitDisplayName(), isLoggedIn(), getAccountLogin(), isGuestMode());
}

//==================================================================================================
juce::File ShellController::getFirmwareFolder() const
{
    return controller.getSettings().binariesFolder;
}

bool ShellController::hasInstallableFirmware() const
{
    // True when the search finds any file for the current type, whatever version it has.
    return findInstallableFirmware(getFirmwareFolder(), deviceType()).has_value();
}

ShellController::FirmwareFit ShellController::findFirmwareFile()
{
    const DeviceType type = deviceType();
    // The per-family version the unit must be newer than; any other family has no rule.
    FirmwareVersion threshold;
    if (UnitFamily::isSingleChannel(type))
        threshold = { 3, 13 };
    else if (UnitFamily::isTwoChannel(type))
        threshold = { 3, 98 };
    else
        return FirmwareFit::noRule;

    // A single-channel unit that 3.13 is older than, such as 3.20, fits at once; otherwise the
    // newest file on the computer decides.
    if (threshold.isOlderThan({ firmwareMajor(), firmwareMinor() }))
        return FirmwareFit::unitIsRecent;
    const auto newest = findNewestFirmwareFile(getFirmwareFolder(), type);
    // A file counts as recent when it is newer than the threshold or has major 4 or above; for a
    // two-channel unit, 3.99 passes and 3.50 does not. Finding no file gives nothingRecent.
    return newest.has_value() && (threshold.isOlderThan(*newest) || newest->major >= 4) ? FirmwareFit::fileIsRecent
                                                                                         : FirmwareFit::nothingRecent;
}

ShellController::UnitCabinetState ShellController::getUnitCabinetState()
{
    // Scans every cabinet slot of the family, and the first slot whose byte 0 is 1 decides at
    // once.
    const int entries = UnitFamily::cabinetSlotCount(deviceType());
    for (int i = 0; i < entries; ++i)
        if (controller.getUnitCabinetByte(i, 0) == 1)
            return UnitCabinetState::unitHasAccountCabinet;
    // Only when no slot matched does the account's cabinet list, held by the list thread, decide
    // between the other two states.
    return controller.getTsrListThread().getCabinets().isEmpty() ? UnitCabinetState::accountHasNone
                                                                  : UnitCabinetState::accountHasCabinets;
}

bool ShellController::checkPresetsBackup(int count, int first)
{
    // The state machine calls this on the message thread while a wait cursor and an overlay are
    // shown.
    return getDialogHost().checkPresetsBackup(count, first);
}

bool ShellController::isFactoryResetAvailable() const
{
    // The ZT-515 has no factory content in this program: its reset could not end.
    return UnitFamily::isEditedByThisVersion(deviceType());
}

void ShellController::startSynchronisation(bool start)
{
    controller.startSynchronisation(start);
}

int ShellController::getSyncPhase() const
{
    // The phase comes straight from the factory reset and is read again on each call.
    return controller.getFactoryReset().getPhase();
}

double ShellController::getSyncProgress() const
{
    return controller.getFactoryReset().getProgress();
}

juce::String ShellController::getSyncError() const
{
    return controller.getFactoryReset().getError();
}

void ShellController::leaveStoreMode()
{
    // Checked first, so a store mode that is already off sends nothing to the cabinet sender.
    if (storeMode())
        controller.getCabinetSender().setMarkettaMode(false);
}

//==================================================================================================
float ShellController::getGuiScale() const
{
    return controller.getSettings().guiScale;
}

bool ShellController::isGuiScaleStored() const
{
    return controller.getSettings().guiScaleStored;
}

void ShellController::setGuiScale(float scale)
{
    auto& settings = controller.getSettings();
    settings.guiScale = scale;
    // Every scale change writes the settings file at once.
    settings.saveConfig();
}

bool ShellController::isAdvancedMode() const
{
    return controller.getSettings().advancedMode;
}

bool ShellController::isUpdateAlertOn() const
{
    return controller.getSettings().updateAlert;
}

void ShellController::chooseFolder(int which)
{
    controller.getSettings().chooseFolder(which);
}

//==================================================================================================
bool ShellController::hasCurrentUser() const
{
    // Asks the per-user settings singleton, not the controller.
    return UserSettingsFile::getInstance()->hasCurrentUser();
}

bool ShellController::isLoggedIn() const
{
    return zavori::isLoggedIn.load();
}

juce::String ShellController::getAccountLogin() const
{
    // Read from a namespace-level holder, not from the controller's account form.
    return accountLogin.get();
}

juce::String ShellController::getAccountPassword() const
{
    return accountPassword.get();
}

bool ShellController::isGuestMode() const
{
    return controller.isGuestMode();
}

void ShellController::setGuestMode(bool on)
{
    controller.setGuestMode(on);
}

void ShellController::clearUserPassword()
{
    // Clears only the form's password; getAccountPassword reads a separate holder.
    controller.accountForm.password = {};
}

void ShellController::logOut()
{
    controller.logOut();
}

std::function<int()> ShellController::makeAccountCheck() const
{
    // Both values are captured when the function is made, so a later sign-out or change of account
    // does not alter a check already made.
    return [service = controller.getStoreAccountService(), account = AccountToCheck::signedIn()] {
        return verifyStoreAccount(service, account);
    };
}

juce::String ShellController::getProgramVersion() const
{
    return controller.getProgramVersion().text;
}
} // namespace zavori
