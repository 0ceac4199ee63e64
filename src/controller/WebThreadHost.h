#pragma once

#include "controller/ProgramFolders.h"
#include "controller/StoreAccountCheck.h"
#include "data/DeviceType.h"
#include "usb/UnitState.h"
#include "web/DownloadUpdateThread.h"
#include "web/InternetInfosThread.h"
#include "web/StoreAddress.h"
#include "web/TsrListThread.h"

#include <atomic>
#include <functional>

namespace zavori
{
/** What the web worker threads (update, cabinet list, store information) ask of the program,
    answered from the controller's state. The controller owns one and hands it to the three
    threads it owns.

    Threads: called on those threads (getDeviceType also from the pages' timers). It reads
    values fixed once the controller is constructed (address, version, folders, the account
    service), the unit's atomics, the account texts (locked) and the other threads' atomics. It
    never reaches the message thread's objects itself: onCabinetListingStarted posts there. */
class WebThreadHost final : public DownloadUpdateThread::Host,
                            public TsrListThread::Host,
                            public InternetInfosThread::Host
{
public:
    /** The cabinet folder in use: "Qvx Cabinets", listed as "impulse" by the update list. The
        cabinet listing looks in the same folder. */
    static constexpr int cabinetGeneration = 1;

    WebThreadHost(const StoreAddress& address, const ProgramVersion& version, const ProgramFolders& folders,
                  const juce::File& binariesFolder, UnitState& unitState, const StoreAccountService& accountService);

    /** The threads whose state the others ask for; set once, before any of them starts. */
    void attach(TsrListThread* cabinetList, DownloadUpdateThread* update);
    /** Told (on the listing thread) when a cabinet listing begins. */
    std::function<void()> onCabinetListingStarted;

    // Shared
    StoreAddress getStoreAddress() override { return address; }
    juce::File getStoreCabinetsFolder() override { return folders.cabinetsFolder; }
    StoreSession getStoreSession() override;

    // Update thread
    ProgramVersion getProgramVersion() override { return version; }
    DeviceType getDeviceType() override;
    DownloadUpdateThread::FirmwareVersion getFirmwareVersion() override;
    juce::File getBinariesFolder() override { return binariesFolder; }
    int getCabinetGeneration() override { return cabinetGeneration; }
    juce::File getQvxCabinetsFolder() override { return folders.qvxCabinetsFolder; }
    juce::Array<juce::File> getMissingCabinetFiles() override;
    bool unpackCabinetContainer(const juce::File& container) override;
    void startCabinetRefreshListing() override;
    void revealFile(const juce::File& file) override;

    // Cabinet-list thread
    /** The folder that cabinetGeneration selects. */
    juce::File getCabinetFolder() override;
    void cabinetListingStarted() override;

    // Store-information thread
    /** The account check with the signed-in account's login and password. */
    int verifyStoreAccount() override;
    TsrListThread::State getCabinetListState() override;
    bool isUpdateThreadDownloadingCabinets() override;

private:
    const StoreAddress address;
    const ProgramVersion version;
    const ProgramFolders folders;
    const juce::File binariesFolder;
    UnitState& unitState;
    const StoreAccountService accountService;
    std::atomic<TsrListThread*> cabinetList { nullptr };
    std::atomic<DownloadUpdateThread*> updateThread { nullptr };
};
} // namespace zavori
