#include "controller/MainTraitement.h"

#include "controller/InterruptedWrites.h"
#include "controller/PreviewCabinet.h"
#include "controller/WebThreadHost.h"
#include "data/ParameterTables.h"
#include "emulator/EmulatorBackend.h"
#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramLogFile.h"
#include "platform/QLActionBroadcaster.h"
#include "usb/UnitProtocol.h"
#include "web/ConnectThread.h"
#include "web/StoredPassword.h"
#include "web/UserSettingsFile.h"

#include <chrono>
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

    // The cabinet conversion's 2048-point FFT and its work areas.
    impulseReader = std::make_unique<ImpulseFileReader>();

    // The memory managers show the computer's cabinets of both instruments at first.
    managerFilter->setTypeFilter(cabinetTypeGuitar, true);
    managerFilter->setTypeFilter(cabinetTypeBass, true);
    managerFilter->setTypeFilter(cabinetTypeUserImpulse, false);
    managerFilter->setLocationFilter(locationUnit, false);
    managerFilter->setLocationFilter(locationComputer, true);
    managerFilter->setLocationFilter(locationOnline, false);

    unitState.setParameterSink(&unitPresence.getWriterSink());
    unitState.cabinetLists.setListener(this);
    unitPresence.setQuittingCheck([] { return isQuitting.load(); });
    unitPresence.setResetDeviceState([this] { resetDeviceState(); });
    unitPresence.setDeviceLostCallback([this] {
        // The link is lost: a unit still in the store leaves it once it is back.
        if (unitState.deviceType.load() != DeviceType::none && cabinetSender != nullptr)
            cabinetSender->leaveStoreAsUnitIsLost();
        notifyDeviceLost();
    });
    unitPresence.setUnitSelectedCallback([this] { unitSelected(); });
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
    settings->startFullFilterPass = [this] { startFullFilterPass(); };
    settings->loadConfig();
    cleanUpInterruptedWrites(folders, settings->binariesFolder, settings->presetFolder);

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

    // The worker threads of the store and the updates: their host answers from this controller.
    webHost = std::make_unique<WebThreadHost>(storeAddress, programVersion, folders, settings->binariesFolder,
                                              unitState, accountService);
    webHost->onCabinetListingStarted = [qvxCabinets = folders.qvxCabinetsFolder]
    {
        // From now on the computer's cabinet files are looked up there.
        callOnMessageThread([qvxCabinets](MainTraitement& controller)
                            { controller.getSettings().factoryImpulseFolder = qvxCabinets; });
    };
    downloadUpdateThread = std::make_unique<DownloadUpdateThread>(*webHost);
    tsrListThread = std::make_unique<TsrListThread>(*webHost);
    internetInfosThread = std::make_unique<InternetInfosThread>(*webHost);
    webHost->attach(tsrListThread.get(), downloadUpdateThread.get());

    tsrListThread->addListener(this);
    cabinetSender = std::make_unique<CabinetSender>(senderHost, unitState, *impulseReader);
    cabinetSender->setStoreAddress(storeAddress);
    internetInfosThread->addListener(this);

    factoryReset = std::make_unique<FactoryReset>(resetHost, unitState);
    presetBackup = std::make_unique<ControllerPresetBackup>(*this);

    // A unit cabinet's picture is the file "<name>C" among the account's cabinet files.
    for (auto* filter : { &globalFilterThread(), managerFilter.get() })
        filter->setCabinetDataFolder(getCabinetFolder());

    transport.addSystemBackends();
    // Units named in ZAVORI_EMULATED_UNITS are listed next to the real ones.
    emulatedUnits = registerEmulatedUnits(transport);

    memoryManagerWelcomeShown = false;
    presetManagerWelcomeShown = false;
}

MainTraitement::~MainTraitement()
{
    // Calls posted to the message thread from now on find no controller.
    aliveToken.reset();
    factoryReset->startSynchronisation(false);

    settings->saveConfig();
    UserSettingsFile::getInstance()->saveUserRecord(accountForm);

    // From here on the callbacks and the update thread start nothing.
    isQuitting = true;

    if (auto* broadcaster = QLActionBroadcaster::getInstance())
        broadcaster->removeActionListener(this);
    QLActionBroadcaster::deleteInstance();

    // The writer, the reader and the enumeration (UnitPresence::releaseLimitMs).
    unitPresence.shutdown();
    unitState.setParameterSink(nullptr);
    unitState.cabinetLists.setListener(nullptr);

    auto& filterThread = globalFilterThread();

    // All are told first, so that their requests are cancelled together; then each is waited for.
    juce::Thread* const workers[] = { managerFilter.get(), tsrListThread.get(), internetInfosThread.get(),
                                      downloadUpdateThread.get(), &getPreviewDownloadThread(), &filterThread };
    static_assert(sizeof(workers) / sizeof(workers[0]) == stoppedWorkers, "longestShutdownWaitMs counts the workers");
    for (auto* worker : workers)
        if (worker->isThreadRunning())
            worker->signalThreadShouldExit();
    // A second round catches a thread that another one started again just before it heard of
    // the shutdown (the update thread's refresh listing); with isQuitting set, nothing starts
    // one after that.
    for (int round = 0; round < workerStopRounds; ++round)
        for (auto* worker : workers)
            stopWorker(*worker);

    // The account-check thread is not ours to stop, but it writes to the log: the log closes
    // only once its check is over.
    auto& connectThread = globalConnectThread();
    if (! connectThread.waitForThreadToExit(workerStopTimeoutMs))
        programLog.logPrintf("Err : thread %s did not stop within %i ms", connectThread.getThreadName(), workerStopTimeoutMs);

    // A thread that is still running keeps its lists: clearing them would take the lock it may hold.
    if (! tsrListThread->isThreadRunning())
        tsrListThread->clearLists();
    if (! internetInfosThread->isThreadRunning())
        internetInfosThread->clearStoreLists();
    if (! filterThread.isThreadRunning())
        filterThread.clearAllLists();
    UserSettingsFile::deleteInstance();

    tsrListThread->removeListener(this);
    internetInfosThread->removeListener(this);

    bool anyRunning = connectThread.isThreadRunning();
    for (auto* worker : workers)
        anyRunning = anyRunning || worker->isThreadRunning();
    const bool hostInUse = tsrListThread->isThreadRunning() || internetInfosThread->isThreadRunning()
                           || downloadUpdateThread->isThreadRunning();

    if (anyRunning)
        keep(logFile);
    else
        logFile.reset();

    presetBackup.reset();
    factoryReset.reset();

    // The sender's preview download reaches the sender, the impulse reader and the controller.
    if (getPreviewDownloadThread().isThreadRunning())
    {
        keep(cabinetSender);
        keep(impulseReader);
    }
    cabinetSender.reset();
    impulseReader.reset();
    deleteOrKeep(downloadUpdateThread);
    deleteOrKeep(tsrListThread);
    deleteOrKeep(internetInfosThread);
    if (hostInUse)
        keep(webHost); // a thread that did not stop still calls it
    else
        webHost.reset();
    deleteOrKeep(managerFilter);
}

void MainTraitement::stopWorker(juce::Thread& thread)
{
    if (! thread.isThreadRunning())
        return;
    thread.signalThreadShouldExit();
    if (! thread.waitForThreadToExit(workerStopTimeoutMs))
        programLog.logPrintf("Err : thread %s did not stop within %i ms", thread.getThreadName(), workerStopTimeoutMs);
}

//==================================================================================================
void MainTraitement::start()
{
    auto* userSettings = UserSettingsFile::getInstance();
    if (userSettings->getFile().existsAsFile() && loadRememberedAccount())
        startAccountWork();

    unitPresence.start();
}

void MainTraitement::startAccountWork()
{
    if (tsrListThread->getStatus() == TsrListThread::nothingListedYet)
        tsrListThread->startListing({}, false);

    if (internetInfosThread->getActions().isEmpty() && ! internetInfosThread->isLastRunComplete()
        && ! internetInfosThread->isThreadRunning())
    {
        internetInfosThread->addAction(InternetInfosThread::loadStoreCabinetsAction);
        internetInfosThread->addAction(InternetInfosThread::loadCategoriesAction);
        internetInfosThread->addAction(InternetInfosThread::loadDiscountsAction);
        internetInfosThread->start();
    }
}

bool MainTraitement::loadRememberedAccount()
{
    auto* userSettings = UserSettingsFile::getInstance();
    UserRecord record;
    const int status = userSettings->loadCurrentUser(record);
    if (status != UserSettingsFile::eUserAlreadySelected && status != UserSettingsFile::eDefaultUserSelected)
        return false;

    takeAccount(record, unscramblePassword(record.password, userSettings->getPasswordKey()));
    return true;
}

void MainTraitement::takeAccount(const UserRecord& record, const juce::String& password)
{
    accountForm = { record.firstName, record.lastName, record.login, password,
                    record.birthDay, record.birthMonth, record.birthYear, record.country };
    accountLogin.set(record.login);
    accountPassword.set(password);
    accountPasswordRsa.set(encryptPassword(password));
    nextAccountTurn();
}

//==================================================================================================
int MainTraitement::verifyStoreAccount(const juce::String& login, const juce::String& password) const
{
    return zavori::verifyStoreAccount(accountService, AccountToCheck::typed(login, password));
}

int MainTraitement::verifySignedInAccount() const
{
    return zavori::verifyStoreAccount(accountService, AccountToCheck::signedIn());
}

juce::String MainTraitement::encryptPassword(const juce::String& password) const
{
    return accountService.encryption->encryptPassword(password);
}

int MainTraitement::signIn(const juce::String& login, const juce::String& password)
{
    // The flags speak for this sign-in from here on: a check of the account before it that
    // comes back meanwhile is dropped.
    nextAccountTurn();
    const int result = verifyStoreAccount(login, password);
    if (result != storeSignedIn)
        return result;

    // The account's form comes from the file when it knows the account; a file that cannot be
    // written leaves the account signed in for this run only.
    auto* userSettings = UserSettingsFile::getInstance();
    UserRecord record;
    if (userSettings->rememberSignedInAccount(login, password) == UserSettingsFile::eUserSelected)
        userSettings->loadCurrentUser(record);
    record.login = login;
    takeAccount(record, password);
    setGuestMode(false);

    startAccountWork();
    return result;
}

void MainTraitement::setGuestMode(bool guest)
{
    guestMode = guest;
    for (auto* filter : { &globalFilterThread(), managerFilter.get() })
        filter->setGuestMode(guest);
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

    setGuestMode(false);

    accountForm = {};
    accountLogin.clear();
    accountPassword.clear();
    accountPasswordRsa.clear();
    // The title, the pages' account boxes and the store entry read this flag: signed out now,
    // not at the next account check. A check still on its way (the store information's, a
    // connection check's) began in the account's turn, and its answer is dropped.
    nextAccountTurn();
    isLoggedIn = false;

    tsrListThread->reset();
    internetInfosThread->reset();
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
    return webHost->getCabinetFolder();
}

juce::File MainTraitement::getLogFile() const
{
    return logFile != nullptr ? logFile->getFile() : juce::File();
}

//==================================================================================================
void MainTraitement::resetDeviceState()
{
    setGuestMode(false);
    shellFlags.rearmForNewUnit();
    // Made after the first reset of the constructor. The unit going (another is chosen) leaves
    // the store as the store button does, while its link is still open.
    if (cabinetSender != nullptr)
    {
        cabinetSender->leaveStoreAsUnitGoes();
        cabinetSender->forgetUnit();
    }
    // The preset file played was played on the unit going; the next plays its own presets (the
    // reset below turns the pages back to them), and no page may name that file as its.
    if (settings != nullptr)
        settings->lastPresetFile = juce::File();
    unitState.resetDeviceState();
    // The unit state's reset waits for a report of the old unit under way: from here on none of
    // its lists reaches the filter. The filter forgets those it has, keeping the computer's and
    // the store's, so that no pass merges them with the next unit's; its first pass over the
    // next unit's lists starts when they are all in (handUnitListToFilter).
    globalFilterThread().forgetUnit();
    tellFiltersTheUnitKind();
}

void MainTraitement::tellFiltersTheUnitKind()
{
    const bool single = unitState.isSingleChannelDevice();
    for (auto* filter : { &globalFilterThread(), managerFilter.get() })
        filter->setSingleChannelDevice(single);
}

void MainTraitement::setResourceProvider(EmbeddedResources provided)
{
    resources = std::move(provided);
    factoryPresetsType.reset();
    if (emulatedUnits != nullptr)
        for (auto& unit : emulatedUnits->getUnits())
            unit->loadFactoryPresets(buildFactoryPresetList(unit->getFamily().deviceKind, resources));
}

void MainTraitement::loadFactoryPresetList()
{
    factoryPresetsType = unitState.deviceType.load();
    factoryPresets = buildFactoryPresetList(*factoryPresetsType, resources);
}

std::vector<FactoryPreset> MainTraitement::getFactoryPresets()
{
    if (factoryPresetsType != unitState.deviceType.load())
        loadFactoryPresetList();
    return factoryPresets;
}

void MainTraitement::unitSelected()
{
    loadFactoryPresetList();
    if (cabinetSender != nullptr)
        cabinetSender->unitSelected();
}

void MainTraitement::keepLinkWhileLeaving()
{
    auto* writer = unitPresence.getCurrentWriter();
    if (cabinetSender == nullptr || writer == nullptr || ! writer->isConnected())
        return;
    if (! cabinetSender->isMarkettaMode() && ! unitState.owedOnReturn.presetReplayOwed(unitState.getUnitSerial()))
        return;
    linkKeptAt = juce::Time::getMillisecondCounter();
    unitPresence.keepLinkWhileLeaving();
}

void MainTraitement::leaveUnitAsProgramEnds(int limitMs)
{
    // Without the link kept (it was not open as the way out began) nothing reaches the unit: a
    // slot it is owed is only logged as not told.
    const bool kept = unitPresence.isLinkKeptWhileLeaving();
    const auto leftMs = [&] { return kept ? limitMs - static_cast<int>(juce::Time::getMillisecondCounter() - linkKeptAt) : 0; };
    if (kept)
        cabinetSender->leaveStoreAsProgramEnds(leftMs());
    playOwedSlotAsProgramEnds(leftMs());
    unitPresence.releaseKeptLink();
}

void MainTraitement::playOwedSlotAsProgramEnds(int limitMs)
{
    const auto unit = unitState.getUnitSerial();
    const auto slot = unitState.owedOnReturn.presetReplayOwed(unit);
    if (! slot)
        return;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(juce::jlimit(0, CabinetSender::unitGoesWaitMs, limitMs));
    const auto notTold = [&] {
        programLog.logPrintf("The unit %s was not told to play its preset %i again before the program ended", unit, *slot + 1);
    };
    auto* writer = unitPresence.getCurrentWriter();
    const auto reported = unitState.reportedPreset();
    if (writer == nullptr || ! reported)
        return notTold();
    // The unit takes no choice in the middle of a file: one under way (a manager's) ends first.
    while (writer->isConnected() && writer->isFileTransferPending() && Clock::now() < end)
        juce::Thread::sleep(1);
    if (! writer->isConnected() || writer->isFileTransferPending())
        return notTold();
    if (! unitState.owedOnReturn.takePresetReplay(unit, *reported))
        return;
    if (unitState.isSingleChannelDevice())
        writer->sendParameter(PelkaParameter::setupPreset, *slot);
    else
        writer->sendMessage({ UnitCommand::selectPreset, static_cast<std::uint8_t>(*slot) });
    const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (! writer->waitUntilIdle(static_cast<int>(juce::jmax<juce::int64>(0, leftMs))) || ! writer->isConnected())
        return notTold();
    programLog.logPrintf("The unit %s was told to play its preset %i again as the program ended", unit, *slot + 1);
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
    const auto unit = unitState.getUnitSerial();
    const juce::ScopedLock sl(currentCabinetLock);
    currentCabinets[unit][static_cast<size_t>(currentCabinetRecord(channel))] = cabinet;
}

CabinetDescription MainTraitement::getCurrentCabinet(int channel) const
{
    const auto unit = unitState.getUnitSerial();
    const juce::ScopedLock sl(currentCabinetLock);
    const auto records = currentCabinets.find(unit);
    if (records == currentCabinets.end())
        return {};
    return records->second[static_cast<size_t>(currentCabinetRecord(channel))];
}

//==================================================================================================
USBThread* MainTraitement::SenderHost::getWriter()
{
    return controller.unitPresence.getCurrentWriter();
}

void MainTraitement::SenderHost::clearOperationDone()
{
    if (auto* reader = controller.unitPresence.getCurrentReader())
        reader->getState().operationDone.store(false);
}

juce::Array<CabinetListEntry> MainTraitement::SenderHost::getInstalledCabinets()
{
    return controller.tsrListThread->getCabinets();
}

CabinetDescription MainTraitement::SenderHost::getCurrentCabinet(int channel)
{
    return controller.getCurrentCabinet(channel);
}

bool MainTraitement::SenderHost::decodePreviewCabinet(juce::MemoryBlock bytes, const juce::String& name,
                                                      CabinetListEntry& entry)
{
    return zavori::decodePreviewCabinet(std::move(bytes), name, entry);
}

//==================================================================================================
USBThread* MainTraitement::ResetHost::getWriter()
{
    return controller.unitPresence.getCurrentWriter();
}

void MainTraitement::ResetHost::clearOperationDone()
{
    if (auto* reader = controller.unitPresence.getCurrentReader())
        reader->getState().operationDone.store(false);
}

void MainTraitement::ResetHost::postMessage(const juce::String& message)
{
    QLActionBroadcaster::post(message);
}

bool MainTraitement::ResetHost::loadFactoryCabinet(const juce::String& name, juce::MemoryBlock& image)
{
    return controller.cabinetSender->loadInstalledCabinet(name, image);
}

std::vector<FactoryPreset> MainTraitement::ResetHost::getFactoryPresets()
{
    return controller.getFactoryPresets();
}

double MainTraitement::ResetHost::getTransferProgress()
{
    if (controller.unitState.isSingleChannelDevice())
    {
        auto* reader = controller.unitPresence.getCurrentReader();
        return reader != nullptr ? reader->getProgress() : 1.0;
    }
    return FactoryReset::Host::getTransferProgress();
}

//==================================================================================================
// The unit's completion messages ("CommandFinOperation", "CommandFinFat") and the factory
// reset's own steps arrive here.
void MainTraitement::actionListenerCallback(const juce::String& message)
{
    factoryReset->handleMessage(message);
}

//==================================================================================================
void MainTraitement::startFullFilterPass()
{
    auto& filterThread = globalFilterThread();
    if (isQuitting.load())
        return;
    if (filterThread.unitCabinetsReceived.load() && filterThread.computerCabinetsReceived.load()
        && filterThread.areUserBanksReceived())
        filterThread.startFiltering(FilterThread::rebuildPass);
}

void MainTraitement::requestFilterPass()
{
    auto& filterThread = globalFilterThread();
    if (isQuitting.load() || tsrListThread->getState() == TsrListThread::State::listing
        || filterThread.passState.load() != FilterThread::passEnded
        || internetInfosThread->getRunState() == InternetInfosThread::RunState::started)
        return;
    filterThread.startFiltering(FilterThread::rebuildPass);
}

void MainTraitement::unitCabinetsCommitted(const std::vector<UnitCabinetLists::CabinetEntry>& committed)
{
    tellFiltersTheUnitKind();
    std::vector<juce::uint8> table;
    table.reserve(committed.size() * UnitCabinetLists::cabinetEntrySize);
    for (const auto& entry : committed)
        table.insert(table.end(), entry.begin(), entry.end());
    handUnitListToFilter([&table, count = static_cast<int>(committed.size())](FilterThread& filter) {
        return filter.setUnitCabinets(table.data(), count);
    });
}

void MainTraitement::unitUserImpulsesCommitted(int bank, const std::vector<UnitCabinetLists::UserImpulseEntry>& committed)
{
    // The filter reads a bank at its place among four banks of 128 entries.
    constexpr size_t bankBytes = FilterThread::userBankSlots * FilterThread::userImpulseEntrySize;
    if (bank < 0 || bank > 3)
        return;
    // The unit's kind decides how the names decode and how many banks there are.
    tellFiltersTheUnitKind();
    std::vector<juce::uint8> banks(4 * bankBytes, 0);
    auto* out = banks.data() + static_cast<size_t>(bank) * bankBytes;
    for (size_t i = 0; i < committed.size() && i < FilterThread::userBankSlots; ++i)
        std::copy(committed[i].begin(), committed[i].end(), out + i * FilterThread::userImpulseEntrySize);
    handUnitListToFilter([&banks, bank](FilterThread& filter) { return filter.setUnitUserImpulses(banks.data(), bank); });
}

void MainTraitement::handUnitListToFilter(const std::function<bool(FilterThread&)>& handOver)
{
    auto& filter = globalFilterThread();
    const auto unitListsIn = [&filter] { return filter.unitCabinetsReceived.load() && filter.areUserBanksReceived(); };
    const bool wereIn = unitListsIn();
    handOver(filter);
    // Nothing else starts this pass while a manager page shows: the commits' own requests wait
    // for a pass that has ended since the filter forgot the last unit.
    if (! wereIn && unitListsIn())
        startFullFilterPass();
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
    downloadUpdateThread->startRun();
}

void MainTraitement::tsrListFinished()
{
    const auto state = tsrListThread->getState();
    const int status = tsrListThread->getStatus();
    programLog.logPrintf("Tsr Status Arg1  = %i Arg2  = %i", static_cast<int>(state), status);

    if (state != TsrListThread::State::finished || tsrListThread->threadShouldExit() || isQuitting.load())
        return;

    if (status != TsrListThread::listed && status != TsrListThread::noCabinets)
    {
        programLog.logPrintf("Err 413 : Arg = %i", status);
        return;
    }

    globalFilterThread().setCabinetFileList(tsrListThread->getCabinets());

    if (tsrListThread->getNumMissingFiles() == 0)
        internetInfosThread->requestCabinetInfoFiles();
    else if (isOnline.load() && internetInfosThread->getRunState() == InternetInfosThread::RunState::ended
             && ! downloadUpdateThread->isThreadRunning())
        startServerCabinetCheck();

    startFullFilterPass();
}

void MainTraitement::internetInfosFinished()
{
    if (! isOnline.load() || isQuitting.load())
        return;

    internetInfosThread->clearActions();
    programLog.logPrintf("IIS Status Arg1 = %i", internetInfosThread->getAccountStatus());

    const int tsrStatus = tsrListThread->getStatus();
    if (tsrListThread->getState() == TsrListThread::State::finished
        && (tsrStatus == TsrListThread::listed || tsrStatus == TsrListThread::noCabinets)
        && ! downloadUpdateThread->isThreadRunning() && tsrListThread->getNumMissingFiles() > 0)
        startServerCabinetCheck();

    globalFilterThread().setOnlineCabinets(internetInfosThread->getStoreCabinetEntries());
    startFullFilterPass();
}
} // namespace zavori
