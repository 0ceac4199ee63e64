#include "widgets/FieldLine.h"

namespace zavori
{
void centreFieldLine(juce::TextEditor& field, FieldFrame frame)
{
    // A vertically centred line stands midway between the top indent and the field's bottom (the
    // hint), or between the indent under the border's top row and the border's bottom row (a
    // typed text). Under the standard frame the ground shows on rows 3 to the one before the
    // last: an indent of 2 brings both midways onto its middle.
    field.setJustification(juce::Justification::centredLeft);
    field.setIndents(field.getLeftIndent(), frame == FieldFrame::standard ? 2 : 0);
}
} // namespace zavori
