#pragma once

namespace zavori
{
/** The dialogs the shell opens, by the number its dialog switch knows them by; none: no dialog. */
enum class ShellDialogId
{
    none = -1, noUpdate = 0, missingCabinet = 9, programUpdate = 12, programReady = 13,
    firmwareUpdate = 14, firmwareFile = 15, checking = 16, noConnection = 6,
    serverError = 7, factoryResetExplanation = 17, factoryResetConfirmation = 18,
    factoryResetRunning = 19, factoryResetDone = 20, about = 21, hotkeys = 22,
    signIn = 23, firmwareUpdated = 24, noFirmwareFile = 25
};
} // namespace zavori
