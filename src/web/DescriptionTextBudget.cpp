/*
 * Hands out byte shares of a fixed capacity in ticket order. take() draws a turn and waits until
 * every earlier turn has been served and the bytes fit. The Share it returns is move-only and
 * gives its bytes back through giveBack(), which wakes the waiters. A per-thread count of held
 * shares lets a thread that already holds a share skip the queue.
 */
#include "web/DescriptionTextBudget.h"

namespace zavori
{
namespace
{
// The shares the calling thread holds: such a thread takes without waiting.
thread_local int sharesHeldHere = 0;
} // namespace

// The moved-from share keeps its budget pointer but holds 0 bytes, so its destructor gives nothing
// back.
DescriptionTextBudget::Share::Share(Share&& other) noexcept : budget(other.budget), bytes(other.bytes)
{
    other.bytes = 0;
}

DescriptionTextBudget::Share& DescriptionTextBudget::Share::operator=(Share&& other) noexcept
{
    if (this != &other)
    {
        release();
        budget = other.budget;
        bytes = other.bytes;
        other.bytes = 0;
    }
    return *this;
}

void DescriptionTextBudget::Share::shrinkTo(juce::int64 newBytes)
{
    if (newBytes <= 0)
    {
        release();
        return;
    }
    if (budget != nullptr && newBytes < bytes)
    {
        // A partial give-back passes last = false, so the thread still counts as holding a share.
        budget->giveBack(bytes - newBytes, false);
        bytes = newBytes;
    }
}

void DescriptionTextBudget::Share::release()
{
    if (budget != nullptr && bytes > 0)
        budget->giveBack(bytes, true);
    bytes = 0;
}

DescriptionTextBudget& DescriptionTextBudget::shared()
{
    // Never destroyed: a worker may give its share back while the process ends.
    static auto* budget = new DescriptionTextBudget();
    return *budget;
}

DescriptionTextBudget::Share DescriptionTextBudget::take(juce::int64 bytes)
{
    // Example: 20 MB against a 16 MB capacity takes 16 MB. A zero or negative request returns an
    // empty share without locking, without a turn and without counting toward sharesHeldHere.
    bytes = juce::jlimit((juce::int64) 0, capacity, bytes);
    if (bytes == 0)
        return Share(*this, 0);

    std::unique_lock<std::mutex> lock(mutex);
    if (sharesHeldHere == 0)
    {
        const auto turn = nextTurn++;
        ++waiting;
        // servedTurns advances only after the waiting thread has taken its bytes, so a later short
        // request cannot pass an earlier long one that is waiting for room.
        freed.wait(lock, [&] { return servedTurns == turn && held + bytes <= capacity; });
        --waiting;
        ++servedTurns;
    }
    held += bytes;
    ++sharesHeldHere;
    // The next in turn may fit in what is left.
    freed.notify_all();
    return Share(*this, bytes);
}

void DescriptionTextBudget::giveBack(juce::int64 bytes, bool last)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        held -= bytes;
        if (last)
            --sharesHeldHere;
    }
    freed.notify_all();
}

juce::int64 DescriptionTextBudget::getHeldBytes() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return held;
}

int DescriptionTextBudget::getWaitingCount() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return waiting;
}
} // namespace zavori
