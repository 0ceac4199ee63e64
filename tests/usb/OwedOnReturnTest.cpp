#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "usb/OwedOnReturn.h"

#include <optional>
#include <string>

using zavori::DeviceType;
using zavori::OwedOnReturn;
using zavori::test::ScopedLogCapture;

namespace
{
enum class Debt
{
    presetReplay,
    storeLeave,
    cabinetA,
    cabinetB
};

const char* nameOf(Debt debt)
{
    switch (debt)
    {
        case Debt::presetReplay: return "preset replay";
        case Debt::storeLeave: return "store leave";
        case Debt::cabinetA: return "cabinet, record 0";
        case Debt::cabinetB: return "cabinet, record 1";
    }
    return "";
}

/** Notes the debt for the unit, which plays `played` (the slot itself for a preset replay). */
void owe(OwedOnReturn& owed, const juce::String& unit, Debt debt, int played)
{
    OwedOnReturn::StoreLeave leave;
    leave.savedValues = { 1, 2, 3 };
    leave.savedDeviceType = DeviceType::pelka;
    leave.savedArcadeMode = true;
    leave.storeChannel = 0;
    switch (debt)
    {
        case Debt::presetReplay: owed.owePresetReplay(unit, played); break;
        case Debt::storeLeave: owed.oweStoreLeave(unit, leave, played, 4); break;
        case Debt::cabinetA: owed.oweCabinet(unit, 0, played); break;
        case Debt::cabinetB: owed.oweCabinet(unit, 1, played); break;
    }
}

bool isOwed(const OwedOnReturn& owed, const juce::String& unit, Debt debt)
{
    switch (debt)
    {
        case Debt::presetReplay: return owed.presetReplayOwed(unit).has_value();
        case Debt::storeLeave: return owed.storeLeaveLostOnLink(unit).has_value();
        case Debt::cabinetA: return owed.isCabinetOwed(unit, 0);
        case Debt::cabinetB: return owed.isCabinetOwed(unit, 1);
    }
    return false;
}

/** Takes the debt as the unit reports `reported`: whether it was handed over. */
bool take(OwedOnReturn& owed, const juce::String& unit, Debt debt, int reported)
{
    switch (debt)
    {
        case Debt::presetReplay: return owed.takePresetReplay(unit, reported).has_value();
        case Debt::storeLeave: return owed.takeStoreLeave(unit, reported).has_value();
        case Debt::cabinetA: return owed.takeCabinet(unit, 0, reported);
        case Debt::cabinetB: return owed.takeCabinet(unit, 1, reported);
    }
    return false;
}
} // namespace

// The one rule, for every debt: handed over while the unit reports the preset it played when it
// came to be owed it, dropped with a line once it reports another (a preset turned to by hand, the
// edit buffer) or when what it played was not known; either way forgotten, so taken once.
TEST(OwedOnReturn, WhatAUnitIsOwedIsHandedOverOnlyWhileItPlaysWhatItPlayedThen)
{
    struct Case
    {
        int played, reported;
        bool handedOver;
        const char* line; // dropped: the log's line
    };
    const Case cases[] = {
        { 0, 0, true, nullptr },
        { 64, 64, true, nullptr },
        { 0, 7, false, "The unit 3A000001 plays its preset 8, not its preset 1 as when it came to be owed " },
        { 64, 65, false, "The unit 3A000001 plays its preset 66, not its preset 65 as when it came to be owed " },
        { 5, 128, false, "The unit 3A000001 plays its preset 129, not its preset 6 as when it came to be owed " },
    };
    for (const auto debt : { Debt::presetReplay, Debt::storeLeave, Debt::cabinetA, Debt::cabinetB })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(nameOf(debt)) + ", played " + std::to_string(c.played) + ", reported "
                         + std::to_string(c.reported));
            OwedOnReturn owed;
            owe(owed, "3A000001", debt, c.played);
            ASSERT_TRUE(isOwed(owed, "3A000001", debt));
            ScopedLogCapture log;
            EXPECT_EQ(take(owed, "3A000001", debt, c.reported), c.handedOver);
            if (c.line != nullptr)
                EXPECT_TRUE(log.lines().joinIntoString("\n").contains(c.line)) << log.lines().joinIntoString(" | ");
            else
                EXPECT_TRUE(log.lines().isEmpty()) << log.lines().joinIntoString(" | ");
            EXPECT_FALSE(isOwed(owed, "3A000001", debt));
            EXPECT_FALSE(take(owed, "3A000001", debt, c.reported));
        }

    // A store entered before the unit told its preset: nothing says it still plays it.
    OwedOnReturn owed;
    owed.oweStoreLeave("3A000001", {}, OwedOnReturn::unknownPreset, 0);
    ScopedLogCapture log;
    EXPECT_FALSE(owed.takeStoreLeave("3A000001", 0).has_value());
    EXPECT_TRUE(log.lines().joinIntoString("\n").contains("The unit 3A000001 plays its preset 1, not a preset it had not told as when it came to be owed"))
        << log.lines().joinIntoString(" | ");
}

// Each unit's debts are its own, each debt its own: taking or dropping one leaves the others, and
// what the store kept comes back whole.
TEST(OwedOnReturn, EachUnitsDebtsAreKeptApart)
{
    OwedOnReturn owed;
    OwedOnReturn::StoreLeave leave;
    leave.savedValues = { 7, -1, 9 };
    leave.savedDeviceType = DeviceType::halvo;
    leave.savedArcadeMode = true;
    leave.storeChannel = 1;
    owed.oweStoreLeave("6A000001", leave, 3, 12);
    owed.oweCabinet("6A000001", 1, 3);
    owed.owePresetReplay("4A000001", 0);
    owed.oweCabinet("4A000001", 0, 0);

    EXPECT_EQ(owed.storeLeaveLostOnLink("6A000001"), 12);
    EXPECT_FALSE(owed.storeLeaveLostOnLink("4A000001").has_value());
    EXPECT_FALSE(owed.isCabinetOwed("6A000001", 0));
    EXPECT_EQ(owed.presetReplayOwed("4A000001"), 0);
    EXPECT_FALSE(owed.presetReplayOwed("6A000001").has_value());

    const auto back = owed.takeStoreLeave("6A000001", 3);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->savedValues, leave.savedValues);
    EXPECT_EQ(back->savedDeviceType, DeviceType::halvo);
    EXPECT_TRUE(back->savedArcadeMode);
    EXPECT_EQ(back->storeChannel, 1);
    EXPECT_TRUE(owed.isCabinetOwed("6A000001", 1));

    {
        ScopedLogCapture log;
        EXPECT_FALSE(owed.takePresetReplay("4A000001", 7).has_value());
    }
    EXPECT_TRUE(owed.isCabinetOwed("4A000001", 0));
    EXPECT_TRUE(owed.takeCabinet("4A000001", 0, 0));
    EXPECT_TRUE(owed.takeCabinet("6A000001", 1, 3));

    // The batch that owed a slot told the unit itself: nothing is left.
    owed.owePresetReplay("4A000001", 2);
    owed.owePresetReplay("4A000001", -1);
    EXPECT_FALSE(owed.presetReplayOwed("4A000001").has_value());
}
