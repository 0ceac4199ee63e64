#include <gtest/gtest.h>

#include "platform/AtomicFileWrite.h"
#include "support/TestSupport.h"

using namespace zavori;

TEST(AtomicFileWrite, ReplacesTheContentWhole)
{
    test::TemporaryFolder temp;
    const auto target = temp.file("settings.cfg");
    ASSERT_TRUE(target.replaceWithText("a much longer old content than the new one"));
    // A leftover of an interrupted write must not leak into the new file.
    ASSERT_TRUE(temp.file("settings.cfg.tmp").replaceWithText("stale stale stale stale stale"));

    ASSERT_TRUE(writeFileAtomically(target, juce::String::fromUTF8("neu \xc3\xa9")).wasOk());
    EXPECT_EQ(target.loadFileAsString(), juce::String::fromUTF8("neu \xc3\xa9"));
    EXPECT_FALSE(temp.file("settings.cfg.tmp").exists());
}

TEST(AtomicFileWrite, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    test::TemporaryFolder temp;
    const auto target = temp.file("settings.cfg");
    ASSERT_TRUE(target.replaceWithText("old"));
    // The temporary file cannot be created where a folder stands (this holds even for root).
    ASSERT_TRUE(temp.file("settings.cfg.tmp/keep").create().wasOk());

    const auto result = writeFileAtomically(target, juce::String("new"));
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(result.getErrorMessage().isNotEmpty());
    EXPECT_EQ(target.loadFileAsString(), "old");

    EXPECT_TRUE(writeFileAtomically(temp.file("missing/settings.cfg"), juce::String("new")).failed());
}
