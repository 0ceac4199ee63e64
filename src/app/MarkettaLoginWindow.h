#pragma once

#include "app/DialogHost.h"
#include "app/QuorleDialogWindow.h"
#include "widgets/CorvaneDrawableButton.h"

namespace zavori
{
/** Asks for the store account's password (the e-mail is the known account's and cannot be
    changed) and signs in before the store opens. Login (or Return) checks the account with the
    store service on the message thread: 1 once signed in; a refused, unreachable or other
    e-mail gives "Wrong login or password!" and the window stays. Cancel (or Escape in an editor)
    gives 0. */
class MarkettaLoginWindow : public QuorleDialogWindow
{
public:
    explicit MarkettaLoginWindow(DialogHost& host = getDialogHost());
    ~MarkettaLoginWindow() override;

    void buttonClicked(juce::Button* button) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;

    static constexpr const char* wrongLoginText = "Wrong login or password!";

    juce::TextEditor& getLoginEditor() const noexcept { return *loginEditor; }
    juce::TextEditor& getPasswordEditor() const noexcept { return *passwordEditor; }
    juce::Label& getErrorLabel() const noexcept { return *errorLabel; }
    juce::Button& getHelpButton() const noexcept { return *helpButton; }
    juce::HyperlinkButton& getForgottenPasswordLink() const noexcept { return *forgottenPasswordLink; }
    juce::TextButton& getCancelButton() const noexcept { return *cancelButton; }
    juce::TextButton& getLoginButton() const noexcept { return *loginButton; }

private:
    void signIn();
    void showError();
    std::unique_ptr<juce::TextEditor> makeEditor(const juce::String& componentName, juce::Rectangle<int> bounds);

    DialogHost& host;

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> descriptionLabel;
    std::unique_ptr<juce::Label> loginLabel;
    std::unique_ptr<juce::TextEditor> loginEditor;
    std::unique_ptr<CorvaneDrawableButton> helpButton;
    std::unique_ptr<juce::Label> passwordLabel;
    std::unique_ptr<juce::TextEditor> passwordEditor;
    std::unique_ptr<juce::Label> errorLabel;
    std::unique_ptr<juce::HyperlinkButton> forgottenPasswordLink;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextButton> loginButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MarkettaLoginWindow)
};
} // namespace zavori
