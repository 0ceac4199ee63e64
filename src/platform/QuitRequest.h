#pragma once

#include <chrono>
#include <optional>

namespace zavori
{
/** What the quit watch (QuitSignals) makes of the quit signals that reach it: whether a signal
    ends the program at once, and when the program is to be ended without finishing its own way.

    Signals that come together are one request to quit. A desktop that ends a session sends
    SIGTERM and the session's SIGHUP a few milliseconds after it, and kills sent in a row come as
    close: ending the program at the second would cut the way out the first one began. A signal
    ends the program at once only once the first has had its chance, sameRequestMs or more after
    it: whoever sends it has seen the program not end. The rule asks for time, not whether the
    window has taken the first signal: a window at rest takes one within a millisecond, before a
    session's second signal comes.

    However many signals came together, the program has answerLimitMs from the first to take it
    and, once it has, exitLimitMs from the first to end its own way. Plain values: the watch's
    thread owns it. */
class QuitRequest
{
public:
    /** A time on the monotonic clock, from any origin. */
    using Time = std::chrono::nanoseconds;

    /** Signals closer than this to the first are the same request: far longer than the
        milliseconds between one sender's signals, even on a loaded machine, and shorter than it
        takes someone to see that the program has not ended and send another. */
    static constexpr int sameRequestMs = 1000;

    QuitRequest(int answerMs, int exitMs) noexcept : answerLimitMs(answerMs), exitLimitMs(exitMs) {}

    enum class Outcome
    {
        first,          ///< the request begins
        sameRequest,    ///< one more signal of a request already under way
        endsAtOnce      ///< a request made again: the program ends now
    };

    /** A signal that came at the given time. */
    Outcome take(int signalNumber, Time at) noexcept;

    /** The first signal's number; 0 before any. */
    int firstSignal() const noexcept { return first; }

    /** When the program is to be ended without it: answerLimitMs after the first signal while
        the message thread has not taken it, exitLimitMs after once it has. Nothing before a
        signal. */
    std::optional<Time> deadline(bool answered) const noexcept;

    /** The limit deadline(answered) counts, in milliseconds. */
    int limitMs(bool answered) const noexcept { return answered ? exitLimitMs : answerLimitMs; }

private:
    int answerLimitMs;
    int exitLimitMs;
    int first = 0;
    Time firstAt {};
};
} // namespace zavori
