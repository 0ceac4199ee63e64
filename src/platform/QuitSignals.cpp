#include "platform/QuitSignals.h"

#include "platform/LogWriter.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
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

// Not a signal's number: the destructor wakes the watch with it.
constexpr unsigned char stopByte = 0;

void writeByte(int fd, unsigned char byte)
{
    // A full pipe already holds a request that has not been served.
    if (fd >= 0)
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

extern "C" void postQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    writeByte(writeEnd.load(), byte);
    writeByte(watchWriteEnd.load(), byte);
    errno = savedErrno;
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

QuitSignals::~QuitSignals()
{
    if (! active)
        return;
    for (size_t i = 0; i < quitSignalNumbers.size(); ++i)
        ::sigaction(quitSignalNumbers[i], &previousActions[i], nullptr);

    stopping.store(true);
    writeByte(watchWriteEnd.load(), stopByte);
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
    using Clock = std::chrono::steady_clock;
    int firstSignal = 0;
    Clock::time_point signalTime;

    for (;;)
    {
        int timeoutMs = -1;
        if (firstSignal != 0)
        {
            // Read before the clock: a window that answers just now gets the longer limit.
            const int limitMs = signalServed.load() ? exitLimitMs : answerLimitMs;
            const auto deadline = signalTime + std::chrono::milliseconds(limitMs);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                endProcess(firstSignal, false);
            timeoutMs = static_cast<int>(left);
        }

        pollfd pipe { watchReadEnd, POLLIN, 0 };
        const int ready = ::poll(&pipe, 1, timeoutMs);
        if (stopping.load())
            return;
        if (ready <= 0)
            continue; // the time is up, or a signal's handler ran on this thread

        unsigned char numbers[16];
        const auto got = ::read(watchReadEnd, numbers, sizeof(numbers));
        for (ssize_t i = 0; i < got; ++i)
        {
            if (numbers[i] == stopByte)
                continue;
            if (firstSignal != 0)
                endProcess(numbers[i], true);
            firstSignal = numbers[i];
            signalTime = Clock::now();
        }
    }
}

void QuitSignals::endProcess(int signalNumber, bool again)
{
    const auto seconds = (signalServed.load() ? exitLimitMs : answerLimitMs) / 1000;
    const auto line = again ? formatLogLine("Signal %i again: the program ends at once (settings and account as last saved)",
                                            { LogArgument::from(signalNumber) })
                      : signalServed.load()
                          ? formatLogLine("Signal %i: the program did not end within %i s; it ends without finishing (settings and account as last saved)",
                                          { LogArgument::from(signalNumber), LogArgument::from(seconds) })
                          : formatLogLine("Signal %i: the window did not answer within %i s; the program ends without it (settings and account as last saved)",
                                          { LogArgument::from(signalNumber), LogArgument::from(seconds) });
    if (! programLog.writeWithin(line, std::chrono::seconds(1)))
        std::fprintf(stderr, "%s\n", line.toRawUTF8());
    ::_exit(exitStatusAfter(signalNumber));
}
} // namespace zavori
