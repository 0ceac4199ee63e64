/*
 * Turns each report read from the unit into changes to the shared UnitState and to the reader's
 * ReaderState. decode checks the size and the unit family, records the time and arguments of the
 * report, and then dispatches on byte 0 to one decoder per report kind. Most paths end in
 * acknowledge, which asks the writer thread to reply to the report. Rejected reports get no reply.
 * The identity report queues the start-up requests through the writer sink and may arm an owed
 * preset replay. That replay is settled later, when a parameter report or a two-channel preset
 * status brings the preset row. lastChanged tells the caller whether the report changed what the
 * window shows.
 */
#include "usb/UnitReportDecoder.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "platform/QLActionBroadcaster.h"
#include "usb/ParameterSink.h"
#include "usb/ReaderState.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitState.h"
#include "usb/UnitText.h"

#include <array>

namespace zavori
{
// A view of one report. The family flag and the clock reading are fixed once per report, so every
// step of decoding uses the same time.
struct UnitReportDecoder::Report
{
    const std::uint8_t* bytes;
    bool singleChannel;
    juce::int64 now;

    // No bounds check: decode builds a Report only over at least reportSize bytes, and each byte
    // reads as 0..255.
    int operator[](int i) const noexcept { return bytes[i]; }
    int code() const noexcept { return bytes[0]; }
};

namespace
{
// A preset number above this is rejected by the dump and name decoders.
constexpr int highestPreset = UnitState::presetSlotCount - 1;
constexpr auto singleChannelPresets = UnitFamily::presetNumbersOf(false);
constexpr auto twoChannelPresets = UnitFamily::presetNumbersOf(true);
/** A two-channel dump of the edit buffer carries the unit's current settings. */
constexpr int currentPresetDump = twoChannelPresets.editBuffer;
constexpr int singleChannelValues = singleChannelValueCount;
// The number of values per channel in a two-channel block, the same as the channel B row offset.
constexpr int twoChannelValues = twoChannelStride;

// Single-channel preset dumps: a value above its row's maximum is replaced. Rows 8..12 (the
// cabinet and the user impulse of banks 0..3) are limited by what the unit holds, row 34 (the
// Arcade flag) not at all.
struct DumpLimit
{
    // The highest value a dump may carry for this row.
    int maximum;
    // The value written instead when the dump carries more than the maximum.
    int replacement;
};

// One pair per single-channel value row, in row order. For example, a row with {7, 4} keeps 7 and
// turns 9 into 4.
constexpr std::array<DumpLimit, singleChannelValues> singleChannelDumpLimits { {
    { 1, 0 }, { 7, 4 }, { 30, 10 }, { 127, 64 }, { 127, 64 }, { 1, 1 }, { 1, 1 }, { 4, 0 },
    { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 },
    { 7, 5 }, { 127, 0 }, { 127, 0 }, { 1, 1 }, { 1, 0 }, { 1, 0 },
    { 40, 20 }, { 40, 20 }, { 40, 20 }, { 40, 20 }, { 40, 20 },
    { 95, 89 }, { 1, 0 }, { 7, 0 }, { 127, 63 }, { 1, 0 }, { 30, 10 }, { 44, 22 }, { 44, 22 },
    { 40, 20 }, { 95, 89 }, { 255, 0 },
} };
} // namespace

// A missing poster or clock falls back to broadcasting the text and to the wall clock in
// milliseconds, so tests can inject both.
UnitReportDecoder::UnitReportDecoder(UnitState& u, ReaderState& r, ParameterSink* w, Poster p, Clock c)
    : unit(u), reader(r), writer(w), poster(std::move(p)), clock(std::move(c))
{
    if (! poster)
        poster = [](const juce::String& text) { QLActionBroadcaster::post(text); };
    if (! clock)
        clock = [] { return juce::Time::currentTimeMillis(); };
}

// Only logs; the state is left as it is and acknowledge is not called, so the unit gets no reply
// to a rejected report.
UnitReportDecoder::Result UnitReportDecoder::reject(const Report& r, const char* reason, int value)
{
    programLog.logPrintf("USB report %i ignored: %s %i", r.code(), reason, value);
    return Result::rejected;
}

// The flag is stored before the signal, so the writer, once woken, finds the reply requested.
void UnitReportDecoder::acknowledge()
{
    unit.replyRequested.store(true);
    unit.transfer.writerWakeUp.signal();
}

void UnitReportDecoder::post(const char* message)
{
    poster(juce::String(message));
}

// A null or short report is logged and rejected. A device type without pages is ignored before any
// timestamp is taken, so its reports do not count as signs of life. lastChanged starts true, and
// only the status-values path recomputes it, so every other kind of report counts as a change.
UnitReportDecoder::Result UnitReportDecoder::decode(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < reportSize)
    {
        programLog.logPrintf("USB report ignored: %i bytes", static_cast<int>(bytes == nullptr ? 0 : size));
        return Result::rejected;
    }
    const DeviceType type = unit.deviceType.load();
    if (! UnitFamily::hasPages(type))
        return Result::ignored;

    const Report r { bytes, UnitFamily::isSingleChannel(type), clock() };
    lastChanged = true;

    // Every report is a sign of life, whatever it carries.
    unit.reportSeen.store(true);
    reader.lastEventTime.store(r.now);
    juce::int64 noReportYet = 0;
    // The exchange succeeds only while firstReportTime still holds 0, so only the first report
    // since then records its time and counts as the first.
    const bool firstReport = reader.firstReportTime.compare_exchange_strong(noReportYet, r.now);
    // Only two-channel units stamp lastTrafficTime here; the reader's silence check works from it.
    if (! r.singleChannel)
        unit.lastTrafficTime.store(r.now);
    for (int i = 0; i < 4; ++i)
        reader.lastArguments[static_cast<size_t>(i)].store(r[i + 1]);

    switch (r.code())
    {
        case UnitMessage::parameter: return decodeParameter(r);
        case UnitMessage::presetDump: return r.singleChannel ? decodeSingleChannelDump(r) : decodeTwoChannelDump(r);
        case UnitMessage::presetName: return decodePresetName(r);
        case UnitMessage::status: return decodeStatus(r);
        case UnitMessage::statusValues:
        {
            const auto result = decodeStatusValues(r);
            // The first report of a unit is news whatever it carries.
            lastChanged = lastChanged || firstReport;
            return result;
        }
        case UnitMessage::listBlock: return decodeListBlock(r);
        case UnitMessage::listAnnouncement: return decodeListAnnouncement(r);
        case UnitMessage::progress: return decodeProgress(r);
        case UnitMessage::identity: return decodeIdentity(r);
        // An empty report is only answered.
        case UnitMessage::noData: acknowledge(); return Result::handled;
        default: return Result::ignored;
    }
}

// Stores the row and its value, flags a preset display refresh and replies. When the row is the
// unit's setup preset row, it also settles a replay that the identity report left waiting for it.
UnitReportDecoder::Result UnitReportDecoder::decodeParameter(const Report& r)
{
    unit.storeParameterValue(r[1], r[2]);
    if (r.singleChannel)
        unit.unitParameterChanged.store(true);
    acknowledge();
    unit.presetDisplayRefresh.store(true);
    if (r[1] == (r.singleChannel ? PelkaParameter::setupPreset : ZTParameter::setupPreset))
        settleOwedReplay();
    return Result::handled;
}

// Checks each value before it reaches the reader. For the cabinet row, a count of 3 keeps a value
// of 3 and turns 5 into 0. Each bank's impulse row is checked against that bank's count in the
// same way. noImpulse stays true only if every bank is empty. Every other row, except the arcade
// row, follows its DumpLimit.
UnitReportDecoder::Result UnitReportDecoder::decodeSingleChannelDump(const Report& r)
{
    const int preset = r[1];
    if (preset > highestPreset)
        return reject(r, "preset", preset);

    const auto& lists = unit.cabinetLists;
    const int cabinetCount = lists.getUnitCabinetCount();
    bool noImpulse = true;
    std::array<int, singleChannelValues> values {};
    for (int j = 0; j < singleChannelValues; ++j)
    {
        int v = r[j + 2];
        if (j == PelkaParameter::cabinet)
            v = v > cabinetCount ? 0 : v;
        else if (j >= PelkaParameter::wave0 && j < PelkaParameter::wave0 + UnitCabinetLists::singleChannelBanks)
        {
            const int count = lists.getUserImpulseCount(j - PelkaParameter::wave0);
            noImpulse = noImpulse && count == 0;
            v = v > count ? 0 : v;
        }
        else if (j != PelkaParameter::arcadeMode && v > singleChannelDumpLimits[static_cast<size_t>(j)].maximum)
            v = singleChannelDumpLimits[static_cast<size_t>(j)].replacement;
        values[static_cast<size_t>(j)] = v;
    }
    // The arcade flag is read from the unclamped arcade row.
    unit.setUnitPresetArcadeFlag(preset, values[PelkaParameter::arcadeMode] != 0);

    if (cabinetCount == 0 && noImpulse)
    {
        // Without anything to load the unit would play through an empty simulation.
        programLog.logPrintf("thePreset[PARAM_SIMUHP_ONOFF] = 0");
        values[PelkaParameter::simuOnOff] = 0;
    }
    // The number and the ready flag are stored after the values, so whoever sees presetDumpReady
    // finds both already written.
    reader.setPresetDumpValues(0, values.data(), singleChannelValues);
    reader.presetDumpNumber.store(preset);
    reader.presetDumpReady.store(true);
    acknowledge();
    return Result::handled;
}

// Copies a full channel's worth of the reader's dump buffer into channel rows: channel 1's value i
// goes to row i + twoChannelStride. A dump of the edit buffer updates the current parameters; any
// other preset goes to the unit's preset table.
void UnitReportDecoder::storeTwoChannelBlock(int preset, int channel)
{
    const auto dump = reader.getPresetDump();
    for (int i = 0; i < twoChannelValues; ++i)
    {
        const int row = channel * twoChannelStride + i;
        if (preset == currentPresetDump)
            unit.storeParameterValue(row, dump[static_cast<size_t>(i)]);
        else
            unit.storeUnitPresetValue(row, dump[static_cast<size_t>(i)]);
    }
}

UnitReportDecoder::Result UnitReportDecoder::decodeTwoChannelDump(const Report& r)
{
    const int preset = r[1];
    const int channel = r[2];
    // Firmware majors above 3 send each channel in two halves, marked by byte 3; older firmware
    // uses the single-report layout below.
    const bool newerLayout = unit.firmwareMajor.load() > 3;
    // Every check comes before the first store, so a rejected report changes no state.
    if (preset > highestPreset)
        return reject(r, "preset", preset);
    if (channel > 1)
        return reject(r, "channel", channel);
    if (newerLayout && r[3] != 1 && r[3] != 2)
        return reject(r, "half", r[3]);

    unit.unitMode.store(UnitMode::normal);
    std::array<int, ReportSize::olderDumpValues> values {};
    bool blockComplete = false;
    if (newerLayout)
    {
        const bool firstHalf = r[3] == 1;
        const int first = firstHalf ? 0 : ReportSize::blockHalfValues;
        // The first half carries 60 values from byte 4. The second carries the rest of the channel
        // (twoChannelValues minus 60) into positions 60 onward.
        const int count = firstHalf ? ReportSize::blockHalfValues : twoChannelValues - ReportSize::blockHalfValues;
        for (int i = 0; i < count; ++i)
            values[static_cast<size_t>(i)] = r[4 + i];
        reader.setPresetDumpValues(first, values.data(), count);
        reader.setChannelDumpValues(channel, first, values.data(), count);
        // A channel is stored only once its second half has arrived; the block is complete after
        // channel B's second half.
        if (! firstHalf)
        {
            unit.setUnitPresetArcadeFlag(preset, values[ZTParameter::arcadeMode - ReportSize::blockHalfValues] != 0);
            storeTwoChannelBlock(preset, channel);
            blockComplete = channel == 1;
        }
    }
    else
    {
        // Older firmware: channel A in one report of 61 values, then six values for channel B
        // over what the previous report left in the block.
        const int count = channel == 1 ? ReportSize::olderDumpChannelBValues : ReportSize::olderDumpValues;
        // Example: channel B's report writes dump positions 0..5, and the later positions still
        // hold what channel A's report left there.
        for (int i = 0; i < count; ++i)
            values[static_cast<size_t>(i)] = r[3 + i];
        reader.setPresetDumpValues(0, values.data(), count);
        storeTwoChannelBlock(preset, channel);
        blockComplete = channel == 1;
    }
    if (blockComplete)
    {
        reader.presetDumpNumber.store(preset);
        reader.presetDumpReady.store(true);
        unit.presetDisplayRefresh.store(true);
    }
    acknowledge();
    return Result::handled;
}

// Where the name starts depends on the family and firmware. Single-channel firmware below 2.29 has
// shorter names and fewer presets. Below 3.11 the name starts at byte 2 with no arcade byte; from
// 3.11 on, byte 2 is the arcade flag and the name starts at byte 3. Two-channel firmware majors up
// to 3 send no arcade byte, so the flag is cleared.
UnitReportDecoder::Result UnitReportDecoder::decodePresetName(const Report& r)
{
    const int preset = r[1];
    if (preset > highestPreset)
        return reject(r, "preset", preset);

    juce::String name;
    int lastPreset = twoChannelPresets.count - 1;
    if (r.singleChannel)
    {
        const bool shortNames = unit.firmwareBelow(2, 29);
        const int length = shortNames ? singleChannelNameLengthBeforeFirmware229 : singleChannelPresets.nameLength;
        lastPreset = (shortNames ? singleChannelPresetsBeforeFirmware229 : singleChannelPresets.count) - 1;
        if (unit.firmwareBelow(3, 11))
            name = unitBytesToText(r.bytes + 2, length);
        else
        {
            name = unitBytesToText(r.bytes + 3, length);
            unit.setUnitPresetArcadeFlag(preset, r[2] != 0);
        }
    }
    else if (unit.firmwareMajor.load() <= 3)
    {
        name = unitBytesToText(r.bytes + 2, twoChannelPresets.nameLength);
        unit.setUnitPresetArcadeFlag(preset, false);
    }
    else
    {
        name = unitBytesToText(r.bytes + 3, twoChannelPresets.nameLength);
        unit.setUnitPresetArcadeFlag(preset, r[2] != 0);
    }

    reader.setLastPresetName(name);
    unit.setUnitPresetName(preset, name);
    acknowledge();
    unit.presetNamesChanged.store(true);

    // A single-channel unit's list ends with its last preset once preset 0's report has come,
    // so that the name of the last slot alone (after a save to it) completes nothing. An erased
    // slot 0 has an empty name and still counts as having come.
    if (preset == 0)
        firstPresetNameReceived = true;
    // A two-channel name list ends as soon as the last preset's name comes.
    const bool listEnds = preset == lastPreset && (! r.singleChannel || firstPresetNameReceived);
    if (listEnds)
    {
        // namesComplete is set before completePresetNames and markProgress, so the window, once
        // told, finds it set.
        unit.namesComplete.store(true);
        unit.completePresetNames();
        unit.markProgress();
    }
    return Result::handled;
}

// Statuses that break out of the switch are answered at the end. The two file statuses return
// early with their own pacing, and a rejected channel gets no reply. Two-channel-only statuses
// from a single-channel unit are only answered.
UnitReportDecoder::Result UnitReportDecoder::decodeStatus(const Report& r)
{
    const bool two = ! r.singleChannel;
    switch (r[1])
    {
        case UnitStatus::operationFinished:
            // The message is handled on the message thread, maybe at once: everything it may
            // look at is set first.
            unit.transfer.operationFinished();
            reader.operationDone.store(true);
            post("CommandFinOperation");
            break;

        case UnitStatus::presetCabinetName:
            if (r.singleChannel)
                reader.setPresetCabinetName(unitBytesToText(r.bytes + 2, UnitCabinetLists::nameLength));
            else if (r[3] == 0)
                reader.setPresetCabinetNameA(unitBytesToText(r.bytes + 4, UnitCabinetLists::nameLength));
            else
                reader.setPresetCabinetNameB(unitBytesToText(r.bytes + 4, UnitCabinetLists::nameLength));
            break;

        case UnitStatus::listSent:
        {
            const int list = r[2];
            // Lists above 7 are rejected without a reply.
            if (list > UnitList::all)
                return reject(r, "list", list);
            // For all lists, the commit times and counts are stamped for ReaderState::listCount
            // lists on single-channel units and for 2 on two-channel units; operationDone is not
            // raised.
            if (list == UnitList::all)
            {
                unit.cabinetLists.commitUnitCabinetLists();
                const int lists = r.singleChannel ? ReaderState::listCount : 2;
                for (int i = 0; i < lists; ++i)
                {
                    reader.listCommitTimes[static_cast<size_t>(i)].store(r.now);
                    ++reader.listCommitCounts[static_cast<size_t>(i)];
                }
            }
            else
            {
                // A single list is committed with a filter pass requested, and the pending
                // operation is marked done.
                unit.cabinetLists.commitUnitCabinetList(list, true);
                reader.operationDone.store(true);
                if (list < ReaderState::listCount)
                {
                    reader.listCommitTimes[static_cast<size_t>(list)].store(r.now);
                    ++reader.listCommitCounts[static_cast<size_t>(list)];
                }
            }
            // After the commit: the factory reset reads the committed list when this arrives.
            post("CommandFinFat");
            unit.markProgress();
            break;
        }

        case UnitStatus::fileAcknowledged:
            unit.transfer.acknowledge(r.now);
            // Firmware files of two-channel units and every single-channel file are paced by
            // this status alone; a reply would be taken as the next step.
            if (two && ! unit.transfer.isFirmwareTransfer())
                acknowledge();
            return Result::handled;

        case UnitStatus::fileEnded:
            // The unit's family is passed on, and no reply is queued.
            unit.transfer.endedByUnit(r.singleChannel);
            return Result::handled;

        case UnitStatus::presetSelected:
        case UnitStatus::presetPlaying:
            if (two)
            {
                // Along with parameter reports, this is the second path that brings the preset row
                // that a waiting replay needs.
                unit.storeParameterValue(ZTParameter::setupPreset, r[2]);
                unit.presetDisplayRefresh.store(true);
                settleOwedReplay();
            }
            break;

        case UnitStatus::compare:
            if (two)
                unit.storeParameterValue(ZTParameter::setupCompare, r[2]);
            break;

        case UnitStatus::solo:
            // The raw solo number is stored as sent.
            if (two)
                unit.statusValue119.store(r[2]);
            break;

        case UnitStatus::channel:
            if (two)
            {
                // Only channels 0 and 1 are taken; a larger number is rejected before
                // currentChannel changes.
                if (r[2] > 1)
                    return reject(r, "channel", r[2]);
                unit.currentChannel.store(r[2]);
            }
            break;

        case UnitStatus::transferHold:
            if (two)
                unit.transfer.requestHold();
            break;

        default:
            break;
    }
    acknowledge();
    return Result::handled;
}

UnitReportDecoder::Result UnitReportDecoder::decodeStatusValues(const Report& r)
{
    bool changed = false;
    if (r.singleChannel)
    {
        // Byte 5 carries nothing the editor shows; entry 4 stays as it is.
        constexpr std::array<std::pair<int, int>, 5> byteToEntry { { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 6, 5 } } };
        // The setter is called before the OR, so every entry is written even after an earlier one
        // has reported a change.
        for (const auto& [byte, entry] : byteToEntry)
            changed = unit.setStatusValue(entry, r[byte]) || changed;
    }
    else
    {
        // Two-channel units fill entries 0..20 from bytes 1..21.
        for (int entry = 0; entry <= 20; ++entry)
            changed = unit.setStatusValue(entry, r[entry + 1]) || changed;
    }
    // Only a status-values report can set lastChanged to false: when no entry changed, the window
    // is not told.
    lastChanged = changed;
    acknowledge();
    return Result::handled;
}

UnitReportDecoder::Result UnitReportDecoder::decodeListBlock(const Report& r)
{
    auto& lists = unit.cabinetLists;
    const int list = r[1];
    const int entry = r[2];
    const int block = r[3];
    // Lists above 5 are rejected without a reply; list 5 blocks are answered but not stored.
    if (list > UnitList::ignored)
        return reject(r, "list", list);
    if (list == UnitList::ignored)
    {
        acknowledge();
        return Result::handled;
    }
    const bool cabinets = list == UnitList::cabinets;
    // For lists 1..4 this gives banks 0..3; for the cabinet list the value is not used.
    const int bank = list - UnitList::firstUserBank;
    if (! cabinets && bank >= lists.userImpulseBankCount())
        return reject(r, "bank", bank);
    // Each byte is 0..255, so only the upper bounds need checking.
    if (entry >= (cabinets ? lists.cabinetSlotCount() : UnitCabinetLists::userImpulseSlots))
        return reject(r, "entry", entry);

    const int entrySize = cabinets ? UnitCabinetLists::cabinetEntrySize : UnitCabinetLists::userImpulseEntrySize;
    // The unit marks a free slot by its first byte and sends no data for it: the block clears
    // the entry after its first five bytes.
    const bool freeSlot = block == 0 && UnitCabinetLists::isFreeSlotKind(r[4]);
    for (int j = 0; j < ReportSize::listBlockBytes; ++j)
    {
        // Block b fills bytes 60*b onward and stops at the entry's end. For example, block 3 of a
        // 217-byte cabinet fills bytes 180..216, and block 1 of a 96-byte impulse fills bytes
        // 60..95. A free slot instead zeroes offsets 5..64 and leaves bytes 0..4 as staging holds
        // them.
        const int offset = freeSlot ? j + 5 : ReportSize::listBlockBytes * block + j;
        const auto value = static_cast<std::uint8_t>(freeSlot ? 0 : r[j + 4]);
        if (offset >= entrySize)
            break;
        if (cabinets)
            lists.setStagedCabinetByte(entry, offset, value);
        else
            lists.setStagedUserImpulseByte(bank, entry, offset, value);
    }
    acknowledge();
    return Result::handled;
}

UnitReportDecoder::Result UnitReportDecoder::decodeListAnnouncement(const Report& r)
{
    // Only a two-channel unit whose bytes 1 and 2 are both 0 (neither can be negative) commits its
    // cabinets and its one bank, without a filter pass. Every other announcement is only answered.
    if (! r.singleChannel && r[1] + r[2] == 0)
    {
        unit.cabinetLists.commitUnitCabinetList(0, false);
        unit.cabinetLists.commitUnitCabinetList(1, false);
        reader.listCommitTimes[0].store(r.now);
        reader.listCommitTimes[1].store(r.now);
        ++reader.listCommitCounts[0];
        ++reader.listCommitCounts[1];
        unit.markProgress();
    }
    acknowledge();
    return Result::handled;
}

UnitReportDecoder::Result UnitReportDecoder::decodeProgress(const Report& r)
{
    // Example: [8, 1, 5, 3, 12] sets the progress to 3 / 12 = 0.25.
    if (r.singleChannel)
    {
        // A total of 0 would give no meaningful fraction; the last progress stays.
        if (r[1] == UnitProgress::operationClass && r[2] == UnitProgress::fraction && r[4] != 0)
            reader.setProgress(static_cast<float>(r[3]) / static_cast<float>(r[4]));
    }
    else if (r[1] == UnitProgress::operationClass
             && (r[2] == UnitProgress::operationEnd || r[2] == UnitProgress::operationEndAlso))
        reader.operationDone.store(true);
    acknowledge();
    return Result::handled;
}

UnitReportDecoder::Result UnitReportDecoder::decodeIdentity(const Report& r)
{
    // An unknown type number is rejected before any identity field is stored.
    const DeviceType type = deviceTypeFromNumber(r[6]);
    if (type == DeviceType::none)
        return reject(r, "device type", r[6]);

    unit.unitMode.store(unitModeFromReport(static_cast<std::uint8_t>(r[1])));
    unit.identityByte2.store(r[2]);
    unit.identityByte3.store(r[3]);
    unit.firmwareMajor.store(r[4]);
    unit.firmwareMinor.store(r[5]);
    unit.deviceType.store(type);
    // r.singleChannel still reflects the device type held before this report, so the family of the
    // earlier type decides whether byte 15 is stored and whether the report is answered.
    if (! r.singleChannel)
        unit.identityByte15.store(r[15]);

    // For example, bytes 3 and 11 give the text "3.11", with two decimals.
    const juce::String version(r[4] + r[5] / 100.0, 2);
    programLog.logPrintf("Corvane Device serial %s version %s mode = %i", unit.getUnitSerial(), version,
                         unitModeNumber(unit.unitMode.load()));
    if (r.singleChannel)
        acknowledge();

    unit.markProgress();

    // Cleared on every identity report, so a replay armed by an earlier identity does not carry
    // over to this one. Start-up requests are queued only in normal mode and only with a writer.
    replayAwaitsPreset = false;
    if (unit.unitMode.load() == UnitMode::normal && writer != nullptr)
    {
        // A unit owed a slot to play again is told so before its values are read, but only while
        // it still plays the slot (OwedOnReturn): its values ([10]) wait for the preset row that
        // comes with its unit-wide values ([11]), settleOwedReplay.
        replayAwaitsPreset = unit.owedOnReturn.presetReplayOwed(unit.getUnitSerial()).has_value();
        // One request: the preset names ([9]) reach the unit before the values ([10]), so that
        // the preset row is taken as it comes; one that comes before the last name waits for it.
        if (r.singleChannel)
        {
            // When a replay is owed, [10] is left out: settleOwedReplay asks for the values, or
            // selects the preset, once the preset row has come.
            if (replayAwaitsPreset)
                writer->queueMessages({ { UnitCommand::askList, UnitList::all },
                                       { UnitCommand::askUnitWideValues },
                                       { UnitCommand::askPresetNames } });
            else
                writer->queueMessages({ { UnitCommand::askList, UnitList::all },
                                       { UnitCommand::askPresetValues },
                                       { UnitCommand::askUnitWideValues },
                                       { UnitCommand::askPresetNames } });
        }
        else if (replayAwaitsPreset)
            writer->queueMessages({ { UnitCommand::askList, UnitList::all },
                                   { UnitCommand::askUnitWideValues },
                                   { UnitCommand::askPresetNames },
                                   { UnitCommand::askCurrentChannel },
                                   { UnitCommand::askCompare },
                                   { UnitCommand::askSolo } });
        else
            writer->queueMessages({ { UnitCommand::askList, UnitList::all },
                                   { UnitCommand::askPresetValues },
                                   { UnitCommand::askUnitWideValues },
                                   { UnitCommand::askPresetNames },
                                   { UnitCommand::askCurrentChannel },
                                   { UnitCommand::askCompare },
                                   { UnitCommand::askSolo } });
    }
    return Result::handled;
}

// Does nothing until a replay is armed, a writer exists and the unit has reported its preset; the
// flag then stays armed for a later call. The flag is cleared before the replay is taken, so each
// identity report settles at most one replay.
void UnitReportDecoder::settleOwedReplay()
{
    const auto reported = unit.reportedPreset();
    if (! replayAwaitsPreset || writer == nullptr || ! reported)
        return;
    replayAwaitsPreset = false;
    const auto serial = unit.getUnitSerial();
    const auto replay = unit.owedOnReturn.takePresetReplay(serial, *reported);
    // No replay owed for the reported preset: the values request that the identity report left out
    // is queued now.
    if (! replay)
    {
        writer->queueMessage({ UnitCommand::askPresetValues });
        return;
    }
    // The log shows the preset counted from 1.
    programLog.logPrintf("Corvane Device serial %s: told to play its preset %i again", serial, *replay + 1);
    if (unit.isSingleChannelDevice())
    {
        // The choice is a value, which goes before the messages of its turn; the unit answers
        // it with the preset's values.
        writer->sendParameter(PelkaParameter::setupPreset, *replay);
        writer->queueMessage({ UnitCommand::askPresetValues });
    }
    else
        // [101] is answered as [10] is, with the preset's values, and stands in for it.
        writer->queueMessage({ UnitCommand::selectPreset, static_cast<std::uint8_t>(*replay) });
}
} // namespace zavori
