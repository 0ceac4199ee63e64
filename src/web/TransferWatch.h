#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace zavori
{
/** Ends web transfers that overstay. A transfer blocked on the network cannot look at a clock
    itself (a read waits until its bytes are in, and a server may trickle them for ever), so one
    watch thread for the whole program does it: it calls a transfer's cancel once the transfer
    breaks its rule, which makes the blocked read return.

    A rule is an overall limit (the transfer must be over within overallMs of its start), a pace
    (at least windowBytes must have arrived in every windowMs once the first windowMs have
    passed), or both; 0 leaves a part out.

    Threads: any thread makes and drops Tickets and reports their counts. The watch thread
    reads the counts and calls a transfer's cancel under the watch's lock, which a Ticket's
    construction and destruction also take: once a Ticket is gone its cancel is neither running
    nor called again. The thread starts with the first watched transfer and lives until the
    process ends. */
class TransferWatch
{
public:
    struct Rule
    {
        int overallMs = 0;
        int windowMs = 0;
        juce::int64 windowBytes = 0;
    };

    /** One watched transfer, from construction to destruction. The owner reports what it has
        received with setReceived. */
    class Ticket
    {
    public:
        Ticket(Rule rule, std::function<void()> cancel);
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        void setReceived(juce::int64 bytes) noexcept { received.store(bytes); }
        /** True once the watch has cancelled the transfer for breaking its rule. */
        bool hasExpired() const noexcept { return expired.load(); }

    private:
        friend class TransferWatch;

        const Rule rule;
        const std::function<void()> cancel;
        std::atomic<juce::int64> received { 0 };
        std::atomic<bool> expired { false };
        // The watch's own record, touched only under its lock: the start, and samples of the
        // count (time, bytes) back to the newest one at least a window old.
        std::int64_t startMs = 0;
        std::deque<std::pair<std::int64_t, juce::int64>> samples;
    };

private:
    struct Watch;
    static Watch& watch();
};
} // namespace zavori
