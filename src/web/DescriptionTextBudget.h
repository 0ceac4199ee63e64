#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <mutex>

namespace zavori
{
/** Bounds the cabinet description texts held at once, in bytes, across every thread that reads
    descriptions and containers: the information files' batch (eight at a time), the catalogue's
    readers, the cabinet list, the update thread's unpacking, a preview. A text costs about twice
    its size while it is parsed and its payloads are decoded: eight information files at the 16 MB
    a text may have took 300 MB at once.

    A read takes its share before it holds the text. Every read first takes firstPartBytes, so
    texts of the usual size (a few hundred kilobytes to a few megabytes) read side by side; a
    longer one is measured first and then takes its whole size, waiting for the texts before it
    to go. Shares are served in the order they were asked for, so a long text is not kept waiting
    by short ones. A share is held until the caller's document made of the text has gone (the
    caller keeps the Share beside it).

    Threads: any; one mutex guards the count. A share belongs to the thread that took it. A thread
    that holds a share already never waits for another, since the bytes it waits for could be
    its own: it takes it at once, over the budget if need be. */
class DescriptionTextBudget
{
public:
    /** The most text held at once: one description at its cap (CabinetDescriptionFile::maxTextBytes). */
    static constexpr juce::int64 defaultCapacityBytes = 16 * 1024 * 1024;
    /** What every read takes first, and all that a text of up to this size takes. */
    static constexpr juce::int64 firstPartBytes = 1024 * 1024;

    /** Bytes of the budget held by the one who took them, given back when it goes. */
    class Share
    {
    public:
        Share() = default;
        ~Share() { release(); }
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;

        juce::int64 getBytes() const noexcept { return bytes; }
        /** Gives back what is held over newBytes (a share never grows). */
        void shrinkTo(juce::int64 newBytes);
        void release();

    private:
        friend class DescriptionTextBudget;
        Share(DescriptionTextBudget& b, juce::int64 n) : budget(&b), bytes(n) {}

        DescriptionTextBudget* budget = nullptr;
        juce::int64 bytes = 0;

        JUCE_DECLARE_NON_COPYABLE(Share)
    };

    explicit DescriptionTextBudget(juce::int64 capacityBytes = defaultCapacityBytes) : capacity(capacityBytes) {}

    /** The budget of the process's description reads. */
    static DescriptionTextBudget& shared();

    /** Waits until the bytes are free and takes them (at most the capacity). */
    Share take(juce::int64 bytes);

    juce::int64 getHeldBytes() const;
    /** Threads waiting for a share. */
    int getWaitingCount() const;

private:
    void giveBack(juce::int64 bytes, bool last);

    const juce::int64 capacity;
    mutable std::mutex mutex;
    std::condition_variable freed;
    juce::int64 held = 0;
    juce::uint64 nextTurn = 0, servedTurns = 0;
    int waiting = 0;

    JUCE_DECLARE_NON_COPYABLE(DescriptionTextBudget)
};
} // namespace zavori
