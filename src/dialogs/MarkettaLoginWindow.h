#pragma once

#include "dialogs/DialogHost.h"
#include "dialogs/QuorleDialogWindow.h"
#include "widgets/CorvaneDrawableButton.h"

namespace zavori
{
/** The account's sign-in. Login (or Return) checks the account with the store service on the
    message thread: 1 once signed in; otherwise the window stays and says why: a refused login
    or password ("Wrong login or password!"), a server that could not be reached, or one that
    answered with an error. Cancel (or Escape in an editor) gives 0.

    For the store (the default) it asks for the known account's password: the e-mail is that
    account's and cannot be changed, and any other e-mail is refused without asking the server.
    For the account ("Log In" of the User menu) any e-mail may be typed; a sign-in makes it the
    program's account (DialogHost::signInAccount). */
class MarkettaLoginWindow : public QuorleDialogWindow
{
public:
    enum class Purpose { store, account };

    explicit MarkettaLoginWindow(DialogHost& host = getDialogHost(), Purpose purpose = Purpose::store);
    explicit MarkettaLoginWindow(Purpose purpose) : MarkettaLoginWindow(getDialogHost(), purpose) {}
    ~MarkettaLoginWindow() override;

    void buttonClicked(juce::Button* button) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;

    static constexpr const char* wrongLoginText = "Wrong login or password!";
    static constexpr const char* noServerText = "The server could not be reached!";
    static constexpr const char* serverErrorText = "The server answered with an error!";

    juce::TextEditor& getLoginEditor() const noexcept { return *loginEditor; }
    juce::TextEditor& getPasswordEditor() const noexcept { return *passwordEditor; }
    juce::Label& getErrorLabel() const noexcept { return *errorLabel; }
    juce::Button& getHelpButton() const noexcept { return *helpButton; }
    juce::HyperlinkButton& getForgottenPasswordLink() const noexcept { return *forgottenPasswordLink; }
    juce::TextButton& getCancelButton() const noexcept { return *cancelButton; }
    juce::TextButton& getLoginButton() const noexcept { return *loginButton; }

private:
    void signIn();
    /** The text for an account check's result (0 no answer, 1 unexpected answer, 2 refused). */
    void showError(int checkResult);
    std::unique_ptr<juce::TextEditor> makeEditor(const juce::String& componentName, juce::Rectangle<int> bounds);

    DialogHost& host;
    const Purpose purpose;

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
