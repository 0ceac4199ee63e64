#pragma once

#include "controller/ShellFlags.h"
#include "controller/UnitPresence.h"
#include "data/DeviceType.h"
#include "data/FirmwareFile.h"
#include "usb/UnitState.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zavori
{
class MainTraitement;

/** What the setup, firmware-update and serial-number pages read of the selected unit and ask of
    its USB link: the unit's identity and mode, the setup rows of the value table, the current
    writer's requests (parameters, commands, files, the serial) and the progress and completion
    flags of the writer and the reader, the firmware folder and the shell's firmware-update
    request.

    The writer and the reader are replaced whenever the link is reopened, so every request looks
    up the current ones; while there is none, a request is refused (false) or does nothing.

    The program's manager session makes one over its controller (forController) for each page;
    tests make one over an emulated unit's state and presence. Message thread only; it reads the
    atomics the USB threads write. */
class UnitPageLink
{
public:
    UnitPageLink(UnitState& unit, UnitPresence& presence, ShellFlags& flags, juce::File firmwareFolder);

    /** Over the program's controller (which must exist while the link is used). */
    static UnitPageLink forController(MainTraitement& controller);
    /** Over no unit: the pages see nothing and send nothing. */
    static UnitPageLink detached();

    // --- The selected unit --------------------------------------------------------------------
    DeviceType getDeviceType() const { return unit.deviceType.load(); }
    juce::String getSerialNumber() const { return unit.getUnitSerial(); }
    /** The serial the writer opens the unit by (the serial page stores the one it wrote). A unit
        without a name of its own is shown by its serial: the new one from now on. */
    void setSerialNumber(const juce::String& serial);
    /** The unit's own name, or its serial when it has none. */
    juce::String getDeviceId() const { return unit.getUnitDisplayName(); }
    /** {255, 255} while the unit has reported none. */
    FirmwareVersion getFirmwareVersion() const { return { unit.firmwareMajor.load(), unit.firmwareMinor.load() }; }
    /** 1 firmware loader, 2 normal operation (0 before the unit told). */
    UnitMode getUnitMode() const { return unit.unitMode.load(); }
    /** The unit's reports arrive. */
    bool isUnitReporting() const { return unit.reportSeen.load(); }

    /** The value-table entry of a row (no channel offset: the setup rows belong to the unit). */
    ParameterValue getParameterEntry(int row) const { return unit.getParameterEntryAt(row); }
    /** The value of a row as the unit has given it: UnitState::noValueYet until it has (the
        writer's stand-in, 0, says nothing of the unit). */
    int getGivenValue(int row) const { return unit.isRowGiven(row) ? unit.getParameterEntryAt(row).value : UnitState::noValueYet; }

    // --- The link -------------------------------------------------------------------------------
    bool isWriterConnected();
    bool isReaderConnected();
    /** Both threads have the unit open and the writer takes requests. */
    bool canSend();
    /** When the current reader got its first report from the unit, in milliseconds; 0 before. */
    juce::int64 getFirstReportTime();

    /** Queues [1, row, value] unless the table already holds the value (the writer drops it
        while stopped). */
    void setParameter(int row, int value);
    void sendMessage(std::initializer_list<std::uint8_t> bytes);
    /** Hands a firmware file to the writer; false when it was not taken (no writer, the writer
        stopped or busy with another file). */
    bool sendFile(int type, std::vector<std::uint8_t> data, const juce::String& name);
    /** Queues the serial write [4, 114, the digits last first]; false, and nothing queued, while
        the unit is not open for sending. */
    bool writeSerialNumber(const juce::String& serial);

    double getWriterProgress();
    void setWriterProgress(float progress);
    /** The single-channel units report how much of a file they took. */
    double getReaderProgress();
    void setReaderProgress(float progress);
    /** A file transfer is queued or runs until the unit ends or refuses it. */
    bool isFileTransferPending();
    /** The unit reported the end of an operation since the flag was last cleared. */
    bool isOperationDone();
    void clearOperationDone();
    /** A long operation runs: the link's idle watch leaves the unit alone. */
    void markActivity();

    // --- The program ----------------------------------------------------------------------------
    juce::File getFirmwareFolder() const { return firmwareFolder; }
    /** The user asked the shell for a firmware update (the unit restarts into its loader and the
        firmware page sends the file by itself); true once, the request is cleared. */
    bool takeFirmwareUpdateRequest() { return flags.firmwareUpdateInProgress.exchange(false); }
    void clearFirmwareUpdateRequest() { flags.firmwareUpdateInProgress = false; }
    /** The unit has its new firmware: the shell tells the user, also once this page is gone. */
    void announceFirmwareUpdated() { flags.firmwareUpdateDone = true; }

private:
    USBThread* writer() { return presence.getCurrentWriter(); }
    USBThreadR* reader() { return presence.getCurrentReader(); }

    UnitState& unit;
    UnitPresence& presence;
    ShellFlags& flags;
    juce::File firmwareFolder;
};
} // namespace zavori
