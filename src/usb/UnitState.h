#pragma once

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "usb/OwedOnReturn.h"
#include "usb/TransferAcknowledgement.h"
#include "usb/UnitCabinetLists.h"
#include "usb/UnitProtocol.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace zavori
{
class ParameterSink;

/** One entry of a value table: the last known value and whether it changed since it was read. */
struct ParameterValue
{
    std::int32_t value = -1;
    bool changed = false;
};

/** A table entry that the USB threads write and the pages poll. The value is written before the
    flag, so a reader that sees the flag sees the value. */
class AtomicParameterValue
{
public:
    ParameterValue load() const noexcept { return { value.load(), changed.load() }; }
    /** Reads the entry and lowers its flag. The flag is lowered before the value is read: a
        store that lands in between raises it again, where lowering it after the read would
        mark that store read while its value was never returned. */
    ParameterValue take() noexcept
    {
        const bool wasChanged = changed.exchange(false);
        return { value.load(), wasChanged };
    }
    void store(std::int32_t v) noexcept { value.store(v); changed.store(true); }
    void reset() noexcept { value.store(-1); changed.store(false); }
    void clearChanged() noexcept { changed.store(false); }
    void markChanged() noexcept { changed.store(true); }

    std::atomic<std::int32_t> value { -1 };
    std::atomic<bool> changed { false };
};

static constexpr int valueTableSize = 256;
using ParameterValueTable = std::array<AtomicParameterValue, valueTableSize>;
using StatusValueTable = std::array<std::atomic<std::int32_t>, valueTableSize>;

/** What the link knows of the connected unit: its identity, the value tables, the preset names,
    the preset-mode tracking, the cabinet lists and the flags the USB threads share with the
    controller. The controller owns one; the writer and reader threads write into it and the
    pages read it.

    Threads: every field is atomic or behind a lock, so any thread may call anything here.
    A table store writes the value before the changed flag. The set operations hand values to
    the writer through the ParameterSink; the sink is installed and replaced on the message
    thread, which is also where the set operations are called. */
class UnitState
{
public:
    /** Presets 0..127 and the single-channel edit buffer 128. */
    static constexpr int presetSlotCount = UnitFamily::presetNumberCount();
    /** The single-channel edit buffer's number, which the current-preset row also reads while
        the unit plays it. */
    static constexpr int singleChannelEditBuffer = UnitFamily::presetNumbersOf(false).editBuffer;
    /** What a two-channel unit's current-preset row reads while it plays its edit buffer: not
        the edit buffer's own number. */
    static constexpr int twoChannelEditBuffer = UnitFamily::presetNumbersOf(true).editBufferMark;
    static_assert(UnitFamily::presetNumbersOf(false).editBufferMark == singleChannelEditBuffer);

    UnitState();

    //==============================================================================
    // Identity of the selected unit.
    std::atomic<DeviceType> deviceType { DeviceType::none };
    std::atomic<UnitMode> unitMode { UnitMode::unknown };
    std::atomic<int> identityByte2 { 255 };
    std::atomic<int> identityByte3 { 255 };
    std::atomic<int> firmwareMajor { 255 };
    std::atomic<int> firmwareMinor { 255 };
    std::atomic<int> identityByte15 { 0 };

    juce::String getUnitSerial() const;
    void setUnitSerial(const juce::String& serial);
    juce::String getUnitDisplayName() const;
    void setUnitDisplayName(const juce::String& name);

    /** Takes another unit: disowns every link opened before (see below) and names the unit,
        serial, type and display name together, once a report being applied has landed. */
    void takeUnit(const juce::String& serial, DeviceType type, const juce::String& displayName);

    bool isSingleChannelDevice() const noexcept { return UnitFamily::isSingleChannel(deviceType.load()); }
    bool isTwoChannelDevice() const noexcept { return UnitFamily::isTwoChannel(deviceType.load()); }

    /** Firmware major.minor compared with the given version (255.255 while unknown). */
    bool firmwareBelow(int major, int minor) const noexcept;

    //==============================================================================
    // Which link the state belongs to. A writer or reader that opens the unit takes the link's
    // number with the identity it opens; each time the state forgets its unit or takes another,
    // the number moves on and every link opened before is disowned: a report it reads, a reply
    // it asks for, a list it commits no longer reaches the state. The old unit's threads go on
    // until the presence timers replace them, and the other unit's reports still come in
    // meanwhile.

    /** What a link opens: the unit the state belongs to, read whole (never one unit's serial
        with another's type), and the link's number. */
    struct LinkIdentity
    {
        juce::String serial;
        DeviceType deviceType = DeviceType::none;
        std::uint32_t link = 0;
    };
    LinkIdentity identityToOpen() const;

    /** False once the state has forgotten the unit the link was opened for. */
    bool belongsTo(std::uint32_t link) const noexcept { return currentLink.load() == link; }

    /** Runs apply while the state belongs to the link, and holds off a change of unit until it
        has returned: what the link's report does lands whole before the state forgets the
        unit, or not at all. False, with apply not run, once the state has gone on. apply must
        not forget the unit itself. */
    template <typename Apply>
    bool whileLinkIsCurrent(std::uint32_t link, Apply&& apply)
    {
        const std::lock_guard<std::mutex> guard(linkLock);
        if (currentLink.load() != link)
            return false;
        apply();
        return true;
    }

    //==============================================================================
    // Link state the USB threads share with each other and with the controller's presence
    // timers.

    /** A reconnection of the USB threads is due (the reader, the presence timers). */
    std::atomic<bool> linkLost { false };
    /** How many times the presence timers replaced the writer and the reader. linkLost stays up
        only until the next replacement: a page that looks now and then compares this count to
        learn of a loss that was over before it looked. */
    std::atomic<int> linkReplacements { 0 };
    /** How many times the player chose a unit (the Device menu, Page Up, Page Down): a link lost
        after a choice went to another unit, not away. */
    std::atomic<int> unitChoices { 0 };
    /** Raised by the reader at every unit report. */
    std::atomic<bool> reportSeen { false };
    /** Last USB traffic of a two-channel unit in milliseconds: every unit report (reader) and
        every report of a file burst (writer). */
    std::atomic<juce::int64> lastTrafficTime { 0 };
    /** The solo state of a two-channel unit (0 none, 1 channel A, 2 channel B): what the unit
        reported with [119, solo] or the editor last set. */
    std::atomic<int> statusValue119 { 0 };

    /** The file-transfer handshake (the reader feeds it, the writer waits on it). */
    TransferAcknowledgement transfer;

    /** Raised by the reader after a report the unit wants answered; the writer's next pass
        sends one reply report and lowers it (several raises before a pass give one reply). */
    std::atomic<bool> replyRequested { false };

    /** The reader's own names-complete flag; lowered at once when [9] is queued. */
    std::atomic<bool> namesComplete { false };

    //==============================================================================
    // Preset-mode tracking.
    std::atomic<int> currentChannel { 0 };
    std::atomic<bool> unitPresetMode { true };
    std::atomic<bool> unitPresetChanged { true };
    std::atomic<bool> presetModeKnown { false };
    std::atomic<bool> presetDisplayRefresh { false };
    std::atomic<bool> presetNamesChanged { false };
    std::atomic<bool> unitParameterChanged { false };
    std::atomic<bool> presetNamesComplete { false };
    std::atomic<bool> mbArcadeMode { false };
    std::atomic<bool> mbArcadeLinked { false };

    /** The unit has told the preset it plays (presetModeKnown) and the mode it plays it in: the
        arcade rows, which come with the values of the preset, not with the row that names it
        (a Halvo's Arcade mode and link are its channels' arcade rows; a single-channel preset's
        letter in the list need not be the mode it plays). What the window waits for before it
        shows the unit's page, the editor or the Arcade page (as wide as the link makes it). */
    bool isPlayingModeKnown() const noexcept;

    /** The last of the unit's preset names has come (the reader, at the end of the list):
        raises presetNamesComplete. The first time since the names were emptied, the preset the
        unit reported playing before then is taken up as if it were reported now: its name may
        only just have come, or it has none. */
    void completePresetNames();

    /** Name of a unit preset, empty when there is no such preset (or the number is outside
        0..128). */
    juce::String getUnitPresetName(int preset) const;
    void setUnitPresetName(int preset, const juce::String& name);
    void clearUnitPresetNames();
    bool getUnitPresetArcadeFlag(int preset) const noexcept;
    void setUnitPresetArcadeFlag(int preset, bool isArcade) noexcept;

    //==============================================================================
    // Value tables.
    ParameterValueTable parameterValues;
    ParameterValueTable unitPresetValues;
    StatusValueTable statusValues;

    /** The unit's cabinet memory and user-impulse banks. */
    UnitCabinetLists cabinetLists { deviceType };

    /** value limited to 0..the row's maximum for the connected unit's family. */
    int clampParameterValue(int row, int value) const;
    /** Clamps, follows the preset mode where the row says which preset is current, then stores
        with the changed flag raised. The value noValueYet (the writer's, as it opens a unit)
        is stored as 0, which completePresetNames does not take for the preset the unit plays. */
    void storeParameterValue(int row, int value);
    static constexpr int noValueYet = -1;
    /** Values of a stored unit preset: no clamping, no tracking. */
    void storeUnitPresetValue(int row, int value);

    ParameterValue getParameterEntryAt(int row) const;
    ParameterValue getParameterEntry(int number, int channel) const;
    ParameterValue getUnitPresetEntry(int number, int channel) const;
    /** The entry with its flag lowered (AtomicParameterValue::take). */
    ParameterValue takeParameterEntryAt(int row);
    void clearParameterChanged(int row);
    /** Raises the flags of both channel blocks (rows 0..133). */
    void markAllParametersChanged();

    int getStatusValue(int index) const;
    /** True when the value differs from the one held before. */
    bool setStatusValue(int index, int value);

    //==============================================================================
    // Parameter operations of the pages, with the percent conversions.
    int getParameter(int number, bool* changed, bool clear);
    int getParameterValue(int number) const;
    void setParameter(int number, int value);

    int getChannelParameter(int number, bool* changed, bool clear, int channel);
    int getChannelParameterValue(int number, int channel) const;
    void setChannelParameter(int number, int value, int channel);
    /** Whether number on channel (ignored by single-channel units) holds a value given since the
        unit was opened, by the unit or by a page; until then it reads the writer's noValueYet,
        stored as 0, which says nothing of the unit. Once it is given, a reading made after this
        answer reads the given value (and its flag): look here first, then read. */
    bool isParameterGiven(int number, int channel) const;
    /** isParameterGiven of a row of the table itself (a channel B row at its own number). */
    bool isRowGiven(int row) const noexcept { return isRow(row) && valueGiven[static_cast<size_t>(row)].load(); }

    /** 0..127 to 0..100. -1 (no value yet) stays -1; other values outside 0..127 are limited
        first. */
    static int unitToPercent(int unitValue) noexcept;
    /** 0..100 to 0..127; values outside 0..100 are limited first. */
    static int percentToUnit(int percent) noexcept;

    /** Where the set operations send: the writer. Null drops the sets. */
    void setParameterSink(ParameterSink* sink) noexcept { parameterSink.store(sink); }
    ParameterSink* getParameterSink() const noexcept { return parameterSink.load(); }

    //==============================================================================
    /** Told (on the reader thread) when the unit has sent something the window waits for before
        it shows the unit's page: its identity, a committed list, the last of its preset names,
        the preset it plays. The listener must return at once (it posts to the message thread);
        an empty one removes it, and once that call has returned the old one is not called
        again. */
    void setProgressListener(std::function<void()> listener);
    /** The decoder marks such a report; the reader tells the listener once the unit pauses, so
        that the window does not act in the middle of a burst whose end it also needs. */
    void markProgress() noexcept { progressMarked.store(true); }
    bool isProgressMarked() const noexcept { return progressMarked.load(); }
    /** Tells the listener of marked progress and clears the mark; false when nothing was marked. */
    bool tellProgress();

    /** Told (on the reader thread) after each report the reader has taken in and when the link
        is given up: whatever polls the tables has something to look at. The same rules as the
        progress listener. */
    void setChangeListener(std::function<void()> listener);
    void tellChange();

    //==============================================================================
    /** What each unit is owed when it comes back (a slot to play again, its store's leave, a
        channel's cabinet), by serial, kept whichever unit the state holds. */
    OwedOnReturn owedOnReturn;

    /** The preset the unit says it plays, its preset row (a single-channel unit's row 38, a
        two-channel unit's 149; the edit buffer's number or mark while that plays), as reported
        since its link opened; none before. */
    std::optional<int> reportedPreset() const;

    //==============================================================================
    /** Sets every table entry to {-1, unchanged} and every status value to -1. */
    void resetValues();

    /** Forgets the unit: disowns its links, then clears identity, tables, names, lists and the
        link's per-unit flags and the channel edited. */
    void resetDeviceState();

private:

    static bool isRow(int row) noexcept { return row >= 0 && row < valueTableSize; }
    int storedValue(int row) const noexcept { return isRow(row) ? parameterValues[static_cast<size_t>(row)].value.load() : -1; }
    void trackPresetMode(int row, int value);
    bool isPresetKnown(int preset, bool twoChannel) const;
    int channelOrCurrent(int channel) const noexcept;
    int readChannelRow(int number, int channel, int& n) const noexcept;
    static int convertForReadTwoChannel(int n, int stored) noexcept;

    mutable std::mutex linkLock; // a report being applied, against a change of unit
    std::atomic<std::uint32_t> currentLink { 1 };
    mutable std::mutex textLock;
    juce::String unitSerial, unitDisplayName;
    std::array<juce::String, presetSlotCount> unitPresetNames;
    std::array<std::atomic<bool>, presetSlotCount> unitPresetArcadeFlags {};
    /** A row holds a value given since the unit was opened, not the writer's noValueYet. */
    std::array<std::atomic<bool>, valueTableSize> valueGiven {};
    std::atomic<ParameterSink*> parameterSink { nullptr };
    std::mutex progressLock;
    std::function<void()> progressListener;
    std::atomic<bool> progressMarked { false };
    std::mutex changeLock;
    std::function<void()> changeListener;
};
} // namespace zavori
