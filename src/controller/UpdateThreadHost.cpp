/*
 * Answers the update thread's questions from the controller's state: the device type and firmware
 * version come straight from the unit state's atomics, and the missing cabinet files from the
 * cabinet-list thread's copying getter. The cabinet folder follows the compile-time
 * cabinetGeneration, and a refresh listing starts only while the program is not quitting.
 * Unpacking a cabinet container is refused every time: a log line, then false.
 */
#include "controller/UpdateThreadHost.h"

#include "controller/ControllerGlobals.h"
#include "controller/WebStoreStandIns.h"
#include "platform/DesktopService.h"
#include "platform/LogWriter.h"

namespace zavori
{
UpdateThreadHost::UpdateThreadHost(const StoreAddress& a, const ProgramVersion& v, const ProgramFolders& f,
                                   const juce::File& binaries, UnitState& state, TsrListThread& list)
    : address(a), version(v), folders(f), binariesFolder(binaries), unitState(state), cabinetList(list)
{
}

int UpdateThreadHost::getDeviceType()
{
    return unitState.deviceType.load();
}

DownloadUpdateThread::FirmwareVersion UpdateThreadHost::getFirmwareVersion()
{
    // 255.255 until the reader has the unit's identity.
    DownloadUpdateThread::FirmwareVersion version;
    // The casts keep only the low 8 bits of each atomic value.
    version.major = static_cast<std::uint8_t>(unitState.firmwareMajor.load());
    version.minor = static_cast<std::uint8_t>(unitState.firmwareMinor.load());
    return version;
}

juce::Array<juce::File> UpdateThreadHost::getMissingCabinetFiles()
{
    return cabinetList.getMissingFiles();
}

bool UpdateThreadHost::unpackCabinetContainer(const juce::File& container)
{
    programLog.logPrintf("Err : cabinet containers cannot be unpacked yet [%s]", container.getFileName());
    return false;
}

void UpdateThreadHost::startCabinetRefreshListing()
{
    // At shutdown the listing has already been stopped: it must not start again.
    if (! isQuitting.load())
        cabinetList.startListing(getCabinetFolder(), true);
}

void UpdateThreadHost::revealFile(const juce::File& file)
{
    getDesktopService().revealFile(file);
}

juce::File UpdateThreadHost::getCabinetFolder() const
{
    // With cabinetGeneration at 1 this returns qvxCabinetsFolder; only a value of 2 would select
    // cabinetsFolder.
    return cabinetGeneration == 2 ? folders.cabinetsFolder : folders.qvxCabinetsFolder;
}
} // namespace zavori
