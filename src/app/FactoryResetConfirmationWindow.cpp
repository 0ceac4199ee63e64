/*
 * Builds the factory-reset confirmation dialog. Both choices are radio toggles in group 1, so
 * picking one clears the other, and the first pick of either enables OK. OK ends the modal state
 * with 1 or 2, depending on the reset toggle's state, and Back ends it with 0. Any other button
 * goes to the base dialog.
 */
#include "app/FactoryResetConfirmationWindow.h"

namespace zavori
{
namespace
{
std::unique_ptr<juce::ToggleButton> makeChoice(const juce::String& text)
{
    auto toggle = std::make_unique<juce::ToggleButton>(text);
    toggle->setName(text);
    // Both toggles share this group id, which makes them exclusive; neither starts ticked, which
    // is why OK waits for a click.
    toggle->setRadioGroupId(1);
    toggle->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    return toggle;
}
} // namespace

FactoryResetConfirmationWindow::FactoryResetConfirmationWindow(const juce::String& deviceTitle)
    : QuorleDialogWindow("Factory Reset Confirmation")
{
    hideSocialButtons();
    hideHelpBar();

    titleLabel = makeDialogLabel("Title", "Factory Reset Confirmation", mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(0, 23, bodyWidth, 23);

    messageLabel = makeDialogLabel("Message Label",
                                   "Please confirm that you want to reset the " + deviceTitle + " to its factory settings.",
                                   mTextFont, juce::Justification::topLeft);
    messageLabel->setMinimumHorizontalScale(1.0f);
    mBody->addAndMakeVisible(*messageLabel);
    messageLabel->setBounds(110, 92, bodyWidth - 220, 180);

    resetToggle = makeChoice("Yes, I want to reset to factory settings.");
    keepToggle = makeChoice("No, I don't want to reset to factory settings.");
    for (auto* toggle : { resetToggle.get(), keepToggle.get() })
    {
        toggle->addListener(this);
        mBody->addAndMakeVisible(*toggle);
    }
    // Each choice on one line: the longer one is 429 pixels wide with its tick at 18.
    resetToggle->setBounds(110, 162, bodyWidth - 160, 24);
    keepToggle->setBounds(110, 192, bodyWidth - 160, 24);

    backButton = makeDialogButton("< Back", "< Back");
    // Return presses Back, not OK, so the keyboard's default action never confirms a reset.
    backButton->addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    backButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    backButton->addListener(this);
    mBody->addAndMakeVisible(*backButton);
    backButton->setBounds(130, 270, 100, 24);

    okButton = makeDialogButton("OK", "OK");
    // Stays disabled until buttonClicked sees either toggle, and nothing disables it again after
    // that.
    okButton->setEnabled(false);
    okButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    okButton->addListener(this);
    mBody->addAndMakeVisible(*okButton);
    okButton->setBounds(380, 270, 100, 24);
}

FactoryResetConfirmationWindow::~FactoryResetConfirmationWindow()
{
    // The listeners come off here, before the unique_ptr members destroy the buttons.
    okButton->removeListener(this);
    backButton->removeListener(this);
    keepToggle->removeListener(this);
    resetToggle->removeListener(this);
}

void FactoryResetConfirmationWindow::buttonClicked(juce::Button* button)
{
    // The toggles are exclusive, and OK is enabled only after one of them was clicked, so
    // resetToggle's state alone decides the result: ticked gives 1, otherwise keep was chosen and
    // gives 2.
    if (button == resetToggle.get() || button == keepToggle.get())
        okButton->setEnabled(true);
    else if (button == okButton.get())
        exitModalState(resetToggle->getToggleState() ? 1 : 2);
    else if (button == backButton.get())
        exitModalState(0);
    else
        QuorleDialogWindow::buttonClicked(button);
}
} // namespace zavori
