#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zavori
{
/** The arrow keys of an arcade page nudge one of its controls on its seat: 10 pixels a press, 1
    with Shift. The offset of a key, or nothing for any other key or with any other modifier. */
std::optional<juce::Point<int>> arcadeNudgeOffset(const juce::KeyPress& key);
} // namespace zavori
