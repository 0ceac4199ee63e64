// The answers of an EmulatedUnit to the host's reports (the table at the top of EmulatedUnit.h).
// Everything here runs with the unit's lock held.

#include "emulator/EmulatedUnit.h"

#include "data/FirmwareFile.h"
#include "data/ParameterTables.h"
#include "usb/FileTransferRequest.h"
#include "usb/UnitCabinetLists.h"
#include "usb/UnitProtocol.h"

namespace zavori
{
// Keeps only the low eight bits, so 300 goes out as 44 and -1 as 255; every value the unit writes
// into a report byte passes through here.
static std::uint8_t low8(int v) noexcept
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

// Writes exactly count bytes from position at, padding with zeros after the text and cutting a
// longer text short; it also stops at the report's end, so a field near the end is truncated
// rather than overrun. Each character keeps only its low byte.
static void putText(UsbReport& r, size_t at, const juce::String& text, int count)
{
    for (int i = 0; i < count && at + static_cast<size_t>(i) < r.size(); ++i)
        r[at + static_cast<size_t>(i)] = i < text.length() ? low8(static_cast<int>(text[i])) : 0;
}

// Reads up to count bytes from position at, stopping at the first zero byte or the report's end;
// each byte becomes one character, so for single-byte text it undoes putText.
static juce::String takeText(const UsbReport& r, size_t at, int count)
{
    juce::String text;
    for (int i = 0; i < count && at + static_cast<size_t>(i) < r.size(); ++i)
    {
        const auto c = r[at + static_cast<size_t>(i)];
        if (c == 0)
            break;
        text += juce::String::charToString(static_cast<juce::juce_wchar>(c));
    }
    return text;
}

// A slot's first byte holds its kind; any slot whose kind UnitCabinetLists does not count as free
// is treated as holding an entry, which is how list sending and insertEntry find occupied slots.
static bool inUse(std::uint8_t kind) noexcept
{
    return ! UnitCabinetLists::isFreeSlotKind(kind);
}

// The unit keeps each bank without gaps: an erased entry's followers move up one slot, an entry
// written to a slot is put in before the entry there, and a moved entry is taken out of its slot
// and put in before the entry at its new one.
template <typename Entry>
static void eraseClosingGap(std::vector<Entry>& bank, size_t slot)
{
    // An out-of-range slot is ignored. Appending a value-initialised entry after the erase keeps
    // the bank's size fixed: erasing slot 0 of [A, B, C] gives [B, C, and a zero-filled entry].
    if (slot >= bank.size())
        return;
    bank.erase(bank.begin() + static_cast<std::ptrdiff_t>(slot));
    bank.push_back({});
}

template <typename Entry>
static void insertEntry(std::vector<Entry>& bank, size_t slot, const Entry& entry)
{
    if (slot >= bank.size())
        return;
    // Looks from the target slot onward for the first free slot. Removing that free slot and then
    // inserting at the target keeps the size fixed and shifts only the entries in between: bank
    // [A, B, free, C] with slot 0 becomes [new, A, B, C].
    size_t freeSlot = slot;
    while (freeSlot < bank.size() && inUse(bank[freeSlot][0]))
        ++freeSlot;
    // A full bank from the slot on: the entry there is overwritten rather than one pushed out.
    if (freeSlot == bank.size())
    {
        bank[slot] = entry;
        return;
    }
    bank.erase(bank.begin() + static_cast<std::ptrdiff_t>(freeSlot));
    bank.insert(bank.begin() + static_cast<std::ptrdiff_t>(slot), entry);
}

template <typename Entry>
static void moveEntry(std::vector<Entry>& bank, size_t from, size_t to)
{
    // Both indices must lie inside the bank, or nothing changes. The entry is copied before the
    // erase, and the insert uses the shortened vector's index, so moving 0 to 2 in [A, B, C, D]
    // gives [B, C, A, D].
    if (from >= bank.size() || to >= bank.size())
        return;
    const auto entry = bank[from];
    bank.erase(bank.begin() + static_cast<std::ptrdiff_t>(from));
    bank.insert(bank.begin() + static_cast<std::ptrdiff_t>(to), entry);
}

// Every report the unit sends starts here, zero-filled, so any byte the caller leaves unset goes
// out as zero.
static UsbReport startReport(int code)
{
    UsbReport r {};
    r[0] = low8(code);
    return r;
}

void EmulatedUnit::handle(const UsbReport& r)
{
    // The first byte picks the handler; a report of any other kind is ignored.
    switch (r[0])
    {
        case HostReportKind::parameter: handleParameter(r); break;
        case HostReportKind::block: handleBlock(r); break;
        case HostReportKind::name: handleName(r); break;
        case HostReportKind::command: handleCommand(r); break;
        case HostReportKind::fileHeader:
        case HostReportKind::fileData:
        case HostReportKind::fileEnd: handleFileReport(r); break;
        // A reply from the host is only counted and gets no answer.
        case HostReportKind::reply: ++replies; break;
        default: break;
    }
}

void EmulatedUnit::handleParameter(const UsbReport& r)
{
    // The row comes from one byte, so the index into parameters is at most 255.
    const int row = r[1];
    parameters[static_cast<size_t>(row)] = r[2];
    // On a single-channel unit, writing a valid preset number into the current-preset row switches
    // to that preset and sends every channel row back so the host sees the loaded values; a number
    // at or above presetCount is only stored.
    if (! family.twoChannel && row == family.currentPresetRow && r[2] < family.presetCount)
    {
        loadPreset(r[2]);
        emitRows(0, family.valuesPerChannel - 1);
    }
}

void EmulatedUnit::handleBlock(const UsbReport& r)
{
    const int preset = r[1];
    if (! family.twoChannel)
    {
        // A single-channel block carries all 35 preset values in one report, starting at byte 3.
        std::vector<int> values(35);
        for (size_t i = 0; i < 35; ++i)
            values[i] = r[3 + i];
        if (preset == family.editBufferPreset)
        {
            std::copy(values.begin(), values.end(), parameters.begin());
            // An empty pending name leaves the edit buffer's cabinet name as it was.
            if (pendingCabinetName.isNotEmpty())
                editBuffer.cabinetNames[0] = pendingCabinetName;
            // The edit buffer plays at once, and the unit says so as for a preset it switched to.
            parameters[static_cast<size_t>(family.currentPresetRow)] = family.editBufferPreset;
            // The operation is finished before the rows go out; the current-preset row is then
            // sent on its own after the channel rows.
            finishOperation();
            emitRows(0, family.valuesPerChannel - 1);
            emitRows(family.currentPresetRow, family.currentPresetRow);
            return;
        }
        // For a stored preset the cabinet name is always replaced, so an empty pending name clears
        // it. A number that is neither the edit buffer nor below presetCount only finishes the
        // operation.
        if (preset < family.presetCount)
        {
            auto& p = presets[static_cast<size_t>(preset)];
            p.values = values;
            p.cabinetNames[0] = pendingCabinetName;
        }
        finishOperation();
        return;
    }

    // Byte 2 is the channel (0 or 1) and byte 3 the half (1 or 2); any other combination is
    // dropped without finishing the operation.
    const int channel = r[2];
    const int half = r[3];
    if (channel > 1 || (half != 1 && half != 2))
        return;
    // Half 1 fills a channel's first blockHalfValues values and half 2 fills the rest up to
    // twoChannelStride. Channel 1 starts at twoChannelStride, so its half-2 values land at
    // twoChannelStride + blockHalfValues + i.
    const int first = half == 1 ? 0 : ReportSize::blockHalfValues;
    const int count = half == 1 ? ReportSize::blockHalfValues : twoChannelStride - ReportSize::blockHalfValues;
    for (int i = 0; i < count; ++i)
        incomingBlock[static_cast<size_t>(channel * twoChannelStride + first + i)] = r[static_cast<size_t>(4 + i)];

    // The block is committed only when channel 1's second half arrives, so that half has to come
    // last. Earlier halves just accumulate in incomingBlock, which keeps the values of any half
    // that was not sent again.
    if (channel == 1 && half == 2)
    {
        if (preset == family.editBufferPreset)
            std::copy(incomingBlock.begin(), incomingBlock.end(), parameters.begin());
        else if (preset < family.presetCount)
            presets[static_cast<size_t>(preset)].values.assign(incomingBlock.begin(), incomingBlock.end());
        finishOperation();
    }
}

void EmulatedUnit::handleName(const UsbReport& r)
{
    const int preset = r[1];
    // A name for the edit buffer also sets editBufferNamed, which a two-channel save requires.
    // Out-of-range preset numbers are ignored.
    const auto name = takeText(r, 2, family.presetNameLength);
    if (preset == family.editBufferPreset)
    {
        editBuffer.name = name;
        editBufferNamed = true;
    }
    else if (preset < family.presetCount)
        presets[static_cast<size_t>(preset)].name = name;
}

void EmulatedUnit::handleCommand(const UsbReport& r)
{
    // Byte 1 is the command and byte 2 its usual argument n; some commands read further bytes
    // themselves.
    const int code = r[1];
    const int n = r[2];
    switch (code)
    {
        case UnitCommand::askIdentity: emitIdentity(); break;
        case UnitCommand::enterFirmwareLoader:
            // The new mode reaches the host through byte 1 of the identity report.
            unitMode = UnitMode::firmwareLoader;
            emitIdentity();
            break;
        case UnitCommand::restart:
        case UnitCommand::reinitialise: finishOperation(); break;
        case UnitCommand::askList: emitLists(n); break;
        case UnitCommand::askPresetNames: emitPresetNames(); break;
        // A two-channel unit answers with the edit buffer's cabinet names and dump; a
        // single-channel unit answers with its parameter rows.
        case UnitCommand::askPresetValues:
            if (family.twoChannel)
            {
                emitCabinetNames(family.editBufferPreset);
                emitDump(family.editBufferPreset);
            }
            else
                emitRows(0, family.valuesPerChannel - 1);
            break;
        case UnitCommand::askUnitWideValues: emitRows(family.firstUnitWideRow, family.lastUnitWideRow); break;
        case UnitCommand::presetCabinetName:
            if (family.twoChannel)
            {
                // On a two-channel unit a nonzero byte 3 selects the second cabinet name and the
                // name starts at byte 4. On a single-channel unit the name starts at byte 2 and
                // only waits in pendingCabinetName for the next block or save.
                const int instance = r[3] != 0 ? 1 : 0;
                auto name = takeText(r, 4, 58);
                if (n == family.editBufferPreset)
                    editBuffer.cabinetNames[static_cast<size_t>(instance)] = name;
                else if (n < family.presetCount)
                    presets[static_cast<size_t>(n)].cabinetNames[static_cast<size_t>(instance)] = name;
            }
            else
                pendingCabinetName = takeText(r, 2, 58);
            break;
        case UnitCommand::askCurrentChannel: emitStatus(UnitStatus::channel, currentChannel); break;
        case UnitCommand::askCompare: emitStatus(UnitStatus::compare, compare); break;
        case UnitCommand::askSolo: emitStatus(UnitStatus::solo, solo); break;
        case UnitCommand::setPreviewMode: previewMode = n != 0; break;
        case UnitCommand::askStatusValues:
        case UnitCommand::compareReleased: emitStatusValues(); break;
        case UnitCommand::enterStoreMode: storeMode = true; break;
        case UnitCommand::selectPreset:
            // Only a two-channel unit selects here; a single-channel unit switches presets through
            // the current-preset parameter row.
            if (family.twoChannel && n < family.presetCount)
            {
                loadPreset(n);
                emitStatus(UnitStatus::presetSelected, n);
                emitCabinetNames(family.editBufferPreset);
                emitDump(family.editBufferPreset);
            }
            break;
        case UnitCommand::copyPreset:
            // n is the source and byte 3 the target; the whole preset is copied, including its
            // name and cabinet names. The operation finishes even when either number is out of
            // range.
            if (n < family.presetCount && r[3] < family.presetCount)
                presets[static_cast<size_t>(r[3])] = presets[static_cast<size_t>(n)];
            finishOperation();
            break;
        case UnitCommand::movePreset:
            // Presets between the two positions shift by one; out-of-range positions leave the
            // list as it was.
            moveEntry(presets, static_cast<size_t>(n), static_cast<size_t>(r[3]));
            finishOperation();
            break;
        case UnitCommand::erasePreset:
            if (n < family.presetCount)
            {
                auto& p = presets[static_cast<size_t>(n)];
                p.name.clear();
                // The values are zeroed rather than removed, so the preset keeps its value count.
                std::fill(p.values.begin(), p.values.end(), 0);
                p.cabinetNames = {};
            }
            finishOperation();
            break;
        case UnitCommand::askPresetDump:
            if (n < family.presetCount)
            {
                emitCabinetNames(n);
                emitDump(n);
            }
            break;
        case UnitCommand::eraseCabinet:
        {
            // Byte 3 picks the list and n the slot; user banks are found by subtracting
            // firstUserBank from the list number.
            const int list = r[3];
            if (list == UnitList::cabinets)
                eraseClosingGap(cabinets, static_cast<size_t>(n));
            else if (list <= family.impulseBanks)
                eraseClosingGap(impulseBanks[static_cast<size_t>(list - UnitList::firstUserBank)], static_cast<size_t>(n));
            finishOperation();
            break;
        }
        case UnitCommand::moveCabinet:
        {
            // This command reads the source and target from bytes 2 and 3 and the list from byte
            // 4, which differs from the layout eraseCabinet uses.
            const auto source = static_cast<size_t>(r[2]);
            const auto target = static_cast<size_t>(r[3]);
            const int list = r[4];
            if (list == UnitList::cabinets)
                moveEntry(cabinets, source, target);
            else if (list <= family.impulseBanks)
                moveEntry(impulseBanks[static_cast<size_t>(list - UnitList::firstUserBank)], source, target);
            finishOperation();
            break;
        }
        case UnitCommand::writeSerial:
        {
            juce::String s;
            // Characters are read from byte 9 down to byte 2 and stop at the first zero, so byte 9
            // becomes the first character and the serial holds at most 8.
            for (int i = 9; i >= 2 && r[static_cast<size_t>(i)] != 0; --i)
                s += juce::String::charToString(static_cast<juce::juce_wchar>(r[static_cast<size_t>(i)]));
            serial = s;
            finishOperation();
            break;
        }
        case UnitCommand::savePreset:
            // A two-channel unit stores only if the edit buffer was named since the last save. The
            // flag is cleared either way, so every save needs a new name report.
            if (n < family.presetCount && (! family.twoChannel || editBufferNamed))
                storeCurrentAs(n);
            editBufferNamed = false;
            finishOperation();
            break;
        case UnitCommand::setCompare:
            compare = n;
            // A two-channel unit also mirrors the value into its setup-compare parameter.
            if (family.twoChannel)
                parameters[ZTParameter::setupCompare] = n;
            break;
        case UnitCommand::setSolo: solo = n; break;
        case UnitCommand::setChannel: currentChannel = n; break;
        default: break;
    }
}

void EmulatedUnit::handleFileReport(const UsbReport& r)
{
    // The receiver turns each header, data or end report into answers. The answers are sent before
    // the file is stored, so the host sees the acknowledgement before any identity report that
    // storeFile sends after firmware.
    std::vector<UsbReport> answers;
    std::optional<ReceivedFile> completed;
    if (r[0] == HostReportKind::fileHeader)
        answers = receiver.takeHeader(r);
    else if (r[0] == HostReportKind::fileData)
    {
        // With vanishAtBlock at zero or above, the unit disappears when the count of data reports
        // reached equals that number, before taking the report, and answers nothing; a negative
        // value never triggers this.
        if (receiver.isActive() && vanishAtBlock >= 0 && receiver.dataReportsReceived() == vanishAtBlock)
        {
            vanishLocked();
            return;
        }
        answers = receiver.takeData(r);
    }
    else
        answers = receiver.takeEnd(completed);

    for (auto& a : answers)
        emit(a);
    if (completed)
        storeFile(*completed);
}

void EmulatedUnit::storeFile(const ReceivedFile& file)
{
    // Every completed file is recorded, whatever its type.
    receivedFiles.push_back(file);
    if (file.type == cabinetFile)
    {
        if (file.bank == 0)
        {
            // A bank-0 cabinet file becomes a 217-byte list entry: a kind byte of 1 followed by
            // the file's first 216 bytes, put in at the file's zone.
            std::array<std::uint8_t, 217> entry {};
            entry[0] = 1;
            std::copy(file.data.begin(), file.data.begin() + 216, entry.begin() + 1);
            insertEntry(cabinets, static_cast<size_t>(file.zone), entry);
        }
        else
        {
            // A cabinet tried from the computer (bank 6) or the store (bank 7) plays at once and
            // is not kept.
            const int channel = family.twoChannel && file.channel == 1 ? 1 : 0;
            juce::String name;
            // The name is read from data bytes 2 to 59 and stops at a zero, so it holds at most 58
            // characters, the size of the cabinet-name fields.
            for (size_t i = 2; i < 60 && file.data[i] != 0; ++i)
                name += juce::String::charToString(static_cast<juce::juce_wchar>(file.data[i]));
            editBuffer.cabinetNames[static_cast<size_t>(channel)] = name;
        }
    }
    else if (file.type == userImpulseFile)
    {
        // User impulse banks are numbered from 1 to impulseBanks; files for any other bank are
        // dropped but still finish the operation.
        if (file.bank >= 1 && file.bank <= family.impulseBanks)
        {
            // The 96-byte entry is a kind byte of 1 followed by the file's first 95 bytes.
            std::array<std::uint8_t, 96> entry {};
            entry[0] = 1;
            std::copy(file.data.begin(), file.data.begin() + 95, entry.begin() + 1);
            insertEntry(impulseBanks[static_cast<size_t>(file.bank - 1)], static_cast<size_t>(file.zone), entry);
        }
    }
    finishOperation();

    // A two-channel unit takes its firmware in two files and restarts after the second; a
    // single-channel unit restarts after its one file, which names its version in its header.
    if (file.type == singleChannelFirmware)
    {
        const auto header = SingleChannelFirmwareHeader::read(file.data.data(), file.data.size());
        // The version is taken only when the header's device type matches this family; otherwise
        // the version stays as it was, yet the unit still restarts below.
        if (header.deviceType == family.deviceKind)
        {
            firmwareMajor = header.version.major;
            firmwareMinor = header.version.minor;
        }
    }
    // A negative major version means the file named none, so the current version is kept.
    if (file.type == secondFirmwareFile && file.versionMajor >= 0)
    {
        firmwareMajor = file.versionMajor;
        firmwareMinor = file.versionMinor;
    }
    if (file.type == secondFirmwareFile || file.type == singleChannelFirmware)
    {
        unitMode = UnitMode::normal;
        emitIdentity();
    }
}

// --- What the unit sends ----------------------------------------------------------------------

void EmulatedUnit::emitIdentity()
{
    auto r = startReport(UnitMessage::identity);
    // Byte 1 carries the mode, bytes 4 and 5 the firmware version and byte 6 the device type; only
    // two-channel units set byte 15.
    r[1] = low8(unitModeNumber(unitMode));
    r[2] = 1;
    r[3] = 0;
    r[4] = low8(firmwareMajor);
    r[5] = low8(firmwareMinor);
    r[6] = low8(deviceTypeNumber(family.deviceKind));
    if (family.twoChannel)
        r[15] = 1;
    emit(r);
}

void EmulatedUnit::emitStatusValues(juce::int64 extraMicros)
{
    auto r = startReport(UnitMessage::statusValues);
    if (family.twoChannel)
    {
        // A two-channel unit sends 21 values, in bytes 1 to 21.
        for (size_t i = 0; i < 21; ++i)
            r[1 + i] = low8(statusValues[i]);
    }
    else
    {
        // Bytes 1..4 and 6 carry values 0..3 and 5; byte 5 is unused.
        for (size_t i = 0; i < 6; ++i)
            r[1 + i] = i == 4 ? 0 : low8(statusValues[i]);
    }
    emit(r, extraMicros);
}

void EmulatedUnit::emitRows(int first, int last)
{
    // Both ends are inclusive and rows stop at 255, so emitRows(5, 5) sends exactly one report.
    for (int row = first; row <= last && row < 256; ++row)
    {
        auto r = startReport(UnitMessage::parameter);
        r[1] = low8(row);
        r[2] = low8(parameters[static_cast<size_t>(row)]);
        emit(r);
    }
}

void EmulatedUnit::emitPresetNames()
{
    // On a single-channel unit, firmware before 2.29 sends 100 names of 12 bytes and later
    // firmware 128 names of 32 bytes; two-channel units always send 100 names of 13 bytes. The
    // flag byte comes from 3.11 on for single-channel units and after major version 3 for
    // two-channel ones; when present it moves the name to byte 3.
    const bool before229 = firmwareMajor < 2 || (firmwareMajor == 2 && firmwareMinor < 29);
    const bool from311 = firmwareMajor > 3 || (firmwareMajor == 3 && firmwareMinor >= 11);
    const int last = family.twoChannel ? 99 : (before229 ? 99 : 127);
    const int length = family.twoChannel ? 13 : (before229 ? 12 : 32);
    const bool withFlag = family.twoChannel ? firmwareMajor > 3 : from311;

    for (int p = 0; p <= last; ++p)
    {
        const auto& preset = presets[static_cast<size_t>(p)];
        auto r = startReport(UnitMessage::presetName);
        r[1] = low8(p);
        if (withFlag)
            r[2] = preset.arcade() ? 1 : 0;
        putText(r, withFlag ? 3 : 2, preset.name, length);
        emit(r);
    }
}

EmulatedPreset EmulatedUnit::presetOrEditBuffer(int number) const
{
    if (number == family.editBufferPreset)
    {
        // The edit buffer's values are the live parameters, limited to the first presetValueCount
        // of them.
        auto current = editBuffer;
        current.values.assign(parameters.begin(), parameters.begin() + family.presetValueCount());
        return current;
    }
    // Any other out-of-range number gives a default-constructed preset, and emitDump's value
    // lambda gives 0 for any index past its values.
    if (number < 0 || number >= family.presetCount)
        return {};
    return presets[static_cast<size_t>(number)];
}

void EmulatedUnit::emitCabinetNames(int preset)
{
    const auto p = presetOrEditBuffer(preset);
    if (! family.twoChannel)
    {
        auto r = startReport(UnitMessage::status);
        r[1] = UnitStatus::presetCabinetName;
        putText(r, 2, p.cabinetNames[0], 58);
        emit(r);
        return;
    }
    // Each of the two names goes in its own report, with the instance in byte 3 and the name from
    // byte 4: the same layout handleCommand reads.
    for (int c = 0; c < 2; ++c)
    {
        auto r = startReport(UnitMessage::status);
        r[1] = UnitStatus::presetCabinetName;
        r[3] = low8(c);
        putText(r, 4, p.cabinetNames[static_cast<size_t>(c)], 58);
        emit(r);
    }
}

void EmulatedUnit::emitDump(int preset)
{
    const auto values = presetOrEditBuffer(preset).values;
    // Indices past the preset's values read as 0, so a short preset is padded with zeros.
    auto value = [&values](size_t i) { return i < values.size() ? low8(values[i]) : std::uint8_t { 0 }; };

    if (! family.twoChannel)
    {
        auto r = startReport(UnitMessage::presetDump);
        r[1] = low8(preset);
        // A single-channel dump carries 35 values starting at byte 2, one byte earlier than a
        // received block.
        for (size_t j = 0; j < 35; ++j)
            r[2 + j] = value(j);
        emit(r);
        return;
    }

    // Firmware above 3 sends four reports, channel 0 halves 1 and 2 and then channel 1 halves 1
    // and 2, in the same layout handleBlock reads.
    if (firmwareMajor > 3)
    {
        for (size_t c = 0; c < 2; ++c)
        {
            for (int half = 1; half <= 2; ++half)
            {
                auto r = startReport(UnitMessage::presetDump);
                r[1] = low8(preset);
                r[2] = low8(static_cast<int>(c));
                r[3] = low8(half);
                const size_t first = half == 1 ? 0 : ReportSize::blockHalfValues;
                const size_t count = half == 1 ? ReportSize::blockHalfValues : twoChannelStride - ReportSize::blockHalfValues;
                for (size_t i = 0; i < count; ++i)
                    r[4 + i] = value(c * twoChannelStride + first + i);
                emit(r);
            }
        }
        return;
    }

    // Firmware 3 and below: channel A's 67 values as 61 in part 0 and the last six in part 1.
    auto r = startReport(UnitMessage::presetDump);
    // Byte 2 holds the part number; startReport leaves it zero for part 0.
    r[1] = low8(preset);
    for (size_t i = 0; i < static_cast<size_t>(ReportSize::olderDumpValues); ++i)
        r[3 + i] = value(i);
    emit(r);
    r = startReport(UnitMessage::presetDump);
    r[1] = low8(preset);
    r[2] = 1;
    for (size_t i = 0; i < static_cast<size_t>(ReportSize::olderDumpChannelBValues); ++i)
        r[3 + i] = value(ReportSize::olderDumpValues + i);
    emit(r);
}

void EmulatedUnit::emitLists(int list)
{
    std::vector<int> lists;
    const int lastList = family.twoChannel ? 1 : 4;
    // List 7 expands to every list from 0 to lastList. A number above lastList yields only the
    // announcement and the final status, with no entries.
    if (list == 7)
        for (int l = 0; l <= lastList; ++l)
            lists.push_back(l);
    else if (list <= lastList)
        lists.push_back(list);

    const int cabinetsUsed = cabinetsInUse();
    const int impulsesUsed = userImpulsesInUse();
    auto announcement = startReport(UnitMessage::listAnnouncement);
    // Both counts are capped at 255 so each fits in one byte.
    announcement[1] = low8(juce::jmin(255, cabinetsUsed));
    announcement[2] = low8(juce::jmin(255, impulsesUsed));
    emit(announcement);

    // A two-channel host commits both lists as empty on [7, 0, 0] alone.
    if (family.twoChannel && list == 7 && cabinetsUsed + impulsesUsed == 0)
        return;

    // The entries come first, and the requested list number, 7 included, closes the exchange.
    for (int l : lists)
        emitListEntries(l);
    emitStatus(UnitStatus::listSent, list);
}

void EmulatedUnit::emitListEntries(int list)
{
    auto emitEntry = [this, list](int index, const std::uint8_t* entry, int size) {
        // An entry is split into listBlockBytes-sized blocks numbered in byte 3, so size /
        // listBlockBytes rounded up reports go out; the last block is zero-padded.
        for (int block = 0; block * ReportSize::listBlockBytes < size; ++block)
        {
            auto r = startReport(UnitMessage::listBlock);
            r[1] = low8(list);
            r[2] = low8(index);
            r[3] = low8(block);
            for (int j = 0; j < ReportSize::listBlockBytes && block * ReportSize::listBlockBytes + j < size; ++j)
                r[static_cast<size_t>(4 + j)] = entry[block * ReportSize::listBlockBytes + j];
            emit(r);
        }
    };

    if (list == 0)
    {
        // List 0 holds the cabinets, up to cabinetSlots of them; list l is impulseBanks[l - 1]
        // with 128 slots. Only used slots are sent, each under its slot number.
        for (int i = 0; i < family.cabinetSlots; ++i)
            if (inUse(cabinets[static_cast<size_t>(i)][0]))
                emitEntry(i, cabinets[static_cast<size_t>(i)].data(), 217);
        return;
    }
    const auto& bank = impulseBanks[static_cast<size_t>(list - 1)];
    for (int i = 0; i < 128; ++i)
        if (inUse(bank[static_cast<size_t>(i)][0]))
            emitEntry(i, bank[static_cast<size_t>(i)].data(), 96);
}

void EmulatedUnit::loadPreset(int number)
{
    const auto& p = presets[static_cast<size_t>(number)];
    // The preset's values go to the front of parameters; the current-preset row is set afterwards
    // so it holds number whatever the stored values have at that row.
    std::copy(p.values.begin(), p.values.end(), parameters.begin());
    editBuffer.name = p.name;
    editBuffer.cabinetNames = p.cabinetNames;
    parameters[static_cast<size_t>(family.currentPresetRow)] = number;
}

void EmulatedUnit::storeCurrentAs(int number)
{
    auto& p = presets[static_cast<size_t>(number)];
    // Only the first presetValueCount parameters are stored. A single-channel unit always takes
    // the edit buffer's name, and a non-empty pending cabinet name overrides the copied one.
    p.values.assign(parameters.begin(), parameters.begin() + family.presetValueCount());
    if (editBufferNamed || ! family.twoChannel)
        p.name = editBuffer.name;
    p.cabinetNames = editBuffer.cabinetNames;
    if (! family.twoChannel && pendingCabinetName.isNotEmpty())
        p.cabinetNames[0] = pendingCabinetName;
}
} // namespace zavori
