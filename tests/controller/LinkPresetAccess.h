/*
 * Reads the unit for the preset files in tests. Unit facts, parameters and cabinet-list bytes come
 * from the link's UnitState. Dump values and dump cabinet names come from the state of whichever
 * reader the presence holds at the moment of each call. Every file reported as loaded is kept in
 * loadedFiles so the tests can check it.
 */
#pragma once

#include "controller/UnitPresence.h"
#include "data/PresetUnitAccess.h"
#include "usb/ReaderState.h"
#include "usb/USBThreadR.h"
#include "usb/UnitState.h"

namespace zavori::test
{
/** The controller's reading of the unit for the preset files, over a link's unit state and the
    presence's current reader. */
struct LinkPresetAccess : PresetUnitAccess
{
    LinkPresetAccess(UnitState& s, UnitPresence& p) : state(s), presence(p) {}

    PresetUnitInfo getUnitInfo() const override
    {
        PresetUnitInfo info;
        info.deviceType = state.deviceType.load();
        info.firmwareMajor = state.firmwareMajor.load();
        info.firmwareMinor = state.firmwareMinor.load();
        // The software major is set to 4 here and is not read from the state.
        info.softwareMajor = 4;
        return info;
    }
    bool getArcadeMode() const override { return state.mbArcadeMode.load(); }
    int getParameterValue(int number, int channel) const override { return state.getParameterEntry(number, channel).value; }
    int getUnitCabinetEntryByte(int index, int offset) const override { return state.cabinetLists.getUnitCabinetByte(index, offset); }
    int getUserImpulseByte(int bank, int index, int offset) const override
    {
        return state.cabinetLists.getUserImpulseByte(bank, index, offset);
    }
    juce::String getCurrentCabinetName() const override { return {}; }
    int getPresetDumpValue(int index) const override { return reader().getPresetDump()[(size_t) index]; }
    int getChannelDumpValue(int channel, int index) const override
    {
        // Firmware 3 and older dump channel A only, into the preset dump.
        if (state.firmwareMajor.load() <= 3)
            return channel == 0 ? reader().getPresetDump()[(size_t) index] : 0;
        return reader().getChannelDump(channel)[(size_t) index];
    }
    juce::String getPresetDumpCabinetName(int channel) const override
    {
        // A single-channel device has one dump cabinet name, so channel is ignored. Otherwise
        // channel 0 gives A and any other value gives B.
        if (state.isSingleChannelDevice())
            return reader().getPresetCabinetName();
        return channel == 0 ? reader().getPresetCabinetNameA() : reader().getPresetCabinetNameB();
    }
    void presetFileLoaded(const juce::File& file) override { loadedFiles.add(file); }

    // With no current reader, this returns one shared default-constructed ReaderState, so callers
    // get a reference either way.
    const ReaderState& reader() const
    {
        static const ReaderState none;
        auto* r = presence.getCurrentReader();
        return r != nullptr ? r->getState() : none;
    }

    UnitState& state;
    UnitPresence& presence;
    // Files passed to presetFileLoaded, in call order.
    juce::Array<juce::File> loadedFiles;
};
} // namespace zavori::test
