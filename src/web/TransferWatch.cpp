#include "web/TransferWatch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zavori
{
namespace
{
std::int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

struct TransferWatch::Watch
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Ticket*> tickets;
    bool running = false;

    void add(Ticket& ticket)
    {
        const std::lock_guard<std::mutex> l(lock);
        ticket.startMs = nowMs();
        ticket.samples.emplace_back(ticket.startMs, 0);
        tickets.push_back(&ticket);
        if (! running)
        {
            running = true;
            // It serves every transfer until the process ends, so it is never joined.
            std::thread([this] { serve(); }).detach();
        }
        changed.notify_all();
    }

    void remove(Ticket& ticket)
    {
        const std::lock_guard<std::mutex> l(lock);
        tickets.erase(std::remove(tickets.begin(), tickets.end(), &ticket), tickets.end());
    }

    void serve()
    {
        std::unique_lock<std::mutex> l(lock);
        for (;;)
        {
            const auto now = nowMs();
            auto wake = now + 1000;
            bool judging = false;
            for (auto* ticket : tickets)
                if (! ticket->expired.load())
                {
                    wake = std::min(wake, judge(*ticket, now));
                    judging = true;
                }
            // With nothing to judge it sleeps until the next transfer comes (add wakes it).
            if (judging)
                changed.wait_for(l, std::chrono::milliseconds(std::max<std::int64_t>(1, wake - now)));
            else
                changed.wait(l);
        }
    }

    /** Cancels the transfer when it broke its rule; else the time it should be judged again. */
    static std::int64_t judge(Ticket& ticket, std::int64_t now)
    {
        const auto& rule = ticket.rule;
        auto wake = now + 1000;
        bool late = false;

        if (rule.overallMs > 0)
        {
            const auto end = ticket.startMs + rule.overallMs;
            late = now >= end;
            wake = std::min(wake, end);
        }

        if (rule.windowMs > 0)
        {
            const auto received = ticket.received.load();
            // Samples an eighth of a window apart: a window is judged over at most 9/8 of its length.
            const std::int64_t step = std::max(1, rule.windowMs / 8);
            auto& samples = ticket.samples;
            if (now - samples.back().first >= step)
                samples.emplace_back(now, received);
            while (samples.size() >= 2 && now - samples[1].first >= rule.windowMs)
                samples.pop_front();
            const auto& [since, bytesThen] = samples.front();
            late = late || (now - since >= rule.windowMs && received - bytesThen < rule.windowBytes);
            wake = std::min(wake, now + step);
        }

        if (late)
        {
            ticket.expired.store(true);
            if (ticket.cancel)
                ticket.cancel();
        }
        return wake;
    }
};

TransferWatch::Watch& TransferWatch::watch()
{
    // Never destroyed: transfers may still end while the process exits.
    static auto* instance = new Watch();
    return *instance;
}

TransferWatch::Ticket::Ticket(Rule r, std::function<void()> c) : rule(r), cancel(std::move(c))
{
    if (rule.overallMs > 0 || rule.windowMs > 0)
        watch().add(*this);
}

TransferWatch::Ticket::~Ticket()
{
    if (rule.overallMs > 0 || rule.windowMs > 0)
        watch().remove(*this);
}
} // namespace zavori
