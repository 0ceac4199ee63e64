#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "usb/EmulatedLink.h"
#include "usb/StartupListWatch.h"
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

/** A Halvo that reported its identity in `mode` at time 0 and nothing of its lists since. */
struct Watched
{
    explicit Watched(int mode)
    {
        unit.deviceType = DeviceType::halvo;
        unit.setUnitSerial("6A000001");
        unit.unitMode = zavori::unitModeFromReport(static_cast<std::uint8_t>(mode));
        watch.reportDecoded(reportOf({ 11, mode, 1, 0, 4, 2, 6 }).data(), 0);
    }

    UnitState unit;
    StartupListWatch watch { unit };
};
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
    EXPECT_EQ(normal.watch.overdueRequests(limit), (Messages { { 8, 7 }, { 9 } }));
    // A block of a list does, from when it came.
    normal.watch.reportDecoded(reportOf({ 6, 0, 3, 1 }).data(), limit + 500);
    EXPECT_TRUE(normal.watch.overdueRequests(2 * limit + 499).empty());
    EXPECT_EQ(normal.watch.overdueRequests(2 * limit + 500), (Messages { { 8, 7 }, { 9 } }));

    // What has come is not asked for again; once everything has, the watch ends.
    normal.unit.cabinetLists.commitUnitCabinetLists();
    EXPECT_EQ(normal.watch.overdueRequests(4 * limit), (Messages { { 9 } }));
    normal.unit.presetNamesComplete = true;
    EXPECT_TRUE(normal.watch.overdueRequests(6 * limit).empty());
    EXPECT_FALSE(normal.watch.isWatching());
}

TEST(StartupListWatch, AUnitThatNeverAnswersIsAskedThreeTimesMoreThenLeftWaiting)
{
    ScopedLogCapture log;
    Watched w(2);
    juce::int64 now = 0;
    for (int i = 0; i < StartupListWatch::maxRequestsAgain; ++i)
        EXPECT_EQ(w.watch.overdueRequests(now += limit).size(), 2u) << i;
    EXPECT_TRUE(w.watch.overdueRequests(now += limit).empty());
    EXPECT_FALSE(w.watch.isWatching());
    EXPECT_TRUE(w.watch.overdueRequests(now += limit).empty());

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "USB unit 6A000001: nothing of its answer for 1000 ms, a report was lost; asking again for [8, 7] [9]");
    EXPECT_EQ(lines[3], "USB unit 6A000001: no answer to [8, 7] [9] after asking 4 times; waiting");
}
