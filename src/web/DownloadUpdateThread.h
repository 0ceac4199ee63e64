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
    requested), tells the listeners (last registered first) and then counts the requests it
    carried out. A request made while a run is under way is never lost: the run goes round once
    more for it (and tells the listeners again), or, when the run was already ending, startRun
    starts the next one. A caller that must tell its own run's end from an earlier one's marks
    its requests (markRequests) and asks hasCarriedOut.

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

    void requestProgramUpdateCheck()  { ++jobs[programCheck].requested; }
    void requestFirmwareUpdateCheck() { ++jobs[firmwareCheck].requested; }
    void requestCabinetListCheck()    { ++jobs[cabinetCheck].requested; }
    void requestProgramDownload()     { ++jobs[programDownload].requested; }
    void requestFirmwareDownload()    { ++jobs[firmwareDownload].requested; }
    void requestCabinetDownload()     { ++jobs[cabinetDownload].requested; }
    /** A cabinet download was asked for and no run has finished it yet (so, for a listener, the
        run that tells it downloaded cabinets). */
    bool isCabinetDownloadRequested() const noexcept { return jobs[cabinetDownload].isPending(); }

    /** The jobs, in the order a run carries them out. */
    enum Job { programCheck, firmwareCheck, cabinetCheck, programDownload, firmwareDownload, cabinetDownload, jobCount };
    /** How many times each job had been asked for when the mark was taken. */
    using RequestMark = std::array<std::uint64_t, jobCount>;
    /** Marks the requests made so far. Any thread. */
    RequestMark markRequests() const noexcept;
    /** Every request made before the mark has been carried out, and the run that carried out the
        last of them has told its listeners: what the items hold now is that run's finding, or a
        later one's. False while that run is still telling its listeners. Any thread. */
    bool hasCarriedOut(const RequestMark& mark) const noexcept;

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

    // Counts that only grow: how many times a job was asked for, and how many of those requests
    // the runs have carried out (written by the run alone, once it has told its listeners).
    struct JobRequests
    {
        std::atomic<std::uint64_t> requested { 0 };
        std::atomic<std::uint64_t> carriedOut { 0 };
        bool isPending() const noexcept { return carriedOut.load() < requested.load(); }
    };
    std::array<JobRequests, jobCount> jobs;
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
