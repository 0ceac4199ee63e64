#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace zavori
{
/** What the application shell keeps in the controller about the selected unit and the run: the
    once-per-unit and once-per-run markers of its state timer, the cabinet-installation mode that
    the memory managers follow, and the step of the backup-and-migrate flow. The controller re-arms
    the per-unit ones whenever it forgets the unit (rearmForNewUnit).

    Threads: the flags are atomic (the update windows and the pages read them); the two name
    lists belong to the message thread. */
struct ShellFlags
{
    /** How the program started (the first field of the command line, or the user's yes to the
        missing-cabinet window); the memory managers follow it. */
    enum CabinetInstallMode
    {
        normalStart = 0,
        installMissingCabinets = 1, // install the default cabinets the unit lacks
        reinstallAllCabinets = 3    // erase every cabinet of the unit, then install the default ones
    };
    std::atomic<int> cabinetInstallMode { normalStart };
    /** The cabinet-installation check is still to run for this unit. */
    std::atomic<bool> cabinetCheckPending { true };
    /** Once per run: the program and the firmware update checks were asked for; the missing-cabinet
        window was shown. */
    std::atomic<bool> programCheckRequested { false };
    std::atomic<bool> firmwareCheckRequested { false };
    std::atomic<bool> missingCabinetPromptShown { false };
    /** An update or backup window started a firmware update; the firmware-update page clears it. */
    std::atomic<bool> firmwareUpdateInProgress { false };
    /** The firmware-update page sent the whole firmware; the shell tells the user and clears it. */
    std::atomic<bool> firmwareUpdateDone { false };

    /** The backup-and-migrate procedure of a single-channel unit with old firmware. */
    enum MigrationState
    {
        migrationNotStarted = 0,
        migrationDeclined = 1,
        migrationBackupCheckFailed = 4,
        migrationUpdating = 7,
        migrationDone = 9,
        migrationFailed = 10,
        migrationPresetManagerRequested = 11
    };
    std::atomic<int> migrationState { migrationNotStarted };

    /** The cabinets of the installation mode. Message thread. */
    juce::StringArray cabinetsToInstall, cabinetsExpected;

    /** A new unit is selected: its cabinet check is due, its firmware check and its migration
        start again. */
    void rearmForNewUnit() noexcept
    {
        cabinetCheckPending = true;
        firmwareCheckRequested = false;
        migrationState = migrationNotStarted;
    }
};
} // namespace zavori
