#include "controller/MainTraitement.h"

#include "controller/UpdateThreadHost.h"
#include "emulator/EmulatorBackend.h"
#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramLogFile.h"
#include "platform/QLActionBroadcaster.h"
#include "web/ConnectThread.h"
#include "web/StoredPassword.h"
#include "web/UserSettingsFile.h"

#include <vector>

namespace zavori
{
namespace
{
std::atomic<MainTraitement*> instance { nullptr };

// Objects that a thread which did not stop at shutdown may still use are kept, never deleted
// (not even at exit), so that thread never reaches freed memory.
template <typename Object>
void keep(std::unique_ptr<Object>& object)
{
    static auto* kept = new std::vector<std::unique_ptr<Object>>();
    kept->push_back(std::move(object));
}

template <typename ThreadType>
void deleteOrKeep(std::unique_ptr<ThreadType>& thread)
{
    if (thread != nullptr && thread->isThreadRunning())
        keep(thread);
    thread.reset();
}
} // namespace

//==================================================================================================
MainTraitement* MainTraitement::createInstance()
{
    if (instance.load() == nullptr)
    {
        // A controller made again in the same process (as the tests do) starts a new run.
        isQuitting = false;
        instance.store(new MainTraitement());
    }
    return instance.load();
}

MainTraitement* MainTraitement::getInstance() noexcept
{
    return instance.load();
}

void MainTraitement::deleteInstance()
{
    // The pointer stays set while the destructor runs: it reads the account through it.
    if (auto* controller = instance.load())
    {
        delete controller;
        instance.store(nullptr);
    }
}

void MainTraitement::callOnMessageThread(std::function<void(MainTraitement&)> fn)
{
    auto* controller = instance.load();
    if (controller == nullptr || fn == nullptr)
        return;

    std::weak_ptr<int> alive = controller->aliveToken;
    juce::MessageManager::callAsync([alive, controller, fn = std::move(fn)]
    {
        // Deletion runs on this thread too, so the controller cannot go between check and call.
        if (! alive.expired() && instance.load() == controller)
            fn(*controller);
    });
}

//==================================================================================================
MainTraitement::MainTraitement()
    : managerFilter(std::make_unique<FilterThread>(-1))
{
    programVersion = ProgramVersion::ofThisBuild();

    // The memory managers show the computer's cabinets of both instruments at first.
    managerFilter->setTypeFilter(0, true);
    managerFilter->setTypeFilter(1, true);
    managerFilter->setTypeFilter(2, false);
    managerFilter->setLocationFilter(0, false);
    managerFilter->setLocationFilter(1, true);
    managerFilter->setLocationFilter(2, false);

    unitState.setParameterSink(&unitPresence.getWriterSink());
    unitState.cabinetLists.setListener(this);
    unitPresence.setQuittingCheck([] { return isQuitting.load(); });
    unitPresence.setResetDeviceState([this] { resetDeviceState(); });
    unitPresence.setDeviceLostCallback([this] { notifyDeviceLost(); });
    resetDeviceState();

    // Made anew, so that a controller made again in the same process hears its messages.
    QLActionBroadcaster::createInstance()->addActionListener(this);

    // The first two folders are made before the log exists: their failures reach only the
    // debug output.
    folders = ProgramFolders::locate(getPlatformFolders().getMakerFolder());
    folders.createMakerFolders();

    logFile = std::make_unique<ProgramLogFile>(getPlatformFolders().getLogFolder());
    ProgramLogFile::writeStartLines(programVersion.text);

    folders.createSettingsFolders();

    settings = std::make_unique<SettingsFile>(folders.makerFolder, folders.configFile);
    settings->setImpulseFolder = [](const juce::String& path) { globalFilterThread().setImpulseFolder(juce::File(path)); };
    settings->startFullFilterPass = [] { startFullFilterPass(); };
    settings->loadConfig();

    auto* userSettings = UserSettingsFile::getInstance();
    userSettings->setPasswordKey(settings->passwordKey);
    userSettings->getMachineIdentity().setFallbackSerial(settings->fallbackMachineSerial);

    storeAddress = StoreAddress::load(folders.programFolder);
    if (folders.programFolder.getChildFile(StoreAddress::localConfigFileName).existsAsFile())
        programLog.logPrintf("Store server address from %s : %s", StoreAddress::localConfigFileName, storeAddress.getRoot());

    accountService.apiUrl = storeAddress.getApiUrl(programVersion.text);
    accountService.encryption = std::make_shared<const PasswordEncryption>(settings->accountPublicKey);

    // The account-check thread outlives the controller: it gets copies, never the controller.
    auto& connectThread = globalConnectThread();
    connectThread.setService(storeAddress.getModuleBase(), StoreAddress::deviceWord, programVersion.text);
    connectThread.setPasswordEncryptor([encryption = accountService.encryption](const juce::String& password)
                                       { return encryption->encryptPassword(password); });

    globalTsrListThread().addListener(this);
    previewDownloadThread = std::make_unique<DownloadThread>("previewDownloadThread", 5);
    previewDownloadThread->addListener(this);
    globalInternetInfosThread().addListener(this);

    transport.addSystemBackends();
    // Units named in ZAVORI_EMULATED_UNITS are listed next to the real ones.
    emulatedUnits = registerEmulatedUnits(transport);

    updateHost = std::make_unique<UpdateThreadHost>(storeAddress, programVersion, folders, settings->binariesFolder,
                                                    unitState, globalTsrListThread());
    downloadUpdateThread = std::make_unique<DownloadUpdateThread>(*updateHost);

    memoryManagerWelcomeShown = false;
    presetManagerWelcomeShown = false;
}

MainTraitement::~MainTraitement()
{
    // Calls posted to the message thread from now on find no controller.
    aliveToken.reset();

    settings->saveConfig();
    UserSettingsFile::getInstance()->saveUserRecord(accountForm);

    // From here on the callbacks and the update thread start nothing.
    isQuitting = true;

    if (auto* broadcaster = QLActionBroadcaster::getInstance())
        broadcaster->removeActionListener(this);
    QLActionBroadcaster::deleteInstance();

    // The writer (1000 ms), the reader (5000 ms) and the enumeration (1000 ms).
    unitPresence.shutdown();
    unitState.setParameterSink(nullptr);
    unitState.cabinetLists.setListener(nullptr);

    auto& tsrListThread = globalTsrListThread();
    auto& internetInfosThread = globalInternetInfosThread();
    auto& filterThread = globalFilterThread();

    const bool managerFilterStopped = stopWorker(*managerFilter);
    const bool tsrStopped = stopWorker(tsrListThread);
    const bool infosStopped = stopWorker(internetInfosThread);
    const bool updateStopped = stopWorker(*downloadUpdateThread);
    const bool previewStopped = stopWorker(*previewDownloadThread);
    const bool filterStopped = stopWorker(filterThread);
    // The account-check thread is not ours to stop, but it writes to the log: the log closes
    // only once its check is over.
    auto& connectThread = globalConnectThread();
    const bool connectStopped = connectThread.waitForThreadToExit(workerStopTimeoutMs);
    if (! connectStopped)
        programLog.logPrintf("Err : thread %s did not stop within %i ms", connectThread.getThreadName(), workerStopTimeoutMs);

    // A thread that is still running keeps its lists: clearing them would take the lock it may hold.
    if (tsrStopped)
        tsrListThread.clearLists();
    if (infosStopped)
        internetInfosThread.clearStoreLists();
    if (filterStopped)
        filterThread.clearAllLists();
    UserSettingsFile::deleteInstance();

    tsrListThread.removeListener(this);
    internetInfosThread.removeListener(this);
    previewDownloadThread->removeListener(this);

    const bool everyThreadStopped = managerFilterStopped && tsrStopped && infosStopped && updateStopped
                                    && previewStopped && filterStopped && connectStopped;
    if (everyThreadStopped)
        logFile.reset();
    else
        keep(logFile);

    deleteOrKeep(previewDownloadThread);
    deleteOrKeep(downloadUpdateThread);
    if (updateStopped)
        updateHost.reset();
    else
        keep(updateHost); // the update thread that did not stop still calls it
    deleteOrKeep(managerFilter);
    cancelPendingUpdate();
}

bool MainTraitement::stopWorker(juce::Thread& thread)
{
    if (! thread.isThreadRunning())
        return true;
    thread.signalThreadShouldExit();
    if (thread.waitForThreadToExit(workerStopTimeoutMs))
        return true;
    programLog.logPrintf("Err : thread %s did not stop within %i ms", thread.getThreadName(), workerStopTimeoutMs);
    return false;
}

//==================================================================================================
void MainTraitement::start()
{
    auto* userSettings = UserSettingsFile::getInstance();
    if (userSettings->getFile().existsAsFile() && loadRememberedAccount())
    {
        auto& tsrListThread = globalTsrListThread();
        if (tsrListThread.status.load() == 23)
            tsrListThread.startListing(getCabinetFolder(), false);

        auto& internetInfosThread = globalInternetInfosThread();
        if (internetInfosThread.getNumActions() == 0 && ! internetInfosThread.lastRunSucceeded.load()
            && ! internetInfosThread.isThreadRunning())
        {
            internetInfosThread.addAction(2);
            internetInfosThread.addAction(1);
            internetInfosThread.addAction(0);
            internetInfosThread.start();
        }
    }

    unitPresence.start();
}

bool MainTraitement::loadRememberedAccount()
{
    auto* userSettings = UserSettingsFile::getInstance();
    UserRecord record;
    const int status = userSettings->loadCurrentUser(record);
    if (status != UserSettingsFile::eUserAlreadySelected && status != UserSettingsFile::eDefaultUserSelected)
        return false;

    const auto password = unscramblePassword(record.password, userSettings->getPasswordKey());

    accountForm.firstName = record.firstName;
    accountForm.lastName = record.lastName;
    accountForm.login = record.login;
    accountForm.password = password;
    accountForm.birthDay = record.birthDay;
    accountForm.birthMonth = record.birthMonth;
    accountForm.birthYear = record.birthYear;
    accountForm.country = record.country;

    accountLogin.set(record.login);
    accountPassword.set(password);
    accountPasswordRsa.set(encryptPassword(password));
    return true;
}

//==================================================================================================
int MainTraitement::verifyStoreAccount(const juce::String& login, const juce::String& password) const
{
    return zavori::verifyStoreAccount(accountService, login, password);
}

juce::String MainTraitement::encryptPassword(const juce::String& password) const
{
    return accountService.encryption->encryptPassword(password);
}

void MainTraitement::logOut()
{
    auto* userSettings = UserSettingsFile::getInstance();
    userSettings->setUidCase(0);

    // The form stays in the file for the next sign-in; the password does not.
    auto form = accountForm;
    form.password = {};
    if (userSettings->saveUserRecord(form) != UserSettingsFile::eFileWritten)
        userSettings->forgetRememberedAccount();
    userSettings->clearCurrentUser();

    guestMode = false;

    accountForm = {};
    accountLogin.clear();
    accountPassword.clear();
    accountPasswordRsa.clear();

    globalTsrListThread().reset();
    globalInternetInfosThread().reset();
    globalFilterThread().reset(false);
}

//==================================================================================================
void MainTraitement::addListener(Listener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl(listenerLock);
    listeners.addIfNotAlreadyThere(listener);
}

void MainTraitement::removeListener(Listener* listener)
{
    const juce::ScopedLock sl(listenerLock);
    listeners.removeFirstMatchingValue(listener);
}

MainTraitement::Listener* MainTraitement::getListener(int index) const
{
    const juce::ScopedLock sl(listenerLock);
    return listeners[index];
}

int MainTraitement::getNumListeners() const
{
    const juce::ScopedLock sl(listenerLock);
    return listeners.size();
}

juce::File MainTraitement::getCabinetFolder() const
{
    return updateHost->getCabinetFolder();
}

juce::File MainTraitement::getLogFile() const
{
    return logFile != nullptr ? logFile->getFile() : juce::File();
}

//==================================================================================================
void MainTraitement::resetDeviceState()
{
    guestMode = false;
    globalFilterThread().reset(true);
    unitState.resetDeviceState();
}

void MainTraitement::notifyDeviceLost()
{
    for (int i = getNumListeners(); --i >= 0;)
        if (auto* listener = getListener(i))
            listener->deviceLost();
}

int MainTraitement::currentCabinetRecord(int channel) const
{
    if (unitState.isSingleChannelDevice())
        return 0;
    if (channel == -1)
        channel = unitState.currentChannel.load();
    return channel == 1 ? 1 : 0;
}

void MainTraitement::setCurrentCabinet(const CabinetDescription& cabinet, int channel)
{
    currentCabinets[static_cast<size_t>(currentCabinetRecord(channel))] = cabinet;
}

const CabinetDescription& MainTraitement::getCurrentCabinet(int channel) const
{
    return currentCabinets[static_cast<size_t>(currentCabinetRecord(channel))];
}

//==================================================================================================
void MainTraitement::handleAsyncUpdate() {}

void MainTraitement::downloadFinished()
{
    // A store cabinet downloaded for preview; sending it to the unit comes with the cabinet
    // transfers.
}

void MainTraitement::actionListenerCallback(const juce::String&) {}

//==================================================================================================
void MainTraitement::startFullFilterPass()
{
    auto& filterThread = globalFilterThread();
    if (isQuitting.load())
        return;
    if (filterThread.unitCabinetsReceived.load() && filterThread.computerCabinetsReceived.load()
        && filterThread.areUserBanksReceived())
        filterThread.startFiltering(0);
}

void MainTraitement::requestFilterPass()
{
    auto& filterThread = globalFilterThread();
    if (isQuitting.load() || globalTsrListThread().state.load() == 1 || filterThread.passState.load() != 2
        || globalInternetInfosThread().state.load() == 1)
        return;
    filterThread.startFiltering(0);
}

void MainTraitement::unitCabinetsCommitted(const std::vector<UnitCabinetLists::CabinetEntry>& committed)
{
    std::vector<juce::uint8> table;
    table.reserve(committed.size() * UnitCabinetLists::cabinetEntrySize);
    for (const auto& entry : committed)
        table.insert(table.end(), entry.begin(), entry.end());
    globalFilterThread().setUnitCabinets(table.data(), static_cast<int>(committed.size()));
}

void MainTraitement::unitUserImpulsesCommitted(int bank, const std::vector<UnitCabinetLists::UserImpulseEntry>& committed)
{
    // The filter reads a bank at its place among four banks of 128 entries.
    constexpr size_t bankBytes = FilterThread::userBankSlots * FilterThread::userImpulseEntrySize;
    if (bank < 0 || bank > 3)
        return;
    std::vector<juce::uint8> banks(4 * bankBytes, 0);
    auto* out = banks.data() + static_cast<size_t>(bank) * bankBytes;
    for (size_t i = 0; i < committed.size() && i < FilterThread::userBankSlots; ++i)
        std::copy(committed[i].begin(), committed[i].end(), out + i * FilterThread::userImpulseEntrySize);
    globalFilterThread().setUnitUserImpulses(banks.data(), bank);
}

void MainTraitement::filterPassRequested()
{
    requestFilterPass();
}

void MainTraitement::startServerCabinetCheck()
{
    if (isQuitting.load())
        return;
    downloadUpdateThread->requestCabinetListCheck();
    downloadUpdateThread->startThread();
}

void MainTraitement::tsrListFinished()
{
    auto& tsrListThread = globalTsrListThread();
    const int state = tsrListThread.state.load();
    const int status = tsrListThread.status.load();
    programLog.logPrintf("Tsr Status Arg1  = %i Arg2  = %i", state, status);

    if (state != 2 || tsrListThread.threadShouldExit() || isQuitting.load())
        return;

    if (status != 13 && status != 50)
    {
        programLog.logPrintf("Err 413 : Arg = %i", status);
        return;
    }

    auto& filterThread = globalFilterThread();
    filterThread.setCabinetFileList(tsrListThread.getCabinets());

    auto& internetInfosThread = globalInternetInfosThread();
    if (tsrListThread.getNumMissingFiles() == 0)
        internetInfosThread.requestCabinetInfoFiles();
    else if (isOnline.load() && internetInfosThread.state.load() == 2 && ! downloadUpdateThread->isThreadRunning())
        startServerCabinetCheck();

    startFullFilterPass();
}

void MainTraitement::internetInfosFinished()
{
    if (! isOnline.load() || isQuitting.load())
        return;

    auto& internetInfosThread = globalInternetInfosThread();
    internetInfosThread.clearActions();
    programLog.logPrintf("IIS Status Arg1 = %i", internetInfosThread.status.load());

    auto& tsrListThread = globalTsrListThread();
    const int tsrStatus = tsrListThread.status.load();
    if (tsrListThread.state.load() == 2 && (tsrStatus == 13 || tsrStatus == 50)
        && ! downloadUpdateThread->isThreadRunning() && tsrListThread.getNumMissingFiles() > 0)
        startServerCabinetCheck();

    globalFilterThread().setOnlineCabinets(internetInfosThread.getStoreCabinets());
    startFullFilterPass();
}
} // namespace zavori
