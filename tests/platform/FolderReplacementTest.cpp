/*
 * Tests FolderReplacement. begin gives a hidden ".<name>.partial" sibling to build in, commit
 * swaps it for the target, and abandon discards it and leaves the target alone. During the swap
 * the old folder sits aside as ".<name>.previous". recoverLeftovers scans a parent folder for such
 * names accepted by a filter and leaves one complete folder under the target name. The helpers
 * fill a folder with two files of one content and read that content back.
 */
#include <gtest/gtest.h>

#include "platform/FileSystemCallLog.h"
#include "platform/FolderReplacement.h"
#include "support/TestSupport.h"

using namespace zavori;

namespace
{
void fill(const juce::File& folder, const juce::String& content)
{
    // Each folder holds the same two files, so contentOf can tell a complete folder from a
    // half-written one.
    ASSERT_TRUE(folder.createDirectory().wasOk());
    for (auto* name : { "0 Clean.top", "1 Lead.top" })
        ASSERT_TRUE(folder.getChildFile(name).replaceWithText(content));
}

/** "old", "new" or "" (missing); "mixed" when the files differ. */
juce::String contentOf(const juce::File& folder)
{
    // Both files "new" gives "new". One file missing gives the set {"new", ""}, of size 2, so
    // "mixed". No folder gives "".
    if (! folder.isDirectory())
        return {};
    juce::StringArray contents;
    for (auto* name : { "0 Clean.top", "1 Lead.top" })
        contents.addIfNotAlreadyThere(folder.getChildFile(name).loadFileAsString());
    return contents.size() == 1 ? contents[0] : "mixed";
}

juce::StringArray namesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        names.add(f.getFileName());
    // Sorted case-sensitively so the joined names match fixed expectations; dot-named entries sort
    // before digits.
    names.sort(false);
    return names;
}
} // namespace

TEST(FolderReplacement, ReplacesTheFolderWholeOrNotAtAll)
{
    test::TemporaryFolder temp;
    const auto day = temp.file("2024-1-6");
    fill(day, "old");

    FolderReplacement replacement(day);
    ASSERT_TRUE(replacement.begin());
    // The building folder is a hidden sibling named after the target.
    EXPECT_EQ(replacement.getBuildingFolder(), temp.file(".2024-1-6.partial"));
    fill(replacement.getBuildingFolder(), "new");
    EXPECT_EQ(contentOf(day), "old") << "untouched until the new folder is complete";
    // The log starts only now, so it holds just the commit's renames and fsyncs.
    test::ScopedFileSystemCallLog calls;
    ASSERT_TRUE(replacement.commit());
    EXPECT_TRUE(calls.folderSyncedAfterRenameTo(day.getFullPathName().toStdString(), temp.folder().getFullPathName().toStdString()))
        << "the new folder's entry is on disk before the old folder is deleted";
    EXPECT_EQ(contentOf(day), "new");
    // No .partial or .previous folder is left after the commit.
    EXPECT_EQ(namesIn(temp.folder()).joinIntoString(" | "), "2024-1-6");

    FolderReplacement abandoned(day);
    ASSERT_TRUE(abandoned.begin());
    abandoned.getBuildingFolder().getChildFile("0 Clean.top").replaceWithText("half");
    // The half-written file goes with the building folder, and the committed "new" folder stays.
    abandoned.abandon();
    EXPECT_EQ(contentOf(day), "new");
    EXPECT_EQ(namesIn(temp.folder()).joinIntoString(" | "), "2024-1-6");
}

// Whenever a replacement stops, one complete folder is left, which recovery puts in place.
TEST(FolderReplacement, RecoveryFinishesOrRollsBackAStoppedReplacement)
{
    struct Case
    {
        const char* stoppedWhen;
        const char* target;   // what each folder holds at the stop, "" for none
        const char* building;
        const char* previous;
        const char* recovered;
    };
    // How recovery must treat each leftover. A complete building folder with no target is moved
    // in, but one beside an intact target is dropped. A half-built one is always dropped. A lone
    // previous folder is put back, and a half-deleted previous folder beside a new target is
    // removed.
    const Case cases[] = {
        { "building the first backup of the day", "",    "mixed", "",      ""    },
        { "building, an older backup in place",   "old", "mixed", "",      "old" },
        { "built, before the old one went aside", "old", "new",   "",      "old" },
        { "the old one aside, the new not in",    "",    "new",   "old",   "new" },
        { "deleting the old one",                 "new", "",      "mixed", "new" },
        { "the old one aside and nothing else",   "",    "",      "old",   "old" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stoppedWhen);
        test::TemporaryFolder temp;
        const juce::String target = c.target, building = c.building, previous = c.previous;
        if (target.isNotEmpty())
            fill(temp.file("2024-1-6"), target);
        if (building.isNotEmpty())
            fill(temp.file(".2024-1-6.partial"), building == "mixed" ? "new" : building);
        if (previous.isNotEmpty())
            fill(temp.file(".2024-1-6.previous"), previous == "mixed" ? "old" : previous);
        // A half-written or half-deleted folder.
        if (building == "mixed")
            temp.file(".2024-1-6.partial/1 Lead.top").deleteFile();
        if (previous == "mixed")
            temp.file(".2024-1-6.previous/0 Clean.top").deleteFile();
        // Another day's folder must be left untouched.
        fill(temp.file("2024-1-5"), "other day");
        // Folders of the same look that are not the caller's.
        fill(temp.file(".holiday.partial"), "user's");
        fill(temp.file(".holiday.previous"), "user's");

        // The filter sees the target name. "holiday" does not start with "2024-", so the .holiday
        // folders are refused and stay as they are.
        FolderReplacement::recoverLeftovers(temp.folder(), [](const juce::String& name) { return name.startsWith("2024-"); });

        EXPECT_EQ(contentOf(temp.file("2024-1-6")), c.recovered);
        EXPECT_EQ(contentOf(temp.file("2024-1-5")), "other day");
        EXPECT_EQ(contentOf(temp.file(".holiday.partial")), "user's");
        EXPECT_EQ(contentOf(temp.file(".holiday.previous")), "user's");
        // Every row must leave only the untouched folders plus, when something was recovered, the
        // target.
        auto expected = juce::StringArray(".holiday.partial", ".holiday.previous", "2024-1-5");
        if (juce::String(c.recovered).isNotEmpty())
            expected.add("2024-1-6");
        EXPECT_EQ(namesIn(temp.folder()).joinIntoString(" | "), expected.joinIntoString(" | "));
    }
}
