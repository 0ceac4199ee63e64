/*
 * Tests findFilesIgnoringCase, sortedByPathNaturally and replaceFileWithPrivateData. The walk
 * takes wildcard patterns separated by semicolons and matches them against file names regardless
 * of case, recursing on request. It skips hidden entries and folders, and returns results in the
 * order sortedByPathNaturally gives. replaceFileWithPrivateData writes the given bytes with mode
 * 0600 and creates missing parent folders. It leaves no temporary file behind and keeps the old
 * content when it fails.
 */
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
    // "*tur" has no dot, so it matches both "c.tur" and "dtur". "wav" and "g.txt" match nothing,
    // and the dot-named entries and everything under ".hiddenFolder" are skipped.
    for (auto* path : { "a.WAV", "b.aiff", "c.tur", "dtur", "sub/e.Aif", "sub/deeper/f.wav",
                        "g.txt", "wav", ".hidden.wav", ".hiddenFolder/h.wav", "sub/.i.tur" })
        ASSERT_TRUE(tmp.file(path).create().wasOk()) << path;
    // A folder whose name matches a pattern must not appear in the result.
    ASSERT_TRUE(tmp.file("folder.wav").createDirectory().wasOk()); // a folder is not a file

    juce::StringArray names;
    for (const auto& f : findFilesIgnoringCase(tmp.folder(), "*tur;*.wav;*.aif;*.aiff", true))
        names.add(f.getRelativePathFrom(tmp.folder()));
    // The joined list fixes the order too: sub/deeper/f.wav comes before sub/e.Aif because
    // "deeper" sorts before "e.Aif" in the whole path.
    EXPECT_EQ(names.joinIntoString(","), "a.WAV,b.aiff,c.tur,dtur,sub/deeper/f.wav,sub/e.Aif");

    // Without recursion only a.WAV matches "*.wav"; folder.wav is a folder and .hidden.wav is
    // hidden.
    EXPECT_EQ(findFilesIgnoringCase(tmp.folder(), "*.wav", false).size(), 1);
    // A folder that does not exist gives an empty result rather than a failure.
    EXPECT_TRUE(findFilesIgnoringCase(tmp.file("missing"), "*", true).isEmpty());
    // When the fourth argument is a callback that always answers true, the walk returns nothing.
    EXPECT_TRUE(findFilesIgnoringCase(tmp.folder(), "*", true, [] { return true; }).isEmpty());
}

TEST(PrivateFile, ReplacesContentWithOwnerOnlyModeAndLeavesNoTemporary)
{
    zavori::test::TemporaryFolder tmp;
    // The Licenses folder does not exist yet; the first write must create it.
    const auto target = tmp.file("Licenses/settings.xfg"); // parent folder created on demand
    ASSERT_TRUE(replaceFileWithPrivateData(target, "first", 5));
    // Loosening the mode to 0644 checks that the second write sets 0600 again rather than keeping
    // the existing file's mode.
    ASSERT_TRUE(::chmod(target.getFullPathName().toRawUTF8(), 0644) == 0);
    ASSERT_TRUE(replaceFileWithPrivateData(target, "second", 6));

    EXPECT_EQ(target.loadFileAsString(), "second");
    struct stat st {};
    ASSERT_EQ(::stat(target.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // One entry is counted with hidden files ignored and one with them included, so no hidden
    // temporary is left beside the target.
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

TEST(FolderWalk, SortsAsTheWholePathsNaturalOrderIgnoringCase)
{
    // Names where a shortcut in the comparison would show: numbers with and without leading
    // zeros, letter case, spaces at the start and inside, marks between letters and digits, and
    // folders whose names run on from a file's.
    zavori::test::TemporaryFolder tmp;
    const juce::StringArray names { "a10.wav", "a2.wav", "A3.wav", "a02.wav", "a002.wav", " b.wav", "  c.wav",
                                    "b 1.wav", "b1.wav", "b-1.wav", "b_1.wav", "B 01.wav", "x.wav", "Y.WAV",
                                    "sub/a1.wav", "sub 2/a.wav", "sub2/a.wav", "sub10/a.wav", "Sub/b.wav",
                                    "sub/deeper/c.wav", "9.wav", "09.wav", "0.wav", "\xc3\xa9t\xc3\xa9.wav",
                                    "Zed.wav", "zed 10.wav", "zed 9.wav", "1 1.wav", "1  1.wav", "11.wav" };
    juce::Array<juce::File> files;
    for (const auto& n : names)
    {
        const auto file = tmp.folder().getChildFile(n);
        ASSERT_TRUE(file.create().wasOk()) << n;
        files.add(file);
    }

    // The expected order is JUCE's compareNatural on full paths with case ignored. Both
    // sortedByPathNaturally and the walk must match it exactly for every name.
    auto expected = files;
    struct ByWholePath
    {
        static int compareElements(const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareNatural(b.getFullPathName(), false);
        }
    } byWholePath;
    expected.sort(byWholePath, true);

    juce::StringArray want, got, walked;
    for (const auto& f : expected)
        want.add(f.getFullPathName());
    for (const auto& f : zavori::sortedByPathNaturally(tmp.folder(), files))
        got.add(f.getFullPathName());
    for (const auto& f : findFilesIgnoringCase(tmp.folder(), "*.wav", true))
        walked.add(f.getFullPathName());
    EXPECT_EQ(got.joinIntoString("|"), want.joinIntoString("|"));
    EXPECT_EQ(walked.joinIntoString("|"), want.joinIntoString("|"));

    // Files outside the folder are ordered by their whole paths as well.
    juce::Array<juce::File> mixed { juce::File("/b/x1.wav"), juce::File("/a/x10.wav"), juce::File("/a/X2.wav") };
    juce::StringArray mixedOrder;
    for (const auto& f : zavori::sortedByPathNaturally(juce::File("/a"), mixed))
        mixedOrder.add(f.getFullPathName());
    EXPECT_EQ(mixedOrder.joinIntoString("|"), "/a/X2.wav|/a/x10.wav|/b/x1.wav");
}
