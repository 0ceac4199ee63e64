/*
 * Gives the dialogs the firmware-update hooks of the running shell. The update flag and the
 * migration step are read and written in the controller's shell flags. The newest firmware file
 * for the selected unit's type is searched again on each call.
 */
#include "app/ShellDialogHost.h"

#include "controller/MainTraitement.h"
#include "data/FirmwareFileSearch.h"

namespace zavori
{
namespace
{
FirmwareVersion newestFileFor(MainTraitement& controller)
{
    const auto newest = findNewestFirmwareFile(controller.getSettings().binariesFolder,
                                               controller.getUnitState().deviceType.load());
    // When no file is found, a default FirmwareVersion comes back, so both getters return its
    // fields instead of failing.
    return newest.value_or(FirmwareVersion {});
}
} // namespace

void ShellDialogHost::setFirmwareUpdateInProgress(bool inProgress)
{
    getController().getShellFlags().firmwareUpdateInProgress = inProgress;
}

int ShellDialogHost::getNewestFirmwareFileMajor()
{
    // Each getter searches the folder on its own, so major and minor come from separate searches.
    return newestFileFor(getController()).major;
}

int ShellDialogHost::getNewestFirmwareFileMinor()
{
    return newestFileFor(getController()).minor;
}

int ShellDialogHost::getMigrationState()
{
    return getController().getShellFlags().migrationState.load();
}

void ShellDialogHost::setMigrationState(int state)
{
    getController().getShellFlags().migrationState = state;
}
} // namespace zavori
