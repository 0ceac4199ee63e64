#include "data/CurrentPresetBuffer.h"
#include "data/PresetTestSupport.h"
#include "data/PresetWarnings.h"
#include "managers/PresetFileIO.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zavori
{
namespace
{
/** Points TMPDIR somewhere no file can be made while it lives. */
class UnusableTemporaryFolder
{
public:
    explicit UnusableTemporaryFolder(const juce::File& plainFile)
    {
        if (const char* old = std::getenv("TMPDIR"))
        {
            previous = old;
            hadPrevious = true;
        }
        plainFile.replaceWithText("a file, not a folder");
        ::setenv("TMPDIR", plainFile.getFullPathName().toRawUTF8(), 1);
    }
    ~UnusableTemporaryFolder()
    {
        if (hadPrevious)
            ::setenv("TMPDIR", previous.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string previous;
    bool hadPrevious = false;
};
} // namespace

// The preset manager lists preset files in any letter case. They are read where they are: no
// copy in a temporary folder that other users share (or that cannot be written), and a file far
// too large to be a preset is refused by its size without being read.
TEST(PresetFileIO, UpperCaseExtensionIsReadInPlace)
{
    test::TemporaryFolder folder;
    UnusableTemporaryFolder noTemporaries(folder.file("tmp"));
    test::RecordingPresetSender sender;
    test::FakePresetUnit unit;
    auto files = PresetFileIO::create(false, unit, sender);
    const auto fixture = test::presetFixtureText("single_pelka.top");

    for (auto* name : { "Clean.TOP", "Lead.Top" })
    {
        SCOPED_TRACE(name);
        const auto file = folder.file(name);
        ASSERT_TRUE(file.replaceWithText(fixture));
        currentPresetBuffer().presetName = "before";
        test::PresetLogCapture log;
        EXPECT_TRUE(files->load(file)) << log.lines.joinIntoString(" | ");
        EXPECT_EQ(currentPresetBuffer().presetName, file.getFileNameWithoutExtension());
    }

    // A sparse file: huge by its size, nothing on the disk.
    const auto huge = folder.file("Huge.TOP");
    {
        juce::FileOutputStream out(huge);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(out.setPosition(2LL * 1024 * 1024 * 1024));
        out.writeByte(0);
    }
    setPresetWarningHandler([](const PresetWarning&) {});
    test::PresetLogCapture log;
    EXPECT_FALSE(files->load(huge));
    setPresetWarningHandler({});
    EXPECT_TRUE(log.contains("Preset file Huge.TOP is too large to be a preset")) << log.lines.joinIntoString(" | ");
}
} // namespace zavori
