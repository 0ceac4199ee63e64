/*
 * Pins the numeric helpers used by the .top code: half-to-even rounding, the level curve in both
 * directions, the pre-7 microphone renumbering, product codes per device type, and
 * parseTopInteger's lenient integer reading.
 */
#include <gtest/gtest.h>

#include "data/TopConversions.h"
#include "data/TopDocument.h"

using namespace zavori;

// Exact halves go to the even integer (96.5 gives 96, -3.5 gives -4), and 1e300 saturates at the
// int maximum.
TEST(TopConversions, RoundingSendsExactHalvesToTheEvenNeighbour)
{
    const struct { double in; int out; } cases[] = {
        { 96.5, 96 }, { 97.5, 98 }, { -3.5, -4 }, { 0.5, 0 }, { -2.61, -3 }, { 92.39, 92 }, { 1e300, 2147483647 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfToEven(c.in), c.out) << c.in;
}

TEST(TopConversions, LevelCurveBothWays)
{
    EXPECT_EQ(levelCurveDb[0], -97.61);
    EXPECT_EQ(levelCurveDb[90], 0.0);
    EXPECT_EQ(levelCurveDb[127], 12.0);
    for (std::size_t i = 1; i < levelCurveDb.size(); ++i)
        EXPECT_LT(levelCurveDb[i - 1], levelCurveDb[i]) << i;

    // Curve index of a version 5 to 7 file to level parameter (not yet limited).
    const struct { int index; int level; } reading[] = { { 94, 96 }, { 90, 95 }, { 127, 107 }, { 0, -3 }, { 76, 89 } };
    // Index 90, the 0 dB entry, gives level 95. Index 0 gives -3, below the parameter's range,
    // because limiting happens later. Indices outside 0..127 give no value.
    for (const auto& c : reading)
        EXPECT_EQ(levelFromCurveIndex(c.index), c.level) << c.index;
    EXPECT_FALSE(levelFromCurveIndex(-1).has_value());
    EXPECT_FALSE(levelFromCurveIndex(128).has_value());

    // Level parameter to the nearest curve index; a tie keeps the lower entry.
    const struct { int level; int index; } writing[] = {
        { 0, 1 }, { 89, 76 }, { 95, 90 }, { 107, 127 }, { 300, 127 }, { -3, 0 }, { -10, 0 }, { 96, 93 },
    };
    // Level 96 falls between entries and maps to 93. Levels beyond either end stick to index 0 or
    // 127, and level 0 maps to index 1, not 0.
    for (const auto& c : writing)
        EXPECT_EQ(curveIndexForLevel(c.level), c.index) << c.level;
}

TEST(TopConversions, MicrophoneNumberingAndProductCodes)
{
    // micRemapPre7Inverse must undo micRemapPre7 for each of the eight parameter values. File
    // values 8 and -1 lie outside the old numbering.
    for (int parameter = 0; parameter < 8; ++parameter)
        EXPECT_EQ(micRemapPre7[static_cast<std::size_t>(micRemapPre7Inverse[static_cast<std::size_t>(parameter)])], parameter);
    EXPECT_EQ(microphoneFromPre7FileValue(0), 7);
    EXPECT_EQ(microphoneFromPre7FileValue(2), 3);
    EXPECT_FALSE(microphoneFromPre7FileValue(8).has_value());
    EXPECT_FALSE(microphoneFromPre7FileValue(-1).has_value());

    // DeviceType::tarvik and DeviceType::none have no code and give an empty optional.
    const struct { DeviceType type; int code; } products[] = {
        { DeviceType::zt515, 1 }, { DeviceType::ky626, 2 }, { DeviceType::pelka, 4 }, { DeviceType::drx, 5 }, { DeviceType::halvo, 7 },
    };
    for (const auto& p : products)
        EXPECT_EQ(productCodeForDeviceType(p.type), p.code);
    EXPECT_FALSE(productCodeForDeviceType(DeviceType::tarvik).has_value());
    EXPECT_FALSE(productCodeForDeviceType(DeviceType::none).has_value());
}

// Leading spaces and one sign are taken, and digits stop at the first other character, so "3.9"
// gives 3. A sign with no digit right after it gives 0. Values beyond the int range saturate at
// its limits.
TEST(TopDocument, IntegersReadAsTheUnitFamilysFilesWriteThem)
{
    const struct { const char* text; int value; } cases[] = {
        { "42", 42 }, { "  -7", -7 }, { "+5", 5 }, { "12abc", 12 }, { "abc", 0 }, { "", 0 }, { "-", 0 },
        { "- 3", 0 }, { "3.9", 3 }, { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTopInteger(juce::String(c.text)), c.value) << c.text;
}
