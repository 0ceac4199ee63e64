#include "app/CorvaneVadareApplication.h"

#include "app/VadareWindow.h"
#include "platform/LogWriter.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zavori
{
namespace
{
/** For the tests of a kill while the window is busy: with ZAVORI_TEST_HOLD_MESSAGE_THREAD=1 in
    its environment the program, once started, never returns to its message loop, as a page that
    is stuck in its work would. Nothing happens without the variable. */
void holdMessageThreadWhenATestAsks()
{
    const char* value = std::getenv("ZAVORI_TEST_HOLD_MESSAGE_THREAD");
    if (value == nullptr || juce::String(value) != "1")
        return;
    juce::MessageManager::callAsync([]
    {
        programLog.logPrintf("Test: the message thread is held");
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    });
}
} // namespace

CorvaneVadareApplication::CorvaneVadareApplication() : lifetime([] { juce::JUCEApplication::quit(); })
{
}

void CorvaneVadareApplication::initialise(const juce::String& commandLine)
{
    instance = std::make_unique<RunningInstance>();
    if (! instance->isFirst())
    {
        logLockFileProblem(); // the log file is the first one's: this goes to the error output
        instance->tellFirst();
        quit();
        return;
    }
    instance->listen([this] { anotherInstanceStarted({}); });
    // Before the controller exists: a signal that comes while the program starts is served by
    // the message loop, once it runs.
    quitSignals = std::make_unique<QuitSignals>([this](int) { systemRequestedQuit(); });
    lifetime.initialise(commandLine);
    logLockFileProblem();
    holdMessageThreadWhenATestAsks();
}

void CorvaneVadareApplication::logLockFileProblem() const
{
    if (instance->lockFileProblem().isNotEmpty())
        programLog.write(instance->lockFileProblem());
}

void CorvaneVadareApplication::shutdown()
{
    lifetime.shutdown();
    quitSignals.reset();
    instance.reset();
}

void CorvaneVadareApplication::anotherInstanceStarted(const juce::String&)
{
    if (auto* window = lifetime.getWindow())
        window->bringToFront();
}

void CorvaneVadareApplication::systemRequestedQuit()
{
    // The desktop session ending (or a signal) leaves the same way as the close button.
    if (auto* window = lifetime.getWindow())
        window->requestQuit();
    else
        quit();
}
} // namespace zavori
