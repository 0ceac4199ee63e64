#pragma once

#include "controller/DeviceNames.h"
#include "controller/UnitPresence.h"
#include "usb/DeviceList.h"
#include "usb/HidTransport.h"
#include "usb/UnitState.h"
#include "web/CabinetDescription.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** The controller: one per process, created by the application at start and deleted at
    shutdown. It owns the unit's state, the settings, the folders and the worker threads, and the
    pages reach all of it through getInstance(). */
class MainTraitement
{
public:
    static MainTraitement* createInstance();
    static MainTraitement* getInstance() noexcept;
    static void deleteInstance();

    UnitState& getUnitState() noexcept { return unitState; }

    // The unit link: which unit is selected, and the USB threads that talk to it.
    HidTransport& getTransport() noexcept { return transport; }
    DeviceList& getDeviceList() noexcept { return deviceList; }
    UnitPresence& getUnitPresence() noexcept { return unitPresence; }
    USBList* getUSBList() { return unitPresence.getUSBList(); }
    USBThread* getUSBThread(bool replace) { return unitPresence.getUSBThread(replace); }
    USBThreadR* getUSBThreadR(bool replace) { return unitPresence.getUSBThreadR(replace); }
    /** Forgets the selected unit. */
    void resetDeviceState();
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

    /** The cabinet shown as current for a channel (message thread). Single-channel units keep
        one record; channel -1 is the channel shown, a channel above 1 the first record. */
    void setCurrentCabinet(const CabinetDescription& cabinet, int channel);
    const CabinetDescription& getCurrentCabinet(int channel) const;

private:
    MainTraitement();
    ~MainTraitement();

    UnitState unitState;
    HidTransport transport;
    std::shared_ptr<HidBackend> emulatedUnits;
    DeviceList deviceList;
    UnitPresence unitPresence { unitState, transport, deviceList };
    std::array<CabinetDescription, 2> currentCabinets;

    int currentCabinetRecord(int channel) const;

    JUCE_DECLARE_NON_COPYABLE(MainTraitement)
};
} // namespace zavori
