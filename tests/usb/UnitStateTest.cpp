#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "usb/RecordingWriter.h"
#include "usb/UnitState.h"

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>

using zavori::DeviceType;
using zavori::UnitState;
using zavori::test::RecordingWriter;
using zavori::test::ScopedLogCapture;

namespace
{
constexpr DeviceType zt515 = DeviceType::zt515, pelka = DeviceType::pelka, drx = DeviceType::drx, halvo = DeviceType::halvo;

struct ClampCase
{
    DeviceType type;
    int row, value, expected;
};
} // namespace

TEST(UnitState, StoredValuesAreClampedToTheRowMaximumOfTheFamily)
{
    const ClampCase cases[] = {
        // single-channel rows
        { pelka, 0, 200, 1 },   { pelka, 7, 9, 7 },    { pelka, 8, 40, 31 },   { drx, 12, 126, 125 },
        { pelka, 24, 120, 107 }, { pelka, 37, 128, 127 }, { pelka, 38, 128, 128 }, { pelka, 38, 200, 128 },
        { pelka, 200, 255, 127 }, { pelka, 5, -5, 0 },
        // two-channel rows: channel B at +67, three switches with a third position on B only
        { zt515, 1, 2, 1 },     { zt515, 68, 2, 2 },   { zt515, 68, 3, 2 },    { halvo, 26, 2, 1 },
        { halvo, 93, 2, 2 },    { halvo, 96, 9, 2 },   { zt515, 7, 9, 6 },     { zt515, 74, 9, 6 },
        { zt515, 8, 60, 49 },   { zt515, 35, 127, 107 }, { zt515, 105, 5, 1 }, { zt515, 106, 127, 127 },
        { zt515, 149, 200, 127 }, { zt515, 152, -5, 0 },
        // no unit, or a type without pages: 0..127 everywhere
        { DeviceType::none, 0, 100, 100 }, { DeviceType::none, 38, 128, 127 }, { DeviceType::ky626, 1, 5, 5 },
        { DeviceType::tarvik, 255, -1, 0 },
    };
    UnitState unit;
    for (const auto& c : cases)
    {
        unit.deviceType = c.type;
        unit.storeParameterValue(c.row, c.value);
        const auto entry = unit.getParameterEntryAt(c.row);
        EXPECT_EQ(entry.value, c.expected) << "type " << zavori::deviceTypeNumber(c.type) << " row " << c.row << " value " << c.value;
        EXPECT_TRUE(entry.changed);
    }
}

TEST(UnitState, OnlyAResetPutsTheUnknownValueInTheTable)
{
    UnitState unit;
    unit.deviceType = pelka;
    EXPECT_EQ(unit.getParameterEntryAt(3).value, -1);
    EXPECT_FALSE(unit.getParameterEntryAt(3).changed);
    unit.storeParameterValue(3, -1);
    EXPECT_EQ(unit.getParameterEntryAt(3).value, 0);
    EXPECT_TRUE(unit.getParameterEntryAt(3).changed);
    unit.storeUnitPresetValue(5, 300); // stored presets are not clamped
    EXPECT_EQ(unit.getUnitPresetEntry(5, 0).value, 300);

    unit.setUnitPresetName(4, "CLEAN");
    unit.setUnitSerial("0A1B2C3D");
    unit.replyRequested = true;
    unit.resetDeviceState();
    EXPECT_EQ(unit.getParameterEntryAt(3).value, -1);
    EXPECT_EQ(unit.getStatusValue(0), -1);
    EXPECT_EQ(unit.deviceType.load(), zavori::DeviceType::none);
    EXPECT_EQ(unit.firmwareMajor.load(), 255);
    EXPECT_TRUE(unit.getUnitPresetName(4).isEmpty());
    EXPECT_TRUE(unit.getUnitSerial().isEmpty());
    EXPECT_TRUE(unit.unitPresetMode.load());
    EXPECT_TRUE(unit.unitPresetChanged.load());
    EXPECT_FALSE(unit.replyRequested.load()) << "a reply the last unit asked for";
}

// The writer's "no value yet" reads 0 but is not the unit's: a value counts as given once the unit
// reports it or a page sets it, on the channel whose row it is.
TEST(UnitState, AValueIsGivenOnceReportedOrSetOnItsOwnChannel)
{
    UnitState unit;
    unit.deviceType = halvo;
    RecordingWriter writer(&unit);
    unit.setParameterSink(&writer);
    for (int row = 0; row < 256; ++row)
        unit.storeParameterValue(row, UnitState::noValueYet);
    EXPECT_EQ(unit.getChannelParameterValue(7, 1), 0);
    EXPECT_FALSE(unit.isParameterGiven(7, 0));
    EXPECT_FALSE(unit.isParameterGiven(7, 1));

    unit.storeParameterValue(7 + zavori::twoChannelStride, 6); // channel B's source reported
    EXPECT_FALSE(unit.isParameterGiven(7, 0));
    EXPECT_TRUE(unit.isParameterGiven(7, 1));
    unit.currentChannel = 1;
    EXPECT_TRUE(unit.isParameterGiven(7, -1)) << "-1 is the channel shown";
    unit.setChannelParameter(8, 3, 0); // a page's choice on channel A
    EXPECT_TRUE(unit.isParameterGiven(8, 0));
    EXPECT_FALSE(unit.isParameterGiven(8, 1));

    UnitState single;
    single.deviceType = pelka;
    single.storeParameterValue(7, UnitState::noValueYet);
    EXPECT_FALSE(single.isParameterGiven(7, 1));
    single.storeParameterValue(7, 0);
    EXPECT_TRUE(single.isParameterGiven(7, 1)) << "a single-channel unit has one row whatever the channel";
    EXPECT_FALSE(single.isParameterGiven(300, 0));
}

// Another unit chosen: what the last one played (its mode and its presets' modes) is forgotten,
// so the page choice waits for the new unit to tell its own instead of building the last one's
// page.
TEST(UnitState, AResetForgetsTheModeTheLastUnitPlayedIn)
{
    UnitState unit;
    unit.deviceType = pelka;
    unit.setUnitPresetName(3, "CLEAN");
    unit.setUnitPresetArcadeFlag(3, true);
    unit.storeParameterValue(zavori::PelkaParameter::setupPreset, 3);
    ASSERT_TRUE(unit.presetModeKnown.load());
    ASSERT_TRUE(unit.mbArcadeMode.load());
    unit.mbArcadeLinked = true;

    unit.resetDeviceState();
    EXPECT_FALSE(unit.presetModeKnown.load());
    EXPECT_FALSE(unit.mbArcadeMode.load());
    EXPECT_FALSE(unit.mbArcadeLinked.load());
    EXPECT_FALSE(unit.getUnitPresetArcadeFlag(3));
}

// The reader thread stores bursts of values while a page polls: the last value of every burst
// reaches the page. Lowering the flag after reading the value lost a store that landed between
// the two, and the control kept the stale value until the parameter changed again.
TEST(UnitState, APolledValueStoredWhileThePageReadsIsNotLost)
{
    struct Case
    {
        const char* name;
        DeviceType type;
        int row;
        std::function<int(UnitState&, bool*)> poll;
    };
    const Case cases[] = {
        { "single-channel", pelka, 30, [](UnitState& u, bool* c) { return u.getParameter(30, c, true); } },
        { "two-channel, channel B", halvo, 31 + 67, [](UnitState& u, bool* c) { return u.getChannelParameter(31, c, true, 1); } },
    };
    constexpr int bursts = 20000, burstLength = 8;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UnitState unit;
        unit.deviceType = c.type;
        std::atomic<bool> done { false };
        std::atomic<int> shown { -1 };
        std::atomic<long> polls { 0 };
        std::thread page([&] {
            while (! done.load())
            {
                bool changed = false;
                const int value = c.poll(unit, &changed);
                if (changed)
                    shown.store(value);
                polls.fetch_add(1);
            }
        });

        int lost = 0;
        for (int burst = 0; burst < bursts; ++burst)
        {
            const int last = 20 + burst % 100; // never the last value of the burst before
            for (int i = burstLength - 1; i >= 0; --i)
                unit.storeParameterValue(c.row, last - i);
            // A poll that began after the last store has seen it, or an earlier one has.
            const long after = polls.load() + 2;
            while (polls.load() < after)
                std::this_thread::yield();
            if (shown.load() != last)
            {
                ++lost;
                unit.storeParameterValue(c.row, last); // shown again, for the next burst's check
                const long again = polls.load() + 2;
                while (polls.load() < again)
                    std::this_thread::yield();
            }
        }
        done.store(true);
        page.join();
        EXPECT_EQ(lost, 0) << "of " << bursts << " bursts";
    }
}

TEST(UnitState, PercentConversionsFollowTheUnitScale)
{
    EXPECT_EQ(UnitState::unitToPercent(0), 0);
    EXPECT_EQ(UnitState::unitToPercent(2), 2);
    EXPECT_EQ(UnitState::unitToPercent(3), 2);
    EXPECT_EQ(UnitState::unitToPercent(64), 50);
    EXPECT_EQ(UnitState::unitToPercent(127), 100);
    EXPECT_EQ(UnitState::percentToUnit(1), 1);
    EXPECT_EQ(UnitState::percentToUnit(2), 3);
    EXPECT_EQ(UnitState::percentToUnit(50), 64);
    EXPECT_EQ(UnitState::percentToUnit(100), 127);
    // Outside the tables: the unknown value stays unknown, the rest is limited, never indexed.
    EXPECT_EQ(UnitState::unitToPercent(-1), -1);
    EXPECT_EQ(UnitState::unitToPercent(128), 100);
    EXPECT_EQ(UnitState::unitToPercent(-7), 0);
    EXPECT_EQ(UnitState::percentToUnit(101), 127);
    EXPECT_EQ(UnitState::percentToUnit(-1), 0);
}

TEST(UnitState, SingleChannelReadsAndWritesConvertTheirPercentNumbers)
{
    UnitState unit;
    unit.deviceType = pelka;
    RecordingWriter writer(&unit);
    unit.setParameterSink(&writer);

    unit.storeParameterValue(14, 64);
    unit.storeParameterValue(13, 5);
    bool changed = false;
    EXPECT_EQ(unit.getParameter(14, &changed, true), 50);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(unit.getParameterEntryAt(14).changed);
    EXPECT_EQ(unit.getParameterValue(13), 5);
    EXPECT_EQ(unit.getParameterValue(30), -1); // nothing received yet

    unit.setParameter(27, 50);
    unit.setParameter(13, 6);
    unit.setParameter(13, 6); // same value again: nothing more queued
    ASSERT_EQ(writer.parameters.size(), 2u);
    EXPECT_EQ(writer.parameters[0], std::make_pair(27, 64));
    EXPECT_EQ(writer.parameters[1], std::make_pair(13, 6));
}

// Every preset parameter of both families, written as 100 and read from a raw 64: the
// percentage parameters convert both ways, the pan reads doubled, all others pass as they are
// (the two-channel "Quavel", "Overload" and "Dry/wet" among them, though shown with "%").
TEST(UnitState, EachPresetParameterConvertsByItsScale)
{
    const std::set<int> singlePercent { 3, 4, 14, 15, 27 };
    const std::set<int> twoPercent { 4, 5, 11, 12, 27, 28, 41, 42, 43, 44 };
    constexpr int twoPan = 37;

    UnitState single;
    single.deviceType = pelka;
    RecordingWriter singleWriter;
    single.setParameterSink(&singleWriter);
    for (int n = 0; n < 35; ++n)
    {
        SCOPED_TRACE("single-channel parameter " + std::to_string(n));
        const bool percent = singlePercent.count(n) != 0;
        single.parameterValues[static_cast<size_t>(n)].store(64);
        EXPECT_EQ(single.getParameterValue(n), percent ? 50 : 64);
        single.setParameter(n, 100);
        ASSERT_FALSE(singleWriter.parameters.empty());
        EXPECT_EQ(singleWriter.parameters.back(), std::make_pair(n, percent ? 127 : 100));
    }

    UnitState two;
    two.deviceType = halvo;
    RecordingWriter twoWriter;
    two.setParameterSink(&twoWriter);
    constexpr int b = zavori::twoChannelStride; // channel B
    for (int n = 0; n < b; ++n)
    {
        SCOPED_TRACE("two-channel parameter " + std::to_string(n));
        const bool percent = twoPercent.count(n) != 0;
        two.parameterValues[static_cast<size_t>(n + b)].store(64);
        EXPECT_EQ(two.getChannelParameterValue(n, 1), n == twoPan ? 100 : percent ? 50 : 64);
        two.setChannelParameter(n, 100, 1);
        ASSERT_FALSE(twoWriter.parameters.empty());
        EXPECT_EQ(twoWriter.parameters.back(), std::make_pair(n + b, percent || n == twoPan ? 127 : 100));
    }
}

TEST(UnitState, TwoChannelOperationsAddressTheShownChannelAndConvertPan)
{
    UnitState unit;
    unit.deviceType = zt515;
    RecordingWriter writer(&unit);
    unit.setParameterSink(&writer);

    unit.storeParameterValue(37 + 67, 64); // pan of channel B
    unit.storeParameterValue(4 + 67, 127);
    unit.currentChannel = 1;
    bool changed = false;
    EXPECT_EQ(unit.getChannelParameter(37, &changed, false, -1), 100);
    EXPECT_EQ(unit.getChannelParameter(4, &changed, false, -1), 100); // row 71 while B is shown
    EXPECT_EQ(unit.getChannelParameterValue(4, 0), -1);

    // The switches shown once for both channels: reading either copy clears both flags.
    unit.storeParameterValue(0, 1);
    unit.storeParameterValue(67, 1);
    unit.storeParameterValue(1, 1);
    unit.storeParameterValue(68, 2);
    unit.getChannelParameter(0, &changed, true, 1);
    EXPECT_FALSE(unit.getParameterEntryAt(0).changed);
    EXPECT_FALSE(unit.getParameterEntryAt(67).changed);
    unit.getChannelParameter(1, &changed, true, 1);
    EXPECT_TRUE(unit.getParameterEntryAt(1).changed);
    EXPECT_FALSE(unit.getParameterEntryAt(68).changed);

    unit.setChannelParameter(37, 100, 1); // pan written in 0..100
    unit.setChannelParameter(150, 3, 0);  // unit-wide rows go as they are
    unit.setChannelParameter(2, 4, -1);   // channel B shown
    ASSERT_EQ(writer.parameters.size(), 3u);
    EXPECT_EQ(writer.parameters[0], std::make_pair(104, 127));
    EXPECT_EQ(writer.parameters[1], std::make_pair(150, 3));
    EXPECT_EQ(writer.parameters[2], std::make_pair(69, 4));
}

TEST(UnitState, PresetAndCompareRowsGoToTheUnitAsCommands)
{
    UnitState unit;
    unit.deviceType = halvo;
    RecordingWriter writer(&unit);
    unit.setParameterSink(&writer);

    unit.setChannelParameter(149, 5, -1);
    unit.setChannelParameter(152, 1, 0);
    EXPECT_EQ(unit.getChannelParameter(149, nullptr, false, -1), 5);
    EXPECT_EQ(unit.getParameterEntryAt(152).value, 1);
    EXPECT_TRUE(writer.parameters.empty());
    ASSERT_EQ(writer.messages.size(), 2u);
    EXPECT_EQ(writer.messages[0], (std::vector<std::uint8_t> { 101, 5 }));
    EXPECT_EQ(writer.messages[1], (std::vector<std::uint8_t> { 116, 1 }));
}

TEST(UnitState, SingleChannelUnitFollowsTheArcadeFlagOfTheCurrentPreset)
{
    UnitState unit;
    unit.deviceType = pelka;
    unit.unitPresetChanged = false;
    unit.setUnitPresetName(3, "METAL");
    unit.setUnitPresetArcadeFlag(3, true);

    unit.storeParameterValue(38, 128); // the edit buffer: nothing to follow
    EXPECT_FALSE(unit.unitPresetChanged.load());
    EXPECT_FALSE(unit.presetModeKnown.load());

    unit.storeParameterValue(38, 3);
    EXPECT_TRUE(unit.mbArcadeMode.load());
    EXPECT_TRUE(unit.unitPresetChanged.load());
    EXPECT_TRUE(unit.presetModeKnown.load());

    // Back on the edit buffer, the source row takes the buffer's own Arcade switch.
    unit.storeParameterValue(34, 0);
    unit.storeParameterValue(38, 128);
    unit.storeParameterValue(39, 3);
    EXPECT_FALSE(unit.mbArcadeMode.load());
    EXPECT_FALSE(unit.getUnitPresetArcadeFlag(128));
    EXPECT_TRUE(unit.presetDisplayRefresh.load());
}

// The preset the unit plays is known once its name is, and a preset without a name (an empty or
// reset slot) once every name has come, whichever of its row and the names came first. Slot 5 is
// an arcade preset. The writer's "no value yet", stored as it opens the unit, names no preset.
TEST(UnitState, ThePlayedPresetIsKnownNamedAtOnceAndUnnamedOnceTheNamesAreComplete)
{
    enum class Order { rowThenNames, namesThenRow, rowOnly, noValueYetThenNames };
    struct Case
    {
        DeviceType type;
        bool named;
        bool editBuffer; // the edit buffer plays, slot 5 its source
        Order order;
        bool known;
    };
    const Case cases[] = {
        { pelka, true, false, Order::rowOnly, true },         { pelka, true, false, Order::rowThenNames, true },
        { pelka, false, false, Order::rowOnly, false },       { pelka, false, false, Order::rowThenNames, true },
        { drx, false, false, Order::namesThenRow, true },     { pelka, false, false, Order::noValueYetThenNames, false },
        { pelka, true, true, Order::rowOnly, true },          { pelka, false, true, Order::rowOnly, false },
        { pelka, false, true, Order::rowThenNames, true },    { drx, false, true, Order::namesThenRow, true },
        { halvo, true, false, Order::rowOnly, true },         { halvo, false, false, Order::rowOnly, false },
        { halvo, false, false, Order::rowThenNames, true },   { halvo, false, false, Order::namesThenRow, true },
        { halvo, false, false, Order::noValueYetThenNames, false }, { halvo, false, true, Order::rowThenNames, true },
        { halvo, false, true, Order::namesThenRow, true },    { halvo, true, true, Order::rowOnly, true },
    };
    const char* orders[] = { "row, then names", "names, then row", "row, names incomplete", "no value yet, then names" };
    for (const auto& c : cases)
    {
        const bool two = c.type == halvo;
        SCOPED_TRACE(juce::String(two ? "halvo" : "single-channel") + (c.named ? ", named" : ", unnamed")
                     + (c.editBuffer ? ", edit buffer" : "") + ", " + orders[static_cast<int>(c.order)]);
        UnitState unit;
        unit.deviceType = c.type;
        unit.unitPresetChanged = false;
        unit.setUnitPresetName(5, c.named ? "LEAD" : "");
        unit.setUnitPresetArcadeFlag(5, true);
        const int presetRow = two ? 149 : 38, sourceRow = two ? 150 : 39;
        const int mark = two ? UnitState::twoChannelEditBuffer : UnitState::singleChannelEditBuffer;
        // The edit buffer's mode is its own Arcade switch (single-channel) or channel A's (Halvo,
        // with channel B's link).
        unit.storeParameterValue(two ? 66 : 34, 1);
        if (two)
            unit.storeParameterValue(66 + 67, 0);
        const auto storeRows = [&] {
            if (c.order == Order::noValueYetThenNames)
                unit.storeParameterValue(presetRow, UnitState::noValueYet);
            else if (! c.editBuffer)
                unit.storeParameterValue(presetRow, 5);
            else
            {
                unit.storeParameterValue(presetRow, mark);
                unit.storeParameterValue(sourceRow, 5);
            }
        };
        if (c.order == Order::namesThenRow)
            unit.completePresetNames();
        storeRows();
        if (c.order == Order::rowThenNames || c.order == Order::noValueYetThenNames)
            unit.completePresetNames();

        EXPECT_EQ(unit.presetModeKnown.load(), c.known);
        EXPECT_EQ(unit.unitPresetChanged.load(), c.known);
        EXPECT_EQ(unit.isProgressMarked(), c.known);
        EXPECT_EQ(unit.mbArcadeMode.load(), c.known || two);
        EXPECT_EQ(unit.presetDisplayRefresh.load(), c.known && c.editBuffer);
        if (! two && c.editBuffer)
        {
            EXPECT_EQ(unit.getUnitPresetArcadeFlag(128), c.known);
        }
    }
}

// The names complete once after the unit is opened: the page's own change of the mode since is
// not undone by the names read again (after a preset manager's batch), and a number past the
// unit's slots is no preset, named or not.
TEST(UnitState, ThePlayedPresetIsTakenUpOnlyWhenTheNamesFirstComplete)
{
    UnitState unit;
    unit.deviceType = pelka;
    unit.setUnitPresetArcadeFlag(5, true);
    unit.storeParameterValue(38, 5);
    unit.completePresetNames();
    ASSERT_TRUE(unit.mbArcadeMode.load());
    unit.mbArcadeMode = false;
    unit.unitPresetChanged = false;
    unit.completePresetNames();
    EXPECT_FALSE(unit.mbArcadeMode.load());
    EXPECT_FALSE(unit.unitPresetChanged.load());

    UnitState halvoUnit;
    halvoUnit.deviceType = halvo;
    halvoUnit.completePresetNames();
    halvoUnit.storeParameterValue(149, 120);
    EXPECT_FALSE(halvoUnit.presetModeKnown.load());
    halvoUnit.storeParameterValue(149, 98);
    EXPECT_TRUE(halvoUnit.presetModeKnown.load());
}

TEST(UnitState, HalvoLogsItsArcadeRowsAndTheZt515DoesNot)
{
    ScopedLogCapture log;
    UnitState unit;
    unit.deviceType = halvo;
    unit.storeParameterValue(66, 0);
    unit.storeParameterValue(133, 1);
    EXPECT_TRUE(log.lines().contains("mbArcadeMode : 0"));
    EXPECT_TRUE(log.lines().contains("mbArcadeLinked : 1"));
    EXPECT_TRUE(unit.mbArcadeLinked.load());

    log.clear();
    unit.deviceType = zt515;
    unit.storeParameterValue(66, 1);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(unit.mbArcadeMode.load());
}

TEST(UnitState, HalvoTakesThePresetModeFromTheSourceRowOnlyOnItsEditBuffer)
{
    UnitState unit;
    unit.deviceType = halvo;
    unit.unitPresetChanged = false;
    unit.setUnitPresetName(7, "LEAD");

    unit.storeParameterValue(149, 12); // no such preset
    EXPECT_FALSE(unit.presetModeKnown.load());
    unit.storeParameterValue(150, 7);  // row 149 is not the edit buffer
    EXPECT_FALSE(unit.presetModeKnown.load());
    unit.storeParameterValue(149, 99);
    unit.storeParameterValue(150, 7);
    EXPECT_TRUE(unit.presetModeKnown.load());
    EXPECT_TRUE(unit.unitPresetChanged.load());
    EXPECT_TRUE(unit.presetDisplayRefresh.load());
}
