/*
 * Exercises SinglePreset against the single_pelka.top fixture and against small documents built
 * with topText. It covers byte-exact writing, reading back, the version-dependent reading rules,
 * header bytes and loadFile's result codes. fixturePreset rebuilds the object the fixture was
 * written from, so changing either one breaks both the write test and the read test. Values are
 * stored raw and limited only when getValue reads them, and several tests depend on that split.
 */
#include <gtest/gtest.h>

#include "data/SinglePreset.h"
#include "PresetTestSupport.h"

using namespace zavori;

namespace
{
// The unit the fixture header comes from. The unit tests further down show its device type picks
// header byte 0.
const PresetUnitInfo pelkaUnit { DeviceType::pelka, 2, 5, 4, 0, 3 };

/** The object the fixture single_pelka.top was written from. */
SinglePreset fixturePreset()
{
    SinglePreset preset;
    preset.initFromUnit(pelkaUnit, 0);
    // The raw values in parameter order. Index 24 holds 89, the level that the level tests below
    // treat as the default. The last value is the one getValue(34) reports.
    const int values[35] = { 1, 3, 12, 70, 55, 0, 1, 2, 0, 0, 0, 0, 0, 4, 30, 40, 0, 1, 1,
                             18, 20, 22, 25, 40, 89, 1, 3, 80, 0, 12, 22, 20, 18, 90, 0 };
    for (unsigned i = 0; i < 35; ++i)
        preset.setValue(i, values[i]);
    preset.setCabinetName("2x12 Blue");
    return preset;
}

// The EXPECT reports a failed parse at this point, but the preset is still returned, so the value
// checks that follow also run.
SinglePreset read(const juce::String& header, const juce::String& instances)
{
    SinglePreset preset;
    EXPECT_EQ(preset.loadFromText(test::topText(header, instances)), SinglePreset::loaded);
    return preset;
}

// Builds the TOP_VERSION header element, whose value selects the reading rules below.
juce::String version(int v)
{
    return "<TOP_VERSION value=\"" + juce::String(v) + "\"/>";
}
} // namespace

TEST(SinglePreset, WritesTheFixtureByteForByte)
{
    const auto preset = fixturePreset();
    EXPECT_EQ(preset.toText(), test::presetFixtureText("single_pelka.top"));

    test::TemporaryFolder folder;
    const auto file = folder.file("out.top");
    ASSERT_TRUE(preset.writeFile(file));
    juce::MemoryBlock written, expected;
    file.loadFileAsData(written);
    test::testDataFile("presets/single_pelka.top").loadFileAsData(expected);
    EXPECT_EQ(written, expected);
}

TEST(SinglePreset, ReadsTheFixtureBackToWhatWasWritten)
{
    SinglePreset preset;
    ASSERT_EQ(preset.loadFile(test::testDataFile("presets/single_pelka.top")), SinglePreset::loaded);
    const auto original = fixturePreset();
    for (unsigned i = 0; i < 35; ++i)
        EXPECT_EQ(preset.getValue(i), original.getValue(i)) << "parameter " << i;
    EXPECT_EQ(preset.getCabinetName(), "2x12 Blue");
    for (int i = 0; i < SinglePreset::headerSize; ++i)
        EXPECT_EQ(preset.getHeaderByte(i), original.getHeaderByte(i)) << "header " << i;
    EXPECT_EQ(preset.toText(), original.toText());
}

TEST(SinglePreset, ReadingRulesOfOlderVersions)
{
    // Microphone renumbering up to version 6, also of the default.
    EXPECT_EQ(read(version(6), "<INSTANCE ID=\"0\"/>").getValue(13), 6);
    // A version 6 file value of 2 becomes parameter 3, as microphoneFromPre7FileValue(2) does.
    // Version 7 keeps the 2.
    EXPECT_EQ(read(version(6), "<INSTANCE ID=\"0\"><TOP_MIC value=\"2\"/></INSTANCE>").getValue(13), 3);
    EXPECT_EQ(read(version(7), "<INSTANCE ID=\"0\"><TOP_MIC value=\"2\"/></INSTANCE>").getValue(13), 2);
    // A value outside the old numbering counts as none.
    EXPECT_EQ(read(version(6), "<INSTANCE ID=\"0\"><TOP_MIC value=\"12\"/></INSTANCE>").getValue(13), 6);
    // Without instances the defaults stay as they are.
    EXPECT_EQ(read(version(6), "").getValue(13), 5);

    // Output level: dB from version 8, the curve for 5 to 7, the value before.
    const struct { int version; const char* element; int level; } levels[] = {
        { 9, "<TOP_LEVEL_OUT_L_DB value=\"-3.5\"/><TOP_LEVEL_OUT_L value=\"0\"/>", 91 },
        { 9, "<TOP_LEVEL_OUT_L_DB value=\"0.5\"/>", 95 },
        { 9, "<TOP_LEVEL_OUT_L_DB value=\"40\"/>", 95 },   // 135, limited to 127 and read out as 95
        { 9, "<TOP_LEVEL_OUT_L_DB value=\"-200\"/>", 0 },
        { 9, "<TOP_LEVEL_OUT_L_DB value=\"nan\"/>", 89 }, // not a number: the default stays
        { 9, "<TOP_LEVEL_OUT_L value=\"10\"/>", 89 },     // ignored from version 8
        { 7, "<TOP_LEVEL_OUT_L value=\"76\"/>", 89 },
        { 5, "<TOP_LEVEL_OUT_L value=\"0\"/>", 0 },
        { 5, "<TOP_LEVEL_OUT_L value=\"500\"/>", 89 },    // beyond the curve: as if absent
        { 4, "<TOP_LEVEL_OUT_L value=\"60\"/>", 60 },
    };
    // The dB rows fit 95 plus the dB rounded half to even: -3.5 rounds to -4, giving 91, and 0.5
    // rounds to 0, giving 95. The version 7 row uses the curve, where levelFromCurveIndex(76) is
    // 89. The version 5 row with 0 gives -3, which getValue limits to 0.
    for (const auto& c : levels)
    {
        const auto preset = read(version(c.version), "<INSTANCE ID=\"0\">" + juce::String(c.element) + "</INSTANCE>");
        EXPECT_EQ(preset.getValue(24), c.level) << c.version << " " << c.element;
    }
    // getValues shows the stored value, not the limited one.
    EXPECT_EQ(read(version(9), "<INSTANCE ID=\"0\"><TOP_LEVEL_OUT_L_DB value=\"40\"/></INSTANCE>").getValues()[24], 127);

    // The version is kept as a byte: 264 reads as 8 and selects the dB rule.
    const auto v264 = read(version(264), "<INSTANCE ID=\"0\"><TOP_LEVEL_OUT_L_DB value=\"-3.5\"/></INSTANCE>");
    // Header byte 1 holds the version, and 264 kept as a byte is 264 - 256 = 8.
    EXPECT_EQ(v264.getHeaderByte(1), 8);
    EXPECT_EQ(v264.getValue(24), 91);
}

// Only a header with product 1 and software 3.0.4 keeps the file's front/back value of 1. Minor
// version 6, or a plain version 9 header, reads the same element as 0.
TEST(SinglePreset, FrontBackIsInvertedExceptForOneEditorRelease)
{
    const juce::String instance = "<INSTANCE ID=\"0\"><TOP_FRONTBACK value=\"1\"/></INSTANCE>";
    const juce::String zt304 = "<TOP_PRODUCT value=\"1\"/>" + version(4)
                             + "<TOP_VER_SOFT_MAJ value=\"3\"/><TOP_VER_SOFT_INT value=\"0\"/><TOP_VER_SOFT_MIN value=\"4\"/>";
    EXPECT_EQ(read(zt304, instance).getValue(16), 1);
    EXPECT_EQ(read(zt304.replace("MIN value=\"4\"", "MIN value=\"6\""), instance).getValue(16), 0);
    EXPECT_EQ(read(version(9), instance).getValue(16), 0);
}

// The unnumbered second instance overrides gain 5 with 7 but leaves distance 9 in place. An
// instance with an ID above zero ends reading, so the later ID 0 is never reached and gain stays
// at 10, as a fresh preset has it.
TEST(SinglePreset, InstancesAreReadUntilTheFirstAboveZero)
{
    const auto both = read(version(9), "<INSTANCE ID=\"0\"><TOP_AMP_GAIN value=\"5\"/><TOP_DISTANCE value=\"9\"/></INSTANCE>"
                                       "<INSTANCE><TOP_AMP_GAIN value=\"7\"/></INSTANCE>");
    EXPECT_EQ(both.getValue(2), 7);
    EXPECT_EQ(both.getValue(14), 9);

    const auto stopped = read(version(9), "<INSTANCE ID=\"1\"><TOP_AMP_GAIN value=\"5\"/></INSTANCE>"
                                          "<INSTANCE ID=\"0\"><TOP_AMP_GAIN value=\"7\"/></INSTANCE>");
    EXPECT_EQ(stopped.getValue(2), 10);
}

// Element names match in any case, but the attribute must be spelt "value". With "Value",
// parameter 4 reads 0, and TOP_CENTER without any attribute also reads 0.
TEST(SinglePreset, LowerCaseKeysAndMissingValues)
{
    const auto preset = read("<top_version value=\"9\"/><top_is_arcade_preset value=\"1\"/>",
                             "<instance id=\"0\"><top_amp_gain value=\"20\"/><TOP_AMP_DEPTH Value=\"99\"/>"
                             "<TOP_CENTER/><top_nom_mesure value=\"Loft\"/></instance>");
    EXPECT_EQ(preset.getValue(2), 20);
    EXPECT_EQ(preset.getValue(4), 0);
    EXPECT_EQ(preset.getValue(15), 0);
    EXPECT_EQ(preset.getValue(34), 1);
    EXPECT_EQ(preset.getCabinetName(), "Loft");

    // An absent arcade element clears the flag; absent header keys keep their bytes.
    SinglePreset kept;
    // Byte 12 holds the arcade flag, and byte 0 shows that a header key missing from the file
    // leaves its byte alone. "<OTHER/>" still counts as loaded.
    kept.setHeaderByte(0, 4);
    kept.setArcadeFlag(1);
    ASSERT_EQ(kept.loadFromText("<OTHER/>"), SinglePreset::loaded);
    EXPECT_EQ(kept.getHeaderByte(0), 4);
    EXPECT_EQ(kept.getHeaderByte(12), 0);
}

// setValue stores any int, and getValue limits it: parameter 2 reads 45 as 30 and -3 as 0. Indices
// 35 and above, including (unsigned)-1, read 0 and are ignored by setValue, as the unchanged text
// shows.
TEST(SinglePreset, ValuesAreClampedOnlyWhenReadOut)
{
    SinglePreset preset;
    preset.setValue(2, 45);
    EXPECT_EQ(preset.getValue(2), 30);
    preset.setValue(2, -3);
    EXPECT_EQ(preset.getValue(2), 0);
    EXPECT_EQ(preset.getValues()[2], -3);
    preset.setValue(8, 500);
    EXPECT_EQ(preset.getValue(8), 0);
    EXPECT_EQ(preset.getValue(35), 0);
    EXPECT_EQ(preset.getValue(static_cast<unsigned>(-1)), 0);
    preset.setArcadeFlag(255);
    EXPECT_EQ(preset.getValue(34), 1);

    const auto before = preset.toText();
    preset.setValue(35, 1);
    preset.setValue(static_cast<unsigned>(-1), 1);
    EXPECT_EQ(preset.toText(), before);
}

// The upper-case ".TOP" file is refused for its extension alone, since its text is the valid
// fixture. A missing file, binary bytes and a truncated tag all give notXmlDocument.
TEST(SinglePreset, LoadFileResults)
{
    test::TemporaryFolder folder;
    const auto capitals = folder.file("a.TOP");
    capitals.replaceWithText(test::presetFixtureText("single_pelka.top"));
    const auto binary = folder.file("b.top");
    const char bytes[] = { 0, 3, 1, 4, 0, 1 };
    binary.replaceWithData(bytes, sizeof(bytes));

    SinglePreset preset;
    preset.setValue(2, 17);
    EXPECT_EQ(preset.loadFile(capitals), SinglePreset::notTopExtension);
    EXPECT_EQ(preset.loadFile(folder.file("missing.top")), SinglePreset::notXmlDocument);
    EXPECT_EQ(preset.loadFile(binary), SinglePreset::notXmlDocument);
    EXPECT_EQ(preset.loadFromText("<TOP"), SinglePreset::notXmlDocument);
    EXPECT_EQ(preset.getValues()[2], 17); // untouched by every failure
}

// Device types 3 and 4 give product codes 4 and 5, while 5 and 0 give 255. initFromUnit's second
// argument lands in byte 12.
TEST(SinglePreset, HeaderFromTheUnitAndInstanceCount)
{
    const struct { int deviceType; int product; } units[] = { { 3, 4 }, { 4, 5 }, { 5, 255 }, { 0, 255 } };
    for (const auto& u : units)
    {
        SinglePreset preset;
        preset.initFromUnit({ deviceTypeFromNumber(u.deviceType), 2, 5, 4, 0, 3 }, 1);
        EXPECT_EQ(preset.getHeaderByte(0), u.product) << u.deviceType;
        EXPECT_EQ(preset.getHeaderByte(12), 1);
    }

    // Header byte 5 sets how many instances toText writes: 0 gives an empty INSTANCES element, and
    // 2 writes instance 1 with the same body as instance 0.
    auto preset = fixturePreset();
    preset.setHeaderByte(5, 0);
    EXPECT_TRUE(preset.toText().contains("  <INSTANCES/>\r\n"));
    preset.setHeaderByte(5, 2);
    const auto text = preset.toText();
    const auto second = text.fromFirstOccurrenceOf("<INSTANCE ID=\"1\">", false, false).upToFirstOccurrenceOf("</INSTANCE>", false, false);
    const auto first = text.fromFirstOccurrenceOf("<INSTANCE ID=\"0\">", false, false).upToFirstOccurrenceOf("</INSTANCE>", false, false);
    EXPECT_TRUE(second.isNotEmpty());
    EXPECT_EQ(first, second);
}

// Each level must survive toText and then loadFromText.
TEST(SinglePreset, LevelRoundTrip)
{
    for (const int level : { 0, 60, 89, 95 })
    {
        SinglePreset preset;
        preset.initFromUnit(pelkaUnit, 0);
        preset.setValue(24, level);
        const auto text = preset.toText();
        SinglePreset back;
        ASSERT_EQ(back.loadFromText(text), SinglePreset::loaded);
        EXPECT_EQ(back.getValue(24), level);
        if (level == 95)
        {
            // Level 95 is written both ways: as curve index 90, which is curveIndexForLevel(95),
            // and as 0 dB.
            EXPECT_TRUE(text.contains("<TOP_LEVEL_OUT_L value=\"90\"/>"));
            EXPECT_TRUE(text.contains("<TOP_LEVEL_OUT_L_DB value=\"0\"/>"));
        }
    }
}
