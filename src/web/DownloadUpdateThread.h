#pragma once

#include "data/DeviceType.h"
#include "platform/LockedListenerList.h"
#include "platform/ProgramVersion.h"
#include "web/StoreAddress.h"
#include "web/UpdateItem.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace zavori
{
/** The client of the maker's update service. A caller makes its requests, then calls startRun;
    one run carries out, in this order, the program check, the firmware check, the cabinet
    check, the program download, the firmware downloads and the cabinet download (each only when
    requested), tells the listeners (last registered first) and clears the requests it carried
    out. A request made while a run is under way is never lost: the run goes round once more for
    it (and tells the listeners again), or, when the run was already ending, startRun starts the
    next one.

    Threads: requests, start, the listener registry, the alert handler and the item reads
    are for other threads; run() and every job execute on this thread and touch the host only
    through its interface. The items and results are guarded by itemLock; readers get copies.
    Listeners are called on this thread without any lock held, and not when the thread is being
    stopped. A downloaded program installer is verified and shown to the user, never run. */
class DownloadUpdateThread : public juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void downloadUpdateFinished() = 0;
    };

    struct FirmwareVersion
    {
        std::uint8_t major = 255;
        std::uint8_t minor = 255;
    };

    /** What a run needs of the rest of the program (the controller implements it). Called on
        the update thread, except getDeviceType, which getFirmwareFileCount also asks from the
        windows' timers. */
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual StoreAddress getStoreAddress() = 0;
        virtual ProgramVersion getProgramVersion() = 0;
        virtual DeviceType getDeviceType() = 0;
        virtual FirmwareVersion getFirmwareVersion() = 0;
        virtual juce::File getBinariesFolder() = 0;
        /** 2: cabinets in "Cabinets" listed as "qlcab"; 1: "Qvx Cabinets" listed as "impulse". */
        virtual int getCabinetGeneration() = 0;
        virtual juce::File getStoreCabinetsFolder() = 0;
        virtual juce::File getQvxCabinetsFolder() = 0;
        /** The description files of the account's cabinets that are not on the computer. */
        virtual juce::Array<juce::File> getMissingCabinetFiles() = 0;
        /** Unpacks a downloaded cabinet container in place; true when it was unpacked. */
        virtual bool unpackCabinetContainer(const juce::File& container) = 0;
        /** Lists the installed cabinets again so the missing ones are up to date. */
        virtual void startCabinetRefreshListing() = 0;
        /** Shows a downloaded file to the user (the desktop's file manager). */
        virtual void revealFile(const juce::File& file) = 0;
    };

    /** Shows a message box; installed by the user interface, called on the message thread. */
    using AlertHandler = std::function<void(const juce::String& title, const juce::String& message)>;

    static constexpr juce::int64 maxDownloadBytes = 512 * 1024 * 1024;

    explicit DownloadUpdateThread(Host& host);
    ~DownloadUpdateThread() override;

    void requestProgramUpdateCheck()  { ++programCheckRequested; }
    void requestFirmwareUpdateCheck() { ++firmwareCheckRequested; }
    void requestCabinetListCheck()    { ++cabinetCheckRequested; }
    void requestProgramDownload()     { ++programDownloadRequested; }
    void requestFirmwareDownload()    { ++firmwareDownloadRequested; }
    void requestCabinetDownload()     { ++cabinetDownloadRequested; }
    /** A cabinet download was asked for and no run has finished it yet. */
    bool isCabinetDownloadRequested() const noexcept { return cabinetDownloadRequested.load() != 0; }

    /** Carries out the requests made so far: starts a run, or has the run under way look at the
        requests once more before it ends. Any thread. */
    void startRun();

    /** 2 for the two-file models (device types 1, 2, 6), else 1. */
    int getFirmwareFileCount();

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }
    Listener* getListener(int index) const { return listeners.get(index); }

    /** The handler for the thread's message boxes; none installed means they are only logged.
        A box may arrive after the run has ended: clear the handler (nullptr) before whatever it
        uses goes away. */
    void setAlertHandler(AlertHandler handler);

    float getProgress() const noexcept { return progress.load(); }
    bool isNothingToDownload() const noexcept { return nothingToDownload.load(); }
    bool isProgramDownloadOk() const noexcept { return programDownloadOk.load(); }
    bool isFirmwareDownloadOk() const noexcept { return firmwareDownloadOk.load(); }

    UpdateItem getProgramItem() const;
    UpdateItem getFirmwareItem(int index) const;
    juce::Array<UpdateItem> getCabinetItems() const;
    int getNumCabinetItems() const;
    /** The update window records the user's answer (UpdateItem::declined) this way. */
    void setProgramItemState(int state);
    void setFirmwareItemState(int index, int state);
    /** The shell writes the version of the newest firmware file on the computer here when the
        server gave no firmware answer, so the update window can name it. */
    void setFirmwareItemVersion(int index, const juce::String& version);

    // The jobs of a run; public so that each can be driven on its own.
    void checkProgramUpdate();
    void checkFirmwareUpdate();
    void checkCabinetList();
    /** What each check does with the update list once fetched, for a list already at hand. */
    void readProgramUpdate(const juce::XmlElement& list);
    void readFirmwareUpdate(const juce::XmlElement& list);
    void readCabinetList(const juce::XmlElement& list);
    void downloadProgram();
    void downloadFirmwareFile(int index);
    void downloadCabinets();

    static constexpr const char* downloadErrorTitle = "Download error";
    static constexpr const char* downloadErrorText = "An error occured, restart download later.";
    static constexpr const char* programSavedTitle = "Update downloaded";
    static constexpr const char* programSavedText =
        "The new version has been saved and checked in %s. Quit Corvane Zavori, then install it from there.";

private:
    void run() override;
    std::unique_ptr<juce::XmlElement> fetchUpdateList();
    /** Builds an item for a file named by the list; false (logged) when its name is unusable. */
    bool makeBinaryItem(UpdateItem& item, int kind, const juce::String& path);
    static int verifiedState(const UpdateItem& item);
    /** The cabinets of the list that the account misses on the computer. */
    juce::Array<UpdateItem> findCabinetItems(const juce::XmlElement& list);
    void replaceCabinetItems(juce::Array<UpdateItem> items);

    /** What a download gave: no reply, a transfer that did not end whole, or one whose byte sums
        do not match (in each case the item's file is as it was and nothing is left beside it),
        or the verified file in place. */
    enum class CopyResult { noStream, incomplete, unverified, installed };
    /** Downloads the item into a temporary file beside its local file and moves it into place
        only when it is complete and its byte sums match. */
    CopyResult downloadItem(const UpdateItem& item, const std::function<void(float)>& onProgress,
                            int* checksumResult = nullptr);
    void raiseAlert(const juce::String& title, const juce::String& message);

    Host& host;

    std::atomic<float> progress { 0.0f };
    std::atomic<bool> nothingToDownload { false };
    std::atomic<bool> programDownloadOk { false };
    std::atomic<bool> firmwareDownloadOk { false };

    mutable juce::CriticalSection itemLock;
    juce::Array<UpdateItem> cabinetItems;
    UpdateItem programItem;
    std::array<UpdateItem, 2> firmwareItems;

    // How many times each job was asked for since a run last carried it out.
    std::atomic<int> programCheckRequested { 0 };
    std::atomic<int> firmwareCheckRequested { 0 };
    std::atomic<int> cabinetCheckRequested { 0 };
    std::atomic<int> programDownloadRequested { 0 };
    std::atomic<int> firmwareDownloadRequested { 0 };
    std::atomic<int> cabinetDownloadRequested { 0 };
    bool anyRequest() const noexcept;

    // Whether a run is under way, changed under runLock: by startRun, and by the run as it ends
    // after a last look at the requests.
    juce::CriticalSection runLock;
    bool runOpen = false;

    LockedListenerList<Listener> listeners;

    struct AlertChannel;
    std::shared_ptr<AlertChannel> alerts;

    JUCE_DECLARE_NON_COPYABLE(DownloadUpdateThread)
};
} // namespace zavori
