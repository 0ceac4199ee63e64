/*
 * UnitStateEditorUnit answers the pages from a UnitState shared with the USB threads, mostly by
 * loading and storing its atomics. The reader and writer are not held but found through lookup
 * callables installed after construction, called afresh on each use because both are replaced when
 * the link reopens. When a lookup is unset or finds nothing, reads return 0, 0.0 or false and
 * commands are dropped. Parameter access is routed to the channel or single-channel table by the
 * state's device family.
 */
#include "services/EditorUnit.h"

#include "controller/DeviceNames.h"
#include "data/UnitFamily.h"
#include "usb/ParameterSink.h"
#include "usb/ReaderState.h"
#include "usb/USBThread.h"
#include "usb/UnitText.h"

namespace zavori
{
UnitStateEditorUnit::UnitStateEditorUnit(UnitState& s) : state(s) {}

DeviceType UnitStateEditorUnit::getDeviceType() const
{
    // Each identity and link query loads the shared atomic at the moment of the call.
    return state.deviceType.load();
}

juce::String UnitStateEditorUnit::getDeviceName() const
{
    return zavori::getDeviceName(state.deviceType.load());
}

juce::String UnitStateEditorUnit::getDeviceTitle() const
{
    return zavori::getDeviceTitle(state.deviceType.load(), state.getUnitDisplayName());
}

juce::String UnitStateEditorUnit::getSerial() const
{
    return state.getUnitSerial();
}

bool UnitStateEditorUnit::isDeviceLost() const
{
    return state.linkLost.load();
}

int UnitStateEditorUnit::getLinkReplacements() const
{
    return state.linkReplacements.load();
}

int UnitStateEditorUnit::getUnitChoices() const
{
    return state.unitChoices.load();
}

bool UnitStateEditorUnit::isQuitting() const
{
    // With no check installed the application never counts as quitting.
    return quitting && quitting();
}

bool UnitStateEditorUnit::isFileTransferActive() const
{
    return state.transfer.fileTransferRequested.load();
}

int UnitStateEditorUnit::getParameter(int number, bool* changed, bool clear, int channel)
{
    // Only two-channel units pass the channel on; single-channel units ignore it.
    if (state.isTwoChannelDevice())
        return state.getChannelParameter(number, changed, clear, channel);
    return state.getParameter(number, changed, clear);
}

void UnitStateEditorUnit::setParameter(int number, int value, int channel)
{
    if (state.isTwoChannelDevice())
        state.setChannelParameter(number, value, channel);
    else
        state.setParameter(number, value);
}

bool UnitStateEditorUnit::isParameterGiven(int number, int channel) const
{
    return state.isParameterGiven(number, channel);
}

ParameterValue UnitStateEditorUnit::getParameterEntry(int number, int channel) const
{
    return state.getParameterEntry(number, channel);
}

void UnitStateEditorUnit::storeParameterValue(int row, int value)
{
    state.storeParameterValue(row, value);
}

int UnitStateEditorUnit::getStatusValue(int index) const
{
    return state.getStatusValue(index);
}

void UnitStateEditorUnit::sendMessage(std::initializer_list<std::uint8_t> bytes)
{
    // Without a parameter sink the message is dropped; the byte count is cast to int for the sink.
    if (auto* sink = state.getParameterSink())
        sink->sendMessage(bytes.begin(), static_cast<int>(bytes.size()));
}

void UnitStateEditorUnit::moveEntry(int from, int to, int bank)
{
    // The move goes to the writer's confirmCabinetErase with from, to and bank unchanged; without
    // a writer nothing is queued.
    if (auto* w = writerLookup ? writerLookup() : nullptr)
        w->confirmCabinetErase(from, to, bank);
}

bool UnitStateEditorUnit::isOperationDone() const
{
    // Without a reader the operation never counts as done, so a page waiting on it keeps waiting.
    auto* r = reader();
    return r != nullptr && r->operationDone.load();
}

void UnitStateEditorUnit::clearOperationDone()
{
    // Clearing and raising do nothing without a reader.
    if (auto* r = reader())
        r->operationDone.store(false);
}

void UnitStateEditorUnit::raiseOperationDone()
{
    if (auto* r = reader())
        r->operationDone.store(true);
}

void UnitStateEditorUnit::setReaderProgress(float progress)
{
    if (auto* r = reader())
        r->setProgress(progress);
}

double UnitStateEditorUnit::getReaderProgress() const
{
    auto* r = reader();
    // Progress reads 0.0 while there is no reader, as the writer's does below.
    return r != nullptr ? r->getProgress() : 0.0;
}

double UnitStateEditorUnit::getWriterProgress() const
{
    auto* w = writerLookup ? writerLookup() : nullptr;
    return w != nullptr ? w->getProgress() : 0.0;
}

void UnitStateEditorUnit::setWriterProgress(float progress)
{
    if (auto* w = writerLookup ? writerLookup() : nullptr)
        w->setProgress(progress);
}

int UnitStateEditorUnit::getListArrivals(int bank) const
{
    auto* r = reader();
    // A bank outside 0 to listCount - 1 reads 0 before the array is indexed, which also makes the
    // size_t cast non-negative.
    if (r == nullptr || ! juce::isPositiveAndBelow(bank, ReaderState::listCount))
        return 0;
    return r->listCommitCounts[static_cast<size_t>(bank)].load();
}

int UnitStateEditorUnit::getUnitCabinetCount() const
{
    return state.cabinetLists.getUnitCabinetCount();
}

// The lists read slot 0 for an index they do not hold; the pages must not see another
// cabinet's bytes under a slot the unit never listed.
int UnitStateEditorUnit::getUnitCabinetByte(int index, int offset) const
{
    // The slot count follows the device family: an index equal to the count returns 0, as any
    // negative one does. The offset is passed on to the lists.
    const int slots = state.isTwoChannelDevice() ? UnitCabinetLists::twoChannelCabinetSlots
                                                 : UnitCabinetLists::singleChannelCabinetSlots;
    if (index < 0 || index >= slots)
        return 0;
    return state.cabinetLists.getUnitCabinetByte(index, offset);
}

int UnitStateEditorUnit::getUserImpulseByte(int bank, int index, int offset) const
{
    // Only the index is checked here; bank and offset are passed on to the lists.
    if (index < 0 || index >= UnitCabinetLists::userImpulseSlots)
        return 0;
    return state.cabinetLists.getUserImpulseByte(bank, index, offset);
}

juce::String UnitStateEditorUnit::getUnitPresetName(int slot) const
{
    return state.getUnitPresetName(slot);
}

void UnitStateEditorUnit::setUnitPresetName(int slot, const juce::String& name)
{
    state.setUnitPresetName(slot, name);
}

void UnitStateEditorUnit::sendPresetName(int preset, const juce::String& name, int length)
{
    // The name is converted with unitPresetText before it is queued; without a writer it is
    // dropped.
    if (auto* writer = writerLookup ? writerLookup() : nullptr)
        writer->sendName(preset, unitPresetText(name), length);
}

bool UnitStateEditorUnit::isPresetNamePending() const
{
    auto* writer = writerLookup ? writerLookup() : nullptr;
    // Without a writer no name counts as pending, so a command waiting for the name goes ahead.
    return writer != nullptr && writer->isNamePending();
}

bool UnitStateEditorUnit::getUnitPresetArcadeFlag(int slot) const
{
    return state.getUnitPresetArcadeFlag(slot);
}

void UnitStateEditorUnit::setUnitPresetArcadeFlag(int slot, bool arcade)
{
    state.setUnitPresetArcadeFlag(slot, arcade);
}

bool UnitStateEditorUnit::isUnitPresetSelected() const
{
    return state.unitPresetMode.load();
}

void UnitStateEditorUnit::setUnitPresetSelected(bool selected)
{
    state.unitPresetMode.store(selected);
}

bool UnitStateEditorUnit::getArcadeMode() const
{
    return state.mbArcadeMode.load();
}

void UnitStateEditorUnit::setArcadeMode(bool arcade)
{
    state.mbArcadeMode.store(arcade);
}

bool UnitStateEditorUnit::isArcadeLinked() const
{
    return state.mbArcadeLinked.load();
}

void UnitStateEditorUnit::setArcadeLinked(bool linked)
{
    state.mbArcadeLinked.store(linked);
}

bool UnitStateEditorUnit::takePresetListChanged()
{
    // Both exchanges run before they are combined, so both flags are lowered; a short-circuiting
    // || would leave the second raised whenever the first was set.
    const bool names = state.presetNamesChanged.exchange(false);
    const bool preset = state.unitPresetChanged.exchange(false);
    return names || preset;
}

void UnitStateEditorUnit::copyPreset(int from, int to)
{
    // Copy goes to the writer's confirmPresetWrite and move to confirmPresetErase; both do nothing
    // without a writer.
    if (auto* w = writerLookup ? writerLookup() : nullptr)
        w->confirmPresetWrite(from, to);
}

void UnitStateEditorUnit::movePreset(int from, int to)
{
    if (auto* w = writerLookup ? writerLookup() : nullptr)
        w->confirmPresetErase(from, to);
}

int UnitStateEditorUnit::getPlayedUnitPreset() const
{
    // Outside unit-preset mode no stored preset counts as played.
    if (! state.unitPresetMode.load())
        return -1;
    const bool twoChannel = state.isTwoChannelDevice();
    // The row holding the played slot differs between the two families.
    const int slot = state.getParameterEntryAt(twoChannel ? ZTParameter::setupPreset : PelkaParameter::setupPreset).value;
    // While the edit buffer plays, the row reads its mark, which is no stored slot.
    return juce::isPositiveAndBelow(slot, UnitFamily::presetNumbersOf(twoChannel).editBufferMark) ? slot : -1;
}

void UnitStateEditorUnit::playUnitPreset(int slot)
{
    // A two-channel unit takes the choice as the command [101, slot], sent whatever the table
    // holds, and its arcade mode follows the values it answers with. A single-channel unit takes
    // it as parameter 38, which the writer would leave out when the table holds the slot already,
    // and the choice takes the slot's arcade flag, as a choice in the editors does (an empty slot's
    // too, which the table's tracking leaves alone).
    if (state.isTwoChannelDevice())
    {
        // Channel 0 is passed explicitly, so the command goes through channel A's row whatever the
        // current channel is.
        state.setChannelParameter(ZTParameter::setupPreset, slot, 0);
        return;
    }
    if (auto* w = writerLookup ? writerLookup() : nullptr)
    {
        // The arcade mode changes only when a writer took the parameter; without one nothing
        // changes.
        w->sendParameter(PelkaParameter::setupPreset, slot);
        state.mbArcadeMode.store(state.getUnitPresetArcadeFlag(slot));
    }
}

void UnitStateEditorUnit::owePresetReplay(const juce::String& serial, int slot)
{
    // Kept in the state's owedOnReturn, which is not tied to the selected unit.
    state.owedOnReturn.owePresetReplay(serial, slot);
}

bool UnitStateEditorUnit::isPresetNameListReceived() const
{
    return state.namesComplete.load();
}

void UnitStateEditorUnit::clearPresetNameListReceived()
{
    state.namesComplete.store(false);
}

bool UnitStateEditorUnit::isPresetDumpReceived() const
{
    auto* r = reader();
    return r != nullptr && r->presetDumpReady.load();
}

void UnitStateEditorUnit::clearPresetDumpReceived()
{
    if (auto* r = reader())
        r->presetDumpReady.store(false);
}

void UnitStateEditorUnit::markActivity()
{
    // Stamps the current time in milliseconds as the last traffic time.
    state.lastTrafficTime.store(juce::Time::currentTimeMillis());
}

int UnitStateEditorUnit::getCurrentChannel() const
{
    // Any stored value other than 1 reads as channel 0, and the setter stores 1 only for 1, so the
    // two agree.
    return state.currentChannel.load() == 1 ? 1 : 0;
}

void UnitStateEditorUnit::setCurrentChannel(int channel)
{
    state.currentChannel.store(channel == 1 ? 1 : 0);
}

SoloState UnitStateEditorUnit::getSoloState() const
{
    // Stored as a number in statusValue119; the setter converts with soloStateNumber and the
    // getter converts back with soloStateFromNumber.
    return soloStateFromNumber(state.statusValue119.load());
}

void UnitStateEditorUnit::setSoloState(SoloState solo)
{
    state.statusValue119.store(soloStateNumber(solo));
}
} // namespace zavori
