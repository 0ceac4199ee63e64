/*
 * Backs up, checks and saves the connected unit's presets through the host's writer and reader
 * state; handleAsyncUpdate runs queued backups and checks on the message thread. A backup goes
 * into <serial>/<day> under the backups folder. FolderReplacement builds it beside the day's
 * folder and commits it only after every preset has been dumped with requestDump and written by
 * the host. A check reads that folder back, loads each file through the host and compares chosen
 * values with a fresh dump of the unit. Every exchange with the unit sleeps or polls on the
 * calling thread, and presetOperationIndex holds the preset in hand, which getPresetOperationIndex
 * exposes.
 */
#include "controller/PresetBackup.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "platform/FolderReplacement.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"
#include "usb/ReaderState.h"
#include "usb/USBThread.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitState.h"
#include "web/SafeFileName.h"

namespace zavori
{
namespace
{
// Upper bound for a single-channel save to wait until the preset name has left the writer before
// the store command is queued.
constexpr int nameWaitMs = 1000;

/** Parameters the check compares: the sound of the preset, not the cabinet and user-impulse
    selections (they name slots of the unit's memory, which a backup does not hold). */
std::vector<int> comparedValueIndexes(DeviceType type)
{
    // Single-channel units compare indexes 0 to 7 and 13 to 24, 20 values in all. Two-channel
    // units compare 0 to 24 without 8 and 9 in each channel; channel B's indexes are shifted by
    // twoChannelStride, matching the layout presetDumpValues returns.
    std::vector<int> indexes;
    if (UnitFamily::isSingleChannel(type))
    {
        for (int j = 0; j <= 24; ++j)
            if (j < 8 || j > 12)
                indexes.push_back(j);
    }
    else
    {
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j <= 24; ++j)
                if (j != 8 && j != 9)
                    indexes.push_back(twoChannelStride * c + j);
    }
    return indexes;
}
} // namespace

// The clock defaults to the current time; setClock replaces it, and every dated folder name is
// taken from it.
PresetBackup::PresetBackup(Host& h, UnitState& state)
    : host(h), unitState(state), clock([] { return juce::Time::getCurrentTime(); })
{
}

PresetBackup::~PresetBackup()
{
    // Drops an operation still queued so that handleAsyncUpdate never runs on a destroyed object.
    cancelPendingUpdate();
}

void PresetBackup::setClock(std::function<juce::Time()> newClock)
{
    clock = std::move(newClock);
}

//==================================================================================================
juce::String PresetBackup::fileNameText(const juce::String& name)
{
    // The characters no file system of ours takes in a name, and control characters.
    juce::String text;
    // The name is trimmed first, then each control character or reserved character becomes "_": "
    // Lead: A/B " gives "Lead_ A_B".
    for (auto c : name.trim())
        text += (c < 0x20 || c == 0x7f || juce::String("/\\:*?\"<>|").containsChar(c)) ? juce::juce_wchar('_') : c;
    return text;
}

juce::String PresetBackup::backupFileName(int preset, const juce::String& name)
{
    // For example, preset 3 named " Clean " gives "3 Clean.top"; checkPresetsBackup relies on the
    // number and one space coming first.
    return juce::String(preset) + " " + fileNameText(name) + ".top";
}

juce::String PresetBackup::dateFolderName(const juce::Time& day)
{
    // juce::Time months start at 0, hence the +1. Parts are not zero-padded, so a single-digit
    // month or day is written with one digit.
    return juce::String(day.getYear()) + "-" + juce::String(day.getMonth() + 1) + "-" + juce::String(day.getDayOfMonth());
}

bool PresetBackup::isDateFolderName(const juce::String& name)
{
    // The name must split into exactly three parts of one to four digits; anything else is
    // rejected before a date is built.
    const auto parts = juce::StringArray::fromTokens(name, "-", "");
    if (parts.size() != 3)
        return false;
    for (const auto& part : parts)
        if (part.isEmpty() || part.length() > 4 || ! part.containsOnly("0123456789"))
            return false;
    // A day that does not exist (2024-2-30) rolls over and is not written back the same.
    const juce::Time day(NumberText::readInt(parts[0], 0), NumberText::readInt(parts[1], 0) - 1, NumberText::readInt(parts[2], 0), 12, 0);
    // The parts are built into a time at noon, and the name is accepted only if writing that time
    // back gives the same text. A part with a leading zero therefore fails, because dateFolderName
    // never writes one.
    return dateFolderName(day) == name;
}

void PresetBackup::recoverStoppedBackups(const juce::File& unitFolder)
{
    // isDateFolderName is the filter, so only day folders inside the unit folder are finished or
    // rolled back.
    FolderReplacement::recoverLeftovers(unitFolder, isDateFolderName);
}

bool PresetBackup::isUnitSerial(const juce::String& serial)
{
    // Exactly eight hexadecimal digits, in either case; this is the only check before the serial
    // becomes a folder name.
    return serial.length() == 8 && serial.containsOnly("0123456789abcdefABCDEF");
}

juce::File PresetBackup::serialFolder()
{
    const auto serial = unitState.getUnitSerial();
    if (! isUnitSerial(serial))
    {
        // The empty File returned here is the failure signal that getPresetBackupFolder and
        // backupPresets test for.
        programLog.logPrintf("Preset backup: the unit's serial [%s] cannot name a folder", serial);
        return {};
    }
    return childFileNamed(backupsFolder(host.getMakerFolder()), serial);
}

juce::File PresetBackup::backupsFolder(const juce::File& makerFolder)
{
    return makerFolder.getChildFile("Presets").getChildFile("Backup");
}

juce::File PresetBackup::getPresetBackupFolder()
{
    const auto parent = serialFolder();
    if (parent == juce::File())
        return {};
    // A backup stopped while it replaced the day's folder is finished first, so that an empty
    // folder made here never takes the place of a complete one set aside.
    recoverStoppedBackups(parent);
    // The folder is returned even when it could not be created; only the log records that failure.
    const auto folder = parent.getChildFile(dateFolderName(clock()));
    if (! folder.isDirectory() && ! folder.createDirectory())
        programLog.logPrintf("Preset backup: cannot create %s", folder.getFullPathName());
    return folder;
}

int PresetBackup::presetCountToBackUp()
{
    // The ZT-515's presets are the earlier version's to keep.
    const auto* family = UnitFamily::forDeviceType(unitState.deviceType.load());
    // Unknown families and families not edited by this version give 0, so backupPresets then
    // writes no preset.
    if (family == nullptr || ! family->editedByThisVersion)
        return 0;
    if (! family->twoChannel)
    {
        const int major = unitState.firmwareMajor.load(), minor = unitState.firmwareMinor.load();
        // Single-channel firmware older than 2.29 has fewer presets: 2.28 takes this branch, while
        // 2.29 and 3.0 use the family's presetCount.
        if (major < 2 || (major == 2 && minor < 29))
            return singleChannelPresetsBeforeFirmware229;
    }
    return family->presetCount;
}

std::vector<int> PresetBackup::presetDumpValues(const ReaderState& reader, DeviceType type, int firmwareMajor)
{
    if (UnitFamily::isSingleChannel(type))
    {
        const auto dump = reader.getPresetDump();
        // Single-channel dumps give their first 35 values; the dump must hold at least that many.
        return std::vector<int>(dump.begin(), dump.begin() + 35);
    }
    if (firmwareMajor <= 3)
    {
        const auto dump = reader.getPresetDump();
        // Two-channel firmware 3 and older report only channel A, so only one channel's worth of
        // values is returned.
        return std::vector<int>(dump.begin(), dump.begin() + twoChannelStride);
    }
    const auto a = reader.getChannelDump(0), b = reader.getChannelDump(1);
    // Newer two-channel firmware gives channel A's values followed by channel B's, matching the
    // indexes comparedValueIndexes produces.
    std::vector<int> values(a.begin(), a.begin() + twoChannelStride);
    values.insert(values.end(), b.begin(), b.begin() + twoChannelStride);
    return values;
}

bool PresetBackup::requestDump(USBThread& writer, int preset)
{
    auto* reader = host.getReaderState();
    if (reader == nullptr)
        return false;

    // A unit answers within a few milliseconds. An answer later than the limit is most often
    // this computer's own lateness (the writer or the reader thread waiting for the processor),
    // so the request goes out again before the unit counts as silent; only a dump of this
    // preset is taken, never a late answer to an earlier request.
    for (int attempt = 0; attempt < dumpAttempts; ++attempt)
    {
        juce::Thread::sleep(10);
        // The ready flag is cleared before each request so that a flag left by an earlier answer
        // cannot count as this one.
        reader->presetDumpReady.store(false);
        writer.sendMessage({ UnitCommand::askPresetDump, (std::uint8_t) preset });

        const auto start = juce::Time::getMillisecondCounter();
        // Polling every 2 ms for up to dumpWaitMs. The unsigned difference stays correct when the
        // millisecond counter wraps. With 4 attempts, a silent unit costs about 4 × (10 + 151) ms
        // per preset.
        while (juce::Time::getMillisecondCounter() - start < (juce::uint32) dumpWaitMs)
        {
            if (reader->presetDumpReady.load() && reader->presetDumpNumber.load() == preset)
                return true;
            juce::Thread::sleep(2);
        }
    }
    return false;
}

//==================================================================================================
bool PresetBackup::backupPresets()
{
    const auto parent = serialFolder();
    if (parent == juce::File())
        return false;
    const auto target = parent.getChildFile(dateFolderName(clock()));
    const int count = presetCountToBackUp();
    auto* writer = host.getWriter();
    // A writer is needed only when there are presets to dump; with a count of 0 the loop writes
    // nothing and the replacement is still committed.
    if (count > 0 && writer == nullptr)
        return false;

    // The new backup is made beside the day's folder and replaces it only when it is whole; at
    // every instant one complete backup of the day exists.
    parent.createDirectory();
    FolderReplacement replacement(target);
    if (! replacement.begin())
        return false;
    const auto building = replacement.getBuildingFolder();

    for (int i = 0; i < count; ++i)
    {
        // Published before the dump so that a reader of getPresetOperationIndex sees the preset
        // now in progress.
        presetOperationIndex.store(i);
        // The name is taken from the unit state before the dump, and the file name is made from
        // it.
        const auto name = unitState.getUnitPresetName(i).trim();
        if (! requestDump(*writer, i))
        {
            programLog.logPrintf("Preset backup error - preset %i", i);
            // Abandoning discards the half-built folder, so the day's earlier backup, if any,
            // stays as it was.
            replacement.abandon();
            return false;
        }
        unitState.mbArcadeMode.store(false);
        const auto file = building.getChildFile(backupFileName(i, name));
        if (! host.writeUnitPresetFile(file))
        {
            programLog.logPrintf("Preset backup error - preset %i cannot be written to %s", i, file.getFullPathName());
            replacement.abandon();
            return false;
        }
    }
    return replacement.commit();
}

bool PresetBackup::checkPresetsBackup(int count, int first)
{
    // A count below 1 checks nothing and passes.
    if (count < 1)
        return true;
    const auto folder = getPresetBackupFolder();
    auto* writer = host.getWriter();
    if (folder == juce::File() || writer == nullptr)
        return false;

    const DeviceType type = unitState.deviceType.load();
    const auto compared = comparedValueIndexes(type);
    bool result = true;

    for (int k = 0; k < count; ++k)
    {
        const int p = first + k;
        presetOperationIndex.store(p);
        const auto unitName = unitState.getUnitPresetName(p).trim();

        // Files for backup number k match "k *.top", so k = 1 finds "1 Lead.top" but not "12
        // Lead.top". Sorting makes the chosen file the same on every system, and anything other
        // than exactly one match fails the check.
        auto files = folder.findChildFiles(juce::File::findFiles, false, juce::String(k) + " *.top");
        files.sort();
        if (files.size() != 1)
            result = false;

        const auto file = files.isEmpty() ? juce::File() : files.getFirst();
        // The tail drops the number and its space: for k = 12 the name is read from character 3
        // on. It is compared with the unit's name mapped the same way the backup mapped it.
        const auto fileTail = files.isEmpty() ? juce::String()
                                              : file.getFileNameWithoutExtension().substring(juce::String(k).length() + 1);
        if (fileNameText(unitName) != fileTail)
        {
            programLog.logPrintf("Error preset:  %s != %s", unitName, fileTail);
            result = false;
        }

        std::vector<int> values;
        bool loaded = false;
        if (files.isEmpty())
            programLog.logPrintf("preset file %s does not exist", folder.getChildFile(juce::String(k) + " .top").getFullPathName());
        else
            loaded = host.loadPresetFileValues(file, values);

        // The unit is asked for its dump even when the file is missing, so a silent unit still
        // ends the whole check at once with false.
        if (! requestDump(*writer, p))
        {
            programLog.logPrintf("Preset check error - preset %i", p);
            return false;
        }
        const auto* reader = host.getReaderState();
        const auto dump = reader != nullptr ? presetDumpValues(*reader, type, unitState.firmwareMajor.load())
                                            : std::vector<int>();
        // A file that did not load fails this preset, but the check goes on with the next one.
        if (! loaded)
        {
            result = false;
            continue;
        }

        for (int j : compared)
        {
            // Two-channel units of firmware 3 and older dump channel A only.
            if (! UnitFamily::isSingleChannel(type) && j >= (int) dump.size() && ! dump.empty())
                continue;
            const bool present = j < (int) values.size() && j < (int) dump.size();
            if (! present || values[(size_t) j] != dump[(size_t) j])
            {
                programLog.logPrintf("Error preset number=%i name=%s value: %i", p, unitName, j);
                result = false;
            }
        }
    }
    return result;
}

//==================================================================================================
void PresetBackup::savePresetToUnit(int slot, const juce::String& name)
{
    // Set before the writer is checked, so the preset menus are rebuilt even when nothing is sent.
    presetMenuRefresh.store(true);
    const DeviceType type = unitState.deviceType.load();
    auto* writer = host.getWriter();
    if (writer == nullptr)
        return;

    if (UnitFamily::isTwoChannel(type))
    {
        unitState.setUnitPresetName(slot, name);
        // The editor's current values are copied out by channel, in the layout sendParameterBlocks
        // takes.
        std::array<int, twoChannelStride> a {}, b {};
        for (int j = 0; j < twoChannelStride; ++j)
        {
            a[(size_t) j] = unitState.parameterValues[(size_t) j].value.load();
            b[(size_t) j] = unitState.parameterValues[(size_t) (twoChannelStride + j)].value.load();
        }
        writer->sendName(slot, name, UnitFamily::presetNumbersOf(true).nameLength);
        writer->sendParameterBlocks(slot, a.data(), b.data());
        juce::Thread::sleep(10);

        for (int c = 0; c < 2; ++c)
        {
            const auto& values = c == 0 ? a : b;
            const auto& lists = unitState.cabinetLists;
            // Each message is the command, the slot, the channel, then the cabinet name bytes from
            // offset 3.
            std::uint8_t message[61] = { UnitCommand::presetCabinetName, (std::uint8_t) slot, (std::uint8_t) c };
            // The cabinet mode decides the source of the name: with a unit cabinet, the cabinet
            // entry's name from the unit list; otherwise the wave entry's name from user impulse
            // bank 0.
            const bool unitCabinet = ztCabinetSourceFromValue(values[ZTParameter::simuMode]) == ZTCabinetSource::unitCabinet;
            const int entry = values[unitCabinet ? ZTParameter::cabinet : ZTParameter::wave];
            for (int i = 0; i < UnitCabinetLists::nameLength; ++i)
                message[3 + i] = (std::uint8_t) (unitCabinet ? lists.getUnitCabinetByte(entry, UnitCabinetLists::nameOffset + i)
                                                             : lists.getUserImpulseByte(0, entry, UnitCabinetLists::nameOffset + i));
            writer->sendMessage(61, message);
            juce::Thread::sleep(5);
        }
        // With the slot: a unit that reads it stores into the right one, never into slot 0.
        writer->sendMessage({ UnitCommand::savePreset, (std::uint8_t) slot });
    }
    else if (UnitFamily::isSingleChannel(type))
    {
        unitState.setUnitPresetName(slot, name);
        const auto presets = UnitFamily::presetNumbersOf(false);
        // Single-channel units take the name into the edit buffer's number, not into the slot; the
        // store then copies the edit buffer into the slot.
        writer->sendName(presets.editBuffer, name, presets.nameLength);
        // The unit stores the edit buffer under the name it holds, and a writer pass sends waiting
        // commands before the name: a store queued while the name still waits would keep the
        // old name. A fixed pause is not always enough on a busy computer.
        const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) nameWaitMs;
        while (writer->isNamePending() && juce::Time::getMillisecondCounter() < until)
            juce::Thread::sleep(1);
        if (writer->isNamePending())
            programLog.logPrintf("Preset save: the name of preset %i did not go out before its store", slot);
        // The store is sent even if the name is still pending after the wait; the log line above
        // then records it.
        writer->sendMessage({ UnitCommand::savePreset, (std::uint8_t) slot });
    }
}

void PresetBackup::savePresetToFile(const juce::String& name)
{
    juce::File start;
    // In unit preset mode the dialog starts at a file named after the preset in the last preset
    // folder; otherwise it starts at the last file if it still exists, or else at that folder.
    if (unitState.unitPresetMode.load())
        start = host.getLastPresetFolder().getChildFile(fileNameText(name) + ".top");
    else
        start = host.getLastPresetFile().existsAsFile() ? host.getLastPresetFile() : host.getLastPresetFolder();

    const auto file = host.chooseFileToSave("save the preset as", start, "*.top");
    // A cancelled dialog changes nothing, not even the menu refresh flag.
    if (file == juce::File())
        return;

    presetMenuRefresh.store(true);
    unitState.unitPresetMode.store(false);
    host.setLastPresetFile(file);
    host.setLastPresetFolder(file.getParentDirectory());
    const DeviceType type = unitState.deviceType.load();
    // The file and folder are remembered for every family, but only families edited by this
    // version have their file written.
    if (UnitFamily::isEditedByThisVersion(type))
        host.writeEditorPresetFile(file);
}

//==================================================================================================
void PresetBackup::requestPresetOperation(int operation)
{
    // The operation is stored before the trigger, so a run that is already queued picks up the
    // latest request.
    presetOperation.store(operation);
    triggerAsyncUpdate();
}

void PresetBackup::handleAsyncUpdate()
{
    // Exchanging with noOperation clears the request, so a later trigger with no new request runs
    // nothing.
    switch (presetOperation.exchange(noOperation))
    {
        // The check always covers the first singleChannelPresetsBeforeFirmware229 presets against
        // files 0 and up, whatever the unit's type.
        case checkOperation: checkPresetsBackup(singleChannelPresetsBeforeFirmware229, 0); break;
        case backupOperation: backupPresets(); break;
        default: break;
    }
}
} // namespace zavori
