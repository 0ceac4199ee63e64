#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace zavori
{
class ReaderState;
class USBThread;
class UnitState;

/** The controller's preset operations: a backup of every preset of the connected unit into .top
    files in a dated folder of that unit, a check of unit presets against those files, and the
    saves of the editor's current settings into a unit slot or a .top file.

    Backup folder: <maker folder>/Presets/Backup/<serial>/<year-month-day> (no leading zeros),
    one per unit and day. A backup is written into a folder beside it and takes the day's
    folder's place only once every preset is in (FolderReplacement), so a backup that fails or
    is stopped half-way leaves the day's earlier backup as it was. File names are "<n> <name>.top" with the preset name
    trimmed and any character a file name cannot hold replaced by "_"; a serial that is not
    8 hexadecimal digits is never used as a folder.

    Threads: message thread only. It blocks while it waits for the unit (10 ms before each
    dump request, then up to about 151 ms for the answer, a few requests at most per preset). */
class PresetBackup : private juce::AsyncUpdater
{
public:
    /** What the operations need of the controller and of the preset files. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The selected unit's writer and reader as they are (none is created); null when there
            is none. */
        virtual USBThread* getWriter() = 0;
        virtual ReaderState* getReaderState() = 0;
        virtual juce::File getMakerFolder() = 0;

        /** Writes the preset the reader has just received as a .top file of the unit's kind. */
        virtual bool writeUnitPresetFile(const juce::File& file) = 0;
        /** Writes the editor's current settings as a .top file of the unit's kind. */
        virtual bool writeEditorPresetFile(const juce::File& file) = 0;
        /** Loads a .top file of the unit's kind with its own loader (the two-instance loader for
            two-channel units) into values laid out like presetDumpValues; false when it does
            not load. */
        virtual bool loadPresetFileValues(const juce::File& file, std::vector<int>& values) = 0;

        /** The system's save dialog (it asks before replacing a file); an empty File when
            cancelled. */
        virtual juce::File chooseFileToSave(const juce::String& title, const juce::File& start,
                                            const juce::String& pattern) = 0;
        virtual juce::File getLastPresetFile() = 0;
        virtual juce::File getLastPresetFolder() = 0;
        virtual void setLastPresetFile(const juce::File& file) = 0;
        virtual void setLastPresetFolder(const juce::File& folder) = 0;
    };

    enum Operation { noOperation = 0, backupOperation = 1, checkOperation = 2 };

    /** How long the answer to one dump request may take, and how many requests a preset gets
        before the unit counts as silent (the operation then ends at that preset). */
    static constexpr int dumpWaitMs = 151;
    static constexpr int dumpAttempts = 4;

    /** The unit state gives the unit's identity, preset names, lists, arcade and preset-mode
        flags and the editor's current values. */
    PresetBackup(Host& host, UnitState& unitState);

    /** The unit's last dump as the files hold it: 35 values (single-channel), or channel A's
        67 then channel B's 67 (two-channel; firmware 3 and older report channel A only). */
    static std::vector<int> presetDumpValues(const ReaderState& reader, DeviceType deviceType, int firmwareMajor);
    ~PresetBackup() override;

    /** Runs the operation later on the message thread; several requests before then give one
        run of the last one. */
    void requestPresetOperation(int operation);

    /** Today's backup folder of the selected unit, created when missing; a file that does not
        exist when the unit's serial cannot name a folder. */
    juce::File getPresetBackupFolder();

    /** Writes every preset of the unit into today's folder; false when the unit does not answer
        (today's earlier backup is then kept) or the folder cannot be made. */
    bool backupPresets();

    /** Compares unit presets first .. first + count - 1 with backup files 0 .. count - 1. */
    bool checkPresetsBackup(int count, int first);

    void savePresetToUnit(int slot, const juce::String& name);
    void savePresetToFile(const juce::String& name);

    int getPresetOperationIndex() const noexcept { return presetOperationIndex.load(); }
    /** The editors rebuild their preset menus while it is set and clear it. */
    std::atomic<bool> presetMenuRefresh { false };

    /** "<n> <name>.top" with the name trimmed and mapped to a legal file name. */
    static juce::String backupFileName(int preset, const juce::String& name);
    /** The name as it stands in a backup file name. */
    static juce::String fileNameText(const juce::String& name);
    static juce::String dateFolderName(const juce::Time& day);
    /** Whether name is what dateFolderName writes for some day. */
    static bool isDateFolderName(const juce::String& name);
    /** Finishes or rolls back the backups of a unit's folder that a kill or a power cut stopped
        half-way; only the folders a backup builds for its day are touched. */
    static void recoverStoppedBackups(const juce::File& unitFolder);
    /** The folder of every unit's backups: <maker folder>/Presets/Backup. */
    static juce::File backupsFolder(const juce::File& makerFolder);
    static bool isUnitSerial(const juce::String& serial);

    /** The clock of the dated folders (tests set another day). */
    void setClock(std::function<juce::Time()> clock);

private:
    void handleAsyncUpdate() override;
    juce::File serialFolder();
    int presetCountToBackUp();
    bool requestDump(USBThread& writer, int preset);

    Host& host;
    UnitState& unitState;
    std::atomic<int> presetOperation { noOperation };
    std::atomic<int> presetOperationIndex { 0 };
    std::function<juce::Time()> clock;

    JUCE_DECLARE_NON_COPYABLE(PresetBackup)
};
} // namespace zavori
