/*
 * Checks the constant tables in DeviceTables: speaker configuration texts by code, the eight power
 * amp models and their legacy code mapping, several small name tables and file names, and the two
 * factory cabinet name lists. The cabinet lists are checked for shape and order and for one being
 * contained in the other, not entry by entry.
 */
#include <gtest/gtest.h>

#include "data/DeviceTables.h"

#include <juce_core/juce_core.h>

#include <set>
#include <string>

using namespace zavori;

TEST(DeviceTables, SpeakerConfigurationTextsAndTheCodesBeyondTheTable)
{
    // Codes 0 to 21 have texts, with 8 reading ERR; 22, 23, 255 and -1 all give the same dash
    // text.
    const struct { int code; const char* text; } cases[] = {
        { 0, "2x10" }, { 7, "1x15" }, { 8, "ERR" }, { 10, "Mixed" }, { 13, "9x10" },
        { 21, "4x15" }, { 22, " -- " }, { 23, " -- " }, { 255, " -- " }, { -1, " -- " },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(speakerConfigName(c.code), c.text) << "code " << c.code;
}

TEST(DeviceTables, PowerAmpModelsAndLegacyCodes)
{
    const char* names[] = { "SE 6L6", "SE EL34", "SE EL84", "SE KT88", "PP 6L6", "PP EL34", "PP EL84", "PP KT88" };
    // Each model's index field must equal its position in the table.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(powerAmpModels[static_cast<std::size_t>(i)].index, i);
        EXPECT_STREQ(powerAmpModels[static_cast<std::size_t>(i)].name, names[i]);
    }
    // Earlier editions numbered each pair of models the other way round.
    const int legacyToIndex[][2] = { { 0, 1 }, { 1, 0 }, { 2, 3 }, { 3, 2 }, { 4, 5 }, { 5, 4 }, { 6, 7 }, { 7, 6 },
                                     { 8, 8 }, { 9, 9 }, { -1, -1 } };
    // Only codes 0 to 7 are swapped; 8, 9 and -1 pass through unchanged.
    for (const auto& c : legacyToIndex)
        EXPECT_EQ(powerAmpIndexForLegacyCode(c[0]), c[1]) << "legacy code " << c[0];

    EXPECT_EQ(powerAmpModels[4].coefficientC, 4.5f);
    EXPECT_EQ(powerAmpModels[7].coefficientsB[2], 0.75f);
}

TEST(DeviceTables, SmallTitleTables)
{
    EXPECT_STREQ(reverbRoomNames[0], "Studio A");
    EXPECT_STREQ(reverbRoomNames[7], "Cathedral");
    EXPECT_STREQ(reverbRoomNames[8], "Custom");
    EXPECT_STREQ(userBankNames[3], "Bank 3");
    EXPECT_EQ(editorModeNames[1].mode, 1);
    EXPECT_STREQ(editorModeNames[1].name, "Arcade");
    EXPECT_STREQ(cabinetLocationNames[2], "Exchange");
    EXPECT_STREQ(cabinetTypeNames[2], "User");
    EXPECT_STREQ(configFileName, "Zavori.cfg");
    EXPECT_STREQ(userSettingsFileName, "Activation Infos.xfg");
    EXPECT_STREQ(storeCabinetExtension, ".qlcab");
}

TEST(DeviceTables, FactoryCabinetListsAreShortSortedAndNested)
{
    // Each entry must be non-empty and at most 10 characters long, and must sort strictly after
    // the one before it when case is ignored. So a list can hold no two names that differ only in
    // case.
    auto checkList = [](const char* const* names, std::size_t count, const char* listName) {
        SCOPED_TRACE(listName);
        for (std::size_t i = 0; i < count; ++i)
        {
            const juce::String name(names[i]);
            EXPECT_TRUE(name.isNotEmpty());
            EXPECT_LE(name.length(), 10) << name;
            if (i > 0)
            {
                EXPECT_LT(juce::String(names[i - 1]).compareIgnoreCase(name), 0) << name;
            }
        }
    };
    checkList(pelkaCabinetNames.data(), pelkaCabinetNames.size(), "pelka");
    checkList(ztCabinetNames.data(), ztCabinetNames.size(), "zt");

    // Every pelka cabinet name must also be in the zt list.
    std::set<std::string> zt(ztCabinetNames.begin(), ztCabinetNames.end());
    for (const char* name : pelkaCabinetNames)
        EXPECT_EQ(zt.count(name), 1u) << name;
}
