/*
 * Builds the sign-in form and turns its buttons and keys into one outcome: 1 after a successful
 * sign-in, 0 on Cancel. signIn reads both editors and, by purpose, asks the host either to sign in
 * any typed account or to verify the known one. Any failure goes through showError and leaves the
 * window open for another try. Return and Escape in either editor trigger the Login and Cancel
 * buttons, so every path runs through buttonClicked.
 */
#include "dialogs/MarkettaLoginWindow.h"

#include "controller/StoreAccountCheck.h"
#include "dialogs/QuorleLinks.h"
#include "platform/DesktopService.h"

namespace zavori
{
namespace
{
// The forgotten-password link's height, applied both before and after its width is fitted to the
// text.
constexpr int linkHeight = 22;
}

MarkettaLoginWindow::MarkettaLoginWindow(DialogHost& dialogHost, Purpose why)
    : QuorleDialogWindow(why == Purpose::store ? "Welcome To La Marketta" : "Log In"), host(dialogHost), purpose(why)
{
    // The purpose picks the title, the description and whether a known login is locked into its
    // editor.
    const bool forStore = purpose == Purpose::store;
    titleLabel = makeDialogLabel("Title", forStore ? "Welcome To La Marketta" : "Log In to your Quorle account",
                                 mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(0, 20, bodyWidth, 25);

    descriptionLabel = makeDialogLabel("Description",
                                       forStore ? "Please enter your e-mail and password to access the marketta"
                                                : "Please enter the e-mail and password of your Quorle account",
                                       mTextFont, juce::Justification::topLeft);
    mBody->addAndMakeVisible(*descriptionLabel);
    descriptionLabel->setMinimumHorizontalScale(1.0f);
    descriptionLabel->setBounds(60, 72, bodyWidth - 120, 160);

    // The captions start at the labels' left edge and our typeface is wider than the one the
    // window was drawn for: narrowed a little, "Password" ends well short of its field.
    const auto captionFont = mTextFont.withHorizontalScale(0.92f);
    loginLabel = makeDialogLabel("Login Label", "E-mail", captionFont, juce::Justification::topLeft);
    loginLabel->setBorderSize({});
    mBody->addAndMakeVisible(*loginLabel);
    loginLabel->setBounds(60, 117, bodyWidth - 10, 80);

    loginEditor = makeEditor("Login Text Editor", { 150, 115, 220, 24 });
    const auto login = host.getAccountLogin();
    // Only in store mode with a known account, the e-mail is filled in, made read-only and skipped
    // by keyboard focus, so only the password can be typed. Otherwise the field starts empty and
    // editable.
    if (login.isNotEmpty() && forStore)
    {
        loginEditor->setText(login, false);
        loginEditor->setReadOnly(true);
        loginEditor->setWantsKeyboardFocus(false);
    }

    helpButton = std::make_unique<CorvaneDrawableButton>("Help Button");
    mBody->addAndMakeVisible(*helpButton);
    helpButton->setImagePair(mHelpIcon, mHelpIcon);
    helpButton->setClickingTogglesState(false);
    helpButton->setWantsKeyboardFocus(false);
    helpButton->setTooltip("You need to be logged in and have an active connection to access the Quorle Marketta. "
                           "You will be able to test and choose the cabinets you like for your Corvane device.");
    helpButton->setBounds(500, 115, mHelpIcon.getWidth(), mHelpIcon.getHeight());

    passwordLabel = makeDialogLabel("Password Label", "Password", captionFont, juce::Justification::topLeft);
    passwordLabel->setBorderSize({});
    mBody->addAndMakeVisible(*passwordLabel);
    passwordLabel->setBounds(60, 147, bodyWidth - 10, 80);

    passwordEditor = makeEditor("Password Text Editor", { 150, 145, 220, 24 });
    passwordEditor->setPasswordCharacter((juce::juce_wchar) 0x25CF);

    // The label starts with no text. showError fills it and shows it, and the text stays until the
    // next error replaces it.
    errorLabel = makeDialogLabel("Error label", {}, mTextFont, juce::Justification::topLeft);
    mBody->addAndMakeVisible(*errorLabel);
    errorLabel->setColour(juce::Label::textColourId, juce::Colours::red);
    errorLabel->setBounds(150, 175, 180, 50);

    // The link opens its page itself, through the desktop service, never through the
    // framework's browser launch.
    forgottenPasswordLink = std::make_unique<juce::HyperlinkButton>("I forgot my password", juce::URL());
    mBody->addAndMakeVisible(*forgottenPasswordLink);
    forgottenPasswordLink->setColour(juce::HyperlinkButton::textColourId, juce::Colours::black);
    auto linkFont = mTextFont;
    linkFont.setUnderline(true); // withStyle would drop the embedded typeface
    forgottenPasswordLink->setFont(linkFont, false, juce::Justification::topLeft);
    forgottenPasswordLink->setTooltip({});
    // 22 high rather than the font's 18, so that descenders and the underline are not cut off.
    forgottenPasswordLink->setBounds(60, 205, 10, linkHeight);
    forgottenPasswordLink->changeWidthToFitText();
    // Keeps the fitted width but sets the height back to linkHeight.
    forgottenPasswordLink->setSize(forgottenPasswordLink->getWidth(), linkHeight);
    forgottenPasswordLink->addListener(this);

    cancelButton = makeDialogButton("Cancel", "Cancel");
    mBody->addAndMakeVisible(*cancelButton);
    cancelButton->setBounds(130, 270, 100, 24);
    cancelButton->addListener(this);

    loginButton = makeDialogButton("Login", "Login");
    mBody->addAndMakeVisible(*loginButton);
    loginButton->setBounds(380, 270, 100, 24);
    // Return also reaches this button from the editors, through textEditorReturnKeyPressed.
    loginButton->addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    loginButton->addListener(this);
}

MarkettaLoginWindow::~MarkettaLoginWindow()
{
    loginButton->removeListener(this);
    cancelButton->removeListener(this);
    forgottenPasswordLink->removeListener(this);
    passwordEditor->removeListener(this);
    loginEditor->removeListener(this);
}

// Each editor is added to the body and listens to this window, which is how Return and Escape in
// it reach the buttons.
std::unique_ptr<juce::TextEditor> MarkettaLoginWindow::makeEditor(const juce::String& componentName,
                                                                  juce::Rectangle<int> bounds)
{
    auto editor = std::make_unique<juce::TextEditor>(componentName);
    mBody->addAndMakeVisible(*editor);
    editor->setBounds(bounds);
    editor->setFont(mTextFont);
    editor->setSelectAllWhenFocused(true);
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colours::black);
    editor->addListener(this);
    return editor;
}

// Any button other than these three is handed to QuorleDialogWindow.
void MarkettaLoginWindow::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == cancelButton.get())
        exitModalState(0);
    else if (button == loginButton.get())
        signIn();
    else if (button == forgottenPasswordLink.get())
        getDesktopService().openUrl(QuorleLinks::current().forgottenPasswordPage());
    else
        QuorleDialogWindow::buttonClicked(button);
}

void MarkettaLoginWindow::signIn()
{
    // Leading and trailing spaces are dropped from the e-mail only.
    const auto login = loginEditor->getText().trim();
    const auto password = passwordEditor->getText(); // sent exactly as typed

    if (purpose == Purpose::account)
    {
        // An empty e-mail is refused as a wrong login without a request to the server.
        if (login.isEmpty())
            return showError(storeWrongLogin);
        const int result = host.signInAccount(login, password);
        // Any result other than signed in leaves the window open with that result's message.
        if (result != storeSignedIn)
            return showError(result);
        exitModalState(1);
        return;
    }

    // Only the known account can sign in to the store; with none known there is nobody to sign
    // in.
    if (login.isEmpty() || login != host.getAccountLogin())
        return showError(storeWrongLogin);

    // The outcome is judged by the host's signed-in flag, not by the returned code. A code of
    // signed in with the flag still false is shown as a wrong login, and any other code keeps its
    // own text.
    const int result = host.verifyStoreAccount(login, password);
    if (! host.isAccountLoggedIn())
        return showError(result == storeSignedIn ? storeWrongLogin : result);

    // The typed password is stored only after the host reports the account signed in.
    host.acceptStorePassword(password);
    exitModalState(1);
}

void MarkettaLoginWindow::showError(int checkResult)
{
    // storeNoAnswer and storeUnexpectedAnswer get their own texts, and every other code gets the
    // wrong-login text. For example, a result of 2, a refused login, shows wrongLoginText.
    const char* text = checkResult == storeNoAnswer           ? noServerText
                       : checkResult == storeUnexpectedAnswer ? serverErrorText
                                                              : wrongLoginText;
    errorLabel->setText(text, juce::dontSendNotification);
    errorLabel->setVisible(true);
}

void MarkettaLoginWindow::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // triggerClick sends the click through buttonClicked, so Return follows the Login button's
    // path.
    loginButton->triggerClick();
}

void MarkettaLoginWindow::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    // In the same way, Escape in an editor ends the window with 0 through the Cancel button.
    cancelButton->triggerClick();
}
} // namespace zavori
