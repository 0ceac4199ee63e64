#include "app/ShellController.h"

#include "app/FirmwareFileSearch.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
// STAND-IN until the controller's quit flag lands: the shell's own.
std::atomic<bool> quittingStandIn { false };
} // namespace

bool ShellController::isQuitting() noexcept
{
    return quittingStandIn.load();
}

void ShellController::setQuitting() noexcept
{
    quittingStandIn.store(true);
}

void ShellController::clearQuittingForNewRun() noexcept
{
    quittingStandIn.store(false);
}

//==================================================================================================
int ShellController::unitCount() const
{
    return controller.getDeviceList().getFoundCount();
}

std::vector<DeviceListEntry> ShellController::deviceEntries() const
{
    return controller.getDeviceList().getEntries();
}

bool ShellController::runEnumeration(int timeoutMs)
{
    auto* enumeration = controller.getUSBList();
    if (enumeration == nullptr)
        return false;
    if (! enumeration->isThreadRunning())
        enumeration->startThread();
    const auto start = juce::Time::getMillisecondCounter();
    while (enumeration->isThreadRunning())
    {
        if (juce::Time::getMillisecondCounter() - start >= static_cast<juce::uint32>(timeoutMs))
        {
            programLog.logPrintf("USB enumeration still running after %i ms", timeoutMs);
            return false;
        }
        juce::Thread::sleep(1);
    }
    return true;
}

juce::int64 ShellController::firstReportTime()
{
    if (isQuitting())
        return 0;
    auto* reader = controller.getUSBThreadR(false);
    return reader != nullptr ? reader->getState().firstReportTime.load() : 0;
}

bool ShellController::bankListReceived(int bank) const
{
    return controller.getUnitState().cabinetLists.isListCommitted(bank);
}

bool ShellController::unitInfoReceived() const
{
    const auto& u = controller.getUnitState();
    return u.unitMode.load() != 0 && u.firmwareMajor.load() != 255;
}

bool ShellController::storeMode() const
{
    return false; // STAND-IN until the controller's store mode lands.
}

void ShellController::selectUnit(const DeviceListEntry& entry)
{
    controller.resetDeviceState();
    auto& u = controller.getUnitState();
    u.setUnitSerial(entry.serial);
    u.deviceType.store(entry.kind);
    u.setUnitDisplayName(entry.displayName);
    // The presence timer reopens the link for the unit now selected.
    u.linkLost.store(true);
}

void ShellController::sendCommand(std::uint8_t code)
{
    if (isQuitting())
        return;
    if (auto* writer = controller.getUSBThread(false))
        writer->sendMessage({ code });
}

//==================================================================================================
juce::File ShellController::getFirmwareFolder() const
{
    return {}; // STAND-IN until the controller's settings land.
}

int ShellController::findFirmwareFile()
{
    const int type = deviceType();
    const FirmwareVersion unitVersion { firmwareMajor(), firmwareMinor() };
    FirmwareVersion threshold;
    if (type == 3 || type == 4)
        threshold = { 3, 13 };
    else if (type == 1 || type == 6)
        threshold = { 3, 98 };
    else
        return 0;

    if (threshold.isOlderThan(unitVersion))
        return 3;
    const auto newest = findNewestFirmwareFile(getFirmwareFolder(), type);
    return newest.has_value() && (threshold.isOlderThan(*newest) || newest->major >= 4) ? 1 : 2;
}

int ShellController::getUnitCabinetState()
{
    return 1; // STAND-IN until the account's cabinet list lands.
}

bool ShellController::checkPresetsBackup(int, int)
{
    return false; // STAND-IN until the preset backup lands.
}

void ShellController::startSynchronisation(bool) {}
int ShellController::getSyncPhase() const { return 0; }
double ShellController::getSyncProgress() const { return 0.0; }

//==================================================================================================
// STAND-INS until the controller's settings and account land.
float guiScaleStandIn = 0.75f;
float ShellController::getGuiScale() const { return guiScaleStandIn; }
void ShellController::setGuiScale(float scale) { guiScaleStandIn = scale; }
bool ShellController::isAdvancedMode() const { return false; }
bool ShellController::isUpdateAlertOn() const { return false; }
void ShellController::chooseFolder(int) {}
bool ShellController::hasCurrentUser() const { return false; }
bool ShellController::isLoggedIn() const { return false; }
juce::String ShellController::getAccountLogin() const { return {}; }
bool ShellController::isGuestMode() const { return false; }
void ShellController::setGuestMode(bool) {}
void ShellController::clearUserPassword() {}
void ShellController::logOut() {}
int ShellController::verifyStoreAccount() { return 0; }
juce::String ShellController::getStoreSiteUrl() const { return {}; }
juce::String ShellController::getProgramVersion() const { return {}; }
DownloadUpdateThread* ShellController::getUpdateThread() { return nullptr; }
} // namespace zavori
