#pragma once

#include "app/ProgramLifetime.h"
#include "app/RunningInstance.h"
#include "platform/QuitSignals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The framework's application object: "Corvane Zavori", one instance at a time for a user. A
    second start brings the running program's window to the front and ends at once. */
class CorvaneVadareApplication final : public juce::JUCEApplication
{
public:
    CorvaneVadareApplication();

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
    void logLockFileProblem() const;

    std::unique_ptr<RunningInstance> instance;
    std::unique_ptr<QuitSignals> quitSignals;
    ProgramLifetime lifetime;
};
} // namespace zavori
