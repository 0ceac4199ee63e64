#include "app/CorvaneVadareApplication.h"

#include "app/VadareWindow.h"
#include "platform/LogWriter.h"

namespace zavori
{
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
    quitSignals = std::make_unique<QuitSignals>([this](int) { systemRequestedQuit(); }, ProgramLifetime::exitLimitMs());
    lifetime.initialise(commandLine);
    logLockFileProblem();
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
