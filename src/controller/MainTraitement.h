#pragma once

#include "controller/CabinetSender.h"
#include "controller/ControllerGlobals.h"
#include "controller/ControllerPresetBackup.h"
#include "controller/DeviceNames.h"
#include "controller/FactoryPresetList.h"
#include "controller/FactoryReset.h"
#include "controller/WriterPresetSender.h"
#include "emulator/EmulatorBackend.h"
#include "controller/ImpulseFileReader.h"
#include "controller/ProgramFolders.h"
#include "controller/SettingsFile.h"
#include "controller/ShellFlags.h"
#include "controller/StoreAccountCheck.h"
#include "web/StoreAddress.h"
#include "controller/UnitPresence.h"
#include "platform/ProgramVersion.h"
#include "usb/DeviceList.h"
#include "usb/HidTransport.h"
#include "usb/UnitCabinetLists.h"
#include "usb/UnitState.h"
#include "web/CabinetDescription.h"
#include "web/DownloadThread.h"
#include "web/DownloadUpdateThread.h"
#include "web/FilterThread.h"
#include "web/InternetInfosThread.h"
#include "web/TsrListThread.h"
#include "web/UserRecord.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zavori
{
class ProgramLogFile;
class WebThreadHost;

/** The controller: one per process, created by the application at start and deleted at
    shutdown. It owns the unit's state, the settings, the folders, the log and the worker threads.
    The shell reaches it through getInstance(); the pages never do: they reach what they need of
    it through their services (EditorServices, ManagerServices, PageShell, DialogHost), which the
    application makes over the controller and installs.

    Threads: construction, start, destruction, the presence timers (UnitPresence), the
    action-listener callback and every operation not marked otherwise run on the message thread.
    tsrListFinished and internetInfosFinished run on the worker thread that finished, the unit
    cabinet commits on the USB reader, the web threads' host calls on those threads: they touch
    only objects that guard themselves (the filter, the worker threads, the locked account texts
    and current cabinets) and atomic flags. A worker that must reach the message thread posts
    through callOnMessageThread, which drops the call once the controller is gone. The
    destructor stops every worker thread before it frees what they use, and closes the log only
    after every thread that logs has stopped. */
class MainTraitement : public TsrListThread::Listener,
                       public InternetInfosThread::Listener,
                       public juce::ActionListener,
                       private UnitCabinetLists::Listener
{
public:
    /** How pages hear from the controller. Listeners are called on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The unit went away (every reconnection attempt tells it again). */
        virtual void deviceLost() = 0;
    };

    /** Creates the controller (when there is none) and returns it. getInstance() is null until
        the constructor has returned. */
    static MainTraitement* createInstance();
    /** The controller, or null before createInstance and after deleteInstance. Still the object
        while its destructor runs. */
    static MainTraitement* getInstance() noexcept;
    static void deleteInstance();

    /** Runs fn on the message thread with the controller, unless the controller that existed when
        it was posted has gone by then. Any thread. */
    static void callOnMessageThread(std::function<void(MainTraitement&)> fn);

    /** Loads the remembered account and starts its background work, then the unit presence's
        two timers (0 every 500 ms, 1 every 1000 ms). Called once, right after createInstance. */
    void start();
    /** Fills the account from the user-settings file's remembered account; false when there is
        none. */
    bool loadRememberedAccount();

    //==============================================================================================
    // Account

    /** One account check against the store service of a login and password the user typed: 0
        no answer, 1 unexpected answer, 2 wrong login or password, 3 signed in; sets isOnline and
        isLoggedIn unless the account changed meanwhile. Blocks for the request. */
    int verifyStoreAccount(const juce::String& login, const juce::String& password) const;
    /** The same check of the signed-in account as it stands when the check begins; an answer
        that comes once that account has signed out, or another has signed in, sets no flag.
        Any thread. */
    int verifySignedInAccount() const;
    /** The "pwdR" text of a password (RSA, hexadecimal). Any thread. */
    juce::String encryptPassword(const juce::String& password) const;
    /** What a worker thread needs for its own account checks. Any thread. */
    StoreAccountService getStoreAccountService() const { return accountService; }

    /** Signs in with an account the user typed: one account check, and when the store accepts
        it (3) the account becomes the signed-in one, is remembered in the user-settings file
        (with its form when the file has one for that login) and its cabinet listing and store
        information start. Returns the check's result (0 no answer, 1 unexpected answer, 2 wrong
        login or password, 3 signed in); anything but 3 changes no account text. The answers of
        checks begun before it set no flag. Blocks for the request. Message thread. */
    int signIn(const juce::String& login, const juce::String& password);

    /** Signs the user out: the user-settings file keeps the account's form but forgets the
        remembered login and password; the account texts are emptied, guest mode ends, the
        cabinet listing, store information and filter are stopped and cleared, and isLoggedIn
        is cleared. isOnline keeps its value (the service answered). */
    void logOut();

    /** The signed-in account's form; the password is plain. Message thread. */
    AccountForm accountForm;

    /** The user chose to go on without signing in; the cabinet filters then list no computer or
        store cabinets. Any thread. */
    bool isGuestMode() const noexcept { return guestMode.load(); }
    void setGuestMode(bool guest);

    //==============================================================================================
    // Listeners of the controller

    /** Null and already registered listeners are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    /** The listener at index, or null past the end. */
    Listener* getListener(int index) const;
    int getNumListeners() const;

    //==============================================================================================
    // What the controller owns

    UnitState& getUnitState() noexcept { return unitState; }
    /** What the application shell keeps here about the unit and the run. */
    ShellFlags& getShellFlags() noexcept { return shellFlags; }
    SettingsFile& getSettings() noexcept { return *settings; }
    const ProgramFolders& getFolders() const noexcept { return folders; }
    /** The program version (numbers and text). Fixed once the controller exists; any thread. */
    const ProgramVersion& getProgramVersion() const noexcept { return programVersion; }
    /** The store server's addresses. Fixed once the controller exists; any thread. */
    const StoreAddress& getStoreAddress() const noexcept { return storeAddress; }
    /** The cabinet filter of the memory managers; the controller never starts it. */
    FilterThread& getManagerFilter() noexcept { return *managerFilter; }
    /** Downloads store cabinets for preview; the pages start it, into getPreviewDownloadBuffer(). */
    DownloadThread& getPreviewDownloadThread() noexcept { return cabinetSender->getPreviewDownloadThread(); }
    juce::MemoryBlock* getPreviewDownloadBuffer() noexcept { return cabinetSender->getPreviewDownloadBuffer(); }
    /** Sends cabinets, user impulses and previews to the unit; store mode. */
    CabinetSender& getCabinetSender() noexcept { return *cabinetSender; }
    /** The update check and download thread. */
    DownloadUpdateThread& getDownloadUpdateThread() noexcept { return *downloadUpdateThread; }
    /** Lists the account's cabinets on the computer ("tsrListThread"). */
    TsrListThread& getTsrListThread() noexcept { return *tsrListThread; }
    /** The store's catalogue, categories, discounts and cabinet information files. */
    InternetInfosThread& getInternetInfosThread() noexcept { return *internetInfosThread; }
    /** The cabinet folder in use (the one the listing and the update thread's cabinet check use). */
    juce::File getCabinetFolder() const;
    juce::File getLogFile() const;

    /** The welcome windows of the memory manager and the preset manager were shown since start. */
    bool memoryManagerWelcomeShown = false;
    bool presetManagerWelcomeShown = false;
    /** The store's welcome window was shown since start. */
    bool markettaWelcomeShown = false;

    //==============================================================================================
    // Presets and the factory reset

    /** The preset backup and check and the saves of the current settings to a unit slot or a
        file (the preset operations run through its own asynchronous update). */
    PresetBackup& getPresetBackup() noexcept { return presetBackup->getPresetBackup(); }
    /** The .top files of the selected unit's kind, written from the editor's settings or a
        dump. */
    const UnitPresetFiles& getPresetFiles() const noexcept { return presetBackup->getFiles(); }

    /** Where the factory presets come from: the embedded resources are built above the
        controller, so the application hands them in at start. Until then there are none. The
        emulated units named at start get their family's factory presets from them, as units
        fresh from the factory. */
    void setResourceProvider(EmbeddedResources resources);
    /** Rebuilds the factory preset list for the selected unit's device type. Message thread. */
    void loadFactoryPresetList();
    /** The factory presets of the selected unit's device type, in factory order (the list is
        rebuilt first when the type changed since it was made). Message thread. */
    std::vector<FactoryPreset> getFactoryPresets();

    /** The factory reset of the selected unit; it advances on the action messages. */
    FactoryReset& getFactoryReset() noexcept { return *factoryReset; }
    /** true begins a factory reset of the selected unit, false marks it inactive. */
    void startSynchronisation(bool start) { factoryReset->startSynchronisation(start); }

    //==============================================================================================
    // Callbacks

    /** Cabinet-list thread done: hands the computer's cabinets to the filter, then asks for the
        cabinet information files or the server cabinet check. On that thread. */
    void tsrListFinished() override;
    /** Store-information thread done: hands the store's cabinets to the filter and, once the
        listing has succeeded too, starts the server cabinet check. On that thread. */
    void internetInfosFinished() override;
    void actionListenerCallback(const juce::String& message) override;

    /** Starts a filter pass that rebuilds every list, once the unit's cabinets, the computer's
        cabinets and the unit's user banks have all reached the filter. Any thread. */
    void startFullFilterPass();

    /** Asks the global filter for a full pass, unless a listing, a pass or a store run is under
        way (each of them ends with its own pass). Any thread. */
    void requestFilterPass();

    /** How long shutdown waits for each worker thread. */
    static constexpr int workerStopTimeoutMs = 5000;
    /** The workers shutdown stops, and the rounds it stops them in: a second round catches one
        that another started again. */
    static constexpr int stoppedWorkers = 6;
    static constexpr int workerStopRounds = 2;
    /** The longest the destructor may wait for threads, one wait after another: the unit's
        release, each worker in each round (one that has not stopped in the first round is waited
        for again in the second), then the account check's thread. A USB thread retired earlier
        is not counted: there is one only when it has overrun its wait already. */
    static constexpr int longestShutdownWaitMs = UnitPresence::releaseLimitMs
                                                 + (workerStopRounds * stoppedWorkers + 1) * workerStopTimeoutMs;

    // The unit link: which unit is selected, and the USB threads that talk to it.
    HidTransport& getTransport() noexcept { return transport; }
    /** The units named in ZAVORI_EMULATED_UNITS at start (null when it names none). */
    std::shared_ptr<EmulatorBackend> getEmulatedUnits() const { return emulatedUnits; }
    DeviceList& getDeviceList() noexcept { return deviceList; }
    UnitPresence& getUnitPresence() noexcept { return unitPresence; }
    USBList* getUSBList() { return unitPresence.getUSBList(); }
    USBThread* getUSBThread(bool replace) { return unitPresence.getUSBThread(replace); }
    USBThreadR* getUSBThreadR(bool replace) { return unitPresence.getUSBThreadR(replace); }
    /** Forgets the selected unit: guest mode ends, the shell's per-unit flags are re-armed, store
        and preview mode end, the current preset file is forgotten, the unit's state is reset,
        and the global filter stops a running pass and forgets the unit's lists (its computer and
        store lists stay). */
    void resetDeviceState();
    /** A unit was selected (the unit state has taken it): its factory presets, and whatever
        cabinet it is owed (CabinetSender::unitSelected). */
    void unitSelected();
    /** deviceLost() on every listener, the last registered first. */
    void notifyDeviceLost();
    /** The program begins to leave (before isQuitting is set): a unit still in its store, or
        owed a slot to play again (a manager's batch changed what the slot it plays holds), keeps
        its link open through the way out, until leaveUnitAsProgramEnds has given it that. */
    void keepLinkWhileLeaving();
    /** Before the unit is released: a unit still in its store leaves it as through the store
        button, then a unit owed a slot to play again is told to play it (while it plays that
        slot, OwedOnReturn), each taking what that sends until limitMs after keepLinkWhileLeaving
        at the latest (the log says what it did not get by then); then its link ends. Message
        thread, before deleteInstance. */
    void leaveUnitAsProgramEnds(int limitMs);
    juce::String getDeviceName() const { return zavori::getDeviceName(unitState.deviceType.load()); }
    juce::String getDeviceTitle() const
    {
        return zavori::getDeviceTitle(unitState.deviceType.load(), unitState.getUnitDisplayName());
    }

    // Parameter tables and operations (the unit state does the work).
    int clampParameterValue(int row, int value) const { return unitState.clampParameterValue(row, value); }
    void storeParameterValue(int row, int value) { unitState.storeParameterValue(row, value); }
    void storeUnitPresetValue(int row, int value) { unitState.storeUnitPresetValue(row, value); }
    ParameterValue getParameterEntry(int number, int channel) const { return unitState.getParameterEntry(number, channel); }
    ParameterValue getParameterEntryAt(int row) const { return unitState.getParameterEntryAt(row); }
    ParameterValue getUnitPresetEntry(int number, int channel) const { return unitState.getUnitPresetEntry(number, channel); }
    int getParameter(int number, bool* changed, bool clear) { return unitState.getParameter(number, changed, clear); }
    int getParameterValue(int number) const { return unitState.getParameterValue(number); }
    void setParameter(int number, int value) { unitState.setParameter(number, value); }
    int getChannelParameter(int number, bool* changed, bool clear, int channel)
    {
        return unitState.getChannelParameter(number, changed, clear, channel);
    }
    int getChannelParameterValue(int number, int channel) const { return unitState.getChannelParameterValue(number, channel); }
    void setChannelParameter(int number, int value, int channel) { unitState.setChannelParameter(number, value, channel); }
    int getStatusValue(int index) const { return unitState.getStatusValue(index); }
    void setStatusValue(int index, int value) { unitState.setStatusValue(index, value); }
    void markAllParametersChanged() { unitState.markAllParametersChanged(); }
    bool isSingleChannelDevice() const noexcept { return unitState.isSingleChannelDevice(); }

    // The unit's cabinet memory and user-impulse banks.
    int getUnitCabinetByte(int index, int offset) const { return unitState.cabinetLists.getUnitCabinetByte(index, offset); }
    void setStagedCabinetByte(int index, int offset, std::uint8_t value) { unitState.cabinetLists.setStagedCabinetByte(index, offset, value); }
    int getUnitCabinetCount() const noexcept { return unitState.cabinetLists.getUnitCabinetCount(); }
    int getUserImpulseByte(int bank, int index, int offset) const { return unitState.cabinetLists.getUserImpulseByte(bank, index, offset); }
    void setStagedUserImpulseByte(int bank, int index, int offset, std::uint8_t value)
    {
        unitState.cabinetLists.setStagedUserImpulseByte(bank, index, offset, value);
    }
    int getUserImpulseCount(int bank) const noexcept { return unitState.cabinetLists.getUserImpulseCount(bank); }
    void commitUnitCabinetList(int list, bool requestFilterPass) { unitState.cabinetLists.commitUnitCabinetList(list, requestFilterPass); }
    void commitUnitCabinetLists() { unitState.cabinetLists.commitUnitCabinetLists(); }
    int checkUnitCabinets() const { return unitState.cabinetLists.checkUnitCabinets(); }

    /** The cabinet shown as current for a channel of the selected unit. Single-channel units
        keep one record; channel -1 is the channel shown, a channel above 1 the first record.
        Each unit has its own records, kept while another unit is selected: a unit that plays a
        cabinet from the computer or the store is known to play it only by what was sent to it,
        and it plays it still when it is selected again. A unit met for the first time has empty
        records, as at start. Any thread (the preview download reads it). */
    void setCurrentCabinet(const CabinetDescription& cabinet, int channel);
    CabinetDescription getCurrentCabinet(int channel) const;

private:
    MainTraitement();
    ~MainTraitement() override;

    void startServerCabinetCheck();
    /** The account becomes the signed-in one: its form, its login and its password (plain and
        encrypted). */
    void takeAccount(const UserRecord& record, const juce::String& password);
    /** The account's background work: its cabinet listing and the store information. */
    void startAccountWork();
    /** The cabinet filters' view of the selected unit (single- or two-channel). */
    void tellFiltersTheUnitKind();

    void unitCabinetsCommitted(const std::vector<UnitCabinetLists::CabinetEntry>& committed) override;
    void unitUserImpulsesCommitted(int bank, const std::vector<UnitCabinetLists::UserImpulseEntry>& committed) override;
    void filterPassRequested() override;
    /** Hands one of the unit's lists to the global filter; the last of the lists of a unit just
        selected starts the first full pass over them. On the reader thread. */
    void handUnitListToFilter(const std::function<bool(FilterThread&)>& handOver);
    /** Stops a running worker: signal, then wait up to workerStopTimeoutMs. One that is still
        running is logged, and later kept rather than deleted. */
    static void stopWorker(juce::Thread& thread);

    // Set while the controller exists; callOnMessageThread's calls hold a weak reference.
    std::shared_ptr<int> aliveToken { std::make_shared<int>(0) };
    /** When keepLinkWhileLeaving kept the link (the millisecond counter). */
    juce::uint32 linkKeptAt = 0;
    /** The part of leaveUnitAsProgramEnds that tells the unit to play the slot it is owed,
        within limitMs. */
    void playOwedSlotAsProgramEnds(int limitMs);

    UnitState unitState;
    ShellFlags shellFlags;
    ProgramVersion programVersion;
    ProgramFolders folders;
    std::unique_ptr<ProgramLogFile> logFile;
    std::unique_ptr<SettingsFile> settings;
    StoreAddress storeAddress;
    StoreAccountService accountService;

    HidTransport transport;
    std::shared_ptr<EmulatorBackend> emulatedUnits;
    DeviceList deviceList;
    UnitPresence unitPresence { unitState, transport, deviceList };
    mutable juce::CriticalSection currentCabinetLock;
    /** The current-cabinet records of every unit selected since start, by serial. */
    std::map<juce::String, std::array<CabinetDescription, 2>> currentCabinets;

    std::unique_ptr<FilterThread> managerFilter;
    /** What the cabinet sends need of the controller. */
    struct SenderHost final : CabinetSender::Host
    {
        explicit SenderHost(MainTraitement& c) : controller(c) {}
        USBThread* getWriter() override;
        void clearOperationDone() override;
        juce::Array<CabinetListEntry> getInstalledCabinets() override;
        CabinetDescription getCurrentCabinet(int channel) override;
        bool decodePreviewCabinet(juce::MemoryBlock bytes, const juce::String& name, CabinetListEntry& entry) override;
        MainTraitement& controller;
    };
    SenderHost senderHost { *this };
    std::unique_ptr<ImpulseFileReader> impulseReader;
    std::unique_ptr<CabinetSender> cabinetSender;

    /** What the factory reset needs of the controller: the writer and reader as they are, the
        account's cabinet list for the factory cabinets, the embedded factory presets. */
    struct ResetHost final : FactoryReset::Host
    {
        explicit ResetHost(MainTraitement& c) : controller(c) {}
        USBThread* getWriter() override;
        void clearOperationDone() override;
        void postMessage(const juce::String& message) override;
        bool loadFactoryCabinet(const juce::String& name, juce::MemoryBlock& image) override;
        std::vector<FactoryPreset> getFactoryPresets() override;
        PresetSender& getPresetSender() override { return presetSender; }
        double getTransferProgress() override;
        MainTraitement& controller;
        WriterPresetSender presetSender { [this] { return getWriter(); } };
    };
    ResetHost resetHost { *this };
    std::unique_ptr<FactoryReset> factoryReset;
    std::unique_ptr<ControllerPresetBackup> presetBackup;

    EmbeddedResources resources;
    std::vector<FactoryPreset> factoryPresets;
    std::optional<DeviceType> factoryPresetsType; // the type factoryPresets were built for; none built yet
    std::atomic<bool> guestMode { false };
    std::unique_ptr<WebThreadHost> webHost;
    std::unique_ptr<DownloadUpdateThread> downloadUpdateThread;
    std::unique_ptr<TsrListThread> tsrListThread;
    std::unique_ptr<InternetInfosThread> internetInfosThread;

    mutable juce::CriticalSection listenerLock;
    juce::Array<Listener*> listeners;

    int currentCabinetRecord(int channel) const;

    JUCE_DECLARE_NON_COPYABLE(MainTraitement)
};
} // namespace zavori
