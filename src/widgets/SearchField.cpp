#include "widgets/SearchField.h"

#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
constexpr float boldHintBelow = 10.0f;
} // namespace

SearchField::SearchField(FieldFrame f) : QuietTextEditor("Search Field"), frame(f)
{
    setJustification(juce::Justification::centredLeft);
}

int SearchField::frameShade(int fieldHeight) noexcept
{
    return juce::jlimit(1, 3, fieldHeight * 3 / 22);
}

void SearchField::setHint(const juce::String& text, juce::Colour colour)
{
    hintColour = colour;
    setTextToShowWhenEmpty(text, colour);
}

void SearchField::resized()
{
    // A vertically centred line stands midway between the top indent and the field's bottom (the
    // hint), or between the indent under the border's top row and the border's bottom row (a
    // typed text). Under the standard frame the ground shows from the row under the shading to
    // the one before the outline's last: an indent one row short of the shading brings both
    // midways onto its middle.
    setIndents(getLeftIndent(), frame == FieldFrame::standard ? frameShade(getHeight()) - 1 : 0);
    QuietTextEditor::resized();
}

void SearchField::paintOverChildren(juce::Graphics& g)
{
    // As the framework's editor paints over its text, but for the face of a small hint.
    const auto hint = getTextToShowWhenEmpty();
    if (hint.isNotEmpty() && ! hasKeyboardFocus(false) && getTotalNumChars() == 0)
    {
        auto font = getFont();
        if (font.getHeight() < boldHintBelow)
            font = makeResourceFont("corvane_sans_1", font.getHeight());
        const juce::Rectangle<int> area(getLeftIndent(), getTopIndent(),
                                        getWidth() - getBorder().getLeftAndRight() - getLeftIndent(),
                                        getHeight() - getTopIndent());
        if (! area.isEmpty())
        {
            g.setColour(hintColour);
            g.setFont(font);
            g.drawText(hint, area, getJustificationType(), true);
        }
    }
    getLookAndFeel().drawTextEditorOutline(g, getWidth(), getHeight(), *this);
}
} // namespace zavori
