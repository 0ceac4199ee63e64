#include "widgets/PollPace.h"

#include <atomic>
#include <memory>

namespace zavori
{
namespace
{
// Message thread only.
juce::Array<PollPace*>& registeredPaces()
{
    static juce::Array<PollPace*> paces;
    return paces;
}

// The modal component whose end wakes every pace (message thread only).
juce::Component::SafePointer<juce::Component>& watchedModal()
{
    static juce::Component::SafePointer<juce::Component> watched;
    return watched;
}

/** Ticks every pace that rests at the shared rest period, in one pass of the framework's timers:
    each tick puts its owner's timer a whole rest period out again, so the owners' own timers
    only fire for a pace that went to rest since. */
class SharedRestClock final : public juce::Timer
{
public:
    explicit SharedRestClock(std::function<void()> tickResting) : tick(std::move(tickResting)) {}
    void timerCallback() override { tick(); }

private:
    std::function<void()> tick;
};

// Made when a pace first rests, gone with the last pace (message thread only).
std::unique_ptr<SharedRestClock>& sharedRestClock()
{
    static std::unique_ptr<SharedRestClock> clock;
    return clock;
}

// A rest tick this recent ran in the clock's own pass of the framework's timers.
constexpr juce::uint32 samePassMs = 20;

// One posted wake at a time, however many reports the reader decodes before it is handled.
std::atomic<bool> wakePosted { false };
} // namespace

PollPace::PollPace(juce::Timer& t, int period, std::function<bool()> underWay)
    : PollPace(TimerAccess { [&t](int ms) { t.startTimer(ms); }, [&t] { return t.isTimerRunning(); },
                             [&t] { return t.getTimerInterval(); }, [&t] { t.timerCallback(); } },
               period, std::move(underWay))
{
}

PollPace::PollPace(juce::MultiTimer& t, int id, int period, std::function<bool()> underWay)
    : PollPace(TimerAccess { [&t, id](int ms) { t.startTimer(id, ms); }, [&t, id] { return t.isTimerRunning(id); },
                             [&t, id] { return t.getTimerInterval(id); }, [&t, id] { t.timerCallback(id); } },
               period, std::move(underWay))
{
}

PollPace::PollPace(TimerAccess access, int period, std::function<bool()> underWay)
    : timer(std::move(access)), periodMs(period), workUnderWay(std::move(underWay))
{
    registeredPaces().add(this);
}

PollPace::~PollPace()
{
    registeredPaces().removeFirstMatchingValue(this);
    if (registeredPaces().isEmpty())
        sharedRestClock().reset();
}

void PollPace::start(int newPeriodMs, int newRestPeriodMs)
{
    periodMs = newPeriodMs;
    restMs = newRestPeriodMs;
    start();
}

void PollPace::start()
{
    busyAfterLastTick = true;
    timer.start(periodMs);
}

bool PollPace::isResting() const
{
    return timer.running() && timer.interval() != periodMs;
}

void PollPace::runTick(juce::Component& owner, const std::function<void()>& poll)
{
    // This object goes with its owner.
    const juce::Component::SafePointer<juce::Component> alive(&owner);
    beginTick();
    poll();
    if (alive != nullptr)
        afterTick();
}

void PollPace::afterTick()
{
    lastTickMs = juce::Time::getMillisecondCounter();
    if (! timer.running())
        return;
    const bool busy = workUnderWay && workUnderWay();
    // A wake during the tick (a dialog's loop inside it) may have come after the poll looked;
    // work that ended between the last tick's poll and its look at the work is seen by this one.
    const bool rest = ! busy && ! busyAfterLastTick && wakes == wakesBeforeTick;
    busyAfterLastTick = busy;
    const int wanted = rest ? juce::jmax(periodMs, restMs) : periodMs;
    if (rest && restsOnSharedClock())
    {
        // Restarted at every rest tick, so that it keeps the clock's phase.
        timer.start(wanted);
        auto& clock = sharedRestClock();
        if (clock == nullptr)
            clock = std::make_unique<SharedRestClock>([] { tickResting(); });
        if (! clock->isTimerRunning())
            clock->startTimer(restPeriodMs);
    }
    else if (timer.interval() != wanted)
        timer.start(wanted);
}

bool PollPace::restsOnSharedClock() const
{
    return restMs == restPeriodMs && periodMs < restPeriodMs;
}

void PollPace::tickResting()
{
    const auto now = juce::Time::getMillisecondCounter();
    bool anyResting = false;
    // A tick may delete pages and their paces, or make new ones.
    auto paces = registeredPaces();
    for (auto* pace : paces)
    {
        if (! registeredPaces().contains(pace) || ! pace->restsOnSharedClock() || ! pace->isResting())
            continue;
        anyResting = true;
        if (now - pace->lastTickMs < samePassMs)
            pace->timer.start(restPeriodMs);
        else
            pace->timer.tick();
    }
    if (! anyResting)
        if (auto& clock = sharedRestClock(); clock != nullptr)
            clock->stopTimer();
}

void PollPace::resumePeriod()
{
    ++wakes;
    if (isResting())
        timer.start(periodMs);
}

void PollPace::wake()
{
    ++wakes;
    if (! isResting())
        return;
    timer.start(periodMs);
    // Resting since the last tick: the tick runs now, as it would have at the period.
    if (juce::Time::getMillisecondCounter() - lastTickMs >= static_cast<juce::uint32>(periodMs))
        timer.tick();
}

void PollPace::wakeAll()
{
    if (wakePosted.exchange(true))
        return;
    if (! juce::MessageManager::callAsync([] {
            wakePosted.store(false);
            wakeRegistered();
        }))
        wakePosted.store(false);
}

void PollPace::wakeAllWhenModalEnds()
{
    auto* modals = juce::ModalComponentManager::getInstance();
    auto* top = modals->getModalComponent(0);
    if (top == nullptr)
        return;
    auto& watched = watchedModal();
    if (watched.getComponent() == top)
        return;
    watched = top;
    modals->attachCallback(top, juce::ModalCallbackFunction::create([](int) {
        // The same component may become modal again later.
        watchedModal() = nullptr;
        wakeAll();
    }));
}

void PollPace::wakeRegistered()
{
    // A tick may delete pages and their paces, or make new ones: each pace still registered is
    // woken once.
    auto paces = registeredPaces();
    for (auto* pace : paces)
        if (registeredPaces().contains(pace))
            pace->wake();
}
} // namespace zavori
