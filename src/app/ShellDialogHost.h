#pragma once

#include "app/ControllerDialogHost.h"

namespace zavori
{
/** The dialogs' host of the running program: the controller's, plus what the shell keeps of a
    firmware update (the firmware-update flag and the migration step in the controller's shell
    flags, and the newest firmware file on the computer for the selected unit). */
class ShellDialogHost final : public ControllerDialogHost
{
public:
    using ControllerDialogHost::ControllerDialogHost;

    void setFirmwareUpdateInProgress(bool inProgress) override;
    int getNewestFirmwareFileMajor() override;
    int getNewestFirmwareFileMinor() override;
    int getMigrationState() override;
    void setMigrationState(int state) override;
};
} // namespace zavori
