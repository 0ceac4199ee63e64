#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "data/ParameterTables.h"
#include "usb/EmulatedLink.h"
#include "usb/StartupListWatch.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitState.h"

using zavori::DeviceType;
using zavori::StartupListWatch;
using zavori::UnitState;
using zavori::test::ScopedLogCapture;
using zavori::test::reportOf;
using Messages = std::vector<StartupListWatch::Message>;

namespace
{
constexpr juce::int64 limit = StartupListWatch::stallLimitMs;

/** A unit (a Halvo unless told) that reported its identity in `mode` at time 0 and nothing of
    its lists since. */
struct Watched
{
    explicit Watched(int mode, DeviceType type = DeviceType::halvo)
    {
        unit.deviceType = type;
        unit.setUnitSerial("6A000001");
        unit.unitMode = zavori::unitModeFromReport(static_cast<std::uint8_t>(mode));
        watch.reportDecoded(reportOf({ 11, mode, 1, 0, 4, 2, 6 }).data(), 0);
    }

    UnitState unit;
    StartupListWatch watch { unit };
};

/** The Halvo tells the preset it plays (01) and its mode: Arcade mode, channels not linked. */
void storeModeRows(UnitState& unit)
{
    unit.storeParameterValue(zavori::ZTParameter::setupPreset, 0);
    unit.storeParameterValue(zavori::ZTParameter::arcadeMode, 1);
    unit.storeParameterValue(zavori::ZTParameter::arcadeLink + zavori::twoChannelStride, 0);
}
} // namespace

TEST(StartupListWatch, OnlyTheAnswerCountsAsProgressAndOnlyANormalStartIsWatched)
{
    Watched loader(1);
    EXPECT_FALSE(loader.watch.isWatching());
    EXPECT_TRUE(loader.watch.overdueRequests(10 * limit).empty());

    Watched normal(2);
    EXPECT_TRUE(normal.watch.overdueRequests(limit - 1).empty());
    // The level meters come unasked all the time: they do not put the wait off.
    normal.watch.reportDecoded(reportOf({ 5, 1, 2, 3 }).data(), limit - 1);
    EXPECT_EQ(normal.watch.overdueRequests(limit), (Messages { { 8, 7 }, { 9 }, { 10 }, { 11 } }));
    // A block of a list does, from when it came.
    normal.watch.reportDecoded(reportOf({ 6, 0, 3, 1 }).data(), limit + 500);
    EXPECT_TRUE(normal.watch.overdueRequests(2 * limit + 499).empty());
    EXPECT_EQ(normal.watch.overdueRequests(2 * limit + 500), (Messages { { 8, 7 }, { 9 }, { 10 }, { 11 } }));

    // What has come is not asked for again; once everything has, the watch ends.
    normal.unit.cabinetLists.commitUnitCabinetLists();
    EXPECT_EQ(normal.watch.overdueRequests(4 * limit), (Messages { { 9 }, { 10 }, { 11 } }));
    normal.unit.completePresetNames();
    storeModeRows(normal.unit);
    EXPECT_TRUE(normal.watch.overdueRequests(6 * limit).empty());
    EXPECT_FALSE(normal.watch.isWatching());

    // The page waits for the preset the unit plays and the mode it plays it in: the Halvo's
    // arcade rows come with the preset's values ([10]), the preset's number with the unit-wide
    // rows ([11]). Lists and names alone do not end the watch.
    Watched values(2);
    values.unit.cabinetLists.commitUnitCabinetLists();
    values.unit.completePresetNames();
    EXPECT_EQ(values.watch.overdueRequests(limit), (Messages { { 10 }, { 11 } }));
    values.unit.storeParameterValue(zavori::ZTParameter::setupPreset, 0);
    EXPECT_EQ(values.watch.overdueRequests(2 * limit), (Messages { { 10 }, { 11 } }));
    // Channel A's arcade row without channel B's, the link, which comes in the dump's last report.
    values.unit.storeParameterValue(zavori::ZTParameter::arcadeMode, 1);
    EXPECT_EQ(values.watch.overdueRequests(3 * limit), (Messages { { 10 }, { 11 } }));
    storeModeRows(values.unit);
    EXPECT_TRUE(values.watch.overdueRequests(4 * limit).empty());
    EXPECT_FALSE(values.watch.isWatching());

    // A single-channel preset's letter in the list is the mode it was saved in, not always the
    // one it plays: its arcade row, with the preset's values ([10]), is waited for too.
    Watched pelka(2, DeviceType::pelka);
    pelka.unit.cabinetLists.commitUnitCabinetLists();
    pelka.unit.completePresetNames();
    pelka.unit.storeParameterValue(zavori::PelkaParameter::setupPreset, 0);
    ASSERT_TRUE(pelka.unit.presetModeKnown.load());
    EXPECT_EQ(pelka.watch.overdueRequests(limit), (Messages { { 10 }, { 11 } }));
    pelka.unit.storeParameterValue(zavori::PelkaParameter::arcadeMode, 0);
    EXPECT_TRUE(pelka.watch.overdueRequests(2 * limit).empty());
    EXPECT_FALSE(pelka.watch.isWatching());
}

TEST(StartupListWatch, AUnitThatNeverAnswersIsAskedThreeTimesMoreThenLeftWaiting)
{
    ScopedLogCapture log;
    Watched w(2);
    juce::int64 now = 0;
    for (int i = 0; i < StartupListWatch::maxRequestsAgain; ++i)
        EXPECT_EQ(w.watch.overdueRequests(now += limit).size(), 4u) << i;
    EXPECT_TRUE(w.watch.overdueRequests(now += limit).empty());
    EXPECT_FALSE(w.watch.isWatching());
    EXPECT_TRUE(w.watch.overdueRequests(now += limit).empty());

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "USB unit 6A000001: nothing of its answer for 1000 ms, a report was lost; asking again for [8, 7] [9] [10] [11]");
    EXPECT_EQ(lines[3], "USB unit 6A000001: no answer to [8, 7] [9] [10] [11] after asking 4 times; waiting");
}
