#include "app/CorvaneVadareApplication.h"

#include "app/ShellController.h"
#include "app/VadareWindow.h"
#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramLogFile.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace zavori
{
namespace
{
using Clock = std::chrono::steady_clock;

// The program's way out has begun: from the first moment of a quit signal (its handler), of
// File > Exit and of the close button. Read on the running instance's thread too.
bool programIsLeaving()
{
    return QuitSignals::signalCame() || ShellController::isQuitting();
}

int millisecondsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}
} // namespace

CorvaneVadareApplication::CorvaneVadareApplication(int leavingWaitLimit)
    : leavingWaitLimitMs(leavingWaitLimit), lifetime([] { juce::JUCEApplication::quit(); })
{
}

void CorvaneVadareApplication::initialise(const juce::String& commandLine)
{
    const auto startedAt = Clock::now();
    const auto start = takeRunningInstance();
    if (start == Start::toldFirst || start == Start::refused)
    {
        quit();
        return;
    }
    instance->listen([this] { anotherInstanceStarted({}); }, programIsLeaving);
    // Before the controller exists: a signal that comes while the program starts is served by
    // the message loop, once it runs.
    quitSignals = std::make_unique<QuitSignals>([this](int) { systemRequestedQuit(); }, ProgramLifetime::exitLimitMs());
    lifetime.initialise(commandLine);
    logProblem();
    if (start == Start::afterWaiting)
        programLog.logPrintf("Started once the Zavori that was leaving had ended (%i ms after this start)", millisecondsSince(startedAt));
}

CorvaneVadareApplication::Start CorvaneVadareApplication::takeRunningInstance()
{
    // Set once the first program has been heard of leaving or gone: until then a start that is
    // not the first tells the first and ends.
    std::optional<Clock::time_point> deadline;
    bool firstWasLeaving = false;
    for (;;)
    {
        instance = std::make_unique<RunningInstance>(RunningInstance::defaultFolder(), RunningInstance::defaultSettingsFolder());
        if (instance->refusal().isNotEmpty())
        {
            endWithoutAWindow("A start ends without a window: " + instance->refusal());
            return Start::refused;
        }
        // Said only after a wait the running program answered: a start that found it in its
        // very last moments, past answering, starts as any other.
        if (instance->isFirst())
            return firstWasLeaving ? Start::afterWaiting : Start::first;

        const auto answer = instance->tellFirst(QuitSignals::answerLimitMs);
        if (answer == RunningInstance::Answer::broughtToFront || answer == RunningInstance::Answer::handedOver)
        {
            logProblem(); // the log file is the first one's: this goes to the error output
            return Start::toldFirst;
        }
        if (answer == RunningInstance::Answer::leaving && ! firstWasLeaving)
        {
            firstWasLeaving = true;
            deadline = Clock::now() + std::chrono::milliseconds(leavingWaitLimitMs);
        }
        // Gone without a word: it is in its last moments (its locks go with it), or cannot be
        // reached at all.
        if (! deadline)
            deadline = Clock::now() + std::chrono::milliseconds(QuitSignals::answerLimitMs);

        if (answer == RunningInstance::Answer::leaving)
        {
            if (! instance->waitForFirstToEnd(*deadline))
            {
                refuseStart(true);
                return Start::refused;
            }
        }
        else if (Clock::now() >= *deadline)
        {
            refuseStart(firstWasLeaving);
            return Start::refused;
        }
        else
            juce::Thread::sleep(10);
    }
}

void CorvaneVadareApplication::refuseStart(bool firstWasLeaving)
{
    const auto line = firstWasLeaving
                          ? formatLogLine("A second start ends without a window: the Zavori already running was leaving and did not end within %i s",
                                          { LogArgument::from((leavingWaitLimitMs + 999) / 1000) })
                          : juce::String("A second start ends without a window: the Zavori already running holds its lock but cannot be reached");
    endWithoutAWindow(line);
}

void CorvaneVadareApplication::endWithoutAWindow(const juce::String& line)
{
    std::fprintf(stderr, "Corvane Zavori: %s\n", line.toRawUTF8());
    // The running program may still have the log open: one line, added whole at its end.
    ProgramLogFile::appendLine(getPlatformFolders().getLogFolder(), line);
    setApplicationReturnValue(1);
}

void CorvaneVadareApplication::logProblem() const
{
    if (instance->problem().isNotEmpty())
        programLog.write(instance->problem());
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
