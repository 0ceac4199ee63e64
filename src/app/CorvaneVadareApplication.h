#pragma once

#include "app/ProgramLifetime.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The framework's application object: "Corvane Zavori", one instance at a time (a second launch
    is handed to the running one, which ignores it). */
class CorvaneVadareApplication final : public juce::JUCEApplication
{
public:
    CorvaneVadareApplication();

    const juce::String getApplicationName() override { return "Corvane Zavori"; }
    // The version the user sees comes from the controller.
    const juce::String getApplicationVersion() override { return {}; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String&) override {}
    void systemRequestedQuit() override;

private:
    ProgramLifetime lifetime;
};
} // namespace zavori
