#include "platform/QuitSignals.h"

#include "platform/LogWriter.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zavori
{
namespace
{
constexpr std::array<int, 3> quitSignalNumbers { SIGTERM, SIGINT, SIGHUP };

// The pipe's ends, for the handler; -1 while no QuitSignals exists.
std::atomic<int> writeEnd { -1 };
int readEnd = -1;
std::array<struct sigaction, quitSignalNumbers.size()> previousActions {};

extern "C" void postQuitSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = writeEnd.load();
    if (fd >= 0)
    {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request that has not been served.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

QuitSignals::QuitSignals(std::function<void(int)> callback) : onSignal(std::move(callback))
{
    int ends[2];
    if (writeEnd.load() >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        programLog.logPrintf("Quit signals cannot be caught: they end the program at once");
        return;
    }
    readEnd = ends[0];
    writeEnd.store(ends[1]);
    juce::LinuxEventLoop::registerFdCallback(readEnd, [this](int) { drain(); });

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
            if (onSignal)
                onSignal(numbers[i]);
        }
    }
}
} // namespace zavori
