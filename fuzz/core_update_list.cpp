// Arbitrary text as the update service's list, read by the update thread's three checks into
// its program, firmware and cabinet items. The first byte picks the connected unit, its
// firmware and the cabinet generation; the cabinet "Cab" is missing on the computer, so that a
// listed "Cab" becomes an item.

#include "FuzzHarness.h"

#include "web/DownloadUpdateThread.h"
#include "web/UntrustedText.h"
#include "web/UpdateList.h"

#include <cstdint>

using namespace zavori;

namespace
{
struct FuzzHost : DownloadUpdateThread::Host
{
    StoreAddress getStoreAddress() override { return StoreAddress(); }
    ProgramVersion getProgramVersion() override { return {}; }
    DeviceType getDeviceType() override { return deviceType; }
    DownloadUpdateThread::FirmwareVersion getFirmwareVersion() override { return firmware; }
    juce::File getBinariesFolder() override { return fuzz::scratchFolder().getChildFile("Binaries"); }
    int getCabinetGeneration() override { return generation; }
    juce::File getStoreCabinetsFolder() override { return fuzz::scratchFolder().getChildFile("Cabinets"); }
    juce::File getQvxCabinetsFolder() override { return fuzz::scratchFolder().getChildFile("Qvx Cabinets"); }
    juce::Array<juce::File> getMissingCabinetFiles() override
    {
        return { getStoreCabinetsFolder().getChildFile("Cab.qlcab"), getQvxCabinetsFolder().getChildFile("Cab.qlcab") };
    }
    bool unpackCabinetContainer(const juce::File&) override { return false; }
    void startCabinetRefreshListing() override {}
    void revealFile(const juce::File&) override {}

    DeviceType deviceType = DeviceType::none;
    DownloadUpdateThread::FirmwareVersion firmware;
    int generation = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::silenceLog();

    // Read as every reply is read.
    const auto list = UpdateList::parse(textFromUntrustedBytes(data + 1, size - 1));
    if (list == nullptr)
        return 0;

    FuzzHost host;
    host.deviceType = deviceTypeFromNumber(data[0] & 7);
    host.generation = (data[0] >> 3) % 3;
    host.firmware.major = (data[0] & 0x40) != 0 ? 255 : 1;
    host.firmware.minor = (data[0] & 0x80) != 0 ? 255 : 0;

    DownloadUpdateThread thread(host);
    thread.readProgramUpdate(*list);
    thread.readFirmwareUpdate(*list);
    thread.readCabinetList(*list);

    // Every item's file must stay in its folder whatever the list names.
    auto checkItem = [](const UpdateItem& item, const juce::File& folder) {
        (void) item.url.toString(true);
        if (item.localFile.isNotEmpty() && juce::File(item.localFile).getParentDirectory() != folder)
            __builtin_trap();
    };
    checkItem(thread.getProgramItem(), host.getBinariesFolder());
    for (int i = 0; i < 2; ++i)
        checkItem(thread.getFirmwareItem(i), host.getBinariesFolder());
    for (const auto& item : thread.getCabinetItems())
        checkItem(item, host.generation == 1 ? host.getQvxCabinetsFolder() : host.getStoreCabinetsFolder());

    fuzz::emptyScratchFolder();
    return 0;
}
