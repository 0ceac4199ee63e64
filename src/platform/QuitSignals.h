#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace zavori
{
/** Turns the signals that ask a program to end (SIGTERM from a kill or a desktop that logs out,
    SIGINT from Ctrl-C, SIGHUP from a closed terminal or session) into a call on the message
    thread, so that the program leaves the way its Exit command does (settings saved, unit
    released, threads stopped) instead of dying where it stands.

    A signal handler may do next to nothing safely: it only writes the signal's number into a
    pipe, and the number with the time it came into another. The message loop watches the first
    and calls onSignal. A message thread held elsewhere (a page that does not return to the loop)
    would keep the program waiting for it without end, so a thread of this object, the quit
    watch, reads the other and holds the request to the rules of QuitRequest: signals that come
    together are one request; the watch ends the process itself when the program has not taken
    the first signal within answerLimitMs, or has not ended (this object still exists) within the
    exit limit it was given, or when a signal comes QuitRequest::sameRequestMs or more after the
    first. It writes one log line saying so and calls _exit: no destructor runs that could meet
    the held thread's objects half-way. It saves nothing, because nothing can be saved from off
    the message thread without racing it; the settings and the account are written whole
    whenever they change, and a file that is being replaced at that moment keeps its old content
    or has its new one whole (writeFileAtomically renames a complete, synced copy over it; the
    next start removes the copy a cut write left). The kernel releases the unit's handles and the
    running instance's locks.

    Threads: construct and destroy on the message thread; onSignal runs there, once for each
    signal that arrived. The "Quit watch" thread touches only its own pipe, clock and
    QuitRequest, the flag that says whether onSignal has run, and programLog (writeWithin: a log
    line on its way elsewhere cannot hold it), and ends the process. One object at a time. */
class QuitSignals
{
public:
    /** How long after a quit signal the message thread may take to answer it. A window that
        has not taken the signal by then is busy with something that will not end soon. */
    static constexpr int answerLimitMs = 5000;

    /** The exit status of a process the watch ended, as a shell reports a program a signal
        ended. */
    static constexpr int exitStatusAfter(int signalNumber) noexcept { return 128 + signalNumber; }

    /** exitLimitMs: how long after a quit signal the program may take to end its own way once
        its message thread has taken the signal; the program's way out waits for its threads and
        its unit, and the limit must cover those waits, or a slow but sound exit is cut. */
    QuitSignals(std::function<void(int signalNumber)> onSignal, int exitLimitMs);
    /** Puts back the handlers that were there before, or leaves the quit signals ignored once
        one has come (the program is carrying that request out, and a signal of it that comes
        late must not end it on its last steps); the watch stops (the program has ended its own
        way). */
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /** True when the handlers are in place. */
    bool isActive() const noexcept { return active; }

    /** A quit signal has come since the handlers were put in place: the program is leaving (its
        window takes the signal, or the watch ends the process). Set by the handler itself, the
        earliest sign of that way out. Any thread. */
    static bool signalCame() noexcept;

private:
    void drain();
    void watch();

    std::function<void(int)> onSignal;
    const int exitLimitMs;
    bool active = false;
    std::atomic<bool> signalServed { false };
    std::atomic<bool> stopping { false };
    int watchReadEnd = -1;
    std::thread watchThread;
};
} // namespace zavori
