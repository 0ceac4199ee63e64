#pragma once

#include "app/QuorleDialogWindow.h"

namespace zavori
{
/** Tells the user that the account service is being contacted (mode 0, with the wait cursor)
    or that no Internet connection was found (mode 1). Cancel ends it with 0; in mode 0 the
    caller ends it with 0 when its check is done. */
class CheckInternetWindow : public QuorleDialogWindow
{
public:
    explicit CheckInternetWindow(int mode);
    ~CheckInternetWindow() override;

    void buttonClicked(juce::Button* button) override;

    juce::Label& getTitleLabel() const noexcept { return *titleLabel; }
    juce::Label& getMessageLabel() const noexcept { return *messageLabel; }
    juce::TextButton& getCancelButton() const noexcept { return *cancelButton; }

private:
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextButton> cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CheckInternetWindow)
};
} // namespace zavori
