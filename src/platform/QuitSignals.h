#pragma once

#include <functional>

namespace zavori
{
/** Turns the signals that ask a program to end (SIGTERM from a kill or a desktop that logs out,
    SIGINT from Ctrl-C, SIGHUP from a closed terminal or session) into a call on the message
    thread, so that the program leaves the way its Exit command does (settings saved, unit
    released, threads stopped) instead of dying where it stands.

    A signal handler may do next to nothing safely: it only writes the signal's number into a
    pipe, whose other end the message loop watches.

    Threads: construct and destroy on the message thread; onSignal runs there, once for each
    signal that arrived. One object at a time. */
class QuitSignals
{
public:
    explicit QuitSignals(std::function<void(int signalNumber)> onSignal);
    /** Puts back the handlers that were there before. */
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /** True when the handlers are in place. */
    bool isActive() const noexcept { return active; }

private:
    void drain();

    std::function<void(int)> onSignal;
    bool active = false;
};
} // namespace zavori
