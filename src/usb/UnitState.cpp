#include "usb/UnitState.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "data/UnitValueRanges.h"
#include "platform/LogWriter.h"
#include "usb/ParameterSink.h"
#include "usb/UnitProtocol.h"

namespace zavori
{
namespace
{
constexpr std::array<int, 128> makeUnitToPercentTable()
{
    std::array<int, 128> t {};
    for (int v = 0; v < 128; ++v)
        t[static_cast<size_t>(v)] = (200 * v + 127) / 254; // floor(v * 100 / 127 + 0.5)
    return t;
}

constexpr std::array<int, 101> makePercentToUnitTable()
{
    std::array<int, 101> t {};
    for (int p = 0; p <= 100; ++p)
        t[static_cast<size_t>(p)] = (254 * p + 100) / 200; // floor(p * 127 / 100 + 0.5)
    return t;
}

constexpr auto unitToPercentTable = makeUnitToPercentTable();
constexpr auto percentToUnitTable = makePercentToUnitTable();

// The scales of the preset parameters; unit-wide rows are taken as they are.
ValueScale singleChannelScale(int number) noexcept
{
    return number >= 0 && number < singleChannelValueCount ? pelkaParameterTable[static_cast<size_t>(number)].scale
                                                           : ValueScale::asIs;
}

ValueScale twoChannelScale(int n) noexcept
{
    return n >= 0 && n < twoChannelStride ? ztParameterTable[static_cast<size_t>(n)].scale : ValueScale::asIs;
}

bool isSingleChannelPercentNumber(int number) noexcept
{
    return singleChannelScale(number) == ValueScale::percent;
}
} // namespace

UnitState::UnitState()
{
    resetDeviceState();
}

//==============================================================================
juce::String UnitState::getUnitSerial() const
{
    const std::lock_guard<std::mutex> guard(textLock);
    return unitSerial;
}

void UnitState::setUnitSerial(const juce::String& serial)
{
    const std::lock_guard<std::mutex> guard(textLock);
    unitSerial = serial;
}

void UnitState::takeUnit(const juce::String& serial, DeviceType type, const juce::String& displayName)
{
    const std::lock_guard<std::mutex> guard(linkLock);
    currentLink.fetch_add(1);
    {
        const std::lock_guard<std::mutex> texts(textLock);
        unitSerial = serial;
        unitDisplayName = displayName;
    }
    deviceType.store(type);
    // A writer at rest sees at once that its link is gone.
    transfer.writerWakeUp.signal();
}

UnitState::LinkIdentity UnitState::identityToOpen() const
{
    const std::lock_guard<std::mutex> guard(linkLock);
    return { getUnitSerial(), deviceType.load(), currentLink.load() };
}

juce::String UnitState::getUnitDisplayName() const
{
    const std::lock_guard<std::mutex> guard(textLock);
    return unitDisplayName;
}

void UnitState::setUnitDisplayName(const juce::String& name)
{
    const std::lock_guard<std::mutex> guard(textLock);
    unitDisplayName = name;
}

bool UnitState::firmwareBelow(int major, int minor) const noexcept
{
    const int m = firmwareMajor.load();
    return m < major || (m == major && firmwareMinor.load() < minor);
}

//==============================================================================
juce::String UnitState::getUnitPresetName(int preset) const
{
    if (preset < 0 || preset >= presetSlotCount)
        return {};
    const std::lock_guard<std::mutex> guard(textLock);
    return unitPresetNames[static_cast<size_t>(preset)];
}

void UnitState::setUnitPresetName(int preset, const juce::String& name)
{
    if (preset < 0 || preset >= presetSlotCount)
        return;
    const std::lock_guard<std::mutex> guard(textLock);
    unitPresetNames[static_cast<size_t>(preset)] = name;
}

void UnitState::clearUnitPresetNames()
{
    const std::lock_guard<std::mutex> guard(textLock);
    for (auto& name : unitPresetNames)
        name.clear();
}

bool UnitState::getUnitPresetArcadeFlag(int preset) const noexcept
{
    return preset >= 0 && preset < presetSlotCount && unitPresetArcadeFlags[static_cast<size_t>(preset)].load();
}

void UnitState::setUnitPresetArcadeFlag(int preset, bool isArcade) noexcept
{
    if (preset >= 0 && preset < presetSlotCount)
        unitPresetArcadeFlags[static_cast<size_t>(preset)].store(isArcade);
}

//==============================================================================
int UnitState::clampParameterValue(int row, int value) const
{
    int maximum = 127;
    const DeviceType type = deviceType.load();
    if (UnitFamily::isSingleChannel(type))
        maximum = singleChannelUnitMaximum(row);
    else if (UnitFamily::isTwoChannel(type) && row >= 0)
    {
        const bool channelB = row >= twoChannelStride;
        maximum = twoChannelUnitMaximum(channelB ? row - twoChannelStride : row, channelB);
    }
    return juce::jlimit(0, maximum, value);
}

// A named preset is known as soon as its name is; one without a name (an empty or reset slot)
// once every name has come, since before then its name may still be on its way.
bool UnitState::isPresetKnown(int preset, bool twoChannel) const
{
    if (getUnitPresetName(preset).isNotEmpty())
        return true;
    return presetNamesComplete.load() && juce::isPositiveAndBelow(preset, UnitFamily::presetNumbersOf(twoChannel).count);
}

void UnitState::trackPresetMode(int row, int v)
{
    const DeviceType type = deviceType.load();
    if (UnitFamily::hasTwoChannelArcade(type))
    {
        if (row == ZTParameter::arcadeMode)
        {
            mbArcadeMode.store(v != 0);
            programLog.logPrintf("mbArcadeMode : %i", v != 0 ? 1 : 0);
        }
        else if (row == ZTParameter::arcadeLink + twoChannelStride)
        {
            mbArcadeLinked.store(v != 0);
            programLog.logPrintf("mbArcadeLinked : %i", v != 0 ? 1 : 0);
        }
        else if (row == ZTParameter::setupPreset)
        {
            if (unitPresetMode.load() && v != twoChannelEditBuffer && isPresetKnown(v, true))
            {
                unitPresetChanged.store(true);
                presetModeKnown.store(true);
            }
        }
        else if (row == ZTParameter::setupPresetSource)
        {
            if (unitPresetMode.load() && storedValue(ZTParameter::setupPreset) == twoChannelEditBuffer && isPresetKnown(v, true))
            {
                unitPresetChanged.store(true);
                presetDisplayRefresh.store(true);
                presetModeKnown.store(true);
            }
        }
    }
    else if (UnitFamily::isSingleChannel(type))
    {
        if (row == PelkaParameter::setupPresetSource)
        {
            if (unitPresetMode.load() && storedValue(PelkaParameter::setupPreset) == singleChannelEditBuffer
                && isPresetKnown(v, false))
            {
                unitPresetChanged.store(true);
                presetDisplayRefresh.store(true);
                const bool arcade = storedValue(PelkaParameter::arcadeMode) != 0;
                setUnitPresetArcadeFlag(singleChannelEditBuffer, arcade);
                mbArcadeMode.store(arcade);
                presetModeKnown.store(true);
            }
        }
        else if (row == PelkaParameter::setupPreset)
        {
            if (unitPresetMode.load() && v != singleChannelEditBuffer && isPresetKnown(v, false))
            {
                unitPresetChanged.store(true);
                mbArcadeMode.store(getUnitPresetArcadeFlag(v));
                presetModeKnown.store(true);
            }
        }
    }
}

bool UnitState::isPlayingModeKnown() const noexcept
{
    if (! presetModeKnown.load())
        return false;
    const auto given = [this](int row) { return valueGiven[static_cast<size_t>(row)].load(); };
    const DeviceType type = deviceType.load();
    if (UnitFamily::hasTwoChannelArcade(type))
        return given(ZTParameter::arcadeMode) && given(ZTParameter::arcadeLink + twoChannelStride);
    // The letter of a single-channel preset in the unit's list is the mode it was saved in; a
    // preset converted and not saved plays in the other, which only its arcade row tells.
    if (UnitFamily::isSingleChannel(type))
        return given(PelkaParameter::arcadeMode);
    return true;
}

void UnitState::completePresetNames()
{
    if (presetNamesComplete.exchange(true))
        return;
    // The rows say which preset plays (the edit buffer's row tells its source): at most one of
    // the two is taken, as when they are stored.
    const bool twoChannel = isTwoChannelDevice();
    const int presetRow = twoChannel ? ZTParameter::setupPreset : PelkaParameter::setupPreset;
    const int sourceRow = twoChannel ? ZTParameter::setupPresetSource : PelkaParameter::setupPresetSource;
    const bool modeWasKnown = isPlayingModeKnown();
    for (const int row : { presetRow, sourceRow })
        if (valueGiven[static_cast<size_t>(row)].load())
            trackPresetMode(row, storedValue(row));
    if (! modeWasKnown && isPlayingModeKnown())
        markProgress();
}

void UnitState::setProgressListener(std::function<void()> listener)
{
    const std::lock_guard<std::mutex> guard(progressLock);
    progressListener = std::move(listener);
}

bool UnitState::tellProgress()
{
    if (! progressMarked.exchange(false))
        return false;
    const std::lock_guard<std::mutex> guard(progressLock);
    if (progressListener)
        progressListener();
    return true;
}

void UnitState::setChangeListener(std::function<void()> listener)
{
    const std::lock_guard<std::mutex> guard(changeLock);
    changeListener = std::move(listener);
}

void UnitState::tellChange()
{
    const std::lock_guard<std::mutex> guard(changeLock);
    if (changeListener)
        changeListener();
}

void UnitState::storeParameterValue(int row, int value)
{
    if (! isRow(row))
        return;
    const int v = clampParameterValue(row, value);
    const bool modeWasKnown = isPlayingModeKnown();
    trackPresetMode(row, v);
    // A row counts as given only once its value is in, and stops counting before the writer's
    // stand-in goes in: whoever sees it given reads the unit's value, never the stand-in.
    auto& given = valueGiven[static_cast<size_t>(row)];
    if (value == noValueYet)
        given.store(false);
    parameterValues[static_cast<size_t>(row)].store(v);
    if (value != noValueYet)
        given.store(true);
    // The unit has told which preset it plays and its mode, everything the page choice reads.
    if (! modeWasKnown && isPlayingModeKnown())
        markProgress();
}

void UnitState::storeUnitPresetValue(int row, int value)
{
    if (isRow(row))
        unitPresetValues[static_cast<size_t>(row)].store(value);
}

ParameterValue UnitState::getParameterEntryAt(int row) const
{
    return isRow(row) ? parameterValues[static_cast<size_t>(row)].load() : ParameterValue {};
}

ParameterValue UnitState::getParameterEntry(int number, int channel) const
{
    return getParameterEntryAt(number + twoChannelStride * channel);
}

ParameterValue UnitState::getUnitPresetEntry(int number, int channel) const
{
    const int row = number + twoChannelStride * channel;
    return isRow(row) ? unitPresetValues[static_cast<size_t>(row)].load() : ParameterValue {};
}

ParameterValue UnitState::takeParameterEntryAt(int row)
{
    return isRow(row) ? parameterValues[static_cast<size_t>(row)].take() : ParameterValue {};
}

void UnitState::clearParameterChanged(int row)
{
    if (isRow(row))
        parameterValues[static_cast<size_t>(row)].clearChanged();
}

void UnitState::markAllParametersChanged()
{
    for (int row = 0; row < 2 * twoChannelStride; ++row)
        parameterValues[static_cast<size_t>(row)].markChanged();
}

int UnitState::getStatusValue(int index) const
{
    return isRow(index) ? statusValues[static_cast<size_t>(index)].load() : -1;
}

bool UnitState::setStatusValue(int index, int value)
{
    return isRow(index) && statusValues[static_cast<size_t>(index)].exchange(value) != value;
}

//==============================================================================
int UnitState::unitToPercent(int unitValue) noexcept
{
    if (unitValue == -1)
        return -1;
    return unitToPercentTable[static_cast<size_t>(juce::jlimit(0, 127, unitValue))];
}

int UnitState::percentToUnit(int percent) noexcept
{
    return percentToUnitTable[static_cast<size_t>(juce::jlimit(0, 100, percent))];
}

int UnitState::getParameter(int number, bool* changed, bool clear)
{
    const auto entry = clear ? takeParameterEntryAt(number) : getParameterEntryAt(number);
    if (changed != nullptr)
        *changed = entry.changed;
    return isSingleChannelPercentNumber(number) ? unitToPercent(entry.value) : entry.value;
}

int UnitState::getParameterValue(int number) const
{
    const int value = getParameterEntryAt(number).value;
    return isSingleChannelPercentNumber(number) ? unitToPercent(value) : value;
}

void UnitState::setParameter(int number, int value)
{
    if (isSingleChannelPercentNumber(number))
        value = percentToUnit(value);
    if (auto* sink = parameterSink.load(); sink != nullptr && isRow(number))
        sink->setParameter(number, value);
}

int UnitState::channelOrCurrent(int channel) const noexcept
{
    return channel == -1 ? currentChannel.load() : channel;
}

// Numbers above 66 address their row directly (a channel B row or a unit-wide row), whatever
// the channel; n is the parameter number within a channel that decides the conversion.
int UnitState::readChannelRow(int number, int channel, int& n) const noexcept
{
    if (number > twoChannelStride - 1)
    {
        n = number - twoChannelStride;
        return number;
    }
    n = number;
    return number + (channelOrCurrent(channel) == 1 ? twoChannelStride : 0);
}

int UnitState::convertForReadTwoChannel(int n, int stored) noexcept
{
    switch (twoChannelScale(n))
    {
        case ValueScale::pan: return stored == -1 ? -1 : 2 * unitToPercent(stored);
        case ValueScale::percent: return unitToPercent(stored);
        case ValueScale::asIs: break;
    }
    return stored;
}

int UnitState::getChannelParameter(int number, bool* changed, bool clear, int channel)
{
    int n = 0;
    const int row = readChannelRow(number, channel, n);
    // The simulation and effects switches are shown once for both channels: reading either
    // copy lowers both flags, before the value is read (AtomicParameterValue::take).
    if (clear && (n == 0 || n == 17))
        clearParameterChanged(row == n ? n + twoChannelStride : n);
    const auto entry = clear ? takeParameterEntryAt(row) : getParameterEntryAt(row);
    if (changed != nullptr)
        *changed = entry.changed;
    return convertForReadTwoChannel(n, entry.value);
}

bool UnitState::isParameterGiven(int number, int channel) const
{
    int n = 0;
    return isRowGiven(isTwoChannelDevice() ? readChannelRow(number, channel, n) : number);
}

int UnitState::getChannelParameterValue(int number, int channel) const
{
    int n = 0;
    const int row = readChannelRow(number, channel, n);
    return convertForReadTwoChannel(n, getParameterEntryAt(row).value);
}

void UnitState::setChannelParameter(int number, int value, int channel)
{
    auto* sink = parameterSink.load();
    if (number == ZTParameter::setupCompare || number == ZTParameter::setupPreset)
    {
        // The unit takes these two as commands, not as parameter reports.
        storeParameterValue(number, value);
        if (sink != nullptr)
            sink->queueMessage({ number == ZTParameter::setupCompare ? UnitCommand::setCompare : UnitCommand::selectPreset,
                                 static_cast<std::uint8_t>(value & 0xff) });
        return;
    }
    if (sink == nullptr || number < 0)
        return;

    // The pan is written as a percentage too: only its reading is doubled.
    if (twoChannelScale(number) != ValueScale::asIs)
        value = percentToUnit(value);
    else if (number >= twoChannelStride)
    {
        if (isRow(number))
            sink->setParameter(number, value);
        return;
    }
    sink->setParameter(channelOrCurrent(channel) == 1 ? number + twoChannelStride : number, value);
}

//==============================================================================
std::optional<int> UnitState::reportedPreset() const
{
    const int row = isTwoChannelDevice() ? ZTParameter::setupPreset : PelkaParameter::setupPreset;
    if (! UnitFamily::hasPages(deviceType.load()) || ! isRowGiven(row))
        return std::nullopt;
    return storedValue(row);
}

//==============================================================================
void UnitState::resetValues()
{
    for (auto& v : parameterValues) v.reset();
    for (auto& given : valueGiven) given.store(false);
    for (auto& v : unitPresetValues) v.reset();
    for (auto& v : statusValues) v.store(-1);
}

void UnitState::resetDeviceState()
{
    takeUnit({}, DeviceType::none, {});
    // A reply asked for by the unit that was is owed to no other.
    replyRequested.store(false);
    statusValue119.store(0);
    unitParameterChanged.store(false);
    presetNamesComplete.store(false);
    clearUnitPresetNames();
    resetValues();
    cabinetLists.reset();
    presetNamesChanged.store(false);
    presetDisplayRefresh.store(false);
    unitPresetMode.store(true);
    unitPresetChanged.store(true);
    // The mode the last unit played in is not the next one's: until the next unit tells its own,
    // the page choice waits instead of building the last unit's page.
    presetModeKnown.store(false);
    // The channel edited is the unit's own, which it tells when asked: until the next unit has,
    // its pages edit channel A, as at start, not the channel the last unit was on.
    currentChannel.store(0);
    mbArcadeMode.store(false);
    mbArcadeLinked.store(false);
    for (auto& flag : unitPresetArcadeFlags)
        flag.store(false);

    identityByte2.store(255);
    identityByte3.store(255);
    firmwareMajor.store(255);
    firmwareMinor.store(255);
    reportSeen.store(false);
    unitMode.store(UnitMode::unknown);
    identityByte15.store(0);
}
} // namespace zavori
