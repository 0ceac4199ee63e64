#pragma once

#include "dialogs/QuorleYesNoMessageWindow.h"

namespace zavori
{
/** The two-button question with wide buttons, for long button texts: left 0, right 1. */
class QuorleYesNoMessageWindowLongButtons : public QuorleYesNoMessageWindow
{
public:
    QuorleYesNoMessageWindowLongButtons(const juce::String& name, const juce::String& title,
                                        const juce::String& message, const juce::String& leftText,
                                        const juce::String& rightText);
};
} // namespace zavori
