#pragma once

#include "dialogs/QuorleDialogWindow.h"

namespace zavori
{
/** The confirmation step of the factory-reset wizard: one of the two choices must be picked
    before "OK" can be pressed. Results: 0 "< Back", 1 "OK" with the reset chosen, 2 "OK" with
    "do not reset" chosen. */
class FactoryResetConfirmationWindow : public QuorleDialogWindow
{
public:
    /** deviceTitle names the unit ("Corvane Pelka - Stage Left"). */
    explicit FactoryResetConfirmationWindow(const juce::String& deviceTitle);
    ~FactoryResetConfirmationWindow() override;

    void buttonClicked(juce::Button* button) override;

    juce::Label& getMessageLabel() const noexcept { return *messageLabel; }
    juce::ToggleButton& getResetToggle() const noexcept { return *resetToggle; }
    juce::ToggleButton& getKeepToggle() const noexcept { return *keepToggle; }
    juce::TextButton& getBackButton() const noexcept { return *backButton; }
    juce::TextButton& getOkButton() const noexcept { return *okButton; }

private:
    std::unique_ptr<juce::Label> titleLabel, messageLabel;
    std::unique_ptr<juce::ToggleButton> resetToggle, keepToggle;
    std::unique_ptr<juce::TextButton> backButton, okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FactoryResetConfirmationWindow)
};
} // namespace zavori
