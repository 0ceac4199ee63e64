#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <memory>
#include <thread>

namespace zavori::test
{
namespace
{
/** Evaluates the condition between the queue's messages. On Linux one dispatch runs every
    message queued, including those posted meanwhile: under load the queue seldom empties, and a
    check made only when the dispatch returns (seconds later) misses a state that lasted a few
    timer ticks, such as a page shown while a short transfer runs. The timer's callback comes in
    every pass of the framework's timers, between the other messages. Once the condition held it
    is not evaluated again, so a condition with an effect (a request that is taken once) runs its
    effect once. */
class ConditionWatch final : private juce::Timer
{
public:
    explicit ConditionWatch(const std::function<bool()>& conditionToWatch) : condition(conditionToWatch)
    {
        startTimer(1);
    }

    ~ConditionWatch() override { stopTimer(); }

    bool check()
    {
        if (! met && condition())
        {
            met = true;
            stopTimer();
        }
        return met;
    }

private:
    void timerCallback() override { check(); }

    const std::function<bool()>& condition;
    bool met = false;
};
} // namespace

bool runMessageLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    ConditionWatch watch(condition);

    while (! watch.check())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return watch.check();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

bool deliverPostedMessages(int timeoutMs)
{
    // Linux's message queue is first in, first out: the marker comes after everything posted
    // before it.
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    return runMessageLoopUntil([delivered] { return *delivered; }, timeoutMs);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    return true;
}
} // namespace zavori::test
