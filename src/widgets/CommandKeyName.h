#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The name of the key that commandModifier stands for on this system, as hints and the Hotkeys
    window spell it: "Ctrl" on Linux and Windows, "Cmd" on a Mac. */
inline juce::String commandKeyName()
{
    return juce::ModifierKeys::commandModifier == juce::ModifierKeys::ctrlModifier ? "Ctrl" : "Cmd";
}
} // namespace zavori
