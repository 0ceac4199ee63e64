#pragma once

#include "controller/ProgramFolders.h"
#include "controller/StoreAddress.h"
#include "usb/UnitState.h"
#include "web/DownloadUpdateThread.h"

namespace zavori
{
class TsrListThread;

/** What the update thread asks of the program, answered from the controller's state. The
    controller owns one and hands it to its update thread.

    Thread rule: called on the update thread (getDeviceType also from the pages' timers). It
    reads only values that are fixed once the controller is constructed (address, version,
    folders), the unit's atomics, and the cabinet-list thread's copying getters. */
class UpdateThreadHost final : public DownloadUpdateThread::Host
{
public:
    /** The cabinet folder in use: "Qvx Cabinets", listed as "impulse" by the update list. The
        cabinet listing looks in the same folder. */
    static constexpr int cabinetGeneration = 1;

    UpdateThreadHost(const StoreAddress& address, const ProgramVersion& version, const ProgramFolders& folders,
                     const juce::File& binariesFolder, UnitState& unitState, TsrListThread& cabinetList);

    StoreAddress getStoreAddress() override { return address; }
    ProgramVersion getProgramVersion() override { return version; }
    int getDeviceType() override;
    DownloadUpdateThread::FirmwareVersion getFirmwareVersion() override;
    juce::File getBinariesFolder() override { return binariesFolder; }
    int getCabinetGeneration() override { return cabinetGeneration; }
    juce::File getStoreCabinetsFolder() override { return folders.cabinetsFolder; }
    juce::File getQvxCabinetsFolder() override { return folders.qvxCabinetsFolder; }
    juce::Array<juce::File> getMissingCabinetFiles() override;
    bool unpackCabinetContainer(const juce::File& container) override;
    void startCabinetRefreshListing() override;
    void revealFile(const juce::File& file) override;

    /** The folder that cabinetGeneration selects. */
    juce::File getCabinetFolder() const;

private:
    const StoreAddress address;
    const ProgramVersion version;
    const ProgramFolders folders;
    const juce::File binariesFolder;
    UnitState& unitState;
    TsrListThread& cabinetList;
};
} // namespace zavori
