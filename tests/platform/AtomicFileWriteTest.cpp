/*
 * Checks the file-replacing helpers: a whole write, or content written in pieces and then moved
 * into place. Either way, the content first goes to a hidden `.<name>.tmp` file in the target's
 * folder and is renamed over the target. The rename is followed by a sync of the folder, except
 * inside a `ScopedBatchedSync`. A call log scoped to each test records those renames and syncs.
 * Leftover temporary files are recognised by their name alone and removed only for targets
 * matching a pattern.
 */
#include <gtest/gtest.h>

#include "platform/AtomicFileWrite.h"
#include "platform/FileSystemCallLog.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

using namespace zavori;

namespace
{
// Returns only the permission bits. It returns 0 when `stat` fails, which never equals an expected
// mode, so a missing file fails the check.
mode_t modeOf(const juce::File& file)
{
    struct stat st {};
    return ::stat(file.getFullPathName().toRawUTF8(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

/** Sets the process's umask for the lifetime of the object. */
struct ScopedUmask
{
    // `umask` is process-wide and returns the mask it replaces. The destructor restores it so
    // later tests see the original mask.
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    mode_t previous;
};
} // namespace

TEST(AtomicFileWrite, ReplacesTheContentWholeWithTheUsersUmaskOrOwnerOnly)
{
    test::TemporaryFolder temp;
    const auto target = temp.file("settings.cfg");
    ASSERT_TRUE(target.replaceWithText("a much longer old content than the new one"));
    // The old file is made 0666 so that a 0644 result can only come from the umask: 0666 & ~022 =
    // 0644.
    ASSERT_EQ(::chmod(target.getFullPathName().toRawUTF8(), 0666), 0);
    // A leftover of a stopped write must not leak into the new file.
    EXPECT_EQ(temporaryFileFor(target), temp.file(".settings.cfg.tmp"));
    // The stale temporary file is longer than the new content. The target must still hold exactly
    // the new text afterwards.
    ASSERT_TRUE(temporaryFileFor(target).replaceWithText("stale stale stale stale stale"));

    {
        ScopedUmask mask(022);
        ASSERT_TRUE(writeFileAtomically(target, juce::String::fromUTF8("neu \xc3\xa9")).wasOk());
    }
    EXPECT_EQ(target.loadFileAsString(), juce::String::fromUTF8("neu \xc3\xa9"));
    EXPECT_EQ(modeOf(target), 0644u) << "the user's umask, not what the old file had";
    // One entry left means the temporary file was renamed away, not left beside the target.
    EXPECT_EQ(temp.folder().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    {
        ScopedUmask mask(0);
        // With umask 0, `ownerOnly` must still give 0600, so that mode does not depend on the
        // umask.
        ASSERT_TRUE(writeFileAtomically(target, "secret", 6, FileAccess::ownerOnly).wasOk());
    }
    EXPECT_EQ(modeOf(target), 0600u);
}

TEST(AtomicFileWrite, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    test::TemporaryFolder temp;
    const auto target = temp.file("settings.cfg");
    ASSERT_TRUE(target.replaceWithText("old"));
    // The temporary file cannot be created where a folder stands (this holds even for root).
    ASSERT_TRUE(temporaryFileFor(target).getChildFile("keep").create().wasOk());

    const auto result = writeFileAtomically(target, juce::String("new"));
    EXPECT_TRUE(result.failed());
    // The error must name the temporary path, since that is where the write failed, not at the
    // target.
    EXPECT_TRUE(result.getErrorMessage().contains(temporaryFileFor(target).getFullPathName())) << result.getErrorMessage();
    EXPECT_EQ(target.loadFileAsString(), "old");
    // A failed write must not clear what occupies the temporary path.
    EXPECT_TRUE(temporaryFileFor(target).getChildFile("keep").existsAsFile());

    // The parent folder is not created, so a missing folder makes the write fail.
    EXPECT_TRUE(writeFileAtomically(temp.file("missing/settings.cfg"), juce::String("new")).failed());
}

TEST(AtomicFileWrite, ContentInPiecesTakesTheTargetsPlaceWhenComplete)
{
    test::TemporaryFolder temp;
    const auto target = temp.file("firmware.tfu");
    ASSERT_TRUE(target.replaceWithText("old"));
    ASSERT_TRUE(temporaryFileFor(target).replaceWithText("a leftover of a cut download"));

    auto out = openTemporaryFileFor(target, 16);
    ASSERT_NE(out, nullptr);
    out->writeText("new firmware", false, false, nullptr);
    // Resetting the stream closes the temporary file. Only the later move replaces the target.
    out.reset();
    EXPECT_EQ(target.loadFileAsString(), "old") << "untouched until the content is complete";

    ASSERT_TRUE(moveFileIntoPlace(temporaryFileFor(target), target).wasOk());
    EXPECT_EQ(target.loadFileAsString(), "new firmware");
    // The move renames the file, so no temporary copy remains.
    EXPECT_FALSE(temporaryFileFor(target).exists());
}

// A rename is only on disk once its folder is: without the folder's sync, a power cut right
// after "saved" can bring back the old file, or no file at all.
TEST(AtomicFileWrite, TheFolderIsSyncedAfterTheRename)
{
    test::TemporaryFolder temp;
    const auto folder = temp.folder().getFullPathName().toStdString();
    const auto settings = temp.file("Zavori.cfg"), firmware = temp.file("firmware.tfu");
    ASSERT_TRUE(settings.replaceWithText("old"));

    // The log records file system calls only while it is in scope.
    test::ScopedFileSystemCallLog calls;
    ASSERT_TRUE(writeFileAtomically(settings, juce::String("new")).wasOk());
    EXPECT_TRUE(calls.folderSyncedAfterRenameTo(settings.getFullPathName().toStdString(), folder));

    auto out = openTemporaryFileFor(firmware, 16);
    ASSERT_NE(out, nullptr);
    out->writeText("firmware", false, false, nullptr);
    out.reset();
    ASSERT_TRUE(moveFileIntoPlace(temporaryFileFor(firmware), firmware).wasOk());
    EXPECT_TRUE(calls.folderSyncedAfterRenameTo(firmware.getFullPathName().toStdString(), folder));
}

// Under a ScopedBatchedSync both ways of replacing a file leave every sync to its owner.
TEST(AtomicFileWrite, ABatchLeavesTheSyncsToItsOwner)
{
    test::TemporaryFolder temp;
    const auto description = temp.file("Box.qlcab"), container = temp.file("Box.infocab");
    test::ScopedFileSystemCallLog calls;
    {
        const ScopedBatchedSync batched;
        ASSERT_TRUE(writeFileAtomically(description, juce::String("description")).wasOk());
        auto out = openTemporaryFileFor(container, 0);
        ASSERT_NE(out, nullptr);
        out->writeText("container", false, false, nullptr);
        out.reset();
        ASSERT_TRUE(moveFileIntoPlace(temporaryFileFor(container), container).wasOk());
    }
    // Only the two renames appear. Neither the files nor the folder are synced inside the batch,
    // and their order follows the calls.
    EXPECT_EQ(calls.calls(), (std::vector<std::string> { "rename " + description.getFullPathName().toStdString(),
                                                        "rename " + container.getFullPathName().toStdString() }));
    EXPECT_EQ(container.loadFileAsString(), "container");
}

TEST(AtomicFileWrite, LeftoversOfStoppedWritesAreKnownByName)
{
    struct Case
    {
        const char* fileName;
        // For each name, `targetNameOfLeftover` must give back the target it was written for, or
        // "" when it is not a leftover.
        const char* target; // "" when the file is no leftover
    };
    // Only a hidden name ending exactly in `.tmp`, with something between the dot and the suffix,
    // counts as a leftover. `.tmp` alone, a suffix with more after it, and names that are not
    // hidden all give "".
    const Case cases[] = {
        { ".Zavori.cfg.tmp", "Zavori.cfg" },
        { ".Activation Infos.xfg.tmp", "Activation Infos.xfg" },
        { ".Box 2x12F.tmp", "Box 2x12F" },
        // A user's files that only look temporary.
        { ".Activation Infos.xfg.tmp83", "" },
        { ".song_temp1.top", "" },
        { ".Box 2x12F_temp9a", "" },
        { "Clean.top", "" },
        { ".tmp", "" },
        { ".notes_temporary.top", "" },
        { ".profile.tmpx", "" },
        { "Zavori.cfg.tmp", "" },                                      // not hidden: not ours
    };
    for (const auto& c : cases)
        EXPECT_EQ(targetNameOfLeftover(c.fileName), c.target) << c.fileName;

    test::TemporaryFolder temp;
    for (auto* name : { ".Clean.top.tmp", ".Lead_temp1a2b.top", ".notes.txt.tmp", "Clean.top", ".hidden.top" })
        ASSERT_TRUE(temp.file(name).create().wasOk()) << name;
    ASSERT_TRUE(temp.file(".Sub.top.tmp").createDirectory().wasOk()); // a folder is never removed

    // Only `.Clean.top.tmp` is both a leftover and has a target matching `*.top`. `.notes.txt.tmp`
    // has a target of another type, and `.Lead_temp1a2b.top` is no leftover.
    EXPECT_EQ(removeLeftoverTemporaryFiles(temp.folder(), "*.top"), 1);
    juce::StringArray left;
    for (const auto& f : temp.folder().findChildFiles(juce::File::findFilesAndDirectories, false))
        left.add(f.getFileName());
    // The case-sensitive sort puts `.` before capitals and capitals before lower case, so the
    // expected order is fixed.
    left.sort(false);
    EXPECT_EQ(left.joinIntoString(" | "), ".Lead_temp1a2b.top | .Sub.top.tmp | .hidden.top | .notes.txt.tmp | Clean.top");
}
