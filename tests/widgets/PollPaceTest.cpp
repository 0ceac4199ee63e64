#include "widgets/PollPace.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace zavori;
using zavori::test::runMessageLoopUntil;

namespace
{
// A rest far longer than any test: no tick below comes from the rest timer.
constexpr int rest = 40000;

struct Poller final : juce::Timer
{
    explicit Poller(int periodMs) : pace(*this, periodMs, [this] { return busy; }) { pace.start(periodMs, rest); }
    ~Poller() override { stopTimer(); }

    void timerCallback() override
    {
        pace.beginTick();
        ++ticks;
        lastTickAt = juce::Time::getMillisecondCounter();
        if (during)
            during();
        pace.afterTick();
    }

    void tickUntilResting()
    {
        for (int i = 0; i < 3 && getTimerInterval() != rest; ++i)
            timerCallback();
        ASSERT_EQ(getTimerInterval(), rest);
    }

    bool busy = false;
    int ticks = 0;
    juce::uint32 lastTickAt = 0;
    std::function<void()> during;
    PollPace pace;
};

/** Runs the message loop until everything posted before this call has been handled. */
void roundTrip()
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([done] { *done = true; });
    ASSERT_TRUE(runMessageLoopUntil([done] { return done->load(); }));
}
} // namespace

TEST(PollPace, RestsAfterQuietTicksAndKeepsThePeriodWhileWorkIsUnderWayAndOneTickAfter)
{
    const int period = 20000;
    Poller p(period);
    // Its first tick may find what was under way before it started.
    EXPECT_EQ(p.getTimerInterval(), period);
    p.timerCallback();
    EXPECT_EQ(p.getTimerInterval(), period);
    p.timerCallback();
    EXPECT_EQ(p.getTimerInterval(), rest);

    p.busy = true;
    p.timerCallback();
    EXPECT_EQ(p.getTimerInterval(), period);
    p.busy = false;
    // The work may have ended between the last tick's poll and its look at the work.
    p.timerCallback();
    EXPECT_EQ(p.getTimerInterval(), period);
    p.timerCallback();
    EXPECT_EQ(p.getTimerInterval(), rest);
}

TEST(PollPace, AWakeWhileRestingRunsTheTickAtOnceUnlessTheLastTickIsNotAPeriodOld)
{
    {
        const int period = 200;
        Poller p(period);
        p.tickUntilResting();
        ASSERT_TRUE(runMessageLoopUntil([&] { return juce::Time::getMillisecondCounter() - p.lastTickAt > (juce::uint32) period; }));
        const int before = p.ticks;
        std::thread reader([] { PollPace::wakeAll(); }); // as the reader does after a report
        reader.join();
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.ticks == before + 1; }));
        // That tick saw what woke it: nothing more to look at.
        EXPECT_EQ(p.getTimerInterval(), rest);
    }
    {
        // Reports in a burst: the poll comes at most once a period.
        const int period = 20000;
        Poller p(period);
        p.tickUntilResting();
        const int before = p.ticks;
        PollPace::wakeAll();
        roundTrip();
        EXPECT_EQ(p.ticks, before);
        EXPECT_EQ(p.getTimerInterval(), period);
        p.timerCallback();
        EXPECT_EQ(p.getTimerInterval(), rest);
    }
}

TEST(PollPace, AWakeDuringATickKeepsThePeriodForOneMoreTick)
{
    const int period = 20000;
    Poller p(period);
    p.tickUntilResting();
    // A dialog's loop inside the tick handles the wake after the poll has looked.
    p.during = [] {
        PollPace::wakeAll();
        roundTrip();
    };
    p.timerCallback();
    EXPECT_EQ(p.getTimerInterval(), period);
    p.during = nullptr;
    p.timerCallback();
    EXPECT_EQ(p.getTimerInterval(), rest);
}

TEST(PollPace, ATickThatStopsItsTimerLeavesItStopped)
{
    Poller p(20000);
    p.during = [&] { p.stopTimer(); };
    p.timerCallback();
    EXPECT_FALSE(p.isTimerRunning());
    p.during = nullptr;
    PollPace::wakeAll();
    roundTrip();
    EXPECT_FALSE(p.isTimerRunning());
    EXPECT_EQ(p.ticks, 1);
}
