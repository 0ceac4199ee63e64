#include <gtest/gtest.h>

#include "platform/FolderWalk.h"
#include "platform/PrivateFile.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

using zavori::findFilesIgnoringCase;
using zavori::replaceFileWithPrivateData;

TEST(FolderWalk, MatchesExtensionsIgnoringCaseAndSkipsHiddenEntries)
{
    zavori::test::TemporaryFolder tmp;
    for (auto* path : { "a.WAV", "b.aiff", "c.tur", "dtur", "sub/e.Aif", "sub/deeper/f.wav",
                        "g.txt", "wav", ".hidden.wav", ".hiddenFolder/h.wav", "sub/.i.tur" })
        ASSERT_TRUE(tmp.file(path).create().wasOk()) << path;
    ASSERT_TRUE(tmp.file("folder.wav").createDirectory().wasOk()); // a folder is not a file

    juce::StringArray names;
    for (const auto& f : findFilesIgnoringCase(tmp.folder(), "*tur;*.wav;*.aif;*.aiff", true))
        names.add(f.getRelativePathFrom(tmp.folder()));
    EXPECT_EQ(names.joinIntoString(","), "a.WAV,b.aiff,c.tur,dtur,sub/deeper/f.wav,sub/e.Aif");

    EXPECT_EQ(findFilesIgnoringCase(tmp.folder(), "*.wav", false).size(), 1);
    EXPECT_TRUE(findFilesIgnoringCase(tmp.file("missing"), "*", true).isEmpty());
    EXPECT_TRUE(findFilesIgnoringCase(tmp.folder(), "*", true, [] { return true; }).isEmpty());
}

TEST(PrivateFile, ReplacesContentWithOwnerOnlyModeAndLeavesNoTemporary)
{
    zavori::test::TemporaryFolder tmp;
    const auto target = tmp.file("Licenses/settings.xfg"); // parent folder created on demand
    ASSERT_TRUE(replaceFileWithPrivateData(target, "first", 5));
    ASSERT_TRUE(::chmod(target.getFullPathName().toRawUTF8(), 0644) == 0);
    ASSERT_TRUE(replaceFileWithPrivateData(target, "second", 6));

    EXPECT_EQ(target.loadFileAsString(), "second");
    struct stat st {};
    ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 1);
}

TEST(PrivateFile, FailureLeavesTheOldFile)
{
    zavori::test::TemporaryFolder tmp;
    const auto target = tmp.file("settings.xfg");
    ASSERT_TRUE(replaceFileWithPrivateData(target, "old", 3));
    // A folder in the way of the parent: nothing can be created there.
    EXPECT_FALSE(replaceFileWithPrivateData(target.getChildFile("x"), "new", 3));
    EXPECT_EQ(target.loadFileAsString(), "old");
}
