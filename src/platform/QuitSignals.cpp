#include "platform/QuitSignals.h"

#include "platform/LogWriter.h"
#include "platform/QuitRequest.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace zavori
{
namespace
{
constexpr std::array<int, 3> quitSignalNumbers { SIGTERM, SIGINT, SIGHUP };

// The pipes' ends the handler writes to, the message loop's and the watch's; -1 while no
// QuitSignals exists.
std::atomic<int> writeEnd { -1 };
std::atomic<int> watchWriteEnd { -1 };
int readEnd = -1;
std::array<struct sigaction, quitSignalNumbers.size()> previousActions {};
// Set by the handler: a quit signal has come since the object was made.
std::atomic<bool> quitSignalCame { false };

/** What the handler tells the watch: a signal and when it came, by the handler's own clock: the
    watch may read it later than that. A record is written in one write of fewer than PIPE_BUF
    bytes, so it lands whole, and a read of whole records returns whole records. */
struct SignalNote
{
    std::int64_t atNs;
    std::int32_t number;
    std::int32_t unused;
};

// Not a signal's number: the destructor wakes the watch with it.
constexpr std::int32_t stopNumber = 0;

// The monotonic clock, in nanoseconds; clock_gettime may be called from a signal handler.
std::int64_t monotonicNowNs() noexcept
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t { now.tv_sec } * 1000000000 + now.tv_nsec;
}

// A full pipe already holds a request that has not been served.
void writeByte(int fd, unsigned char byte)
{
    if (fd >= 0)
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

void writeNote(int fd, const SignalNote& note)
{
    if (fd >= 0)
        [[maybe_unused]] const auto written = ::write(fd, &note, sizeof(note));
}

extern "C" void postQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    quitSignalCame.store(true);
    writeByte(writeEnd.load(), static_cast<unsigned char>(signalNumber));
    writeNote(watchWriteEnd.load(), { monotonicNowNs(), signalNumber, 0 });
    errno = savedErrno;
}

// Writes the line and ends the process with the status of one a signal ended; no destructor runs.
[[noreturn]] void endProcess(int signalNumber, const juce::String& line)
{
    if (! programLog.writeWithin(line, std::chrono::seconds(1)))
        std::fprintf(stderr, "%s\n", line.toRawUTF8());
    ::_exit(QuitSignals::exitStatusAfter(signalNumber));
}

bool makePipe(int ends[2])
{
    return ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
}
} // namespace

QuitSignals::QuitSignals(std::function<void(int)> callback, int exitLimit)
    : onSignal(std::move(callback)), exitLimitMs(exitLimit)
{
    int ends[2];
    int watchEnds[2];
    if (writeEnd.load() >= 0 || ! makePipe(ends))
    {
        programLog.logPrintf("Quit signals cannot be caught: they end the program at once");
        return;
    }
    if (! makePipe(watchEnds))
    {
        ::close(ends[0]);
        ::close(ends[1]);
        programLog.logPrintf("Quit signals cannot be caught: they end the program at once");
        return;
    }
    quitSignalCame.store(false);
    readEnd = ends[0];
    writeEnd.store(ends[1]);
    watchReadEnd = watchEnds[0];
    watchWriteEnd.store(watchEnds[1]);
    juce::LinuxEventLoop::registerFdCallback(readEnd, [this](int) { drain(); });
    watchThread = std::thread([this] { watch(); });

    struct sigaction action {};
    action.sa_handler = postQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < quitSignalNumbers.size(); ++i)
        ::sigaction(quitSignalNumbers[i], &action, &previousActions[i]);
    active = true;
}

bool QuitSignals::signalCame() noexcept
{
    return quitSignalCame.load();
}

QuitSignals::~QuitSignals()
{
    if (! active)
        return;
    // Once a signal has asked the program to end, the program is carrying that request out: a
    // signal of the same request that comes after this object (a session's second signal on the
    // last steps of a quick way out) must not end the process with its own action.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    const bool leaving = quitSignalCame.load();
    for (size_t i = 0; i < quitSignalNumbers.size(); ++i)
        ::sigaction(quitSignalNumbers[i], leaving ? &ignore : &previousActions[i], nullptr);

    stopping.store(true);
    writeNote(watchWriteEnd.load(), { 0, stopNumber, 0 });
    watchThread.join();
    ::close(watchWriteEnd.exchange(-1));
    ::close(watchReadEnd);
    watchReadEnd = -1;

    juce::LinuxEventLoop::unregisterFdCallback(readEnd);
    ::close(writeEnd.exchange(-1));
    ::close(readEnd);
    readEnd = -1;
}

void QuitSignals::drain()
{
    unsigned char numbers[16];
    for (;;)
    {
        const auto got = ::read(readEnd, numbers, sizeof(numbers));
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i)
        {
            programLog.logPrintf("Signal %i: quitting", (int) numbers[i]);
            signalServed.store(true);
            if (onSignal)
                onSignal(numbers[i]);
        }
    }
}

void QuitSignals::watch()
{
    juce::Thread::setCurrentThreadName("Quit watch");
    QuitRequest request(answerLimitMs, exitLimitMs);

    for (;;)
    {
        int timeoutMs = -1;
        // Read before the clock: a window that answers just now gets the longer limit.
        const bool answered = signalServed.load();
        if (const auto deadline = request.deadline(answered))
        {
            const auto leftNs = deadline->count() - monotonicNowNs();
            if (leftNs <= 0)
                endProcess(request.firstSignal(),
                           formatLogLine(answered ? "Signal %i: the program did not end within %i s; it ends without finishing (settings and account as last saved)"
                                                  : "Signal %i: the window did not answer within %i s; the program ends without it (settings and account as last saved)",
                                         { LogArgument::from(request.firstSignal()), LogArgument::from(request.limitMs(answered) / 1000) }));
            // Rounded up: a wake just before the deadline would only go round again.
            timeoutMs = static_cast<int>((leftNs + 999999) / 1000000);
        }

        pollfd pipe { watchReadEnd, POLLIN, 0 };
        const int ready = ::poll(&pipe, 1, timeoutMs);
        if (stopping.load())
            return;
        if (ready <= 0)
            continue; // the time is up, or a signal's handler ran on this thread

        SignalNote notes[16];
        const auto got = ::read(watchReadEnd, notes, sizeof(notes));
        for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(SignalNote)); ++i)
        {
            const auto& note = notes[i];
            if (note.number == stopNumber)
                continue;
            if (request.take(note.number, QuitRequest::Time(note.atNs)) == QuitRequest::Outcome::endsAtOnce)
                endProcess(note.number, formatLogLine("Signal %i again: the program ends at once (settings and account as last saved)",
                                                      { LogArgument::from(static_cast<int>(note.number)) }));
        }
    }
}
} // namespace zavori
