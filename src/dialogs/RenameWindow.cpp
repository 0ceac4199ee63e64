/*
 * Asks for a new name for a file whose name clashes with one in namesInUse. proposeName turns the
 * file name into an allowed, length-limited name that is not in use, and that name fills the
 * editor. textEditorTextChanged checks each edit again and enables "Yes" only for a name that is
 * not empty and not in use. "Yes", or Return while it is enabled, copies the editor's text into
 * the caller's result string and ends with 1; "No" or Escape ends with 0. The window keeps a
 * reference to result, so that string must outlive it.
 */
#include "dialogs/RenameWindow.h"

namespace zavori
{
namespace
{
// Trailing blanks of the name are trimmed before the comparison, so "Crunch  " counts as "Crunch",
// while the entries are compared as they stand.
bool isInUse(const juce::String& name, const juce::StringArray& namesInUse)
{
    // Exact, case-sensitive: the unit tells "Crunch" and "crunch" apart.
    return namesInUse.contains(name.trimEnd(), false);
}

// Digits in n's decimal form, for example 9 gives 1 and 10 gives 2; this keeps the name plus its
// number within maxLength.
int digitCount(int n)
{
    return juce::String(n).length();
}
} // namespace

juce::String RenameWindow::proposeName(const juce::String& fileName, const juce::StringArray& namesInUse, int maxLength)
{
    const juce::String allowed(allowedCharacters);
    juce::String name;
    // Each character outside allowedCharacters becomes a blank, so "Crunch_01.wav" gives "Crunch
    // 01 wav".
    for (auto c : fileName)
        name << (allowed.containsChar(c) ? c : juce::juce_wchar(' '));
    name = name.substring(0, maxLength);

    // Numbering starts only when the trimmed name equals an entry exactly. Each candidate number
    // is then checked against every entry.
    for (const auto& entry : namesInUse)
    {
        if (name.trimEnd() != entry)
            continue;
        // Example with maxLength 16, where "Crunch" and "Crunch  1" are in use: two blanks give
        // "Crunch  ", cutting to 15 leaves it unchanged, "Crunch  1" is taken, and so "Crunch  2"
        // is proposed.
        if (name.length() < maxLength)
            name << "  ";
        name = name.substring(0, maxLength - 1);
        for (int n = 1;; ++n)
        {
            const auto candidate = name + juce::String(n);
            if (! isInUse(candidate, namesInUse))
            {
                name = candidate;
                break;
            }
            // Once the next number needs more digits than fit, the base is cut from its end. With
            // maxLength 8, the base "Crunch " takes 1 to 9, then it is cut to "Crunch" to make
            // "Crunch10".
            if (name.length() + digitCount(n + 1) > maxLength)
                name = name.substring(0, maxLength - digitCount(n + 1));
        }
    }
    return name;
}

RenameWindow::RenameWindow(const juce::String& file, juce::String& resultName, const juce::StringArray& inUse, int longest)
    : QuorleDialogWindow("Rename Window"), maxLength(longest), fileName(file), result(resultName), namesInUse(inUse)
{
    titleLabel = makeDialogLabel("Title", "Name error!", mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(0, 23, bodyWidth, 23);

    messageLabel = makeDialogLabel("label 1",
                                   "A Corvane user impulse has already this name.\nTo proceed, the file \"" + fileName
                                       + "\" needs to be renamed.",
                                   mTextFont, juce::Justification::centred);
    // A scale of 1.0 keeps the text at full width instead of letting the label squeeze it
    // horizontally.
    messageLabel->setMinimumHorizontalScale(1.0f);
    mBody->addAndMakeVisible(*messageLabel);
    messageLabel->setBounds(50, 60, bodyWidth - 100, 60);

    targetEditor = std::make_unique<juce::TextEditor>("target editor");
    targetEditor->setMultiLine(false);
    targetEditor->setReturnKeyStartsNewLine(false);
    targetEditor->setReadOnly(false);
    targetEditor->setScrollbarsShown(false);
    targetEditor->setCaretVisible(true);
    targetEditor->setPopupMenuEnabled(true);
    targetEditor->setFont(mTextFont);
    targetEditor->setColour(juce::TextEditor::outlineColourId, juce::Colours::black);
    // The editor accepts the same characters and the same length limit that proposeName produces.
    targetEditor->setInputRestrictions(maxLength, allowedCharacters);
    // With dontSendNotification, the proposal does not run textEditorTextChanged, so the confirm
    // label and "Yes" start in their default state.
    targetEditor->setText(proposeName(fileName, namesInUse, maxLength), juce::dontSendNotification);
    targetEditor->addListener(this);
    mBody->addAndMakeVisible(*targetEditor);
    targetEditor->setBounds(200, 130, bodyWidth - 400, 20);
    // A field as high as its font: the line starts at the border, not at the framework's top
    // indent, or its descenders are cut off.
    targetEditor->setIndents(targetEditor->getLeftIndent(), 0);

    confirmLabel = makeDialogLabel("confirm label", "Do you want to rename this file ?", mTextFont,
                                   juce::Justification::centred);
    confirmLabel->setMinimumHorizontalScale(1.0f);
    mBody->addAndMakeVisible(*confirmLabel);
    confirmLabel->setBounds(50, 170, bodyWidth - 100, 40);

    noButton = makeDialogButton("No", "No");
    noButton->addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
    noButton->addListener(this);
    mBody->addAndMakeVisible(*noButton);
    noButton->setBounds(130, 270, 100, 24);

    yesButton = makeDialogButton("Yes", "Yes");
    yesButton->addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    yesButton->addListener(this);
    mBody->addAndMakeVisible(*yesButton);
    yesButton->setBounds(380, 270, 100, 24);
}

RenameWindow::~RenameWindow()
{
    yesButton->removeListener(this);
    noButton->removeListener(this);
    targetEditor->removeListener(this);
}

void RenameWindow::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != targetEditor.get())
        return;
    const auto text = editor.getText();
    if (text.isEmpty())
    {
        // An empty name disables "Yes", and Return clicks only an enabled "Yes", so neither can
        // end the window with an empty result.
        confirmLabel->setText("Invalid name.", juce::dontSendNotification);
        yesButton->setEnabled(false);
        return;
    }
    // The label and the button are reset first, so editing away from a name in use brings the
    // question back.
    confirmLabel->setText("Do you want to rename this file ?", juce::dontSendNotification);
    yesButton->setEnabled(true);
    if (isInUse(text, namesInUse))
    {
        confirmLabel->setText("This name is already in use.", juce::dontSendNotification);
        yesButton->setEnabled(false);
    }
}

void RenameWindow::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (yesButton->isEnabled())
        yesButton->triggerClick();
}

void RenameWindow::buttonClicked(juce::Button* button)
{
    if (button == yesButton.get())
    {
        // The text is stored as typed, with any trailing blanks that isInUse ignored during the
        // check.
        result = targetEditor->getText();
        exitModalState(1);
    }
    else if (button == noButton.get())
    {
        exitModalState(0);
    }
    // The frame's own buttons are left alone here: a rename is not the moment to open web pages.
}
} // namespace zavori
