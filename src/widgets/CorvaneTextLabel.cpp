#include "widgets/CorvaneTextLabel.h"

namespace zavori
{
CorvaneTextLabel::CorvaneTextLabel(const juce::String& name) : QuietTextEditor(name)
{
    setReadOnly(true);
    setCaretVisible(false);
    setMultiLine(true, true);
    setScrollbarsShown(true);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    // The embedded faces are set tight: at their own line height descenders touch the next line.
    setLineSpacing(1.2f);

    setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00ffffff));
    setColour(juce::TextEditor::shadowColourId, juce::Colour(0x00ffffff));

    // The scroll bar belongs to the editor's inner viewport, which the framework does not expose.
    for (auto* child : getChildren())
        if (auto* viewport = dynamic_cast<juce::Viewport*>(child))
        {
            auto& bar = viewport->getVerticalScrollBar();
            bar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(38, 38, 38));
            bar.setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff808080));
        }
}

void CorvaneTextLabel::showText(const juce::String& text)
{
    if (textsSet > 0 && text == shown)
        return;
    shown = text;
    ++textsSet;
    setText(text, false);
}
} // namespace zavori
