/*
 * Turns an arrow key into a pixel offset for nudging a control: 10 with no modifier, 1 with Shift
 * alone, and nothing for any other key or modifier mix.
 */
#include "editors/ArcadeNudge.h"

namespace zavori
{
std::optional<juce::Point<int>> arcadeNudgeOffset(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! mods.isAnyModifierKeyDown();
    // Shift must be the only modifier. Shift+Left gives (-1, 0), Shift+Ctrl+Left gives nothing,
    // and Left alone gives (-10, 0).
    const bool shifted = mods.isShiftDown() && ! mods.isCommandDown() && ! mods.isAltDown() && ! mods.isCtrlDown();
    if (! plain && ! shifted)
        return std::nullopt;
    const int step = shifted ? 1 : 10;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey)
        return juce::Point<int>(-step, 0);
    if (code == juce::KeyPress::rightKey)
        return juce::Point<int>(step, 0);
    if (code == juce::KeyPress::upKey)
        return juce::Point<int>(0, -step);
    if (code == juce::KeyPress::downKey)
        return juce::Point<int>(0, step);
    return std::nullopt;
}
} // namespace zavori
