/*
 * Checks the two static parameter tables: chosen rows are compared field by field with literal
 * descriptions, then every row's number is checked against the block it sits in. Rows are read by
 * index, so adding, removing or reordering a row shifts the expected numbers here. The last test
 * ties the ZTParameter value-table indices of the unit-wide rows to the table rows whose numbers
 * setupNumber and presetStateNumber give back.
 */
#include <gtest/gtest.h>

#include "data/ParameterTables.h"

#include <string>

using namespace zavori;

namespace
{
// Pairs a table index with the description expected there. The index and the description's number
// can differ, as rows 37 onward show.
struct PelkaRow
{
    int row;
    PelkaParameterDescription expected;
};

// The same pairing for ztParameterTable, whose descriptions also carry a device default and a
// span.
struct ZTRow
{
    int row;
    ZTParameterDescription expected;
};

// Compares every field of one description. Names and units are C strings, so EXPECT_STREQ compares
// their text rather than their pointers. The scoped trace makes a failure name its row.
void expectSameRow(const PelkaParameterDescription& actual, const PelkaParameterDescription& expected, int row)
{
    SCOPED_TRACE("pelka row " + std::to_string(row));
    EXPECT_EQ(actual.number, expected.number);
    EXPECT_STREQ(actual.name, expected.name);
    EXPECT_EQ(actual.defaultValue, expected.defaultValue);
    EXPECT_EQ(actual.minimum, expected.minimum);
    EXPECT_EQ(actual.maximum, expected.maximum);
    EXPECT_EQ(actual.step, expected.step);
    EXPECT_STREQ(actual.unit, expected.unit);
}

// The ZT variant also checks defaultDeviceValue and span. Both defaults are compared because they
// can differ: row 4 holds 64 as device default and 50 as defaultValue.
void expectSameRow(const ZTParameterDescription& actual, const ZTParameterDescription& expected, int row)
{
    SCOPED_TRACE("zt row " + std::to_string(row));
    EXPECT_EQ(actual.number, expected.number);
    EXPECT_STREQ(actual.name, expected.name);
    EXPECT_EQ(actual.defaultDeviceValue, expected.defaultDeviceValue);
    EXPECT_EQ(actual.defaultValue, expected.defaultValue);
    EXPECT_EQ(actual.minimum, expected.minimum);
    EXPECT_EQ(actual.maximum, expected.maximum);
    EXPECT_EQ(actual.span, expected.span);
    EXPECT_EQ(actual.step, expected.step);
    EXPECT_STREQ(actual.unit, expected.unit);
}
} // namespace

TEST(ParameterTables, PelkaSpotRows)
{
    // Rows 37, 40, 41 and 44 carry numbers unlike their index. Row 8's step of 0.001 is a double,
    // so it must equal the table's value exactly under EXPECT_EQ.
    const PelkaRow rows[] = {
        { 0, { 0, "PwAmp OnOff", 0, 0, 1, 1, "bool" } },
        { 1, { 1, "PwAmp Model", 5, 1, 8, 1, "index" } },
        { 7, { 7, "Simu Mode", 0, 1, 5, 1, "index" } },
        { 8, { 8, "Cabinet", 1, 0, 1001, 0.001, "index" } },
        { 24, { 24, "OutVolume", 0, -95, 0, 1, "dB" } },
        { 29, { 29, "Arcade Power Amp", 0, 0, 30, 1, "" } },
        { 34, { 34, "Arcade Mode", 0, 0, 1, 1, "" } },
        { 36, { 36, "SetupMute", 1, 0, 1, 1, "bool" } },
        { 37, { 38, "SetupPreset", 0, 0, 99, 1, "index" } },
        { 40, { 45, "SetupSpdifFreq", 0, 0, 1, 1, "dB" } },
        { 41, { 49, "SetupSpdifMode", 0, 0, 1, 1, "index" } },
        { 44, { 48, "SetupMidiChannel", 16, 0, 16, 1, "index" } },
    };
    for (const auto& r : rows)
        expectSameRow(pelkaParameterTable[static_cast<std::size_t>(r.row)], r.expected, r.row);

    // Rows 0 to 36 are numbered by their own index.
    for (int row = 0; row <= 36; ++row)
        EXPECT_EQ(pelkaParameterTable[static_cast<std::size_t>(row)].number, row);
    // The setup and preset-state rows carry their own numbers.
    const int setupNumbers[] = { 38, 39, 40, 45, 49, 46, 47, 48 };
    // setupNumbers[row - 37] gives the expected number: row 40 reads setupNumbers[3], which is 45.
    for (int row = 37; row <= 44; ++row)
        EXPECT_EQ(pelkaParameterTable[static_cast<std::size_t>(row)].number, setupNumbers[row - 37]) << "row " << row;
    // Every row from 45 up to pelkaParameterTableSize must be all zero with empty strings.
    for (int row = 45; row < pelkaParameterTableSize; ++row)
        expectSameRow(pelkaParameterTable[static_cast<std::size_t>(row)], { 0, "", 0, 0, 0, 0, "" }, row);
}

TEST(ParameterTables, ZTSpotRows)
{
    // Span is stored, not always maximum minus minimum: row 8 has 1000 over 0..1001, and rows 80
    // and 84 have 0 over 0..1. Row 85 is the first all-zero row.
    const ZTRow rows[] = {
        { 0, { 0, "Simu OnOff", 1, 1, 0, 1, 0, 1, "bool" } },
        { 4, { 4, "PwAmp Presence", 64, 50, 0, 100, 100, 1, "%" } },
        { 7, { 7, "Simu Mode", 0, 0, 1, 6, 0, 1, "index" } },
        { 8, { 8, "Cabinet", 1, 1, 0, 1001, 1000, 0.001, "index" } },
        { 15, { 15, "Overload", 0, 15, 0, 127, 127, 1, "%" } },
        { 18, { 18, "EQ Gain Low", 20, 0, -20, 20, 40, 1, "dB" } },
        { 27, { 28, "Exc Low", 64, 50, 0, 100, 100, 1, "%" } },
        { 28, { 27, "Exc High", 64, 50, 0, 100, 100, 1, "%" } },
        { 30, { 30, "Comp Threshold", 43, -20, -63, 0, 63, 1, "dB" } },
        { 31, { 31, "Comp Ratio", 10, 10, 0, 127, 127, 1, ":1" } },
        { 35, { 35, "Input Vol", 95, 0, -95, 12, 107, 1, "dB" } },
        { 37, { 37, "Pan", 64, 0, -100, 100, 200, 2, "%" } },
        { 40, { 40, "Rev Room", 1, 1, 1, 9, 9, 1, "index" } },
        { 49, { 49, "EQ FreqHigh", 127, 127, 0, 127, 127, 1, "kHz" } },
        { 51, { 51, "EQ Width 1", 50, 50, 0, 127, 127, 1, "" } },
        { 65, { 65, "Arcade Level", 95, 0, -95, 12, 107, 1, "dB" } },
        { 66, { 66, "Arcade Mode", 0, 0, 0, 1, 1, 1, "bool" } },
        { 67, { 0, "SetupInput", 0, 0, 0, 13, 13, 1, "index" } },
        { 70, { 3, "SetupMidiChannel", 0, 16, 0, 16, 16, 1, "index" } },
        { 80, { 13, "SetupLoadbox", 0, 0, 0, 1, 0, 1, "index" } },
        { 81, { 0, "SetupPreset", 0, 0, 0, 99, 99, 1, "index" } },
        { 84, { 3, "SetupCompare", 0, 0, 0, 1, 0, 1, "bool" } },
        { 85, { 0, "", 0, 0, 0, 0, 0, 0, "" } },
    };
    for (const auto& r : rows)
        expectSameRow(ztParameterTable[static_cast<std::size_t>(r.row)], r.expected, r.row);

    // Numbers follow the row within each block, except the swapped exciter pair.
    for (int row = 0; row <= 66; ++row)
    {
        // Only the exciter pair is swapped: row 27 holds 28 and row 28 holds 27.
        const int expected = row == 27 ? 28 : row == 28 ? 27 : row;
        EXPECT_EQ(ztParameterTable[static_cast<std::size_t>(row)].number, expected) << "row " << row;
    }
    // Numbering restarts at 0 twice: rows 67..80 give 0..13 (row 70 is 3), and rows 81..84 give
    // 0..3.
    for (int row = 67; row <= 80; ++row)
        EXPECT_EQ(ztParameterTable[static_cast<std::size_t>(row)].number, row - 67) << "row " << row;
    for (int row = 81; row <= 84; ++row)
        EXPECT_EQ(ztParameterTable[static_cast<std::size_t>(row)].number, row - 81) << "row " << row;

    // Store mode centres the pan on half of the "Pan" row's maximum.
    EXPECT_EQ(ztParameterTable[37].maximum / 2, 50.0);
}

// setupInput is 134, two blocks of 67 channel values, while its description sits at row 67.
// setupNumber and presetStateNumber must turn these value-table indices back into the numbers rows
// 67 and 84 hold.
TEST(ParameterTables, UnitWideNamesAreValueTableRows)
{
    // The value table holds channel B from 67 on and the unit-wide rows after it.
    EXPECT_EQ(ZTParameter::setupInput, 134);
    // setupLoadbox lies 13 past setupInput, matching row 80's number 13.
    EXPECT_EQ(ZTParameter::setupLoadbox, 147);
    EXPECT_EQ(ZTParameter::setupPreset, 149);
    // setupCompare lies 3 past setupPreset, matching row 84's number 3.
    EXPECT_EQ(ZTParameter::setupCompare, 152);
    EXPECT_EQ(ztParameterTable[67].number, setupNumber(ZTParameter::setupInput));
    EXPECT_EQ(ztParameterTable[84].number, presetStateNumber(ZTParameter::setupCompare));
    // 66 is the last index of the first channel block, the row named "Arcade Mode".
    EXPECT_EQ(ZTParameter::arcadeLink, 66);
}
