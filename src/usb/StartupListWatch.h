#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zavori
{
class UnitState;

/** Notices that the unit's answer to the start-up requests (its lists, its preset names, the
    preset it plays and its mode) stopped short, and says what to ask for again.

    The unit sends its answer a report per 1 ms frame without a pause; the host's input queue
    holds 64 reports, so a reader kept from the processor for longer loses the newer ones and
    the list they belonged to never completes. A healthy unit never leaves a second between two
    reports of its answer: that long without one while something is still missing means a
    report was lost. What is missing is asked for again whole ([8, 7] for the lists, [9] for the
    names, [10] and [11] for the values, [11] alone while a slot the unit is owed waits for its
    preset row), since the unit cannot send part of a list; after a few such requests the watch
    gives up and the window waits as it would for a unit that does not answer. Each request again, and the giving up, is one line of the log.

    Threads: the reader thread only. It reads the UnitState (atomic, and what units are owed under
    its own lock) and keeps its own fields unlocked. */
class StartupListWatch
{
public:
    static constexpr juce::int64 stallLimitMs = 1000;
    static constexpr int maxRequestsAgain = 3;

    /** A request to send again: its message bytes (code first), in the order to queue them. */
    using Message = std::vector<std::uint8_t>;

    explicit StartupListWatch(const UnitState& unit) : unit(unit) {}

    /** After the reader decoded a report (the start-up requests were queued when it was a
        mode-2 identity report). */
    void reportDecoded(const std::uint8_t* report, juce::int64 now);

    /** When the unit has nothing waiting: the requests to queue again (ascending codes), empty
        when nothing is overdue. A non-empty answer has been counted and restarts the wait. */
    std::vector<Message> overdueRequests(juce::int64 now);

    bool isWatching() const noexcept { return watching; }

private:
    std::vector<Message> missing() const;

    const UnitState& unit;
    bool watching = false;
    juce::int64 lastProgress = 0;
    int requestsMade = 0;
};
} // namespace zavori
