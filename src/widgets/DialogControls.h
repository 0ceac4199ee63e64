#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A dialog's message or status label: centred black text on no background, not editable. */
void styleDialogLabel(juce::Label& label, const juce::Font& font = juce::Font(15.0f, juce::Font::plain));

/** A dialog's one-line name field: no scroll bars, caret and context menu on, at most maxLength
    characters, all of them from allowedCharacters; listener hears of its changes. */
void setUpDialogNameEditor(juce::TextEditor& editor, juce::TextEditor::Listener& listener, int maxLength,
                           const juce::String& allowedCharacters);

/** The face of the 500 x 220 "Update Window" dialogs at the window scale: the empty grey
    background over white, framed in black. */
void paintUpdateWindowFace(juce::Graphics& g, float scale);
} // namespace zavori
