#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "usb/ReaderState.h"
#include "usb/RecordingWriter.h"
#include "usb/UnitReportDecoder.h"
#include "usb/UnitState.h"

#include <algorithm>
#include <array>
#include <vector>

using zavori::DeviceType;
using zavori::ReaderState;
using zavori::UnitCabinetLists;
using zavori::UnitReportDecoder;
using zavori::UnitState;
using zavori::test::RecordingWriter;
using zavori::test::ScopedLogCapture;
using Bytes = std::vector<std::uint8_t>;
using Result = UnitReportDecoder::Result;

namespace
{
constexpr DeviceType zt515 = DeviceType::zt515, pelka = DeviceType::pelka, halvo = DeviceType::halvo;

/** A 64-byte report: the given bytes, then zeros. */
std::array<std::uint8_t, 64> report(std::initializer_list<int> bytes)
{
    std::array<std::uint8_t, 64> r {};
    size_t i = 0;
    for (int b : bytes)
        r[i++] = static_cast<std::uint8_t>(b);
    return r;
}

/** A report with text from offset (one byte per character). */
std::array<std::uint8_t, 64> withText(std::array<std::uint8_t, 64> r, int offset, const char* text)
{
    for (int i = 0; text[i] != 0 && offset + i < 64; ++i)
        r[static_cast<size_t>(offset + i)] = static_cast<std::uint8_t>(text[i]);
    return r;
}

class Decoder : public ::testing::Test
{
protected:
    void useUnit(DeviceType type, int major = 4, int minor = 0)
    {
        unit.deviceType = type;
        unit.firmwareMajor = major;
        unit.firmwareMinor = minor;
    }

    Result decode(const std::array<std::uint8_t, 64>& r) { return decoder.decode(r.data(), r.size()); }

    /** Whether a reply was asked for since the last call (several asks give one reply). */
    bool acknowledged() { return unit.replyRequested.exchange(false); }

    /** Everything a report can write, besides the signs of life (reportSeen, times). */
    struct Snapshot
    {
        std::vector<juce::int64> numbers;
        juce::StringArray texts;
        bool operator==(const Snapshot& o) const { return numbers == o.numbers && texts == o.texts; }
    };

    Snapshot snapshot() const
    {
        Snapshot s;
        auto& n = s.numbers;
        for (int row = 0; row < 256; ++row)
        {
            const auto e = unit.getParameterEntryAt(row);
            const auto p = unit.unitPresetValues[static_cast<size_t>(row)].load();
            n.insert(n.end(), { e.value, e.changed, p.value, p.changed, unit.getStatusValue(row) });
        }
        for (int preset = 0; preset < UnitState::presetSlotCount; ++preset)
        {
            s.texts.add(unit.getUnitPresetName(preset));
            n.push_back(unit.getUnitPresetArcadeFlag(preset));
        }
        const auto& lists = unit.cabinetLists;
        for (int i = 0; i < lists.cabinetSlotCount(); ++i)
            for (int o = 0; o < UnitCabinetLists::cabinetEntrySize; ++o)
                n.insert(n.end(), { lists.getStagedCabinetByte(i, o), lists.getUnitCabinetByte(i, o) });
        for (int bank = 0; bank < lists.userImpulseBankCount(); ++bank)
            for (int i = 0; i < UnitCabinetLists::userImpulseSlots; ++i)
                for (int o = 0; o < UnitCabinetLists::userImpulseEntrySize; ++o)
                    n.insert(n.end(), { lists.getStagedUserImpulseByte(bank, i, o), lists.getUserImpulseByte(bank, i, o) });
        for (const auto& dump : { reader.getPresetDump(), reader.getChannelDump(0), reader.getChannelDump(1) })
            n.insert(n.end(), dump.begin(), dump.end());
        s.texts.addArray({ reader.getLastPresetName(), reader.getPresetCabinetName(), reader.getPresetCabinetNameA(),
                           reader.getPresetCabinetNameB() });
        n.insert(n.end(), { reader.operationDone.load(), unit.namesComplete.load(), reader.presetDumpReady.load(),
                            unit.presetNamesChanged.load(), unit.presetDisplayRefresh.load(),
                            unit.unitParameterChanged.load(), unit.presetNamesComplete.load(), unit.transfer.transferHold.load(),
                            zavori::deviceTypeNumber(unit.deviceType.load()), zavori::unitModeNumber(unit.unitMode.load()), unit.firmwareMajor.load(),
                            unit.currentChannel.load(), unit.statusValue119.load(),
                            static_cast<juce::int64>(reader.getProgress() * 1000000) });
        for (auto& t : reader.listCommitTimes)
            n.push_back(t.load());
        return s;
    }

    juce::int64 now = 1000000;
    UnitState unit;
    ReaderState reader;
    RecordingWriter writer { &unit };
    juce::StringArray posts;
    UnitReportDecoder decoder { unit, reader, &writer, [this](const juce::String& m) { posts.add(m); },
                                [this] { return now; } };
};
} // namespace

TEST_F(Decoder, ModeTwoIdentityQueuesTheStartUpRequestsOfTheFamily)
{
    ScopedLogCapture log;
    useUnit(pelka, 255, 255);
    unit.setUnitSerial("0A1B2C3D");
    EXPECT_EQ(decode(report({ 11, 2, 7, 8, 3, 11, 3 })), Result::handled);
    EXPECT_EQ(unit.firmwareMajor.load(), 3);
    EXPECT_EQ(unit.firmwareMinor.load(), 11);
    EXPECT_EQ(unit.identityByte2.load(), 7);
    EXPECT_EQ(unit.identityByte3.load(), 8);
    EXPECT_TRUE(log.lines().contains("Corvane Device serial 0A1B2C3D version 3.11 mode = 2"));
    EXPECT_EQ(writer.messages, (std::vector<Bytes> { { 8, 7 }, { 10 }, { 11 }, { 9 } }));
    // As one request: queued apart, a writer woken by the first could ask for the values before
    // the preset names, and the unit's preset row would then name no known preset.
    EXPECT_EQ(writer.groups, std::vector<std::size_t> { 4 });
    EXPECT_TRUE(acknowledged());

    // Two-channel units ask for three more items and do not acknowledge the identity.
    writer.messages.clear();
    useUnit(halvo);
    auto identity = report({ 11, 2, 0, 0, 4, 2, 6 });
    identity[15] = 9;
    decode(identity);
    EXPECT_EQ(unit.identityByte15.load(), 9);
    EXPECT_EQ(writer.messages, (std::vector<Bytes> { { 8, 7 }, { 10 }, { 11 }, { 9 }, { 22 }, { 23 }, { 24 } }));
    EXPECT_EQ(writer.groups, (std::vector<std::size_t> { 4, 7 }));
    EXPECT_FALSE(acknowledged());

    // Mode 1 queues nothing; the device type of the report replaces the listed one.
    writer.messages.clear();
    decode(report({ 11, 1, 0, 0, 4, 2, 1 }));
    EXPECT_TRUE(writer.messages.empty());
    EXPECT_EQ(unit.deviceType.load(), zt515);
    EXPECT_TRUE(unit.reportSeen.load());
}

// A unit owed a preset to play again (a batch stopped after it had changed the slot the unit
// plays) is asked, as it says who it is, for everything but its values: those wait for the
// preset it reports with its unit-wide values. Still on the slot, it is told to play it before its
// values are read: the single-channel unit by its preset row, then [10]; the two-channel unit by
// [101], which it answers with the preset's values in place of [10]. On another preset (turned to
// it while away), the debt is dropped with a line and only its values are asked for. Once: the
// next opening reads the unit as usual. Another unit's debt stays its own.
TEST_F(Decoder, AUnitOwedAPresetIsToldToPlayItOnlyWhileItStillPlaysIt)
{
    struct Case
    {
        DeviceType type;
        int major, minor;
        std::array<std::uint8_t, 64> identity, presetRow;
        std::vector<Bytes> opening;
        std::vector<std::pair<int, int>> parameters;
        std::vector<Bytes> afterRow;
        const char* line;
    };
    const std::vector<Bytes> singleOpening { { 8, 7 }, { 11 }, { 9 } };
    const std::vector<Bytes> twoOpening { { 8, 7 }, { 11 }, { 9 }, { 22 }, { 23 }, { 24 } };
    const Case cases[] = {
        // Still on slot 6: told to play it.
        { pelka, 255, 255, report({ 11, 2, 0, 0, 3, 11, 3 }), report({ 1, 38, 5 }), singleOpening,
          { { zavori::PelkaParameter::setupPreset, 5 } }, { { 10 } }, "Corvane Device serial 0A1B2C3D: told to play its preset 6 again" },
        { halvo, 4, 0, report({ 11, 2, 0, 0, 4, 2, 6 }), report({ 1, 149, 5 }), twoOpening, {}, { { 101, 5 } },
          "Corvane Device serial 0A1B2C3D: told to play its preset 6 again" },
        // Turned to preset 8 (by its row; a Halvo also by its own word that it plays it).
        { pelka, 255, 255, report({ 11, 2, 0, 0, 3, 11, 3 }), report({ 1, 38, 7 }), singleOpening, {}, { { 10 } },
          "The unit 0A1B2C3D plays its preset 8, not its preset 6 as when it came to be owed to play its preset 6 again: "
          "that is dropped" },
        { halvo, 4, 0, report({ 11, 2, 0, 0, 4, 2, 6 }), report({ 4, 122, 7 }), twoOpening, {}, { { 10 } },
          "The unit 0A1B2C3D plays its preset 8, not its preset 6 as when it came to be owed to play its preset 6 again: "
          "that is dropped" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(zavori::deviceTypeNumber(c.type)) + " reporting " + juce::String(c.presetRow[1]) + ", "
                     + juce::String(c.presetRow[2]));
        ScopedLogCapture log;
        unit.resetDeviceState();
        unit.setUnitSerial("0A1B2C3D");
        unit.owedOnReturn.owePresetReplay("0A1B2C3D", 5);
        unit.owedOnReturn.owePresetReplay("4D000004", 7);
        useUnit(c.type, c.major, c.minor);
        writer.parameters.clear();
        writer.messages.clear();
        decode(c.identity);
        EXPECT_TRUE(writer.parameters.empty());
        EXPECT_EQ(writer.messages, c.opening);

        writer.messages.clear();
        decode(c.presetRow);
        EXPECT_EQ(writer.parameters, c.parameters);
        EXPECT_EQ(writer.messages, c.afterRow);
        EXPECT_TRUE(log.contains(c.line)) << log.lines().joinIntoString(" | ");
        EXPECT_FALSE(unit.owedOnReturn.presetReplayOwed("0A1B2C3D").has_value());

        // Told or not, the unit is owed nothing more: the next opening asks for its values at once,
        // and a later report of the preset asks for nothing.
        writer.parameters.clear();
        writer.messages.clear();
        decode(c.identity);
        decode(c.presetRow);
        EXPECT_TRUE(writer.parameters.empty());
        ASSERT_FALSE(writer.messages.empty());
        EXPECT_NE(std::find(writer.messages.begin(), writer.messages.end(), Bytes { 10 }), writer.messages.end());
        EXPECT_EQ(std::count_if(writer.messages.begin(), writer.messages.end(), [](const Bytes& m) { return m[0] == 101; }), 0);
        EXPECT_EQ(unit.owedOnReturn.presetReplayOwed("4D000004"), 7);
    }
}

TEST_F(Decoder, ValueReportsLandInTheirRows)
{
    struct Case
    {
        DeviceType type;
        std::array<std::uint8_t, 64> r;
        int row, value;
    };
    const Case cases[] = {
        { pelka, report({ 1, 14, 64 }), 14, 64 },
        { pelka, report({ 1, 38, 128 }), 38, 128 },      // the edit buffer
        { pelka, report({ 1, 0, 9 }), 0, 1 },            // clamped like any store
        { zt515, report({ 1, 4 + 67, 100 }), 71, 100 },  // channel B
        { halvo, report({ 4, 101, 7 }), 149, 7 },
        { halvo, report({ 4, 122, 8 }), 149, 8 },
        { zt515, report({ 4, 116, 1 }), 152, 1 },
        { pelka, report({ 4, 116, 1 }), 152, -1 },        // single-channel: only kept as an argument
        { pelka, report({ 4, 101, 7 }), 149, -1 },
    };
    for (const auto& c : cases)
    {
        unit.resetValues();
        useUnit(c.type);
        EXPECT_EQ(decode(c.r), Result::handled);
        EXPECT_EQ(unit.getParameterEntryAt(c.row).value, c.value) << "type " << zavori::deviceTypeNumber(c.type) << " row " << c.row;
        EXPECT_TRUE(acknowledged());
    }
    EXPECT_EQ(reader.lastArguments[1].load(), 7);

    unit.unitParameterChanged = false;
    unit.presetDisplayRefresh = false;
    useUnit(zt515);
    decode(report({ 1, 3, 3 }));
    EXPECT_FALSE(unit.unitParameterChanged.load()); // a single-channel signal only
    EXPECT_TRUE(unit.presetDisplayRefresh.load());
    useUnit(pelka);
    decode(report({ 1, 3, 3 }));
    EXPECT_TRUE(unit.unitParameterChanged.load());
}

TEST_F(Decoder, StatusValuesAndTwoChannelStatesAreStored)
{
    useUnit(pelka);
    decode(report({ 5, 11, 12, 13, 14, 15, 16 }));
    EXPECT_EQ(unit.getStatusValue(0), 11);
    EXPECT_EQ(unit.getStatusValue(3), 14);
    EXPECT_EQ(unit.getStatusValue(4), -1); // byte 5 is not used
    EXPECT_EQ(unit.getStatusValue(5), 16);

    useUnit(halvo);
    auto values = report({ 5 });
    for (int i = 1; i <= 22; ++i)
        values[static_cast<size_t>(i)] = static_cast<std::uint8_t>(100 + i);
    decode(values);
    EXPECT_EQ(unit.getStatusValue(20), 121);
    EXPECT_EQ(unit.getStatusValue(21), -1);

    decode(report({ 4, 119, 42 }));
    decode(report({ 4, 120, 1 }));
    decode(report({ 4, 121 }));
    EXPECT_EQ(unit.statusValue119.load(), 42);
    EXPECT_EQ(unit.currentChannel.load(), 1);
    EXPECT_TRUE(unit.transfer.transferHold.load());
}

TEST_F(Decoder, RepeatedStatusValuesChangeNothingTheWindowShows)
{
    // A unit at rest repeats its meters several times a second; only the first report of the
    // unit, a value that moved and any other report are news for the window.
    for (const DeviceType family : { pelka, halvo })
    {
        SCOPED_TRACE(zavori::deviceTypeNumber(family));
        unit.setStatusValue(0, -1);
        reader.firstReportTime = 0;
        useUnit(family);
        const auto meters = report({ 5, 0, 0, 0, 0, 0, 0, 0 });
        decode(meters);
        EXPECT_TRUE(decoder.lastReportChangedState()) << "the unit's first report";
        decode(meters);
        EXPECT_FALSE(decoder.lastReportChangedState());
        EXPECT_TRUE(acknowledged()) << "the unit still gets its reply";
        decode(report({ 5, 9 }));
        EXPECT_TRUE(decoder.lastReportChangedState()) << "a meter moved";
        decode(report({ 5, 9 }));
        EXPECT_FALSE(decoder.lastReportChangedState());
        decode(report({ 1, 3, 3 }));
        EXPECT_TRUE(decoder.lastReportChangedState()) << "any other report";
    }
}

TEST_F(Decoder, SingleChannelDumpIsLimitedByTheTableAndTheUnitsCabinets)
{
    useUnit(pelka);
    auto& lists = unit.cabinetLists;
    lists.setStagedCabinetByte(0, 0, 1);
    lists.setStagedCabinetByte(1, 0, 1);
    lists.commitUnitCabinetList(0, false);         // two cabinets
    lists.setStagedUserImpulseByte(0, 0, 0, 1);
    lists.commitUnitCabinetList(1, false);         // one impulse in bank 0

    auto dump = report({ 2, 5 });
    for (int j = 0; j < 35; ++j)
        dump[static_cast<size_t>(j + 2)] = 1;
    dump[1 + 2] = 9;    // above 7: replaced by 4
    dump[3 + 2] = 127;  // at its maximum: kept
    dump[8 + 2] = 3;    // beyond the two cabinets: 0
    dump[9 + 2] = 1;    // bank 0 holds one
    dump[10 + 2] = 1;   // bank 1 is empty: 0
    dump[24 + 2] = 96;  // above 95: replaced by 89
    dump[34 + 2] = 200; // the Arcade flag is not limited
    EXPECT_EQ(decode(dump), Result::handled);

    const auto values = reader.getPresetDump();
    EXPECT_EQ(values[1], 4);
    EXPECT_EQ(values[3], 127);
    EXPECT_EQ(values[6], 1);
    EXPECT_EQ(values[8], 0);
    EXPECT_EQ(values[9], 1);
    EXPECT_EQ(values[10], 0);
    EXPECT_EQ(values[24], 89);
    EXPECT_EQ(values[34], 200);
    EXPECT_TRUE(unit.getUnitPresetArcadeFlag(5));
    EXPECT_TRUE(reader.presetDumpReady.load());
    EXPECT_EQ(unit.getParameterEntryAt(1).value, -1); // a dump does not touch the current values
}

TEST_F(Decoder, SingleChannelDumpOnAnEmptyUnitSwitchesTheSimulationOff)
{
    ScopedLogCapture log;
    useUnit(pelka);
    auto dump = report({ 2, 0 });
    dump[6 + 2] = 1;
    decode(dump);
    EXPECT_EQ(reader.getPresetDump()[6], 0);
    EXPECT_TRUE(log.lines().contains("thePreset[PARAM_SIMUHP_ONOFF] = 0"));
}

TEST_F(Decoder, TwoChannelDumpInFourReportsOfTheSameCodeFillsBothChannels)
{
    useUnit(halvo, 4);
    auto half = [](int preset, int channel, int part, int base) {
        auto r = report({ 2, preset, channel, part });
        for (int i = 4; i < 64; ++i)
            r[static_cast<size_t>(i)] = static_cast<std::uint8_t>((base + i - 4) % 2);
        return r;
    };
    unit.presetDisplayRefresh = false;
    for (int channel = 0; channel < 2; ++channel)
    {
        decode(half(100, channel, 1, channel));
        EXPECT_TRUE(acknowledged());
        decode(half(100, channel, 2, channel));
        EXPECT_TRUE(acknowledged());
        EXPECT_EQ(reader.presetDumpReady.load(), channel == 1);
    }
    EXPECT_EQ(unit.unitMode.load(), zavori::UnitMode::normal);
    EXPECT_TRUE(unit.presetDisplayRefresh.load());
    EXPECT_EQ(unit.getParameterEntryAt(1).value, 1);
    EXPECT_EQ(unit.getParameterEntryAt(2).value, 0);
    EXPECT_EQ(unit.getParameterEntryAt(67).value, 1);
    EXPECT_EQ(unit.getParameterEntryAt(67 + 66).value, 1);
    EXPECT_EQ(reader.getChannelDump(1)[66], 1);

    // A stored preset goes to the preset table, unclamped, with its Arcade flag from value 66.
    auto storedHalf2 = report({ 2, 12, 0, 2 });
    storedHalf2[4 + 6] = 1;
    storedHalf2[4 + 5] = 200;
    decode(storedHalf2);
    EXPECT_EQ(unit.getUnitPresetEntry(65, 0).value, 200);
    EXPECT_TRUE(unit.getUnitPresetArcadeFlag(12));
}

TEST_F(Decoder, OlderTwoChannelFirmwareSendsChannelAInOneReport)
{
    useUnit(zt515, 3);
    auto channelA = report({ 2, 100, 0 });
    for (int i = 3; i < 64; ++i)
        channelA[static_cast<size_t>(i)] = 1;
    decode(channelA);
    EXPECT_EQ(unit.getParameterEntryAt(60).value, 1);
    EXPECT_FALSE(reader.presetDumpReady.load());
    decode(report({ 2, 100, 1, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(unit.getParameterEntryAt(67).value, 0);
    EXPECT_EQ(unit.getParameterEntryAt(67 + 6).value, 1); // left from the previous report
    EXPECT_TRUE(reader.presetDumpReady.load());
}

TEST_F(Decoder, PresetNameLayoutFollowsTheFirmware)
{
    struct Case
    {
        DeviceType type;
        int major, minor, flagByte;
        const char* text;
        int textOffset;
        const char* expected;
        bool arcade;
    };
    const Case cases[] = {
        { pelka, 2, 28, 0, "ABCDEFGHIJKLMNOP", 2, "ABCDEFGHIJKL", false },  // 12 characters from byte 2
        { pelka, 3, 10, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", false },
        { pelka, 3, 11, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", true },
        { zt515, 3, 99, 1, "CLEAN BALLADE LONG", 2, "CLEAN BALLADE", false },
        { halvo, 4, 0, 1, "CLEAN BALLADE LONG", 3, "CLEAN BALLADE", true },
        { halvo, 4, 0, 0, "SHORT", 3, "SHORT", false },
    };
    for (const auto& c : cases)
    {
        useUnit(c.type, c.major, c.minor);
        unit.setUnitPresetArcadeFlag(4, true);
        auto r = withText(report({ 3, 4 }), c.textOffset, c.text);
        if (c.textOffset == 3)
            r[2] = static_cast<std::uint8_t>(c.flagByte);
        unit.presetNamesChanged = false;
        decode(r);
        EXPECT_EQ(unit.getUnitPresetName(4), c.expected) << c.major << "." << c.minor;
        EXPECT_EQ(reader.getLastPresetName(), c.expected);
        EXPECT_TRUE(unit.presetNamesChanged.load());
        // The older single-channel layout carries no flag and leaves the stored one.
        const bool expectedFlag = (c.type == pelka && c.textOffset == 2) ? true : c.arcade;
        EXPECT_EQ(unit.getUnitPresetArcadeFlag(4), expectedFlag) << c.major << "." << c.minor;
    }
}

TEST_F(Decoder, NameListEndsWithTheLastPresetOfTheFamily)
{
    useUnit(pelka, 3, 11);
    decode(withText(report({ 3, 127 }), 3, "LAST"));
    EXPECT_FALSE(unit.presetNamesComplete.load()); // preset 0 has no name yet
    decode(withText(report({ 3, 0 }), 3, "FIRST"));
    decode(withText(report({ 3, 127 }), 3, "LAST"));
    EXPECT_TRUE(unit.presetNamesComplete.load());
    EXPECT_TRUE(unit.namesComplete.load());

    // An erased slot 0 (a name of NULs) reads as the empty name and still lets the list end.
    unit.presetNamesComplete = false;
    decode(report({ 3, 0 }));
    EXPECT_EQ(unit.getUnitPresetName(0), "");
    decode(withText(report({ 3, 127 }), 3, "LAST"));
    EXPECT_TRUE(unit.presetNamesComplete.load());

    unit.presetNamesComplete = false;
    useUnit(pelka, 2, 28);
    decode(withText(report({ 3, 99 }), 2, "LAST"));
    EXPECT_TRUE(unit.presetNamesComplete.load());

    unit.presetNamesComplete = false;
    useUnit(halvo);
    decode(withText(report({ 3, 98 }), 3, "X"));
    EXPECT_FALSE(unit.presetNamesComplete.load());
    decode(withText(report({ 3, 99 }), 3, "X"));
    EXPECT_TRUE(unit.presetNamesComplete.load());
}

// The window builds the unit's page as soon as the last of these has come: each is marked once
// as it comes, and nothing else is.
TEST_F(Decoder, WhatTheUnitsPageWaitsForIsToldAsItComes)
{
    int told = 0;
    unit.setProgressListener([&] { ++told; });
    useUnit(pelka, 3, 14);
    const std::pair<std::array<std::uint8_t, 64>, int> steps[] = {
        { report({ 11, 2, 1, 0, 3, 14, zavori::deviceTypeNumber(pelka) }), 1 },            // identity
        { report({ 7, 32, 2 }), 1 },                             // a list is announced
        { report({ 6, 0, 0, 0, 1 }), 1 },                        // a list entry
        { report({ 4, 16, 7 }), 2 },                             // the lists are committed
        { withText(report({ 3, 0 }), 3, "FIRST"), 2 },
        { withText(report({ 3, 5 }), 3, "FIVE"), 2 },
        { withText(report({ 3, 127 }), 3, "LAST"), 3 },          // the names end
        { report({ 1, 3, 20 }), 3 },                             // a value
        { report({ 1, zavori::PelkaParameter::setupPreset, 5 }), 3 }, // the preset it plays
        { report({ 1, zavori::PelkaParameter::arcadeMode, 0 }), 4 },  // and the mode it plays in
        { report({ 1, zavori::PelkaParameter::setupPreset, 0 }), 4 },
    };
    for (const auto& [bytes, expected] : steps)
    {
        decode(bytes);
        unit.tellProgress(); // the reader's part, once the unit pauses
        EXPECT_EQ(told, expected) << "report " << static_cast<int>(bytes[0]) << ", " << static_cast<int>(bytes[1]);
    }

    // A two-channel unit with empty lists says so with its announcement alone.
    useUnit(halvo);
    decode(report({ 7, 0, 0 }));
    EXPECT_TRUE(unit.tellProgress());
    EXPECT_FALSE(unit.tellProgress());
    EXPECT_EQ(told, 5);

    unit.setProgressListener({});
    decode(report({ 4, 16, 7 }));
    unit.tellProgress();
    EXPECT_EQ(told, 5);
}

TEST_F(Decoder, CompletionReportsPostTheirMessages)
{
    useUnit(pelka);
    auto& transfer = unit.transfer;
    transfer.fileTransferRequested = transfer.busy = transfer.maySend = transfer.transferStarted = true;
    reader.operationDone = false;
    decode(report({ 4, 13 }));
    EXPECT_EQ(posts, juce::StringArray { "CommandFinOperation" });
    EXPECT_TRUE(reader.operationDone.load());
    EXPECT_FALSE(transfer.fileTransferRequested || transfer.busy || transfer.maySend || transfer.transferStarted);

    // One list: user-impulse bank 1 of a single-channel unit, with a filter pass.
    struct Listener : UnitCabinetLists::Listener
    {
        void unitCabinetsCommitted(const std::vector<UnitCabinetLists::CabinetEntry>&) override { ++cabinets; }
        void unitUserImpulsesCommitted(int bank, const std::vector<UnitCabinetLists::UserImpulseEntry>&) override { banks.push_back(bank); }
        void filterPassRequested() override { ++passes; }
        int cabinets = 0, passes = 0;
        std::vector<int> banks;
    } listener;
    unit.cabinetLists.setListener(&listener);
    unit.cabinetLists.setStagedUserImpulseByte(1, 0, 0, 1);
    now = 5000;
    decode(report({ 4, 16, 2 }));
    EXPECT_EQ(posts, juce::StringArray({ "CommandFinOperation", "CommandFinFat" }));
    EXPECT_EQ(listener.banks, std::vector<int> { 1 });
    EXPECT_EQ(listener.passes, 1);
    EXPECT_EQ(unit.cabinetLists.getUserImpulseCount(1), 1);
    EXPECT_EQ(reader.listCommitTimes[2].load(), 5000);

    // All lists at once.
    now = 6000;
    decode(report({ 4, 16, 7 }));
    EXPECT_EQ(listener.cabinets, 1);
    EXPECT_EQ(listener.banks.size(), 5u);
    EXPECT_EQ(reader.listCommitTimes[4].load(), 6000);

    // Two-channel: an empty announcement commits the cabinets and the bank at once.
    useUnit(zt515);
    listener.banks.clear();
    now = 7000;
    decode(report({ 7, 0, 0 }));
    EXPECT_EQ(listener.cabinets, 2);
    EXPECT_EQ(listener.banks, std::vector<int> { 0 });
    EXPECT_EQ(reader.listCommitTimes[1].load(), 7000);
    decode(report({ 7, 3, 0 }));
    EXPECT_EQ(listener.cabinets, 2);
    unit.cabinetLists.setListener(nullptr);
}

TEST_F(Decoder, ListBlocksFillTheStagingEntries)
{
    useUnit(pelka);
    auto block = [](int list, int entry, int number, int firstValue) {
        auto r = report({ 6, list, entry, number });
        for (int j = 0; j < 60; ++j)
            r[static_cast<size_t>(4 + j)] = static_cast<std::uint8_t>(firstValue + j);
        return r;
    };
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ(decode(block(0, 3, b, 1 + b)), Result::handled);
        EXPECT_TRUE(acknowledged());
    }
    const auto& lists = unit.cabinetLists;
    EXPECT_EQ(lists.getStagedCabinetByte(3, 0), 1);
    EXPECT_EQ(lists.getStagedCabinetByte(3, 60), 2);
    EXPECT_EQ(lists.getStagedCabinetByte(3, 216), 4 + 36); // block 3 stops at the entry's end
    EXPECT_EQ(lists.getStagedCabinetByte(4, 0), 0);

    // A free slot: bytes 5..64 cleared, the first five left as they are.
    decode(block(0, 3, 0, 0));
    EXPECT_EQ(lists.getStagedCabinetByte(3, 1), 2);
    EXPECT_EQ(lists.getStagedCabinetByte(3, 5), 0);
    EXPECT_EQ(lists.getStagedCabinetByte(3, 64), 0);
    EXPECT_EQ(lists.getStagedCabinetByte(3, 65), 7); // block 1 untouched

    // User impulses: 96 bytes, bank = list - 1.
    decode(block(4, 127, 1, 10));
    EXPECT_EQ(lists.getStagedUserImpulseByte(3, 127, 60), 10);
    EXPECT_EQ(lists.getStagedUserImpulseByte(3, 127, 95), 45);

    // List 5 is acknowledged and stored nowhere.
    acknowledged();
    EXPECT_EQ(decode(block(5, 0, 0, 1)), Result::handled);
    EXPECT_TRUE(acknowledged());
}

TEST_F(Decoder, FileReportHandshakeFollowsTheFamily)
{
    useUnit(zt515);
    now = 4242;
    auto& transfer = unit.transfer;
    transfer.busy = true;
    decode(report({ 4, 112 }));
    EXPECT_TRUE(transfer.maySend.load());
    EXPECT_FALSE(transfer.busy.load());
    EXPECT_EQ(transfer.lastAckTime.load(), 4242);
    EXPECT_TRUE(acknowledged());

    transfer.fileType = 2; // firmware: paced by the status alone
    transfer.maySend = false;
    decode(report({ 4, 112 }));
    EXPECT_FALSE(transfer.maySend.load()); // nothing outstanding: nothing changes
    EXPECT_FALSE(acknowledged());

    useUnit(pelka);
    transfer.fileType = 5;
    transfer.busy = transfer.fileTransferRequested = transfer.transferStarted = true;
    decode(report({ 4, 112 }));
    EXPECT_TRUE(transfer.maySend.load());
    EXPECT_FALSE(acknowledged());
    decode(report({ 4, 113 }));
    EXPECT_FALSE(transfer.busy || transfer.maySend || transfer.transferStarted || transfer.fileTransferRequested);
    EXPECT_FALSE(acknowledged());
}

TEST_F(Decoder, ProgressAndOperationEvents)
{
    useUnit(pelka);
    decode(report({ 8, 1, 5, 3, 4 }));
    EXPECT_DOUBLE_EQ(reader.getProgress(), 0.75);
    decode(report({ 8, 1, 5, 3, 0 })); // no total: the progress stays
    EXPECT_DOUBLE_EQ(reader.getProgress(), 0.75);

    useUnit(halvo);
    reader.operationDone = false;
    decode(report({ 8, 1, 3 }));
    EXPECT_TRUE(reader.operationDone.load());
}

TEST_F(Decoder, MalformedReportsChangeNothing)
{
    struct Case
    {
        DeviceType type;
        std::array<std::uint8_t, 64> r;
        size_t length;
        Result expected;
    };
    const Case cases[] = {
        { pelka, report({ 1, 3, 3 }), 63, Result::rejected },             // short
        { pelka, report({ 1, 3, 3 }), 0, Result::rejected },
        { pelka, report({ 2, 129 }), 64, Result::rejected },              // no preset 129
        { halvo, report({ 2, 200, 0, 1 }), 64, Result::rejected },
        { halvo, report({ 2, 100, 2, 1 }), 64, Result::rejected },        // no channel 2
        { halvo, report({ 2, 100, 0, 3 }), 64, Result::rejected },        // no half 3
        { zt515, report({ 3, 255 }), 64, Result::rejected },
        { pelka, report({ 6, 6, 0, 0, 1 }), 64, Result::rejected },       // no list 6
        { pelka, report({ 6, 0, 32, 0, 1 }), 64, Result::rejected },      // 32 cabinet slots
        { zt515, report({ 6, 0, 50, 0, 1 }), 64, Result::rejected },      // 50 cabinet slots
        { zt515, report({ 6, 2, 0, 0, 1 }), 64, Result::rejected },       // one bank only
        { pelka, report({ 6, 1, 128, 0, 1 }), 64, Result::rejected },
        { pelka, report({ 4, 16, 8 }), 64, Result::rejected },
        { halvo, report({ 4, 120, 2 }), 64, Result::rejected },
        { pelka, report({ 11, 2, 0, 0, 3, 11, 0 }), 64, Result::rejected }, // no device type 0
        { halvo, report({ 11, 2, 0, 0, 3, 11, 9 }), 64, Result::rejected },
        { pelka, report({ 9, 1, 1 }), 64, Result::ignored },
        { halvo, report({ 10, 1, 1 }), 64, Result::ignored },
        { halvo, report({ 200, 1, 1 }), 64, Result::ignored },
        { DeviceType::none, report({ 1, 3, 3 }), 64, Result::ignored },                  // no unit selected
    };
    ScopedLogCapture log;
    for (const auto& c : cases)
    {
        useUnit(c.type);
        const auto before = snapshot();
        EXPECT_EQ(decoder.decode(c.r.data(), c.length), c.expected) << "code " << int(c.r[0]) << " type " << zavori::deviceTypeNumber(c.type);
        EXPECT_TRUE(snapshot() == before) << "code " << int(c.r[0]) << " type " << zavori::deviceTypeNumber(c.type);
    }
    EXPECT_FALSE(acknowledged());
    EXPECT_TRUE(writer.messages.empty());
    EXPECT_TRUE(posts.isEmpty());
    EXPECT_EQ(log.lines().size(), 16);
}
