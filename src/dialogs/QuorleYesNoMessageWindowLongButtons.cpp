/*
 * Gives the two-button question 180-wide buttons on the row at y 270, each inset 100 from its side
 * of the body: the right one starts at bodyWidth - 280, so its right edge ends at bodyWidth - 100.
 */
#include "dialogs/QuorleYesNoMessageWindowLongButtons.h"

namespace zavori
{
QuorleYesNoMessageWindowLongButtons::QuorleYesNoMessageWindowLongButtons(const juce::String& name,
                                                                         const juce::String& title,
                                                                         const juce::String& message,
                                                                         const juce::String& leftText,
                                                                         const juce::String& rightText)
    : QuorleYesNoMessageWindow(name, title, message, leftText, rightText, { 100, 270, 180, 24 },
                               { bodyWidth - 280, 270, 180, 24 })
{
}
} // namespace zavori
