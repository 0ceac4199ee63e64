/*
 * Tests CurrentPresetBuffer, which holds one preset's name, cabinet name, cabinet name length,
 * arcade flag and a row of 35 values, together with the free function savePresetFile. loadFile
 * takes a path and loadFromText takes a name and XML text; a file that is not XML goes through a
 * legacy importer instead. A failed load leaves the name and values as they were, logs an error
 * and shows no warning box. sendToUnit queues the name, a 59-byte cabinet-name message and the
 * value block on a sender, with pauses between them.
 */
#include <gtest/gtest.h>

#include "data/CurrentPresetBuffer.h"
#include "data/PresetWarnings.h"
#include "PresetTestSupport.h"

using namespace zavori;

namespace
{
// The values the single_pelka.top fixture holds, in buffer order; the saving test feeds the same
// row into a fake unit and expects that fixture back.
const int fixtureValues[35] = { 1, 3, 12, 70, 55, 0, 1, 2, 0, 0, 0, 0, 0, 4, 30, 40, 0, 1, 1,
                                18, 20, 22, 25, 40, 89, 1, 3, 80, 0, 12, 22, 20, 18, 90, 0 };

// Copies the values into a vector so a whole row compares with one EXPECT_EQ.
std::vector<int> values(const CurrentPresetBuffer& buffer)
{
    return { buffer.values.begin(), buffer.values.end() };
}
} // namespace

TEST(CurrentPresetBuffer, LoadsATopFile)
{
    test::TemporaryFolder folder;
    const auto file = folder.file("Clean Ballade.top");
    file.replaceWithText(test::presetFixtureText("single_pelka.top"));

    CurrentPresetBuffer buffer;
    ASSERT_TRUE(buffer.loadFile(file));
    EXPECT_FALSE(buffer.arcade);
    EXPECT_EQ(buffer.presetName, "Clean Ballade");
    EXPECT_EQ(buffer.cabinetName, "2x12 Blue");
    // The cabinet name has 9 characters, yet the length reads 58 here and after the legacy import,
    // and stays 0 after failed loads, so a successful load sets it rather than measuring
    // cabinetName.
    EXPECT_EQ(buffer.cabinetNameLength, 58);
    EXPECT_EQ(values(buffer), std::vector<int>(std::begin(fixtureValues), std::end(fixtureValues)));

    // Values beyond the limits come in clamped; the arcade header is value 34.
    ASSERT_TRUE(buffer.loadFromText("Factory", test::topText("<TOP_IS_ARCADE_PRESET value=\"3\"/>",
                                                             "<INSTANCE ID=\"0\"><TOP_AMP_GAIN value=\"99\"/>"
                                                             "<TOP_DISTANCE value=\"-4\"/></INSTANCE>")));
    // Traced: TOP_AMP_GAIN 99 lands in value 2 as 30, TOP_DISTANCE -4 lands in value 14 as 0, and
    // the header's 3 becomes 1 in value 34.
    EXPECT_EQ(buffer.presetName, "Factory");
    EXPECT_TRUE(buffer.arcade);
    EXPECT_EQ(buffer.values[2], 30);
    EXPECT_EQ(buffer.values[14], 0);
    EXPECT_EQ(buffer.values[34], 1);
}

TEST(CurrentPresetBuffer, ALegacyFileLoadsThroughTheImporter)
{
    test::TemporaryFolder folder;
    const auto file = folder.file("Old.top");
    juce::MemoryBlock binary;
    // A zero-filled block of a 12-byte header plus 1322 image bytes; it is not XML, so loadFile
    // hands it to the importer.
    binary.setSize(12 + 1322, true);
    auto* bytes = static_cast<juce::uint8*>(binary.getData());
    bytes[1] = 3;
    bytes[5] = 1;
    bytes[12 + 263] = 5; // image byte 273: the microphone in layout 0
    file.replaceWithData(binary.getData(), binary.getSize());

    CurrentPresetBuffer buffer;
    // Set beforehand so the load can be seen clearing it.
    buffer.arcade = true;
    ASSERT_TRUE(buffer.loadFile(file));
    EXPECT_FALSE(buffer.arcade);
    EXPECT_EQ(buffer.presetName, "Old");
    // The 5 written at image offset 263 comes out as value 13.
    EXPECT_EQ(buffer.values[13], 5);
    EXPECT_EQ(buffer.values[34], 0);
    EXPECT_EQ(buffer.cabinetNameLength, 58);
}

TEST(CurrentPresetBuffer, BadFilesChangeNothingAndAreLogged)
{
    test::TemporaryFolder folder;
    const auto fixture = test::presetFixtureText("single_pelka.top");
    // Each case gives a file name, its content and the log line its failed load must leave. Empty
    // content means no file is written, except for empty.top. caps.TOP holds the valid fixture, so
    // an upper-case extension alone makes the load fail. huge.top repeats one element 50000 times
    // and is refused.
    const struct { const char* name; juce::String content; const char* log; } cases[] = {
        { "missing.top", {}, "preset file missing.top does not exist" },
        { "caps.TOP", fixture, "Error reading preset file caps.TOP" },
        { "empty.top", "", "Error reading preset file empty.top" },
        { "cut.top", fixture.substring(0, 700), "Error reading preset file cut.top" },
        { "text.top", "just some words", "Error reading preset file text.top" },
        { "huge.top", "<?xml version=\"1.0\"?><TOP>" + juce::String::repeatedString("<TOP_AMP_GAIN value=\"3\"/>", 50000) + "</TOP>",
          "Error reading preset file huge.top" },
    };

    CurrentPresetBuffer buffer;
    buffer.presetName = "Kept";
    buffer.values[2] = 7;
    // Any warning box during these loads fails the test; the handler is emptied afterwards so it
    // does not outlast the test.
    setPresetWarningHandler([](const PresetWarning&) { ADD_FAILURE() << "no message box expected"; });
    for (const auto& c : cases)
    {
        const auto file = folder.file(c.name);
        // empty.top must exist with no text, while missing.top must not exist at all.
        if (c.content.isNotEmpty() || juce::String(c.name) == "empty.top")
            file.replaceWithText(c.content);
        test::PresetLogCapture log;
        EXPECT_FALSE(buffer.loadFile(file)) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name << ": " << log.lines.joinIntoString("|");
        EXPECT_EQ(buffer.presetName, "Kept");
        EXPECT_EQ(buffer.values[2], 7);
        EXPECT_EQ(buffer.cabinetNameLength, 0);
    }
    setPresetWarningHandler({});

    test::PresetLogCapture log;
    // Malformed text through loadFromText also fails without touching the buffer, but unlike a
    // file load it writes nothing to the log.
    EXPECT_FALSE(buffer.loadFromText("x", "<TOP"));
    EXPECT_EQ(buffer.presetName, "Kept");
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(CurrentPresetBuffer, SendingQueuesNameCabinetNameAndValues)
{
    test::RecordingPresetSender sender;
    CurrentPresetBuffer fresh;
    // The first argument appears in both the name call and the block call; an empty name leaves
    // two spaces in the name call, and the cabinet message is a leading 15 followed by 58 zeros.
    fresh.sendToUnit(128, sender);
    const std::vector<std::string> expectedCalls { "name 128  32", "pause 10", "message 59", "pause 10", "block 128" };
    EXPECT_EQ(sender.calls, expectedCalls);
    std::vector<juce::uint8> emptyName(59, 0);
    emptyName[0] = 15;
    EXPECT_EQ(sender.messages[0], emptyName);
    EXPECT_EQ(sender.blocks[0], std::vector<int>(35, 0));

    CurrentPresetBuffer loaded;
    ASSERT_TRUE(loaded.loadFromText("Lead", test::presetFixtureText("single_pelka.top")));
    // A 70-character cabinet name: every byte after the leading one is c, so the 59-byte message
    // keeps only the first 58 characters.
    loaded.cabinetName = juce::String::repeatedString("c", 70);
    test::RecordingPresetSender second;
    loaded.sendToUnit(5, second);
    EXPECT_EQ(second.calls[0], "name 5 Lead 32");
    EXPECT_TRUE(std::all_of(second.messages[0].begin() + 1, second.messages[0].end(), [](juce::uint8 b) { return b == 'c'; }));
    EXPECT_EQ(second.blocks[0][13], 4);
}

TEST(CurrentPresetBuffer, SavingFromTheEditorOrTheUnitsDump)
{
    test::TemporaryFolder folder;
    test::FakePresetUnit unit;
    unit.info = { DeviceType::pelka, 2, 5, 4, 0, 3 };
    for (int i = 0; i < 35; ++i)
    {
        unit.parameters[0][static_cast<std::size_t>(i)] = fixtureValues[i];
        unit.presetDump[static_cast<std::size_t>(i)] = fixtureValues[i];
    }
    unit.parameters[0][8] = 0;
    unit.currentCabinetName = "2x12 Blue";
    unit.dumpCabinetNames[0] = "2x12 Blue";

    const auto file = folder.file("saved.top");
    // The flag picks the source: with it set, the file follows presetDump and dumpCabinetNames, as
    // the arcade check below shows. Both sources hold the same row here, so both saves must
    // reproduce the fixture exactly.
    ASSERT_TRUE(savePresetFile(file, false, unit));
    EXPECT_EQ(file.loadFileAsString(), test::presetFixtureText("single_pelka.top"));

    ASSERT_TRUE(savePresetFile(file, true, unit));
    EXPECT_EQ(file.loadFileAsString(), test::presetFixtureText("single_pelka.top"));

    // Parameter 34 becomes the arcade header.
    unit.presetDump[34] = 1;
    ASSERT_TRUE(savePresetFile(file, true, unit));
    EXPECT_TRUE(file.loadFileAsString().contains("<TOP_IS_ARCADE_PRESET value=\"1\"/>"));

    // A path whose folder does not exist makes the save fail.
    EXPECT_FALSE(savePresetFile(folder.file("missing/saved.top"), false, unit));
}
