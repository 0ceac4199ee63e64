// Saves the account file, a preset and a day's preset backup over and over, each round with a
// new round number in every file, until it is killed; the test kills it at random moments and
// then looks at what is on disk.
//
//   probe_interrupted_saves <maker folder>
//
// The files lie where the program keeps them under the maker folder (ProgramFolders). After the
// first complete round the probe writes "ready" and how many milliseconds that round took on its
// standard output.

#include "controller/PresetBackup.h"
#include "controller/ProgramFolders.h"
#include "data/TopDocument.h"
#include "platform/FolderReplacement.h"
#include "web/FilterThread.h"
#include "web/UserSettingsFile.h"

#include <cstdio>

using namespace zavori;

namespace
{
/** A .top document that carries the round number; padded so that writing it takes a while. */
juce::String presetOfRound(int round)
{
    TopTextWriter writer;
    writer.open("TOP");
    writer.add("TOP_ROUND", round);
    for (int i = 0; i < 200; ++i)
        writer.add("TOP_PADDING", i);
    writer.add("TOP_ROUND_END", round);
    return writer.finish();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <maker folder>\n", argv[0]);
        return 2;
    }
    const auto folders = ProgramFolders::locate(juce::File(juce::String::fromUTF8(argv[1])));
    const auto presetFolder = folders.makerFolder.getChildFile("Presets");
    const auto backup = PresetBackup::backupsFolder(folders.makerFolder).getChildFile("0A1B2C3D").getChildFile("2024-1-1");
    folders.userSettingsFolder.createDirectory();
    presetFolder.createDirectory();
    backup.getParentDirectory().createDirectory();

    FilterThread filter(-1);
    UserSettingsFile account(folders.userSettingsFile, filter);
    account.setRememberUser(true);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    for (int round = 1;; ++round)
    {
        const juce::String text = "Round " + juce::String(round);
        if (account.saveCurrentUser("player@example.com", "secret", text, "Player", "01", "02", "1990", "FR")
            != UserSettingsFile::eFileWritten)
            return 3;

        if (! writeTopDocument(presetOfRound(round), presetFolder.getChildFile("Clean.top")))
            return 4;

        FolderReplacement replacement(backup);
        if (! replacement.begin())
            return 5;
        for (int i = 0; i < 16; ++i)
            if (! writeTopDocument(presetOfRound(round), replacement.getBuildingFolder().getChildFile(juce::String(i) + " Preset.top")))
                return 6;
        if (! replacement.commit())
            return 7;

        if (round == 1)
        {
            std::printf("ready %d\n", (int) (juce::Time::getMillisecondCounterHiRes() - start));
            std::fflush(stdout);
        }
    }
}
