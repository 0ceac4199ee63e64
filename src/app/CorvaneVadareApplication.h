#pragma once

#include "app/ProgramLifetime.h"
#include "app/RunningInstance.h"
#include "platform/QuitSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The framework's application object: "Corvane Zavori", one instance at a time for a user and
    on a user's settings. A second start brings the running program's window to the front and ends
    (a window that does not answer is handed the start, for when it does). A second start that
    finds the running program leaving waits for it to end and then starts as usual. When it has
    not ended within the wait's limit, or cannot be reached at all (it listens in another runtime
    folder, or its folder was removed), the start says so on the error output and in the log and
    ends with status 1; so does a start whose lock beside the settings cannot be used, with the
    reason. Until it is the first, a start makes nothing of its own but the folders of its locks
    and the lock files in them (replacing what stands in a lock's place that cannot be trusted):
    no controller, no window, no settings, no log. */
class CorvaneVadareApplication : public juce::JUCEApplication
{
public:
    /** leavingWaitLimitMs: how long a start waits for a program that is leaving to end. The
        program's own exit limit, within which its quit watch ends a way out that a signal
        began. */
    explicit CorvaneVadareApplication(int leavingWaitLimitMs = ProgramLifetime::exitLimitMs());

    const juce::String getApplicationName() override { return "Corvane Zavori"; }
    // The version the user sees comes from the controller.
    const juce::String getApplicationVersion() override { return {}; }
    // The program keeps to one instance itself (RunningInstance says why the framework cannot).
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String&) override;
    void systemRequestedQuit() override;

private:
    enum class Start
    {
        first,        // nothing else held the locks
        afterWaiting, // the program that held them was leaving, and has ended
        toldFirst,    // the running program has it
        refused       // the running program neither answered nor ended, or the lock cannot be used: said why
    };
    Start takeRunningInstance();
    void refuseStart(bool firstWasLeaving);
    void endWithoutAWindow(const juce::String& line);
    void logProblem() const;

    const int leavingWaitLimitMs;
    std::unique_ptr<RunningInstance> instance;
    std::unique_ptr<QuitSignals> quitSignals;
    ProgramLifetime lifetime;
};
} // namespace zavori
