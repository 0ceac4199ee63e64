/*
 * Builds a two-button question on the dialog body: a centred title, a centred message that fills
 * the space down to the buttons, and a left and a right button. The public constructor fixes the
 * buttons' bounds, while the protected one lets a subclass choose them. Clicks come back through
 * buttonClicked, which ends the modal state with 0 for the left button and 1 for the right, and
 * hands any other button to the base window. The destructor takes off the listeners that the
 * constructor added.
 */
#include "dialogs/QuorleYesNoMessageWindow.h"

namespace zavori
{
QuorleYesNoMessageWindow::QuorleYesNoMessageWindow(const juce::String& name, const juce::String& title,
                                                   const juce::String& message, const juce::String& leftText,
                                                   const juce::String& rightText)
    : QuorleYesNoMessageWindow(name, title, message, leftText, rightText, { 130, 270, 100, 24 },
                               { 380, 270, 100, 24 })
{
}

QuorleYesNoMessageWindow::QuorleYesNoMessageWindow(const juce::String& name, const juce::String& title,
                                                   const juce::String& message, const juce::String& leftText,
                                                   const juce::String& rightText, juce::Rectangle<int> leftBounds,
                                                   juce::Rectangle<int> rightBounds)
    : QuorleDialogWindow(name)
{
    mTitleLabel = makeDialogLabel("Title", title, mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*mTitleLabel);
    mTitleLabel->setBounds(0, 23, bodyWidth, 23);

    mMessageLabel = makeDialogLabel("Label", message, mTextFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*mMessageLabel);
    // Down to just above the buttons: the longest questions (the cabinet installation, the store
    // notice) take nine lines of the 18-high font.
    mMessageLabel->setBounds(30, 48, bodyWidth - 60, 214);

    hideSocialButtons();

    // Each button is created, shown, placed and then listened to; buttonClicked later tells them
    // apart by comparing pointers with these members.
    mLeftButton = makeDialogButton(leftText, leftText);
    mBody->addAndMakeVisible(*mLeftButton);
    mLeftButton->setBounds(leftBounds);
    mLeftButton->addListener(this);

    mRightButton = makeDialogButton(rightText, rightText);
    mBody->addAndMakeVisible(*mRightButton);
    mRightButton->setBounds(rightBounds);
    mRightButton->addListener(this);
}

QuorleYesNoMessageWindow::~QuorleYesNoMessageWindow()
{
    // The listeners come off here, before the members' unique_ptrs delete the buttons.
    mRightButton->removeListener(this);
    mLeftButton->removeListener(this);
}

void QuorleYesNoMessageWindow::buttonClicked(juce::Button* button)
{
    // A button that is neither answer, such as one of the frame's own buttons, falls through to
    // the base class's handling.
    if (button != nullptr && button == mLeftButton.get())
        exitModalState(0);
    else if (button != nullptr && button == mRightButton.get())
        exitModalState(1);
    else
        QuorleDialogWindow::buttonClicked(button);
}
} // namespace zavori
