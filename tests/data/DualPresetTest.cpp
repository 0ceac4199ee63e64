/*
 * Tests DualPreset, the two-instance preset: writing XML text and files byte for byte against
 * fixtures, and reading them back across several version layouts with their conversions and
 * defaults. It also covers partial documents, index bounds, sending to a unit and saving from a
 * fake unit. Reading goes through loadFromText or loadFile, and the DeviceType passed in picks the
 * defaults. A global store reached through dualPresetStore backs loadDualPresetFile and the
 * getDualPreset helpers. Writing takes a DualPresetSource of values and cabinet names plus
 * settings naming the unit, whose type and firmware choose the layout.
 */
#include <gtest/gtest.h>

#include "data/DeviceType.h"
#include "data/DualPreset.h"
#include "PresetTestSupport.h"

using namespace zavori;

namespace
{
// The units the two fixtures were written for; the zt515 one makes the writer use the firmware-3
// layout.
const PresetUnitInfo halvoUnit { DeviceType::halvo, 4, 2, 4, 0, 3 };
const PresetUnitInfo zt515Firmware3 { DeviceType::zt515, 3, 1, 4, 0, 3 };

// The two instances the fixtures dual_halvo_current.top and dual_zt515_fw3.top were written from.
const std::array<int, 67> row0 { 1, 1, 5, 12, 70, 60, 0, 2, 3, 0, 3, 25, 35, 1, 10, 20, 100, 1, 22, 87, 4, 20, 21,
                                 19, 24, 16, 1, 70, 40, 1, 43, 10, 37, 73, 3, 15, 95, 64, 0, 1, 3, 64, 50, 60, 70, 10,
                                 22, 49, 50, 127, 1, 50, 51, 52, 53, 1, 1, 0, 5, 22, 22, 15, 22, 0, 17, 95, 0 };
const std::array<int, 67> row1 { 1, 0, 4, 10, 64, 64, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 127, 1, 20, 87, 0, 20, 20,
                                 20, 20, 20, 0, 64, 64, 0, 43, 10, 37, 73, 3, 5, 80, 70, 1, 0, 1, 64, 64, 64, 64, 10,
                                 22, 49, 50, 127, 1, 50, 50, 50, 50, 1, 0, 1, 0, 22, 22, 15, 22, 1, 17, 95, 1 };

// Builds a new source on each call, so no case can see a source another case wrote into.
DualPresetSource fixtureSource()
{
    DualPresetSource source;
    std::copy(row0.begin(), row0.end(), source.values[0].begin());
    std::copy(row1.begin(), row1.end(), source.values[1].begin());
    source.values[0][100] = 77; // beyond the 67 values: never written
    source.cabinetNames = { "1x12 Blue", "Tweed & Co" };
    return source;
}

/** Reads one instance element (ID 0) into a fresh store. */
DualPreset readInstance(const juce::String& header, const juce::String& elements, DeviceType deviceType = DeviceType::zt515)
{
    DualPreset preset;
    // EXPECT_TRUE rather than ASSERT_TRUE, so a failed load still returns the preset and the
    // caller's check still reports the value.
    EXPECT_TRUE(preset.loadFromText("t", test::topText(header, "<INSTANCE ID=\"0\">" + elements + "</INSTANCE>"), deviceType));
    return preset;
}

// For example key("TOP_AMP_GAIN", 3) gives <TOP_AMP_GAIN value="3"/>.
juce::String key(const char* name, int value)
{
    return "<" + juce::String(name) + " value=\"" + juce::String(value) + "\"/>";
}

juce::String version(int v)
{
    return key("TOP_VERSION", v);
}
} // namespace

TEST(DualPreset, WritesBothLayoutsByteForByte)
{
    const struct { const char* fixture; PresetUnitInfo unit; } cases[] = {
        { "dual_halvo_current.top", halvoUnit },
        { "dual_zt515_fw3.top", zt515Firmware3 },
    };
    test::TemporaryFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        const DualPresetWriteSettings settings { c.unit, true };
        // The text must match the fixture, and the file written to disk must match the fixture
        // file byte for byte, not only as decoded text.
        EXPECT_EQ(createDualPresetText(fixtureSource(), settings), test::presetFixtureText(c.fixture));

        const auto file = folder.file(c.fixture);
        ASSERT_TRUE(writeDualPresetXml(file, fixtureSource(), settings));
        juce::MemoryBlock written, expected;
        file.loadFileAsData(written);
        test::testDataFile(juce::String("presets/") + c.fixture).loadFileAsData(expected);
        EXPECT_EQ(written, expected);
    }
}

TEST(DualPreset, CurrentLayoutReadsBackToTheWrittenValues)
{
    DualPreset preset;
    ASSERT_TRUE(preset.loadFile(test::testDataFile("presets/dual_halvo_current.top"), DeviceType::halvo));
    EXPECT_EQ(preset.presetName, "dual_halvo_current");
    EXPECT_EQ(preset.product, 7);
    EXPECT_EQ(preset.arcadePreset, 1);
    EXPECT_EQ(preset.getCabinetName(0), "1x12 Blue");
    EXPECT_EQ(preset.getCabinetName(1), "Tweed & Co");
    for (unsigned n = 0; n < 67; ++n)
    {
        if (n == 8 || n == 9)
            continue; // not stored
        EXPECT_EQ(preset.getParam(0, n), row0[n]) << "instance 0, parameter " << n;
        EXPECT_EQ(preset.getParam(1, n), row1[n]) << "instance 1, parameter " << n;
    }
    // row0 holds 3 at parameter 8, yet 0 comes back, so the written file does not carry that
    // value.
    EXPECT_EQ(preset.getParam(0, 8), 0);

    // Written again, the document is the same.
    DualPresetSource again;
    for (int i = 0; i < 2; ++i)
    {
        std::copy(preset.values[static_cast<std::size_t>(i)].begin(), preset.values[static_cast<std::size_t>(i)].end(),
                  again.values[static_cast<std::size_t>(i)].begin());
        again.cabinetNames[static_cast<std::size_t>(i)] = preset.getCabinetName(static_cast<unsigned>(i));
    }
    // Feeding the loaded values into a new source reproduces the fixture, so reading and writing
    // agree on every stored parameter.
    EXPECT_EQ(createDualPresetText(again, { halvoUnit, true }), test::presetFixtureText("dual_halvo_current.top"));
}

TEST(DualPreset, Firmware3LayoutReadsBackThroughTheLowCutRule)
{
    DualPreset preset;
    ASSERT_TRUE(preset.loadFile(test::testDataFile("presets/dual_zt515_fw3.top"), DeviceType::zt515));
    // EQ mode 4 has no firmware-3 form (written as 0); the low-cut switch then sets the EQ
    // gains flat and the mode to 1.
    EXPECT_EQ(preset.getParam(0, 20), 1);
    EXPECT_EQ(preset.getParam(1, 20), 1);
    // row0 holds 20, 21, 19, 24 and 16 for parameters 21 to 25, and all of them come back as 20.
    for (unsigned n = 21; n <= 25; ++n)
        EXPECT_EQ(preset.getParam(0, n), 20) << n;
    EXPECT_EQ(preset.getParam(0, 19), 87);
    // The exciter travels under its older keys.
    EXPECT_EQ(preset.getParam(0, 27), 70);
    EXPECT_EQ(preset.getParam(0, 28), 40);
    EXPECT_EQ(preset.getParam(0, 35), 15);
    EXPECT_EQ(preset.getParam(0, 10), 3);
    // Keys the layout lacks take their defaults.
    EXPECT_EQ(preset.getParam(0, 39), 0);
    EXPECT_EQ(preset.getParam(0, 41), 64);
    EXPECT_EQ(preset.getParam(0, 65), 95);

    // A version-4 instance read on the default zt515 type.
    const auto lowCutOff = readInstance(version(4), key("TOP_LOWCUT_BYPASS", 0) + key("TOP_EQ_BYPASS", 1) + key("TOP_EQ_MODE", 2)
                                                        + key("TOP_LOWCUT_FREQ", 60) + key("TOP_EQ_F0", 5));
    // Traced: parameter 19 reads 0 rather than the 60 given, parameter 20 reads 1 although
    // TOP_EQ_MODE is 2, and parameter 21 keeps its 5 instead of being flattened.
    EXPECT_EQ(lowCutOff.getParam(0, 19), 0);
    EXPECT_EQ(lowCutOff.getParam(0, 20), 1);
    EXPECT_EQ(lowCutOff.getParam(0, 21), 5);
}

TEST(DualPreset, ReadingConversions)
{
    // Under version 5, TOP_LEVEL_OUT_L maps 94 to 96, 90 to 95, 127 to 107 and 0 to 0, and 128
    // falls back to the default 95. Under version 4 the 94 stays 94.
    const juce::String v4 = version(4);
    const juce::String v5 = version(5);
    // Under version 6, and with no version at all, TOP_MIC is renumbered: 0 becomes 7 and 4
    // becomes 2, while 9 gives the default 6. Under version 7 the value is kept.
    const juce::String v6 = version(6);
    const juce::String v7 = version(7);
    // With TOP_PRODUCT 1, TOP_VER_SOFT_MAJ 3 and TOP_VER_SOFT_INT 0, the per-case TOP_VER_SOFT_MIN
    // decides TOP_FRONTBACK: 4 keeps its 1, while 6, or a header without these keys, reads 0.
    const juce::String zt303 = version(4) + key("TOP_PRODUCT", 1) + key("TOP_VER_SOFT_MAJ", 3) + key("TOP_VER_SOFT_INT", 0);
    // TOP_MODESIMU goes into parameter 7: 0, 3 and 5 map to 1, 2 and 3, 6 maps to 0, and 7 and -1
    // leave the fresh 0.
    const struct
    {
        juce::String header;
        // With TOP_EQ_BYPASS 1, TOP_EQ_MODE 0, 2 and 5 give parameter 20 the values 1, 3 and 4.
        // Without a mode, or with bypass 0, parameter 20 reads 0.
        juce::String elements;
        // On type 6, TOP_GAIN_VOL 90, 100 and 120 give parameter 35 the values 0, 5 and 20.
        // TOP_BOOST_IN 7 replaces gain 100, but not gain -1, and alone it gives 0. On type 1 the
        // gain is copied, and when absent it defaults to 95.
        int deviceType;
        // TOP_AMP_GAIN -1 gives the default 10, but an element without a value attribute, or with
        // the attribute spelled Value, gives 0. A lower-case element name is still read, so
        // element names match ignoring case while the attribute name does not.
        unsigned parameter;
        // TOP_EXCITER_HIGH -1 puts -1 in parameter 27 even with TOP_EXCITER_GAIN 9 present. Gain
        // alone gives 9 and nothing gives 64, as an absent TOP_EXCITER_FREQ does for parameter 28.
        int expected;
    } cases[] = {
        { v4, key("TOP_MODESIMU", 0), 1, 7, 1 },
        { v4, key("TOP_MODESIMU", 3), 1, 7, 2 },
        { v4, key("TOP_MODESIMU", 5), 1, 7, 3 },
        { v4, key("TOP_MODESIMU", 6), 1, 7, 0 },
        { v4, key("TOP_MODESIMU", 7), 1, 7, 0 },   // unknown: stays as the fresh store had it
        { v4, key("TOP_MODESIMU", -1), 1, 7, 0 },
        { v4, key("TOP_EQ_BYPASS", 1), 1, 20, 0 },
        { v4, key("TOP_EQ_BYPASS", 1) + key("TOP_EQ_MODE", 0), 1, 20, 1 },
        { v4, key("TOP_EQ_BYPASS", 1) + key("TOP_EQ_MODE", 2), 1, 20, 3 },
        { v4, key("TOP_EQ_BYPASS", 1) + key("TOP_EQ_MODE", 5), 1, 20, 4 },
        { v4, key("TOP_EQ_BYPASS", 0) + key("TOP_EQ_MODE", 2), 1, 20, 0 },
        { v4, key("TOP_GAIN_VOL", 90), 6, 35, 0 },
        { v4, key("TOP_GAIN_VOL", 120), 6, 35, 20 },
        { v4, key("TOP_GAIN_VOL", 100), 6, 35, 5 },
        { v4, key("TOP_GAIN_VOL", 100) + key("TOP_BOOST_IN", 7), 6, 35, 7 },
        { v4, key("TOP_GAIN_VOL", -1) + key("TOP_BOOST_IN", 7), 6, 35, 0 },
        { v4, key("TOP_BOOST_IN", 7), 6, 35, 0 },
        { v4, key("TOP_GAIN_VOL", 90), 1, 35, 90 },
        { v4, "", 1, 35, 95 },
        { v5, key("TOP_LEVEL_OUT_L", 94), 1, 36, 96 },
        { v5, key("TOP_LEVEL_OUT_L", 0), 1, 36, 0 },
        { v5, key("TOP_LEVEL_OUT_L", 90), 1, 36, 95 },
        { v5, key("TOP_LEVEL_OUT_L", 127), 1, 36, 107 },
        { v5, key("TOP_LEVEL_OUT_L", 128), 1, 36, 95 },  // beyond the curve: the default
        { v4, key("TOP_LEVEL_OUT_L", 94), 1, 36, 94 },
        { v6, key("TOP_MIC", 0), 1, 10, 7 },
        { v7, key("TOP_MIC", 0), 1, 10, 0 },
        { v6, key("TOP_MIC", 9), 1, 10, 6 },             // beyond the old numbering: the default
        { "", key("TOP_MIC", 4), 1, 10, 2 },             // no version counts as 0
        { "", key("TOP_FRONTBACK", 1), 1, 13, 0 },
        { zt303 + key("TOP_VER_SOFT_MIN", 4), key("TOP_FRONTBACK", 1), 1, 13, 1 },
        { zt303 + key("TOP_VER_SOFT_MIN", 6), key("TOP_FRONTBACK", 1), 1, 13, 0 },
        { v4, key("TOP_AMP_GAIN", -1), 1, 3, 10 },
        { v4, "<TOP_AMP_GAIN/>", 1, 3, 0 },
        { v4, "<top_amp_gain value=\"21\"/>", 1, 3, 21 },
        { v4, "<TOP_AMP_GAIN Value=\"21\"/>", 1, 3, 0 },
        { v4, key("TOP_EXCITER_HIGH", -1) + key("TOP_EXCITER_GAIN", 9), 1, 27, -1 },
        { v4, key("TOP_EXCITER_GAIN", 9), 1, 27, 9 },
        { v4, "", 1, 27, 64 },
        { v4, key("TOP_EXCITER_FREQ", 33), 1, 28, 33 },
        { v4, "", 1, 28, 64 },
    };
    // Every case reads through a new preset, so no case sees values left behind by another.
    for (const auto& c : cases)
        EXPECT_EQ(readInstance(c.header, c.elements, deviceTypeFromNumber(c.deviceType)).getParam(0, c.parameter), c.expected)
            << c.header << " " << c.elements << " on type " << c.deviceType;
}

TEST(DualPreset, AnEmptyInstanceTakesTheDefaultsOfTheTwoChannelTable)
{
    const int expected[67] = { 1, 0, 4, 10, 64, 64, 1, 0, -5, -5, 6, 0, 0, 0, 0, 0, 127, 1, 20, 87, 0, 20, 20, 20,
                               20, 20, 0, 64, 64, 0, 43, 10, 37, 73, 3, 95, 95, 64, 0, 0, 1, 64, 64, 64, 64, 10, 22,
                               49, 50, 127, 1, 50, 50, 50, 50, 1, 0, 0, 0, 22, 22, 15, 22, 0, 17, 95, 0 };
    DualPreset preset;
    // Filling with -5 shows which entries the load leaves alone: only parameters 8 and 9 keep it.
    preset.values[0].fill(-5);
    ASSERT_TRUE(preset.loadFromText("t", test::topText(version(4), "<INSTANCE ID=\"0\"/>"), DeviceType::zt515));
    for (unsigned n = 0; n < 67; ++n)
        EXPECT_EQ(preset.getParam(0, n), expected[n]) << "parameter " << n;
    // Parameter 35 defaults to 95 on zt515 but to 0 on halvo, so the device type passed to the
    // loader decides the defaults.
    EXPECT_EQ(getDualPresetDefault(35, DeviceType::halvo), 0);
}

TEST(DualPreset, WhatADocumentLacksKeepsThePreviousLoad)
{
    DualPreset preset;
    preset.values[1].fill(9);
    preset.cabinetNames = { "A", "B" };

    // Only instance 0, two instances announced: instance 1 stays.
    ASSERT_TRUE(preset.loadFromText("x", test::topText(key("TOP_NB_INST", 2), "<INSTANCE ID=\"0\"/>"), DeviceType::zt515));
    EXPECT_EQ(preset.getParam(1, 3), 9);
    // Cabinet names the document does not give also stay from before.
    EXPECT_EQ(preset.getCabinetName(0), "A");

    // One instance announced: instance 1 becomes a copy, cabinet name included.
    ASSERT_TRUE(preset.loadFromText("x", test::topText(key("TOP_NB_INST", 1),
                                                       "<INSTANCE ID=\"0\">" + key("TOP_AMP_GAIN", 3) + "<TOP_NOM_MESURE value=\"C\"/></INSTANCE>"), DeviceType::zt515));
    // The cabinet name comes from TOP_NOM_MESURE.
    EXPECT_EQ(preset.getParam(1, 3), 3);
    EXPECT_EQ(preset.getCabinetName(1), "C");

    // IDs outside 0 and 1 are no instance; a child of another name without ID is instance 0.
    ASSERT_TRUE(preset.loadFromText("x", test::topText(key("TOP_NB_INST", 2),
                                                       "<INSTANCE ID=\"2\">" + key("TOP_AMP_GAIN", 20) + "</INSTANCE>"
                                                       "<INSTANCE ID=\"-1\">" + key("TOP_AMP_GAIN", 21) + "</INSTANCE>"
                                                       "<OTHER>" + key("TOP_AMP_GAIN", 22) + "</OTHER>"), DeviceType::zt515));
    // Only the OTHER child is read, as instance 0, and the IDs 2 and -1 are skipped. Instance 1
    // keeps the 3 copied by the previous load because two instances are announced.
    EXPECT_EQ(preset.getParam(0, 3), 22);
    EXPECT_EQ(preset.getParam(1, 3), 3);

    // Without INSTANCES only the header changes, and nothing is copied.
    preset.values[1][3] = 30;
    ASSERT_TRUE(preset.loadFromText("x", "<TOP>" + key("TOP_NB_INST", 1) + key("TOP_VERSION", 9) + "</TOP>", DeviceType::zt515));
    EXPECT_EQ(preset.version, 9);
    // Header fields the document lacks come back as 0 rather than keeping their previous value.
    EXPECT_EQ(preset.product, 0);
    EXPECT_EQ(preset.getParam(1, 3), 30);
}

TEST(DualPreset, LoadingAFile)
{
    test::TemporaryFolder folder;
    const auto good = folder.file("Big Room.top");
    good.replaceWithText(test::presetFixtureText("dual_halvo_current.top"));
    // A lower-case root: the file loader rejects it, yet loadDualPresetFromText accepts the same
    // text.
    const auto lowerRoot = folder.file("lower.top");
    lowerRoot.replaceWithText("<top>" + key("TOP_VERSION", 4) + "</top>");

    test::FakePresetUnit unit;
    unit.info = halvoUnit;
    auto& store = dualPresetStore();
    // Fills the global store, takes the preset name from the file name without its extension, and
    // records the file on the unit.
    ASSERT_TRUE(loadDualPresetFile(good, unit));
    EXPECT_EQ(store.presetName, "Big Room");
    EXPECT_EQ(unit.lastPresetFile, good);
    EXPECT_EQ(getDualPresetParam(0, 35), 15);
    EXPECT_EQ(getDualPresetCabinetName(1), "Tweed & Co");

    // Failures leave the store and the last preset file alone, and say so in the log.
    test::PresetLogCapture log;
    // A wrong-case root, a missing file and bytes that are not XML: none may change the store's
    // name, its version 4 or the unit's last file.
    for (const auto& bad : { lowerRoot, folder.file("missing.top"), folder.file("garbage.top") })
    {
        if (bad.getFileName() == "garbage.top")
            bad.replaceWithText(juce::String::repeatedString("\x7f\x01<<", 100));
        EXPECT_FALSE(loadDualPresetFile(bad, unit)) << bad.getFileName();
        EXPECT_EQ(store.presetName, "Big Room");
        EXPECT_EQ(store.version, 4);
        EXPECT_EQ(unit.lastPresetFile, good);
    }
    EXPECT_TRUE(log.contains("Error reading preset file lower.top"));

    // The same text from memory is read whatever its root.
    EXPECT_TRUE(loadDualPresetFromText("Factory", lowerRoot.loadFileAsString(), DeviceType::halvo));
    EXPECT_EQ(store.presetName, "Factory");
    // Unparsable text fails and keeps the store's previous name.
    EXPECT_FALSE(loadDualPresetFromText("Nope", "<TOP", DeviceType::halvo));
    EXPECT_EQ(store.presetName, "Factory");
}

TEST(DualPreset, OutOfRangeIndexesAnswerNothing)
{
    DualPreset preset;
    preset.values[0][66] = 4;
    preset.cabinetNames[1] = "B";
    EXPECT_EQ(preset.getParam(0, 66), 4);
    // A channel index above 1, a parameter index of 67 or more, and -1 cast to unsigned all read
    // 0.
    EXPECT_EQ(preset.getParam(2, 0), 0);
    EXPECT_EQ(preset.getParam(0, 67), 0);
    EXPECT_EQ(preset.getParam(static_cast<unsigned>(-1), 0), 0);
    EXPECT_EQ(preset.getCabinetName(1), "B");
    // A cabinet index of 2 gives an empty name.
    EXPECT_EQ(preset.getCabinetName(2), "");
}

TEST(DualPreset, SendingQueuesNameCabinetNamesAndBlocks)
{
    DualPreset preset;
    preset.presetName = "Lead";
    preset.cabinetNames = { juce::String::repeatedString("x", 60) + "YZ", "1x12 Open" };
    preset.values[0][3] = 11;
    preset.values[1][66] = 1;

    test::RecordingPresetSender sender;
    // Traced: one name call with 13, then a 61-byte cabinet message for each instance, followed by
    // pauses of 5, and one blocks call carrying both value rows. Each message starts with 15, the
    // first argument and the instance number, and the name follows from offset 3.
    preset.send(100, sender);

    const std::vector<std::string> expectedCalls { "name 100 Lead 13", "message 61", "pause 5", "pause 5",
                                                   "message 61", "pause 5", "blocks 100" };
    EXPECT_EQ(sender.calls, expectedCalls);
    ASSERT_EQ(sender.messages.size(), 2u);
    const auto& first = sender.messages[0];
    EXPECT_EQ(first[0], 15);
    EXPECT_EQ(first[1], 100);
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(first[3 + 57], 'x'); // 58 characters, the rest cut
    const auto& second = sender.messages[1];
    EXPECT_EQ(second[2], 1);
    // A short name is padded with zeros up to the full 61 bytes.
    EXPECT_EQ(std::string(second.begin() + 3, second.begin() + 12), "1x12 Open");
    EXPECT_TRUE(std::all_of(second.begin() + 12, second.end(), [](juce::uint8 b) { return b == 0; }));
    EXPECT_EQ(sender.blocks[0][3], 11);
    EXPECT_EQ(sender.blocks[1][66], 1);
}

TEST(DualPreset, SavingTakesValuesAndCabinetNamesFromTheUnit)
{
    test::TemporaryFolder folder;
    test::FakePresetUnit unit;
    unit.info = halvoUnit;
    unit.arcadeMode = true;
    for (int n = 0; n < 67; ++n)
    {
        unit.parameters[0][static_cast<std::size_t>(n)] = row0[static_cast<std::size_t>(n)];
        unit.parameters[1][static_cast<std::size_t>(n)] = row1[static_cast<std::size_t>(n)];
    }
    // Instance 0 plays user impulse 3 (simulation mode 2), instance 1 unit cabinet 0.
    unit.parameters[0][9] = 3;
    unit.userImpulseNames[3] = "1x12 Blue";
    // This name must not be used: the file matches the fixture only if instance 0's name comes
    // from userImpulseNames.
    unit.cabinetNames[3] = "wrong one";
    unit.cabinetNames[0] = "Tweed & Co";

    const auto file = folder.file("saved.top");
    // Without the flag the save reads the live parameters and gives the current-layout fixture.
    ASSERT_TRUE(saveDualPresetFile(file, false, unit));
    EXPECT_EQ(file.loadFileAsString(), test::presetFixtureText("dual_halvo_current.top"));

    // From the unit's dump: its values and the names it sent, in the layout of its firmware.
    unit.info = zt515Firmware3;
    for (int n = 0; n < 67; ++n)
    {
        unit.channelDumps[0][static_cast<std::size_t>(n)] = row0[static_cast<std::size_t>(n)];
        unit.channelDumps[1][static_cast<std::size_t>(n)] = row1[static_cast<std::size_t>(n)];
    }
    unit.dumpCabinetNames = { "1x12 Blue", "Tweed & Co" };
    // With the flag set and the firmware-3 unit, the dump rows and dumpCabinetNames must give the
    // firmware-3 fixture exactly.
    ASSERT_TRUE(saveDualPresetFile(file, true, unit));
    EXPECT_EQ(file.loadFileAsString(), test::presetFixtureText("dual_zt515_fw3.top"));

    // A unit that is not a two-channel one gets no product code.
    unit.info.deviceType = DeviceType::pelka;
    ASSERT_TRUE(saveDualPresetFile(file, true, unit));
    EXPECT_FALSE(file.loadFileAsString().contains("TOP_PRODUCT"));
}

TEST(DualPreset, CabinetNamesFromEntryBytesStopAtZeroAndAt58)
{
    const std::string longName(70, 'q');
    // Reading stops after 58 characters, so a 70-character source gives a 58-character name.
    EXPECT_EQ(nameFromEntryBytes([&](int offset) { return static_cast<int>(longName[static_cast<std::size_t>(offset)]); }).length(), 58);
    const std::string shortName = "abcHi\0there";
    // Reading starts at offset 3, so abc is skipped, and it stops at the zero after Hi.
    EXPECT_EQ(nameFromEntryBytes([&](int offset) {
                  return offset < 11 ? static_cast<int>(shortName[static_cast<std::size_t>(offset)]) : 'z';
              }),
              "Hi");
    // A byte of 0xE9 at offset 3 becomes the single character with that code.
    EXPECT_EQ(nameFromEntryBytes([](int offset) { return offset == 3 ? 0xE9 : 0; }), juce::String::charToString(0xE9));
}
