#include "widgets/PollPace.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using namespace zavori;
using zavori::test::runMessageLoopUntil;

namespace
{
// A rest far longer than any test: no tick below comes from the rest timer.
constexpr int rest = 40000;

struct Poller final : juce::Timer
{
    explicit Poller(int periodMs, int restMs = rest) : pace(*this, periodMs, [this] { return busy; })
    {
        pace.start(periodMs, restMs);
    }
    ~Poller() override { stopTimer(); }

    void timerCallback() override
    {
        pace.beginTick();
        ++ticks;
        lastTickAt = juce::Time::getMillisecondCounter();
        tickTimes.push_back(juce::Time::getMillisecondCounterHiRes());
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
    std::vector<double> tickTimes;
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

// Paces that went to rest at different times tick together on the rest period: the window wakes
// once a rest period for all of them, not once for each.
TEST(PollPace, PacesRestingAtTheRestPeriodTickInOnePass)
{
    const int period = 50;
    Poller first(period, PollPace::restPeriodMs);
    ASSERT_TRUE(runMessageLoopUntil([&] { return first.pace.isResting(); }, 10000));
    // The second starts a rest tick of the first later, so its own rest begins out of phase.
    const int firstTicks = first.ticks;
    ASSERT_TRUE(runMessageLoopUntil([&] { return first.ticks > firstTicks; }, 10000));
    Poller second(period, PollPace::restPeriodMs);
    ASSERT_TRUE(runMessageLoopUntil([&] { return second.pace.isResting(); }, 10000));

    const auto restStart = second.tickTimes.size();
    ASSERT_TRUE(runMessageLoopUntil([&] { return second.tickTimes.size() >= restStart + 3; }, 10000));
    // Its first rest tick may still come on its own phase; the next ones come with the first's.
    for (auto i = restStart + 1; i < second.tickTimes.size(); ++i)
    {
        const double t = second.tickTimes[i];
        double nearest = 1e9;
        for (double u : first.tickTimes)
            nearest = std::min(nearest, std::abs(u - t));
        EXPECT_LT(nearest, 20.0) << "rest tick " << i - restStart;
    }
    EXPECT_TRUE(first.pace.isResting());
    EXPECT_TRUE(second.pace.isResting());
}

// A modal component that stays up (a welcome window) need not keep a poll at its period: the end
// of its modal state wakes every pace.
TEST(PollPace, TheEndOfAModalStateWakesThePaces)
{
    const int period = 20000;
    Poller p(period);
    p.tickUntilResting();
    juce::Component window;
    window.setBounds(0, 0, 50, 50);
    window.addToDesktop(0);
    window.setVisible(true);
    window.enterModalState(false);
    PollPace::wakeAllWhenModalEnds();
    roundTrip();
    EXPECT_EQ(p.getTimerInterval(), rest);

    window.exitModalState(0);
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.getTimerInterval() == period; }, 5000)) << p.getTimerInterval();
    window.removeFromDesktop();
}

