#pragma once

#include "dialogs/QuorleDialogWindow.h"

namespace zavori
{
/** A fixed two-button question: left 0, right 1. No keys of its own: only a click, or Return
    on the button that holds the focus, ends it. */
class QuorleYesNoMessageWindow : public QuorleDialogWindow
{
public:
    QuorleYesNoMessageWindow(const juce::String& name, const juce::String& title, const juce::String& message,
                             const juce::String& leftText, const juce::String& rightText);
    ~QuorleYesNoMessageWindow() override;

    void buttonClicked(juce::Button* button) override;

    std::unique_ptr<juce::Label> mTitleLabel;
    std::unique_ptr<juce::Label> mMessageLabel;
    std::unique_ptr<juce::TextButton> mLeftButton;
    std::unique_ptr<juce::TextButton> mRightButton;

protected:
    QuorleYesNoMessageWindow(const juce::String& name, const juce::String& title, const juce::String& message,
                             const juce::String& leftText, const juce::String& rightText,
                             juce::Rectangle<int> leftBounds, juce::Rectangle<int> rightBounds);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuorleYesNoMessageWindow)
};
} // namespace zavori
