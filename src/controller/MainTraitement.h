#pragma once

#include "controller/ControllerGlobals.h"
#include "controller/ProgramFolders.h"
#include "controller/SettingsFile.h"
#include "controller/StoreAccountCheck.h"
#include "controller/StoreAddress.h"
#include "controller/WebStoreStandIns.h"
#include "platform/ProgramVersion.h"
#include "usb/UnitState.h"
#include "web/DownloadThread.h"
#include "web/DownloadUpdateThread.h"
#include "web/FilterThread.h"
#include "web/UserRecord.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace zavori
{
class ProgramLogFile;
class UpdateThreadHost;

/** The controller: one per process, created by the application at start and deleted at
    shutdown. It owns the unit's state, the settings, the folders, the log and the worker threads,
    and the pages reach all of it through getInstance().

    Threads. Construction, start, destruction, the timers, the action-listener callback and every
    operation not marked otherwise run on the message thread. tsrListFinished and
    internetInfosFinished run on the worker thread that finished: they touch only objects that
    guard themselves (the filter, the worker threads) and the atomic flags. A worker that must
    reach the message thread posts through callOnMessageThread, which drops the call once the
    controller is gone. The destructor stops every worker thread before it frees what they use,
    and closes the log only after every thread that logs has stopped. */
class MainTraitement : public juce::MultiTimer,
                       public TsrListThread::Listener,
                       public DownloadThread::Listener,
                       public InternetInfosThread::Listener,
                       public juce::AsyncUpdater,
                       public juce::ActionListener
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

    /** Loads the remembered account and starts its background work, then the two timers
        (0 every 500 ms, 1 every 1000 ms). Called once, right after createInstance. */
    void start();
    /** Fills the account from the user-settings file's remembered account; false when there is
        none. */
    bool loadRememberedAccount();

    //==============================================================================================
    // Account

    /** One account check against the store service: 0 no answer, 1 unexpected answer, 2 wrong
        login or password, 3 signed in; sets isOnline and isLoggedIn. Blocks for the request. */
    int verifyStoreAccount(const juce::String& login, const juce::String& password) const;
    /** The "pwdR" text of a password (RSA, hexadecimal). Any thread. */
    juce::String encryptPassword(const juce::String& password) const;
    /** What a worker thread needs for its own account checks. Any thread. */
    StoreAccountService getStoreAccountService() const { return accountService; }

    /** Signs the user out: the user-settings file keeps the account's form but forgets the
        remembered login and password; the account texts are emptied, guest mode ends, and the
        cabinet listing, store information and filter are stopped and cleared. isOnline and
        isLoggedIn keep their values. */
    void logOut();

    /** The signed-in account's form; the password is plain. Message thread. */
    AccountForm accountForm;
    /** The user chose to go on without signing in. */
    std::atomic<bool> guestMode { false };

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
    SettingsFile& getSettings() noexcept { return *settings; }
    const ProgramFolders& getFolders() const noexcept { return folders; }
    /** The program version (numbers and text). Fixed once the controller exists; any thread. */
    const ProgramVersion& getProgramVersion() const noexcept { return programVersion; }
    /** The store server's addresses. Fixed once the controller exists; any thread. */
    const StoreAddress& getStoreAddress() const noexcept { return storeAddress; }
    /** The cabinet filter of the memory managers; the controller never starts it. */
    FilterThread& getManagerFilter() noexcept { return *managerFilter; }
    /** Downloads store cabinets for preview; the pages start it. */
    DownloadThread& getPreviewDownloadThread() noexcept { return *previewDownloadThread; }
    /** The update check and download thread. */
    DownloadUpdateThread& getDownloadUpdateThread() noexcept { return *downloadUpdateThread; }
    /** The cabinet folder in use (the one the listing and the update thread's cabinet check use). */
    juce::File getCabinetFolder() const;
    juce::File getLogFile() const;

    /** The welcome windows of the memory manager and the preset manager were shown since start. */
    bool memoryManagerWelcomeShown = false;
    bool presetManagerWelcomeShown = false;

    //==============================================================================================
    // Callbacks

    void timerCallback(int timerID) override;
    void handleAsyncUpdate() override;
    /** Cabinet-list thread done: hands the computer's cabinets to the filter, then asks for the
        cabinet information files or the server cabinet check. On that thread. */
    void tsrListFinished() override;
    /** Store-information thread done: hands the store's cabinets to the filter and, once the
        listing has succeeded too, starts the server cabinet check. On that thread. */
    void internetInfosFinished() override;
    void downloadFinished() override;
    void actionListenerCallback(const juce::String& message) override;

    /** Starts a filter pass that rebuilds every list, once the unit's cabinets, the computer's
        cabinets and the unit's user banks have all reached the filter. Any thread. */
    static void startFullFilterPass();

    /** Timer ids and intervals. */
    static constexpr int presenceTimer = 0;
    static constexpr int presenceIntervalMs = 500;
    static constexpr int arrivalTimer = 1;
    static constexpr int arrivalIntervalMs = 1000;
    /** How long shutdown waits for each worker thread. */
    static constexpr int workerStopTimeoutMs = 5000;

private:
    MainTraitement();
    ~MainTraitement() override;

    void startServerCabinetCheck();
    /** Stops a running worker: signal, then wait workerStopTimeoutMs. False (logged) when it is
        still running; it is then never deleted. */
    static bool stopWorker(juce::Thread& thread);

    // Set while the controller exists; callOnMessageThread's calls hold a weak reference.
    std::shared_ptr<int> aliveToken { std::make_shared<int>(0) };

    UnitState unitState;
    ProgramVersion programVersion;
    ProgramFolders folders;
    std::unique_ptr<ProgramLogFile> logFile;
    std::unique_ptr<SettingsFile> settings;
    StoreAddress storeAddress;
    StoreAccountService accountService;

    std::unique_ptr<FilterThread> managerFilter;
    std::unique_ptr<DownloadThread> previewDownloadThread;
    std::unique_ptr<UpdateThreadHost> updateHost;
    std::unique_ptr<DownloadUpdateThread> downloadUpdateThread;

    mutable juce::CriticalSection listenerLock;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE(MainTraitement)
};
} // namespace zavori
