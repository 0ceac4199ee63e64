/*
 * Checks the folder layer. XdgFolders derives the maker and log folders from the XDG data and
 * state variables, and uses the defaults under the home folder when a variable is empty or
 * relative. createFolderIfMissing and makeWritableByOwner prepare a folder. setPlatformFolders
 * installs an object that getPlatformFolders returns until nullptr puts the XDG default back.
 * ScopedXdgHome supplies the data and state homes the first expectations compare against.
 */
#include <gtest/gtest.h>

#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"

#include <sys/stat.h>

using namespace zavori;

TEST(PlatformFolders, FollowTheXdgVariables)
{
    test::ScopedXdgHome home;
    XdgFolders xdg;
    EXPECT_EQ(xdg.getMakerFolder(), home.dataHome().getChildFile("Quorle Audio Engineering"));
    EXPECT_EQ(xdg.getLogFolder(), home.stateHome().getChildFile("Quorle Audio Engineering/logs"));

    // A relative value is not a base directory: the defaults under the home folder apply.
    ::setenv("XDG_DATA_HOME", "relative/share", 1);
    ::setenv("XDG_STATE_HOME", "", 1);
    // The same xdg object is asked again after setenv, so the folders are worked out from the
    // environment at each call, not at construction. An empty XDG_STATE_HOME is treated like a
    // relative value.
    const auto userHome = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    EXPECT_EQ(xdg.getMakerFolder(), userHome.getChildFile(".local/share/Quorle Audio Engineering"));
    EXPECT_EQ(xdg.getLogFolder(), userHome.getChildFile(".local/state/Quorle Audio Engineering/logs"));
}

TEST(PlatformFolders, CreateFolderIfMissing)
{
    test::TemporaryFolder temp;
    const auto nested = temp.file("a/b/c");
    // One call creates every missing level of a/b/c.
    EXPECT_TRUE(createFolderIfMissing(nested).wasOk());
    EXPECT_TRUE(nested.isDirectory());
    EXPECT_TRUE(nested.hasWriteAccess());
    EXPECT_TRUE(createFolderIfMissing(nested).wasOk()) << "an existing folder is fine";

    // Writable for its owner only: the framework's own "not read-only" would let everybody write.
    ASSERT_EQ(::chmod(nested.getFullPathName().toRawUTF8(), 0555), 0);
    // The folder was set to 0555 just above. Only the owner's write bit is added, giving 0755, so
    // group and others stay without write access.
    EXPECT_TRUE(makeWritableByOwner(nested));
    struct stat info {};
    ASSERT_EQ(::stat(nested.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);

    // A plain file at the folder's path makes creation fail with a message, and the file is left
    // in place.
    const auto blocker = temp.file("file");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    const auto result = createFolderIfMissing(blocker);
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(result.getErrorMessage().isNotEmpty());
    EXPECT_TRUE(blocker.existsAsFile());
}

TEST(PlatformFolders, InstalledFoldersReplaceTheXdgOnes)
{
    // Fixed returns constant paths, so the expectation shows getPlatformFolders hands back the
    // installed object.
    struct Fixed final : PlatformFolders
    {
        juce::File getMakerFolder() const override { return juce::File("/fixed/maker"); }
        juce::File getLogFolder() const override { return juce::File("/fixed/log"); }
    } fixed;
    setPlatformFolders(&fixed);
    EXPECT_EQ(getPlatformFolders().getMakerFolder(), juce::File("/fixed/maker"));
    // fixed is a local, so it is uninstalled before the test ends. The dynamic_cast confirms that
    // nullptr restores the XdgFolders default.
    setPlatformFolders(nullptr);
    EXPECT_NE(dynamic_cast<const XdgFolders*>(&getPlatformFolders()), nullptr);
}
