#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zavori
{
/** Paces a poll timer (a page's, the shell's state timer): at its period while something may
    have changed, at restPeriodMs once a tick found the window at rest.

    A poll looks at what other threads and the unit leave behind; nothing tells it what changed.
    Ticking at the period all the time wakes an idle window twenty times a second for nothing.
    So the poll keeps its period only while woken (wakeAll: the unit sent something, the user
    acted, a worker thread ended) or while its owner has work under way; after a tick with
    neither, and none the tick before, it rests. A wake while it rests runs the tick at once and
    puts the timer back to its period, so a change shows no later than it did with the period
    alone. The rest ticks are a safety net for a change that wakes nothing.

    Every pace resting at restPeriodMs ticks on one shared clock: the state timer and a page's
    polls then wake the window once a rest period together, not each on its own phase.

    The owner starts and stops its timer itself, and runs every tick through runTick (or calls
    beginTick() and afterTick() around it; after a tick that stopped the timer, afterTick leaves
    the timer alone).

    Threads: wakeAll() from any thread (it only posts); everything else on the message thread. */
class PollPace
{
public:
    /** The rest period, unless the period is longer. */
    static constexpr int restPeriodMs = 500;

    /** For an owner's juce::Timer. workUnderWay: true while the owner must keep polling at the
        period whatever wakes it (a transfer, a worker thread, an animation); may be empty. */
    PollPace(juce::Timer& timer, int periodMs, std::function<bool()> workUnderWay = {});
    /** For one timer of an owner's juce::MultiTimer. */
    PollPace(juce::MultiTimer& timers, int timerId, int periodMs, std::function<bool()> workUnderWay = {});
    ~PollPace();

    /** Starts the owner's timer at the period (from now on the ones given). */
    void start();
    void start(int newPeriodMs, int newRestPeriodMs = restPeriodMs);
    /** One tick of the owner's poll, paced; nothing after it when it deleted the owner. */
    void runTick(juce::Component& owner, const std::function<void()>& poll);
    void beginTick() noexcept { wakesBeforeTick = wakes; }
    void afterTick();

    /** Work was queued outside a tick: the timer goes back to its period now, and the next tick
        does not rest (no tick runs here). */
    void resumePeriod();

    bool isResting() const;

    /** Wakes every pace of the process. Any thread. */
    static void wakeAll();

    /** While a component is modal, every pace is woken when the topmost one leaves its modal
        state, so that a poll need not tick at its period to see it go. Message thread. */
    static void wakeAllWhenModalEnds();

private:
    struct TimerAccess
    {
        std::function<void(int)> start;
        std::function<bool()> running;
        std::function<int()> interval;
        std::function<void()> tick;
    };

    PollPace(TimerAccess access, int periodMs, std::function<bool()> workUnderWay);
    void wake();
    bool restsOnSharedClock() const;
    static void wakeRegistered();
    static void tickResting();

    TimerAccess timer;
    int periodMs;
    int restMs = restPeriodMs;
    std::function<bool()> workUnderWay;
    juce::uint32 wakes = 0, wakesBeforeTick = 0;
    bool busyAfterLastTick = true;
    juce::uint32 lastTickMs = 0;

    JUCE_DECLARE_NON_COPYABLE(PollPace)
};
} // namespace zavori
