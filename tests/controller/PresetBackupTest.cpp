/*
 * Tests PresetBackup against an emulated unit over a link, with BackupHost writing real .top files
 * through UnitPresetFiles into a temporary folder and recording chooser and editor-file calls.
 * Fixture sets the firmware version, gives every preset a name and values alternating 0 and 1,
 * connects, and fixes the backup's clock to a chosen day so the dated folder can be found. The
 * tests cover the naming rules, backup followed by check, a silent unit, a late dump, a bad
 * serial, saving to a unit slot or a chosen file, and operations deferred to the message loop.
 */
#include "controller/EmulatedUnitLink.h"
#include "controller/LinkPresetAccess.h"
#include "controller/PresetBackup.h"
#include "controller/UnitPresetFiles.h"
#include "support/MessageLoop.h"
#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"
#include "usb/ReaderState.h"
#include "usb/UnitProtocol.h"

#include <gtest/gtest.h>

#include <mutex>

namespace zavori
{
namespace
{
using test::EmulatedUnitLink;
using test::LinkPresetAccess;

/** The controller's side for the tests: real .top files through UnitPresetFiles. */
struct BackupHost : PresetBackup::Host
{
    // files is built on access, which is declared just before it and so is constructed first.
    BackupHost(EmulatedUnitLink& l, const juce::File& maker) : link(l), access(l.state, l.presence), files(access), makerFolder(maker) {}

    USBThread* getWriter() override { return link.writer(); }
    ReaderState* getReaderState() override { return &link.reader()->getState(); }
    juce::File getMakerFolder() override { return makerFolder; }

    bool writeUnitPresetFile(const juce::File& file) override { return files.writeUnitPresetFile(file); }
    bool writeEditorPresetFile(const juce::File& file) override
    {
        // Each file is recorded before writing, so a test can see which file was chosen and that a
        // cancelled save wrote none.
        editorFilesWritten.add(file);
        return files.writeEditorPresetFile(file);
    }
    bool loadPresetFileValues(const juce::File& file, std::vector<int>& values) override
    {
        return files.loadPresetFileValues(file, values);
    }

    // The title, start path and pattern are joined into one string per call; the returned `chosen`
    // stays a default File, read as a cancelled dialog, until a test sets it.
    juce::File chooseFileToSave(const juce::String& title, const juce::File& start, const juce::String& pattern) override
    {
        chooserCalls.add(title + "|" + start.getFullPathName() + "|" + pattern);
        return chosen;
    }
    // The last file and folder live in plain members so tests can seed them and read what the
    // backup stored.
    juce::File getLastPresetFile() override { return lastFile; }
    juce::File getLastPresetFolder() override { return lastFolder; }
    void setLastPresetFile(const juce::File& f) override { lastFile = f; }
    void setLastPresetFolder(const juce::File& f) override { lastFolder = f; }

    EmulatedUnitLink& link;
    LinkPresetAccess access;
    UnitPresetFiles files;
    juce::File makerFolder;
    juce::Array<juce::File> editorFilesWritten;
    juce::StringArray chooserCalls;
    juce::File chosen, lastFile, lastFolder;
};

// Members are initialised in declaration order: the folder and link exist before host uses them,
// and host before backup.
struct Fixture
{
    /** A unit of that firmware whose presets are named "Preset n" and hold small values that
        every parameter accepts. */
    explicit Fixture(UnitModel model, int major = 3, int minor = 0)
        : link(model), host(link, folder.folder()), backup(host, link.state)
    {
        link.unit->setFirmwareVersion(major, minor);
        const auto& family = link.unit->getFamily();
        for (int p = 0; p < family.presetCount; ++p)
        {
            // Values are (p + v) % 2, so preset 3 holds 1, 0, 1, 0 and so on.
            std::vector<int> values((size_t) family.presetValueCount());
            for (size_t v = 0; v < values.size(); ++v)
                values[v] = (int) ((p + v) % 2);
            link.unit->setPreset(p, { "Preset " + juce::String(p), values, {} });
        }
        // The result is kept instead of asserted, so each test decides whether it needs the link;
        // the clock reads `today` through this, so a test moving f.today moves the backup to
        // another day.
        connected = link.connect();
        backup.setClock([this] { return today; });
    }

    /** Changes a preset on the unit and lets the editor know its new name, as a fresh list of
        names would. */
    void setPreset(int p, const juce::String& name, int value = -1, int index = 0)
    {
        // A value of -1 leaves the values alone; otherwise only the entry at index changes.
        auto preset = link.unit->getPreset(p);
        preset.name = name;
        if (value >= 0)
            preset.values[(size_t) index] = value;
        link.unit->setPreset(p, preset);
        link.state.setUnitPresetName(p, name);
    }

    // The path assumes the emulated unit reports serial 0A1B2C3D, as every test here does.
    juce::File dayFolder() const { return folder.file("Presets/Backup/0A1B2C3D/" + PresetBackup::dateFolderName(today)); }

    test::TemporaryFolder folder;
    EmulatedUnitLink link;
    BackupHost host;
    PresetBackup backup;
    bool connected = false;
    // juce::Time months start at 0, so this is 6 January 2017, folder "2017-1-6".
    juce::Time today { 2017, 0, 6, 12, 0 };
};
} // namespace

TEST(PresetBackup, NamesOfFoldersAndFiles)
{
    // Months are shifted by one and nothing is zero-padded: month 11 becomes "12".
    EXPECT_EQ(PresetBackup::dateFolderName(juce::Time(2017, 0, 6, 0, 0)), "2017-1-6");
    EXPECT_EQ(PresetBackup::dateFolderName(juce::Time(2024, 11, 31, 23, 59)), "2024-12-31");
    EXPECT_EQ(PresetBackup::backupFileName(5, "  Clean "), "5 Clean.top");
    EXPECT_EQ(PresetBackup::backupFileName(7, ""), "7 .top");
    // Outer spaces are trimmed and / : " ? each become an underscore.
    EXPECT_EQ(PresetBackup::backupFileName(9, "AC/DC: \"Live\"?"), "9 AC_DC_ _Live__.top");
    // Dots are kept, so ".." gives "3 ...top".
    EXPECT_EQ(PresetBackup::backupFileName(3, ".."), "3 ...top");
    EXPECT_TRUE(PresetBackup::isUnitSerial("0A1B2C3D"));
    EXPECT_TRUE(PresetBackup::isUnitSerial("FFFFFFFF"));
    // A serial must be exactly eight hex characters; anything path-like or of another length is
    // refused.
    for (auto* bad : { "../..", "0A1B2C3", "0A1B2C3DE", "0A1B/C3D", "" })
        EXPECT_FALSE(PresetBackup::isUnitSerial(bad)) << bad;
    for (auto* day : { "2017-1-6", "2024-12-31", "2024-2-29" })
        EXPECT_TRUE(PresetBackup::isDateFolderName(day)) << day;
    // Only unpadded year-month-day of a real date passes: 2024-2-29 is a leap day, 2023-2-29 is
    // not, and a leading zero or trailing space fails.
    for (auto* other : { "holiday", "2024-01-06", "2023-2-29", "2024-13-1", "2024-1", "2024-1-6-1", "-1-6", "2024-1-6 " })
        EXPECT_FALSE(PresetBackup::isDateFolderName(other)) << other;
}

TEST(PresetBackup, BackupThenCheckPassesAndAChangedPresetFailsIt)
{
    test::ScopedLogCapture log;
    Fixture f(UnitModel::pelka, 2, 28);
    ASSERT_TRUE(f.connected);
    f.setPreset(5, "  Clean ");
    f.setPreset(7, "");
    f.setPreset(9, "AC/DC");
    // Arcade mode is set so the test can see the backup turn it off.
    f.link.state.mbArcadeMode = true;

    ASSERT_TRUE(f.backup.backupPresets());
    EXPECT_FALSE(f.link.state.mbArcadeMode.load());
    auto files = f.dayFolder().findChildFiles(juce::File::findFilesAndDirectories, false);
    // Firmware 2.28 gives 100 preset files.
    EXPECT_EQ(files.size(), 100) << "firmware 2.28 keeps 100 presets";
    for (auto* name : { "5 Clean.top", "7 .top", "9 AC_DC.top", "99 Preset 99.top" })
        EXPECT_TRUE(f.dayFolder().getChildFile(name).existsAsFile()) << name;
    // The ".*" pattern finds dot-named entries; none remains beside the day folder.
    EXPECT_TRUE(f.folder.file("Presets/Backup/0A1B2C3D").findChildFiles(juce::File::findFilesAndDirectories, false, ".*").isEmpty())
        << "no temporary folder is left";

    // The arguments are how many presets to check and the first unit preset number.
    EXPECT_TRUE(f.backup.checkPresetsBackup(100, 0));

    // A compared value changed on the unit fails the check and names it; one that is not
    // compared (the cabinet selection, 8) does not.
    f.setPreset(3, "Preset 3", 20, 2);
    // Index 8 changes preset 4, yet only preset 3's error should be logged.
    f.setPreset(4, "Preset 4", 1, 8);
    log.clear();
    EXPECT_FALSE(f.backup.checkPresetsBackup(10, 0));
    EXPECT_EQ(log.count("Error preset number=3 name=Preset 3 value: 2"), 1);
    EXPECT_EQ(log.count("Error preset number=4 name=Preset 4 value: 8"), 0);

    // A renamed preset fails on its name.
    f.setPreset(3, "Renamed");
    log.clear();
    EXPECT_FALSE(f.backup.checkPresetsBackup(5, 0));
    // The unit's name comes first, the file's second.
    EXPECT_EQ(log.count("Error preset:  Renamed != Preset 3"), 1);
}

TEST(PresetBackup, TwoChannelBackupsAreCheckedWithTheTwoInstanceLoader)
{
    test::ScopedLogCapture log;
    Fixture f(UnitModel::halvo, 4, 2);
    ASSERT_TRUE(f.connected);
    ASSERT_TRUE(f.backup.backupPresets());
    EXPECT_EQ(f.dayFolder().findChildFiles(juce::File::findFiles, false).size(), 100);
    EXPECT_TRUE(f.backup.checkPresetsBackup(100, 0)) << log.lines().joinIntoString("\n");
    // The check reads the files without loading them through the access, so no preset file counts
    // as loaded.
    EXPECT_TRUE(f.host.access.loadedFiles.isEmpty()) << "the last preset file stays as it was";

    // Channel B's values count too.
    f.setPreset(6, "Preset 6", 20, 67 + 3);
    EXPECT_FALSE(f.backup.checkPresetsBackup(8, 0));
    EXPECT_EQ(log.count("Error preset number=6 name=Preset 6 value: 70"), 1);
}

TEST(PresetBackup, CheckFindsExactlyOneFileOfTodayPerPreset)
{
    test::ScopedLogCapture log;
    Fixture f(UnitModel::pelka, 2, 28);
    ASSERT_TRUE(f.backup.backupPresets());

    // Preset 3 gets a twin; "30 ..." must not count for preset 3.
    f.dayFolder().getChildFile("3 Preset 3.top").copyFileTo(f.dayFolder().getChildFile("3 Twin.top"));
    // Two files now start with "3 ", so the check fails; "30 Preset 30.top" shares the leading "3"
    // but must not count.
    EXPECT_FALSE(f.backup.checkPresetsBackup(4, 0));
    f.dayFolder().getChildFile("3 Twin.top").deleteFile();
    EXPECT_TRUE(f.backup.checkPresetsBackup(4, 0));

    // Files k are compared with unit presets first + k.
    EXPECT_FALSE(f.backup.checkPresetsBackup(2, 50));

    // The next day's check finds no backup.
    f.today = f.today + juce::RelativeTime::days(1);
    // The new day's folder does not exist, so nothing is found.
    EXPECT_FALSE(f.backup.checkPresetsBackup(1, 0));
}

TEST(PresetBackup, AFailedBackupKeepsTheDaysEarlierOne)
{
    test::ScopedLogCapture log;
    Fixture f(UnitModel::pelka, 3, 0);
    ASSERT_TRUE(f.backup.backupPresets());
    // Firmware 3.0 gives 128 preset files.
    EXPECT_EQ(f.dayFolder().findChildFiles(juce::File::findFiles, false).size(), 128) << "firmware 3.0 keeps 128 presets";

    // A silent unit fails the backup at preset 0, and the day's earlier 128 files stay in place.
    f.link.unit->setSilent(true);
    EXPECT_FALSE(f.backup.backupPresets());
    f.link.unit->setSilent(false);
    EXPECT_EQ(log.count("Preset backup error - preset 0"), 1);
    EXPECT_EQ(f.dayFolder().findChildFiles(juce::File::findFiles, false).size(), 128);
    EXPECT_TRUE(f.folder.file("Presets/Backup/0A1B2C3D").findChildFiles(juce::File::findFilesAndDirectories, false, ".*").isEmpty());
}

TEST(PresetBackup, ADumpLaterThanTheLimitIsAskedForAgain)
{
    test::ScopedLogCapture log;
    Fixture f(UnitModel::pelka, 2, 28);
    ASSERT_TRUE(f.connected);
    // The dump of preset 5 comes back well after the limit, the answers to the requests made
    // meanwhile right behind it.
    ReportFault late;
    // Code 2 with sub-code 5 delays the answer for preset 5 by 250 ms.
    late.action = ReportFault::Action::delay;
    late.code = 2;
    late.subCode = 5;
    late.delayMs = 250;
    f.link.unit->addFault(late);

    ASSERT_TRUE(f.backup.backupPresets()) << log.lines().joinIntoString("\n");
    int requests = 0;
    for (const auto& r : f.link.unit->getReceivedReports())
        requests += r.bytes[0] == 4 && r.bytes[1] == 107 && r.bytes[2] == 5 ? 1 : 0;
    EXPECT_GE(requests, 2);
    // The delayed answer must not have been filed under another preset.
    EXPECT_TRUE(f.backup.checkPresetsBackup(100, 0)) << "every file holds its own preset";
}

TEST(PresetBackup, SerialsThatAreNotSerialsNeverNameAFolder)
{
    test::ScopedLogCapture log;
    Fixture f(UnitModel::pelka);
    const auto keep = f.folder.file("Presets/keep.txt");
    ASSERT_TRUE(keep.create());
    // The serial "../.." would point above the backup folder, so no folder is given, nothing is
    // written or deleted and no report reaches the unit.
    f.link.state.setUnitSerial("../..");
    EXPECT_EQ(f.backup.getPresetBackupFolder(), juce::File());
    EXPECT_FALSE(f.backup.backupPresets());
    EXPECT_FALSE(f.backup.checkPresetsBackup(1, 0));
    EXPECT_TRUE(keep.existsAsFile());
    EXPECT_TRUE(f.link.unit->getReceivedReports().empty()) << "nothing was asked of the unit";
}

TEST(PresetBackup, ZT515BackupEmptiesTheDaysFolderOnly)
{
    // For this model the backup still succeeds but leaves the day's folder empty, old.top removed.
    Fixture f(UnitModel::zt515);
    ASSERT_TRUE(f.dayFolder().getChildFile("old.top").create());
    EXPECT_TRUE(f.backup.backupPresets());
    EXPECT_TRUE(f.dayFolder().isDirectory());
    EXPECT_TRUE(f.dayFolder().findChildFiles(juce::File::findFilesAndDirectories, false).isEmpty());
}

TEST(PresetBackup, SavesTheCurrentSettingsIntoAUnitSlot)
{
    {
        Fixture f(UnitModel::halvo);
        f.link.unit->setCabinet(2, "Cab Two");
        f.link.unit->setUserImpulse(0, 4, "Wave Four");
        // The lists as the unit reports them after the change.
        f.link.writer()->sendMessage({ UnitCommand::askList, UnitList::all });
        ASSERT_TRUE(test::waitUntil([&] { return f.link.state.cabinetLists.getUnitCabinetName(2) == "Cab Two"; }));
        // All 134 rows get row % 20 before the selection rows below are overwritten.
        for (int row = 0; row < 134; ++row)
            f.link.state.parameterValues[(size_t) row].store(row % 20);
        // Rows 7 and 8 belong to channel A, rows 67 + 7 and 67 + 9 to channel B.
        f.link.state.parameterValues[7].store(1);  // A plays cabinet 2
        f.link.state.parameterValues[8].store(2);
        f.link.state.parameterValues[67 + 7].store(0); // B plays user impulse 4
        f.link.state.parameterValues[67 + 9].store(4);

        f.backup.savePresetToUnit(12, "MY SOUND");
        // The refresh flag and the stored name change at once, before the blocks reach the unit.
        EXPECT_TRUE(f.backup.presetMenuRefresh.load());
        EXPECT_EQ(f.link.state.getUnitPresetName(12), "MY SOUND");
        // The blocks take a writer pass each and may end after the names: wait for all of it.
        ASSERT_TRUE(test::waitUntil([&] {
            const auto p = f.link.unit->getPreset(12);
            // Both cabinet names and B's value at 77 must have arrived, since the blocks may land
            // after the name.
            return p.cabinetNames[1].isNotEmpty() && p.values.size() == 134 && p.values[67 + 10] == (67 + 10) % 20;
        }));
        const auto preset = f.link.unit->getPreset(12);
        EXPECT_EQ(preset.name, "MY SOUND");
        EXPECT_EQ(preset.cabinetNames[0], "Cab Two");
        EXPECT_EQ(preset.cabinetNames[1], "Wave Four");
        EXPECT_EQ(preset.values[10], 10);
        EXPECT_EQ(preset.values[67 + 10], (67 + 10) % 20);
    }
    {
        Fixture f(UnitModel::pelka);
        // A single-channel unit takes the same call with one channel's values.
        f.backup.savePresetToUnit(40, "EDGE");
        ASSERT_TRUE(test::waitUntil([&] { return f.link.unit->getPreset(40).name == "EDGE"; }));
        EXPECT_EQ(f.link.state.getUnitPresetName(40), "EDGE");
    }
}

TEST(PresetBackup, SavesTheCurrentSettingsIntoAChosenFile)
{
    Fixture f(UnitModel::pelka);
    f.host.lastFolder = f.folder.file("presets");
    f.link.state.unitPresetMode = true;

    f.backup.savePresetToFile("A/B");
    // The chooser opens in the last folder with the name made safe, "A/B" becoming "A_B.top".
    EXPECT_EQ(f.host.chooserCalls[0], "save the preset as|" + f.folder.file("presets/A_B.top").getFullPathName() + "|*.top");
    EXPECT_TRUE(f.host.editorFilesWritten.isEmpty()) << "cancelled";
    // A cancelled save leaves the preset mode as it was.
    EXPECT_TRUE(f.link.state.unitPresetMode.load());

    f.host.chosen = f.folder.file("elsewhere/Mine.top");
    f.backup.savePresetToFile("Mine");
    ASSERT_EQ(f.host.editorFilesWritten.size(), 1);
    EXPECT_EQ(f.host.editorFilesWritten[0], f.host.chosen);
    // A written file ends the unit preset mode and becomes the last file, its parent the last
    // folder.
    EXPECT_FALSE(f.link.state.unitPresetMode.load());
    EXPECT_EQ(f.host.lastFile, f.host.chosen);
    EXPECT_EQ(f.host.lastFolder, f.folder.file("elsewhere"));
    EXPECT_TRUE(f.backup.presetMenuRefresh.load());
}

TEST(PresetBackup, RequestedOperationsRunOnceLaterOnTheMessageThread)
{
    Fixture f(UnitModel::pelka, 2, 28);
    f.backup.requestPresetOperation(PresetBackup::checkOperation);
    f.backup.requestPresetOperation(PresetBackup::backupOperation);
    // Requests only queue the work; nothing has run when the call returns.
    EXPECT_FALSE(f.dayFolder().exists());
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return f.dayFolder().getChildFile("99 Preset 99.top").existsAsFile(); }, 10000));
    // The index stands at 99, the number of the last of 100 presets.
    EXPECT_EQ(f.backup.getPresetOperationIndex(), 99);
}
} // namespace zavori
