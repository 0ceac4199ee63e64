#include "controller/UpdateThreadHost.h"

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
    // The unit's firmware version arrives with the reader; until then the unit counts as unknown.
    return {};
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
    cabinetList.startListing(getCabinetFolder(), true);
}

void UpdateThreadHost::revealFile(const juce::File& file)
{
    getDesktopService().revealFile(file);
}

juce::File UpdateThreadHost::getCabinetFolder() const
{
    return cabinetGeneration == 2 ? folders.cabinetsFolder : folders.qvxCabinetsFolder;
}
} // namespace zavori
