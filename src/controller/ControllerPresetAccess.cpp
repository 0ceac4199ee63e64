/*
 * Answers the preset files' questions by reading the controller on each call, with nothing cached.
 * Unit kind and firmware come from the unit state, and the software version comes from the program
 * version. Values and cabinet bytes come from the controller's tables. Dumps come from whichever
 * reader thread the unit presence holds at that moment. When no reader is present, reader() gives
 * null and the dump getters answer 0 or an empty name.
 */
#include "controller/ControllerPresetAccess.h"

#include "controller/MainTraitement.h"
#include "usb/ReaderState.h"
#include "usb/USBThreadR.h"

namespace zavori
{
const ReaderState* ControllerPresetAccess::reader() const
{
    // With no unit connected there is no reader, so the state pointer is null and every dump
    // getter falls back to its default.
    auto* thread = controller.getUnitPresence().getCurrentReader();
    return thread != nullptr ? &thread->getState() : nullptr;
}

PresetUnitInfo ControllerPresetAccess::getUnitInfo() const
{
    const auto& unit = controller.getUnitState();
    const auto& version = controller.getProgramVersion();
    PresetUnitInfo info;
    info.deviceType = unit.deviceType.load();
    info.firmwareMajor = unit.firmwareMajor.load();
    info.firmwareMinor = unit.firmwareMinor.load();
    info.softwareMajor = version.major;
    info.softwareIntermediate = version.minor;
    info.softwareMinor = version.patch;
    return info;
}

bool ControllerPresetAccess::getArcadeMode() const
{
    return controller.getUnitState().mbArcadeMode.load();
}

int ControllerPresetAccess::getParameterValue(int number, int channel) const
{
    return controller.getParameterEntry(number, channel).value;
}

int ControllerPresetAccess::getUnitCabinetEntryByte(int index, int offset) const
{
    return controller.getUnitCabinetByte(index, offset);
}

int ControllerPresetAccess::getUserImpulseByte(int bank, int index, int offset) const
{
    return controller.getUserImpulseByte(bank, index, offset);
}

juce::String ControllerPresetAccess::getCurrentCabinetName() const
{
    return controller.getCurrentCabinet(-1).name;
}

int ControllerPresetAccess::getPresetDumpValue(int index) const
{
    const auto* state = reader();
    if (state == nullptr)
        return 0;
    // The dump is held as a local value before it is indexed. An index outside it, negative ones
    // included, reads as 0.
    const auto dump = state->getPresetDump();
    return juce::isPositiveAndBelow(index, (int) dump.size()) ? dump[(size_t) index] : 0;
}

int ControllerPresetAccess::getChannelDumpValue(int channel, int index) const
{
    const auto* state = reader();
    if (state == nullptr)
        return 0;
    // Firmware 3 and older dump channel A only, into the preset dump.
    if (controller.getUnitState().firmwareMajor.load() <= 3)
        return channel == 0 ? getPresetDumpValue(index) : 0;
    // From firmware 4 on, each channel has its own dump, read under the same bounds rule.
    const auto dump = state->getChannelDump(channel);
    return juce::isPositiveAndBelow(index, (int) dump.size()) ? dump[(size_t) index] : 0;
}

juce::String ControllerPresetAccess::getPresetDumpCabinetName(int channel) const
{
    const auto* state = reader();
    if (state == nullptr)
        return {};
    // Single-channel units keep one cabinet name for the preset. Two-channel units keep one per
    // channel, and any channel other than 0 gets B's name.
    if (controller.getUnitState().isSingleChannelDevice())
        return state->getPresetCabinetName();
    return channel == 0 ? state->getPresetCabinetNameA() : state->getPresetCabinetNameB();
}

void ControllerPresetAccess::presetFileLoaded(const juce::File& file)
{
    // The folder is taken from the file itself, so the settings' last folder always matches the
    // last file.
    controller.getSettings().lastPresetFile = file;
    controller.getSettings().lastPresetFolder = file.getParentDirectory();
}
} // namespace zavori
