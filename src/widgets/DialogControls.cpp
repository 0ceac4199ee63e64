/*
 * Shared set-up for dialog widgets: a label's style, a name field's editing rules and the painted
 * face of the update dialogs.
 */
#include "widgets/DialogControls.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
void styleDialogLabel(juce::Label& label, const juce::Font& font)
{
    label.setFont(font);
    label.setJustificationType(juce::Justification::centred);
    // Neither a single nor a double click opens an editor on the label.
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, juce::Colours::black);
    label.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
}

void setUpDialogNameEditor(juce::TextEditor& editor, juce::TextEditor::Listener& listener, int maxLength,
                           const juce::String& allowedCharacters)
{
    editor.setMultiLine(false);
    // Return adds no line; the listener hears it as a return key press instead.
    editor.setReturnKeyStartsNewLine(false);
    editor.setReadOnly(false);
    editor.setScrollbarsShown(false);
    editor.setCaretVisible(true);
    editor.setPopupMenuEnabled(true);
    editor.addListener(&listener);
    // In JUCE a maxLength of 0 or less sets no limit on length.
    editor.setInputRestrictions(maxLength, allowedCharacters);
}

void paintUpdateWindowFace(juce::Graphics& g, float scale)
{
    g.fillAll(juce::Colours::white);
    // Truncated: at scale 0.75 the face is 375 x 165.
    const int w = (int) (500.0f * scale), h = (int) (220.0f * scale);
    const auto background = loadResourceImage("background_empty_grey_png");
    if (background.isValid())
        g.drawImage(background, 0, 0, w, h, 100, 100, 700, 300);
    g.setColour(juce::Colours::black);
    g.drawRect(0, 0, w, h, 1);
}
} // namespace zavori
