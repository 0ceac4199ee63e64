#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zavori
{
/** A message box the preset import asks for. The data layer shows no windows: the application
    installs a handler that shows these; without one they are only logged. */
struct PresetWarning
{
    juce::String title;
    juce::String text;
    /** True for the system's own modal box without icon; false for the asynchronous box with
        the warning icon. */
    bool modal = false;
};

using PresetWarningHandler = std::function<void(const PresetWarning&)>;

/** Installs the handler (an empty one removes it). Called on the message thread. */
void setPresetWarningHandler(PresetWarningHandler handler);

/** Logs the warning's text and hands it to the installed handler. */
void reportPresetWarning(const PresetWarning& warning);
} // namespace zavori
