/*
 * Answers the web worker threads from what the controller fixed at construction, from the unit's
 * atomics and the account texts, and from the cabinet-list and update threads that attach stores.
 * Those two pointers are atomics, and each call reads one once into a local, so its null check and
 * its use see the same thread. Until attach runs, or when it is given null, the calls that need
 * them answer an empty list, idle or false, or start nothing.
 */
#include "controller/WebThreadHost.h"

#include "controller/ControllerGlobals.h"
#include "platform/DesktopService.h"
#include "web/CabinetContainer.h"

namespace zavori
{
WebThreadHost::WebThreadHost(const StoreAddress& a, const ProgramVersion& v, const ProgramFolders& f,
                             const juce::File& binaries, UnitState& state, const StoreAccountService& service)
    : address(a), version(v), folders(f), binariesFolder(binaries), unitState(state), accountService(service)
{
}

void WebThreadHost::attach(TsrListThread* list, DownloadUpdateThread* update)
{
    cabinetList = list;
    updateThread = update;
}

StoreSession WebThreadHost::getStoreSession()
{
    StoreSession session;
    session.address = address;
    session.programVersionText = version.text;
    session.login = accountLogin.get();
    session.encryptedPassword = accountPasswordRsa.get();
    return session;
}

DeviceType WebThreadHost::getDeviceType()
{
    return unitState.deviceType.load();
}

DownloadUpdateThread::FirmwareVersion WebThreadHost::getFirmwareVersion()
{
    // 255.255 until the reader has the unit's identity.
    DownloadUpdateThread::FirmwareVersion firmware;
    // Each cast keeps only the low eight bits of the stored number.
    firmware.major = static_cast<std::uint8_t>(unitState.firmwareMajor.load());
    firmware.minor = static_cast<std::uint8_t>(unitState.firmwareMinor.load());
    return firmware;
}

juce::Array<juce::File> WebThreadHost::getMissingCabinetFiles()
{
    auto* list = cabinetList.load();
    return list != nullptr ? list->getMissingFiles() : juce::Array<juce::File>();
}

bool WebThreadHost::unpackCabinetContainer(const juce::File& container)
{
    auto file = container;
    return zavori::unpackCabinetContainer(file, false, nullptr, {});
}

void WebThreadHost::startCabinetRefreshListing()
{
    // At shutdown the listing has already been stopped: it must not start again.
    auto* list = cabinetList.load();
    // The listing is started with an empty folder and with refresh set.
    if (list != nullptr && ! isQuitting.load())
        list->startListing({}, true);
}

void WebThreadHost::revealFile(const juce::File& file)
{
    getDesktopService().revealFile(file);
}

juce::File WebThreadHost::getCabinetFolder()
{
    // With cabinetGeneration fixed at 1 this always answers qvxCabinetsFolder; only a generation
    // of 2 selects cabinetsFolder.
    return cabinetGeneration == 2 ? folders.cabinetsFolder : folders.qvxCabinetsFolder;
}

void WebThreadHost::cabinetListingStarted()
{
    // When no callback is set, the start of a listing does nothing here.
    if (onCabinetListingStarted)
        onCabinetListingStarted();
}

int WebThreadHost::verifyStoreAccount()
{
    return zavori::verifyStoreAccount(accountService, AccountToCheck::signedIn());
}

TsrListThread::State WebThreadHost::getCabinetListState()
{
    auto* list = cabinetList.load();
    return list != nullptr ? list->getState() : TsrListThread::State::idle;
}

bool WebThreadHost::isUpdateThreadDownloadingCabinets()
{
    auto* update = updateThread.load();
    // All three must hold, so a thread that has ended while its cabinet-download flag is still set
    // does not count as downloading.
    return update != nullptr && update->isThreadRunning() && update->isCabinetDownloadRequested();
}
} // namespace zavori
