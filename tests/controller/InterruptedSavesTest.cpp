#include <gtest/gtest.h>

#include "controller/InterruptedWrites.h"
#include "controller/PresetBackup.h"
#include "controller/ProgramFolders.h"
#include "data/TopDocument.h"
#include "platform/AtomicFileWrite.h"
#include "support/LimitedChildProcess.h"
#include "support/TestSupport.h"
#include "web/FilterThread.h"
#include "web/UserSettingsFile.h"

#include <chrono>
#include <csignal>
#include <thread>

using namespace zavori;

namespace
{
constexpr int backupFiles = 16; // what the probe writes into each backup

juce::StringArray namesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        names.add(f.getFileName());
    names.sort(false);
    return names;
}

/** The round a preset file of the probe was written in; -1 when it is not whole. */
int roundOf(const juce::File& preset)
{
    const auto document = TopDocument::parseFile(preset);
    if (document == nullptr)
        return -1;
    const TopElementIndex root(*document, document->root());
    const auto first = root.readKey("TOP_ROUND"), last = root.readKey("TOP_ROUND_END");
    return first.has_value() && first == last ? *first : -1;
}

/** Whether folder holds one whole backup: every file of one round, and nothing else. */
bool isWholeBackup(const juce::File& folder)
{
    const auto files = folder.findChildFiles(juce::File::findFilesAndDirectories, false);
    if (files.size() != backupFiles)
        return false;
    const int round = roundOf(files.getFirst());
    for (const auto& f : files)
        if (round < 1 || roundOf(f) != round)
            return false;
    return true;
}

/** At most one temporary file beside target, and the target whole. */
void expectOneTargetAtMostOneTemporary(const juce::File& target, const juce::StringArray& others = {})
{
    auto allowed = others;
    allowed.add(target.getFileName());
    allowed.add(temporaryFileFor(target).getFileName());
    for (const auto& name : namesIn(target.getParentDirectory()))
        EXPECT_TRUE(allowed.contains(name)) << name.toStdString();
    EXPECT_TRUE(target.existsAsFile());
}

void expectAccountWhole(const juce::File& file)
{
    FilterThread filter(-1);
    UserSettingsFile account(file, filter);
    UserRecord record;
    EXPECT_EQ(account.loadCurrentUser(record), UserSettingsFile::eDefaultUserSelected);
    EXPECT_TRUE(record.firstName.startsWith("Round ")) << record.firstName;
}
} // namespace

// A child process saves the account file, a preset and a day's preset backup in a loop and is
// killed at random moments: every file is then the old or the new content whole, beside each
// target lies at most one temporary file (or, for the backup, one folder being built and one set
// aside), and the start-up clean-up leaves only whole files.
TEST(InterruptedSaves, LeaveEveryFileOldOrNewAndAtMostOneTemporaryEach)
{
    const juce::File probe(ZAVORI_BINARY_DIR "/tests/probes/probe_interrupted_saves");
    ASSERT_TRUE(probe.existsAsFile());
    test::TemporaryFolder maker;
    const auto folders = ProgramFolders::locate(maker.folder());
    const auto presetFolder = maker.file("Presets");
    const auto preset = presetFolder.getChildFile("Clean.top");
    const auto unitFolder = PresetBackup::backupsFolder(maker.folder()).getChildFile("0A1B2C3D");
    const auto day = unitFolder.getChildFile("2024-1-1");
    const auto building = unitFolder.getChildFile(".2024-1-1.partial");
    const auto previous = unitFolder.getChildFile(".2024-1-1.previous");

    juce::Random random;
    const auto seed = random.getSeed();
    SCOPED_TRACE("random seed " + juce::String(seed));

    for (int kill = 0; kill < 6; ++kill)
    {
        SCOPED_TRACE("kill " + juce::String(kill));
        test::LimitedChildProcess child(probe, { maker.folder().getFullPathName() }, { 0, 60 });
        ASSERT_TRUE(child.started());
        juce::String line;
        ASSERT_TRUE(child.readLine(line));
        ASSERT_TRUE(line.startsWith("ready ")) << line;

        // The moment of the kill, anywhere within about two rounds.
        const int roundMs = juce::jmax(1, line.fromFirstOccurrenceOf(" ", false, false).getIntValue());
        std::this_thread::sleep_for(std::chrono::microseconds(random.nextInt(2 * roundMs * 1000)));
        child.kill();
        const auto ending = child.wait();
        ASSERT_EQ(ending.signal, SIGKILL) << "the probe stopped by itself, exit code " << ending.exitCode;

        expectAccountWhole(folders.userSettingsFile);
        expectOneTargetAtMostOneTemporary(folders.userSettingsFile);
        EXPECT_GE(roundOf(preset), 1);
        expectOneTargetAtMostOneTemporary(preset, { "Backup" });

        juce::StringArray backupFolders;
        backupFolders.addArray({ day.getFileName(), building.getFileName(), previous.getFileName() });
        for (const auto& name : namesIn(unitFolder))
            EXPECT_TRUE(backupFolders.contains(name)) << name.toStdString();
        EXPECT_TRUE(isWholeBackup(day.isDirectory() ? day : previous)) << "no whole backup of the day";
        EXPECT_LE(building.findChildFiles(juce::File::findFiles, false, ".*").size(), 1);
    }

    // The next start finds every file whole and nothing else.
    cleanUpInterruptedWrites(folders, maker.file("Binaries"), presetFolder);
    expectAccountWhole(folders.userSettingsFile);
    EXPECT_EQ(namesIn(folders.userSettingsFolder).joinIntoString(" | "), "Activation Infos.xfg");
    EXPECT_GE(roundOf(preset), 1);
    EXPECT_EQ(namesIn(presetFolder).joinIntoString(" | "), "Backup | Clean.top");
    EXPECT_EQ(namesIn(unitFolder).joinIntoString(" | "), "2024-1-1");
    EXPECT_TRUE(isWholeBackup(day));
}

// A kill while a cabinet is downloaded again leaves the copy of the container it replaces
// (".<name>.qlcab.kept"). The next start puts the copy back where no container stands and
// removes it where one does; files and folders that merely look like such a copy stay.
TEST(InterruptedSaves, KeptCabinetContainersAreSettledAtStartUp)
{
    test::TemporaryFolder maker;
    const auto folders = ProgramFolders::locate(maker.folder());
    for (const auto& folder : { folders.cabinetsFolder, folders.qvxCabinetsFolder })
    {
        SCOPED_TRACE(folder.getFileName());
        ASSERT_TRUE(folder.createDirectory());
        const auto put = [&folder](const char* name, const char* text) {
            ASSERT_TRUE(folder.getChildFile(name).replaceWithText(text)) << name;
        };
        put(".Brit.qlcab.kept", "old Brit");                   // killed after the old one went
        put(".Room.qlcab.kept", "old Room");                   // killed after the new one came
        put("Room.qlcab", "new Room");
        put(".Brit.qlcab.kept2", "user");                       // look-alikes of the user's
        put("Mine.qlcab.kept", "user");
        put("..qlcab.kept", "user");
        put(".notes.kept", "user");
        ASSERT_TRUE(folder.getChildFile(".Dir.qlcab.kept").createDirectory());

        cleanUpInterruptedWrites(folders, maker.file("Binaries"), maker.file("Presets"));

        EXPECT_EQ(namesIn(folder).joinIntoString(" | "),
                  "..qlcab.kept | .Brit.qlcab.kept2 | .Dir.qlcab.kept | .notes.kept | Brit.qlcab | Mine.qlcab.kept | Room.qlcab");
        EXPECT_EQ(folder.getChildFile("Brit.qlcab").loadFileAsString(), "old Brit");
        EXPECT_EQ(folder.getChildFile("Room.qlcab").loadFileAsString(), "new Room");
        EXPECT_EQ(folder.getChildFile(".Brit.qlcab.kept2").loadFileAsString(), "user");
    }
}
