#pragma once

#include "controller/MainTraitement.h"
#include "data/DeviceType.h"
#include "web/DownloadUpdateThread.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

namespace zavori
{
/** What the application shell reads and asks of the controller, in one place: the selected
    unit's identity and link state, the device list, the shell's own flags, firmware and cabinet
    questions, the factory reset, the settings and the account. The state timer, the menus and the
    prompts of the main component go through it, so the shell's view of the controller is written
    down once.

    Message thread only, except where a line says otherwise. */
class ShellController
{
public:
    explicit ShellController(MainTraitement& controller) : controller(controller) {}

    MainTraitement& getController() noexcept { return controller; }
    UnitState& unit() noexcept { return controller.getUnitState(); }
    ShellFlags& flags() noexcept { return controller.getShellFlags(); }

    //==============================================================================================
    // The program's run

    /** The program has begun to quit: the USB loops end (a unit still in its store, or owed a
        slot to play again, keeps its link until it has been given that,
        MainTraitement::leaveUnitAsProgramEnds), the getters start nothing, the timers do
        nothing. Set once, never cleared within a run. isQuitting: any thread; setQuitting: the
        message thread. */
    static bool isQuitting() noexcept;
    static void setQuitting() noexcept;

    //==============================================================================================
    // The units on USB and the selected one

    /** Units found by the last enumeration pass; 0 = none (and while a pass runs). */
    int unitCount() const;
    std::vector<DeviceListEntry> deviceEntries() const;
    /** Runs one enumeration pass (or waits for the running one) for at most timeoutMs; false when
        it did not end in time or no enumeration thread can be had (quitting). */
    bool runEnumeration(int timeoutMs);

    juce::String unitSerial() const { return controller.getUnitState().getUnitSerial(); }
    juce::String unitDisplayName() const { return controller.getUnitState().getUnitDisplayName(); }
    DeviceType deviceType() const { return controller.getUnitState().deviceType.load(); }
    UnitMode unitMode() const { return controller.getUnitState().unitMode.load(); }
    int firmwareMajor() const { return controller.getUnitState().firmwareMajor.load(); }
    int firmwareMinor() const { return controller.getUnitState().firmwareMinor.load(); }
    /** The selected unit's reports arrive (cleared when it is lost or forgotten). */
    bool unitReported() const { return controller.getUnitState().reportSeen.load(); }
    /** The reader's time of its first report, in milliseconds; 0 before it (or without a reader). */
    juce::int64 firstReportTime();

    /** Bank 0 (cabinets) or user-impulse banks 1..4 arrived whole. */
    bool bankListReceived(int bank) const;
    bool presetNamesReceived() const { return controller.getUnitState().presetNamesComplete.load(); }
    /** Single-channel units: the identity report arrived. */
    bool unitInfoReceived() const;
    /** The current preset and its mode are known, so the arcade or the simulation page can be
        chosen. */
    bool firstValuesReceived() const { return controller.getUnitState().isPlayingModeKnown(); }
    /** The unit's arcade mode as the pages and the page choice follow it. */
    bool arcadeMode() const { return controller.getUnitState().mbArcadeMode.load(); }
    /** The mode the unit says it plays in, its arcade row (a single-channel unit's, a Halvo's
        channel A): true for Arcade mode; none before the unit has reported the row. */
    std::optional<bool> reportedArcadeMode() const;
    /** The kind of the stored preset the unit says it plays, by its letter in the unit's list
        (true: "A"); none before the unit has named it, or while it plays its edit buffer. */
    std::optional<bool> playedPresetIsArcade() const;
    /** The unit's arcade mode becomes `arcade`, and the preset the unit plays takes its letter,
        so that the page's preset box reads it from the first paint. */
    void takePlayedMode(bool arcade);
    /** The unit was lost in its store and has not left it yet (see CabinetSender). */
    bool storeLeaveOwed() const;
    /** Once, after a unit lost in its store has left it on its return: the mode it plays again. */
    std::optional<bool> takeModeGivenBackFromStore();
    /** The store mode is on (the store page is wanted). */
    bool storeMode() const;
    /** Leaves store mode (the unit gets its values back); nothing when it is off. */
    void leaveStoreMode();

    /** Forgets the selected unit, takes the entry's identity and has the link reopened for it. */
    void selectUnit(const DeviceListEntry& entry);
    /** Queues a one-byte command for the unit through the open link's writer (nothing while
        quitting or while no unit is open). */
    void sendCommand(std::uint8_t code);

    juce::String deviceTitle() const { return controller.getDeviceTitle(); }
    /** The main window's title for the selected unit, the account and guest mode. */
    juce::String windowTitle() const;

    //==============================================================================================
    // Firmware and cabinets

    /** How the unit's firmware meets what this program needs. */
    enum class FirmwareFit
    {
        noRule = 0,          // device types without a firmware rule
        fileIsRecent = 1,    // the unit's firmware is too old, the newest file on the computer is not
        nothingRecent = 2,   // neither the unit's firmware nor a file on the computer
        unitIsRecent = 3     // the unit's firmware is recent enough
    };
    FirmwareFit findFirmwareFile();
    juce::File getFirmwareFolder() const;
    /** The firmware folder holds a file the firmware page would install into this unit. */
    bool hasInstallableFirmware() const;
    /** Whose cabinets the unit holds, as the cabinet prompt and the firmware messages ask. */
    enum class UnitCabinetState
    {
        accountHasNone = 1,         // no cabinet of the account's kind on the unit, none in the account
        accountHasCabinets = 2,     // no cabinet of the account's kind on the unit, some in the account
        unitHasAccountCabinet = 3   // a cabinet of the unit is of the account's kind
    };
    UnitCabinetState getUnitCabinetState();
    int getUnitCabinetByte(int entry, int byte) const { return controller.getUnitCabinetByte(entry, byte); }
    int checkUnitCabinets() const { return controller.checkUnitCabinets(); }
    /** Compares count presets from `first` with the backup on the computer; true when they match. */
    bool checkPresetsBackup(int count, int first);

    //==============================================================================================
    // Factory reset

    /** The selected unit can be reset to its factory content (Pelka, D.R.X., Halvo). */
    bool isFactoryResetAvailable() const;
    void startSynchronisation(bool start);
    /** FactoryReset::Phase: 1 cabinets, 3 user cabinets erasing, 5 presets, 8 finished, 9
        stopped by an error (getSyncError). */
    int getSyncPhase() const;
    double getSyncProgress() const;
    /** Why the last reset stopped; empty when it did not. */
    juce::String getSyncError() const;

    //==============================================================================================
    // Settings

    float getGuiScale() const;
    /** A window scale was saved by an earlier run (false at the first start). */
    bool isGuiScaleStored() const;
    /** Stores the window scale and saves the settings. */
    void setGuiScale(float scale);
    bool isAdvancedMode() const;
    bool isUpdateAlertOn() const;
    /** The folder chooser for the user impulses (0) or the presets (1). */
    void chooseFolder(int which);

    //==============================================================================================
    // Account

    bool hasCurrentUser() const;
    bool isLoggedIn() const;
    juce::String getAccountLogin() const;
    juce::String getAccountPassword() const;
    bool isGuestMode() const;
    void setGuestMode(bool on);
    void clearUserPassword();
    void logOut();
    /** One account check with the stored login, ready to run on any thread: it holds copies of
        the service, the login and the password, nothing of the controller. Blocks its thread for
        the request, which ends early when that (juce) thread is asked to exit. */
    std::function<int()> makeAccountCheck() const;
    juce::String getProgramVersion() const;

    //==============================================================================================
    // Update checks

    /** The update check and download thread. */
    DownloadUpdateThread* getUpdateThread() { return &controller.getDownloadUpdateThread(); }

private:
    MainTraitement& controller;
};
} // namespace zavori
