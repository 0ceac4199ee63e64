#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A text editor that costs nothing while the window idles.

    The framework's editor wakes the program for as long as it exists, focused or not: its caret
    blinks on a timer that is never stopped (about three ticks a second, also while the caret is
    hidden), and it registers itself as a desktop-wide mouse listener, which makes the desktop ask
    the X server for the pointer's position ten times a second. That listener only serves
    on-screen keyboards, which a desktop program has none of. This editor takes it back off the
    desktop, and has a caret only while it holds the keyboard focus.

    Message thread only. */
class QuietTextEditor : public juce::TextEditor
{
public:
    explicit QuietTextEditor(const juce::String& componentName = {});

    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
};
} // namespace zavori
