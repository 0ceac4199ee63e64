#include "controller/MainTraitement.h"

#include "emulator/EmulatorBackend.h"

#include <atomic>

namespace zavori
{
static std::atomic<MainTraitement*> instance { nullptr };

MainTraitement* MainTraitement::createInstance()
{
    if (instance.load() == nullptr)
        instance.store(new MainTraitement());
    return instance.load();
}

MainTraitement* MainTraitement::getInstance() noexcept
{
    return instance.load();
}

void MainTraitement::deleteInstance()
{
    delete instance.exchange(nullptr);
}

MainTraitement::MainTraitement()
{
    transport.addSystemBackends();
    // Units named in ZAVORI_EMULATED_UNITS are listed next to the real ones.
    emulatedUnits = registerEmulatedUnits(transport);
    unitState.setParameterSink(&unitPresence.getWriterSink());
    unitPresence.setResetDeviceState([this] { resetDeviceState(); });
    resetDeviceState();
}

MainTraitement::~MainTraitement()
{
    unitPresence.shutdown();
    unitState.setParameterSink(nullptr);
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

void MainTraitement::resetDeviceState()
{
    unitState.resetDeviceState();
}
} // namespace zavori
