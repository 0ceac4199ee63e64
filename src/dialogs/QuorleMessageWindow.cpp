/*
 * Builds the program's message dialogs on the shared frame: a title and a message label, and on
 * request up to three buttons, a don't-show-again toggle, a combo box, a text editor, an extra
 * label or a progress bar in the body. The buttons end the modal state with 0 for the single or
 * left button, 1 for the right and 2 for the middle. Return and Escape in the text editor click
 * the right and left buttons. A long message can be put in a vertically scrolling viewport whose
 * label is refitted whenever the text changes.
 */
#include "dialogs/QuorleMessageWindow.h"

namespace zavori
{
namespace
{
constexpr int buttonRowY = 270;
// The left edge of a 200-wide control centred on the window: 612 / 2 - 100 = 206.
constexpr int centredX = QuorleDialogWindow::windowWidth / 2 - 100;

/** A welcome text's tab runs indent its paragraphs; one inside a line, after its first word,
    is read as one space: the label would draw it as a wide gap in the sentence. */
juce::String withTabsInsideLinesAsSpaces(const juce::String& text)
{
    // Blanks after a word are held back until the next character decides them: a run containing a
    // tab becomes one space, and a run of spaces only stays as it is. Blanks at a line's start
    // pass straight through. Example: "\tHello\tworld  x" becomes "\tHello world  x".
    juce::String shaped, blanks;
    bool inWords = false;
    const auto takeBlanks = [&] {
        shaped << (blanks.containsChar('\t') ? juce::String(" ") : blanks);
        blanks.clear();
    };
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool blank = c == ' ' || c == '\t';
        if (c == '\n')
        {
            // Blanks before a line break are flushed too, with a tab run again becoming one space,
            // and the next line starts outside words.
            takeBlanks();
            inWords = false;
            shaped << c;
        }
        else if (blank && inWords)
            blanks << c;
        else
        {
            if (! blank)
            {
                takeBlanks();
                inWords = true;
            }
            shaped << c;
        }
    }
    takeBlanks();
    return shaped;
}

void askForFocus(juce::Component& component)
{
    // Before the window shows, the framework picks the focused child when the modal state begins.
    if (component.isShowing())
        component.grabKeyboardFocus();
}
} // namespace

QuorleMessageWindow::QuorleMessageWindow(const juce::String& name, const juce::String& title,
                                         const juce::String& message, juce::Justification messageJustification)
    : QuorleDialogWindow(name)
{
    mTitleLabel = makeDialogLabel("Title", title, mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*mTitleLabel);
    mTitleLabel->setBounds(0, 23, bodyWidth, 23);

    mMessageLabel = makeDialogLabel("Label", message, mTextFont, messageJustification);
    mBody->addAndMakeVisible(*mMessageLabel);
    mMessageLabel->setMinimumHorizontalScale(1.0f);
    // 50 pixels on each side of the 610 body: 510 wide and 180 high, from y 60.
    mMessageLabel->setBounds(50, 60, bodyWidth - 100, 180);

    hideSocialButtons();
}

QuorleMessageWindow::~QuorleMessageWindow()
{
    // The label belongs to mMessageLabel, not to the viewport, so it is taken out before the
    // viewport goes. Listeners come off each control before it is deleted.
    if (mMessageView != nullptr)
        mMessageView->setViewedComponent(nullptr, false);
    mMessageView.reset();
    mExtraLabel.reset();
    if (mTextEditor != nullptr)
        mTextEditor->removeListener(this);
    mTextEditor.reset();
    mProgressBar.reset();
    mComboBox.reset();
    mDontShowAgainToggle.reset();
    removeButton(mMiddleButton);
    removeButton(mRightButton);
    removeButton(mLeftButton);
    removeButton(mSingleButton);
    mMessageLabel.reset();
    mTitleLabel.reset();
}

void QuorleMessageWindow::removeButton(std::unique_ptr<juce::TextButton>& member)
{
    if (member != nullptr)
        member->removeListener(this);
    member.reset();
}

juce::TextButton& QuorleMessageWindow::placeButton(std::unique_ptr<juce::TextButton>& member,
                                                   const juce::String& text, juce::Rectangle<int> bounds,
                                                   int shortcutKey)
{
    // A second call replaces the button in that member; the old one is detached from this listener
    // and deleted.
    removeButton(member);
    // Colours come from the look-and-feel, which the dialog frame has set to the dialog colours.
    member = std::make_unique<juce::TextButton>(text);
    mBody->addAndMakeVisible(*member);
    member->setBounds(bounds);
    member->addListener(this);
    // 0 means no shortcut. The middle of three buttons has none, Return goes to the single or
    // right button, and Escape to the left.
    if (shortcutKey != 0)
        member->addShortcut(juce::KeyPress(shortcutKey));
    member->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    askForFocus(*member);
    return *member;
}

void QuorleMessageWindow::setOneButton(const juce::String& text)
{
    placeButton(mSingleButton, text, { 255, buttonRowY, 100, 24 }, juce::KeyPress::returnKey);
}

void QuorleMessageWindow::setTwoButtons(const juce::String& leftText, const juce::String& rightText)
{
    placeButton(mLeftButton, leftText, { 130, buttonRowY, 100, 24 }, juce::KeyPress::escapeKey);
    placeButton(mRightButton, rightText, { 380, buttonRowY, 100, 24 }, juce::KeyPress::returnKey);
}

void QuorleMessageWindow::setThreeButtons(const juce::String& leftText, const juce::String& middleText,
                                          const juce::String& rightText)
{
    placeButton(mLeftButton, leftText, { 130, buttonRowY, 100, 24 }, juce::KeyPress::escapeKey);
    placeButton(mMiddleButton, middleText, { 255, buttonRowY, 100, 24 }, 0);
    placeButton(mRightButton, rightText, { 380, buttonRowY, 100, 24 }, juce::KeyPress::returnKey);
}

void QuorleMessageWindow::addDontShowAgainToggle()
{
    // The name picks the toggle's own look; the caller reads its state once the window is done.
    mDontShowAgainToggle = std::make_unique<juce::ToggleButton>("Don't Show again");
    mBody->addAndMakeVisible(*mDontShowAgainToggle);
    mDontShowAgainToggle->setBounds(50, 250, 140, 24);
    mDontShowAgainToggle->changeWidthToFitText();
}

void QuorleMessageWindow::addComboBox(const juce::String& componentName, const juce::StringArray& items)
{
    mComboBox = std::make_unique<juce::ComboBox>(componentName);
    mBody->addAndMakeVisible(*mComboBox);
    // The combo box, the text editor and the extra label all take the same 200 x 20 place at y
    // 210.
    mComboBox->setBounds(centredX, 210, 200, 20);
    // Item IDs start at 1, because 0 stands for no selection in a combo box.
    mComboBox->addItemList(items, 1);
}

void QuorleMessageWindow::addProgressBar(double& progress)
{
    // The bar keeps a reference to progress, which must outlive the bar.
    mProgressBar = std::make_unique<juce::ProgressBar>(progress);
    mBody->addAndMakeVisible(*mProgressBar);
    mProgressBar->setBounds(160, 170, bodyWidth - 320, 24);
}

void QuorleMessageWindow::addTextEditor(const juce::String& componentName, const juce::String& initialText)
{
    // A second call replaces the editor, and the old one is detached from this listener first.
    if (mTextEditor != nullptr)
        mTextEditor->removeListener(this);
    mTextEditor = std::make_unique<juce::TextEditor>(componentName);
    mBody->addAndMakeVisible(*mTextEditor);
    mTextEditor->setBounds(centredX, 210, 200, 20);
    mTextEditor->setFont(mTextFont);
    mTextEditor->setText(initialText, false);
    mTextEditor->setColour(juce::TextEditor::outlineColourId, juce::Colours::black);
    mTextEditor->addListener(this);
    askForFocus(*mTextEditor);
}

void QuorleMessageWindow::addLabel(const juce::String& componentName, const juce::String& text)
{
    mExtraLabel = std::make_unique<juce::Label>(componentName, text);
    mBody->addAndMakeVisible(*mExtraLabel);
    mExtraLabel->setBounds(centredX, 210, 200, 20);
    mExtraLabel->setFont(mTextFont);
    mExtraLabel->setJustificationType(juce::Justification::centred);
}

void QuorleMessageWindow::setTitleText(const juce::String& text)
{
    mTitleLabel->setText(text, juce::dontSendNotification);
}

void QuorleMessageWindow::setMessageText(const juce::String& text)
{
    mMessageLabel->setText(text, juce::dontSendNotification);
    // Refits only once the message is scrollable; otherwise fitMessageToView returns at once.
    fitMessageToView();
}

void QuorleMessageWindow::makeMessageScrollable()
{
    // A second call does nothing, so the label is wrapped in only one viewport.
    if (mMessageView != nullptr)
        return;
    mMessageView = std::make_unique<juce::Viewport>("Message view");
    // The viewport takes the label's place in the body; viewing the label moves it inside the
    // viewport, where fitMessageToView puts it at 0, 0.
    mMessageView->setBounds(mMessageLabel->getBounds());
    mMessageView->setScrollBarsShown(true, false, true, false);
    mMessageView->setViewedComponent(mMessageLabel.get(), false);
    mBody->addAndMakeVisible(*mMessageView);
    fitMessageToView();
}

void QuorleMessageWindow::fitMessageToView()
{
    // Measures the text at the full view width. If it is taller than the view, a vertical bar will
    // take room, so it measures again at the narrower width. The label is at least as tall as the
    // view. Example: a 510 x 180 view, a bar 8 thick and text 250 high give a label 502 wide and
    // as tall as the remeasured text.
    if (mMessageView == nullptr)
        return;
    const auto font = mMessageLabel->getFont();
    const auto border = mMessageLabel->getBorderSize();
    const auto textHeight = [&](int width) {
        juce::GlyphArrangement lines;
        lines.addJustifiedText(font, mMessageLabel->getText().trim(), 0.0f, 0.0f,
                               (float) (width - border.getLeftAndRight()), mMessageLabel->getJustificationType());
        // The label draws as many lines as whole font heights fit into it: a last line needs its own.
        return (int) std::ceil(lines.getBoundingBox(0, -1, false).getHeight() + font.getHeight())
               + border.getTopAndBottom();
    };
    const int viewWidth = mMessageView->getWidth();
    const int viewHeight = mMessageView->getHeight();
    int width = viewWidth;
    int height = textHeight(width);
    if (height > viewHeight)
    {
        width = viewWidth - mMessageView->getScrollBarThickness();
        height = textHeight(width);
    }
    mMessageLabel->setBounds(0, 0, width, juce::jmax(viewHeight, height));
}

std::unique_ptr<QuorleMessageWindow> QuorleMessageWindow::createWelcome(const juce::String& title,
                                                                        const juce::String& message)
{
    // The name and the title are the same text, and the message is left-aligned with the tabs
    // inside its lines made single spaces.
    auto window = std::make_unique<QuorleMessageWindow>(title, title, withTabsInsideLinesAsSpaces(message),
                                                        juce::Justification::centredLeft);
    window->setOneButton("OK");
    window->addDontShowAgainToggle();
    window->makeMessageScrollable();
    return window;
}

void QuorleMessageWindow::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    // Only the single button hides the window before ending the modal state.
    if (button == mSingleButton.get())
    {
        setVisible(false);
        exitModalState(0);
    }
    else if (button == mLeftButton.get())
        exitModalState(0);
    else if (button == mRightButton.get())
        exitModalState(1);
    else if (button == mMiddleButton.get())
        exitModalState(2);
    else
        QuorleDialogWindow::buttonClicked(button);
}

void QuorleMessageWindow::textEditorReturnKeyPressed(juce::TextEditor&)
{
    // Return in the text editor acts as the right button when there is one; with only a single
    // button it does nothing.
    if (mRightButton != nullptr)
        mRightButton->triggerClick();
}

void QuorleMessageWindow::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    // Escape acts as the left button, if there is one.
    if (mLeftButton != nullptr)
        mLeftButton->triggerClick();
}
} // namespace zavori
