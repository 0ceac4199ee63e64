/*
 * Asks what to do when a file of the same name already exists. The constructor builds a scaled
 * modal window, proposes a free name from nextFreeSibling, and clicks the replace choice, which
 * runs buttonClicked once before the user sees anything. The three choices share one radio group,
 * so choosing one also reports the others as clicked, and buttonClicked ignores those off reports.
 * With the rename choice, Ok stays disabled while the name is empty or names an existing .top file
 * in the same folder. Ok writes the editor text through newName and ends the modal state with 1, 2
 * or 3, plus 10 with apply to all.
 */
#include "widgets/ReplaceDialogComponent.h"

#include "platform/NumberText.h"

#include "widgets/DialogButtonPictures.h"
#include "widgets/DialogControls.h"
#include "widgets/WidgetEnvironment.h"

namespace zavori
{
namespace
{
// Letters, digits, hyphen, space and round brackets, so the proposed "name (n)" form can be typed
// and edited.
const juce::String allowedNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- ()";
// Ties the three choice buttons into one radio group, so turning one on turns the other two off.
constexpr int choiceGroup = 1;
} // namespace

// Counts on from a trailing bracketed number, or from 1, and pre-increments, so the first name
// tried is one above it: "Take.top" tries "Take (2).top" and "Take (7).top" tries "Take (8).top".
juce::File ReplaceDialogComponent::nextFreeSibling(const juce::File& file)
{
    auto stem = file.getFileNameWithoutExtension();
    const auto extension = file.getFileExtension();
    int number = 1;

    // Trailing spaces are dropped so that "Take (3) " still counts as numbered.
    const auto trimmed = stem.trimEnd();
    const int open = trimmed.lastIndexOfChar('(');
    if (trimmed.endsWithChar(')') && open >= 0)
    {
        // The text between the last '(' and the final ')', e.g. "12" for "Mix (12)".
        const auto digits = trimmed.substring(open + 1, trimmed.length() - 1);
        if (digits.isNotEmpty() && digits.containsOnly("0123456789"))
        {
            // Clamped to 1..1000000, and digits that cannot be read give the upper bound, so the
            // increment below stays far from int overflow.
            number = (int) juce::jlimit((juce::int64) 1, (juce::int64) 1000000, NumberText::readInt64(digits).value_or(1000000));
            // Drops the bracket and the space before it, so "Mix (12)" continues as "Mix (13)" and
            // not "Mix (12) (2)".
            stem = trimmed.substring(0, open).trimEnd();
        }
    }

    // Probes the folder one number at a time until a name is free; the returned file is not
    // created here.
    const auto folder = file.getParentDirectory();
    juce::File candidate;
    do
        candidate = folder.getChildFile(stem + " (" + juce::String(++number) + ")" + extension);
    while (candidate.exists());
    return candidate;
}

// newNameOut may be null, in which case the chosen name is not reported (see storeNewName).
ReplaceDialogComponent::ReplaceDialogComponent(const juce::String& path, juce::String* newNameOut)
    : juce::TopLevelWindow("Update Window", true), filePath(path), newName(newNameOut), existingFile(path)
{
    // Read once; setSize and resized both follow this value.
    scale = WidgetEnvironment::current().getGuiScale();

    styleDialogLabel(messageLabel);
    messageLabel.setText("There is already a file named \"" + existingFile.getFileNameWithoutExtension()
                             + "\" in your folder. What do you want to do?",
                         juce::dontSendNotification);
    addAndMakeVisible(messageLabel);

    // Hands the 256-character limit and the allowed character set to the shared dialog setup.
    setUpDialogNameEditor(nameEditor, *this, 256, allowedNameCharacters);
    addAndMakeVisible(nameEditor);
    // A name is proposed only when the clashing file is on disk; the true argument asks the editor
    // for a change message.
    if (existingFile.exists())
        nameEditor.setText(nextFreeSibling(existingFile).getFileNameWithoutExtension(), true);

    addAndMakeVisible(okButton);
    setDialogButtonPictures(okButton, "button_ok_png", "button_ok_pressed_png", 39, 24, false);
    // Return presses Ok from anywhere in the window, not only from the editor.
    okButton.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    okButton.addListener(this);

    for (auto* choice : { &replaceButton, &renameButton, &doNothingButton })
    {
        addAndMakeVisible(*choice);
        choice->setRadioGroupId(choiceGroup);
        choice->addListener(this);
    }
    // Escape only selects the skip choice; Ok still has to be pressed to close.
    doNothingButton.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
    // Has no listener; its state is read only when Ok is pressed.
    addAndMakeVisible(applyToAllButton);
    // A focused choice would take Return for itself; Return belongs to Ok.
    for (auto* toggle : { &replaceButton, &renameButton, &doNothingButton, &applyToAllButton })
        toggle->setWantsKeyboardFocus(false);

    // 500 x 220 design pixels; at scale 0.75 that is 375 x 165.
    setSize((int) (500.0f * scale), (int) (220.0f * scale));

    // Goes through the normal click path, so the editor is hidden and the proposal stored just as
    // after a user click.
    replaceButton.triggerClick();
}

ReplaceDialogComponent::~ReplaceDialogComponent()
{
    nameEditor.removeListener(this);
    for (juce::Button* button : { (juce::Button*) &okButton, (juce::Button*) &replaceButton,
                                  (juce::Button*) &renameButton, (juce::Button*) &doNothingButton })
        button->removeListener(this);
}

void ReplaceDialogComponent::paint(juce::Graphics& g)
{
    paintUpdateWindowFace(g, scale);
}

void ReplaceDialogComponent::resized()
{
    setScaledBoundsWithFont(&messageLabel, 25, 12, 450, 63, 20);
    setScaledBounds(&replaceButton, 25, 80, 109, 24);
    setScaledBounds(&renameButton, 25, 115, 109, 24);
    setScaledBounds(&doNothingButton, 25, 150, 109, 24);
    setScaledBoundsForTextEditor(&nameEditor, 150, 113, 285, 26, 20);
    setScaledBounds(&okButton, 150, 180, 39, 24);
    setScaledBounds(&applyToAllButton, 200, 180, 109, 24);
}

void ReplaceDialogComponent::storeNewName()
{
    if (newName != nullptr)
        *newName = nameEditor.getText();
}

// The candidate is "<text>.top" beside the existing file, whatever that file's own extension is.
void ReplaceDialogComponent::updateOkForRename()
{
    const auto text = nameEditor.getText();
    okButton.setEnabled(text.isNotEmpty()
                        && ! existingFile.getParentDirectory().getChildFile(text + ".top").exists());
}

// Only the rename choice checks the name; for the other choices any text leaves Ok enabled.
void ReplaceDialogComponent::textEditorTextChanged(juce::TextEditor&)
{
    if (renameButton.getToggleState())
        updateOkForRename();
    else
        okButton.setEnabled(true);
}

void ReplaceDialogComponent::textEditorReturnKeyPressed(juce::TextEditor&)
{
    okButton.triggerClick();
}

void ReplaceDialogComponent::buttonClicked(juce::Button* button)
{
    // A choice that gets chosen turns the others off, which reports them as clicked too.
    if (button != &okButton && ! button->getToggleState())
        return;

    if (button == &replaceButton)
    {
        okButton.setEnabled(true);
        // Stored here too, so newName holds the proposal even when replacing.
        storeNewName();
        nameEditor.setVisible(false);
    }
    else if (button == &renameButton)
    {
        storeNewName();
        nameEditor.setVisible(true);
        // Runs after the editor is shown, so an empty or taken name disables Ok at once.
        updateOkForRename();
    }
    else if (button == &doNothingButton)
    {
        okButton.setEnabled(true);
        nameEditor.setVisible(false);
    }
    else if (button == &okButton)
    {
        storeNewName();
        // Until a choice is made nothing is touched.
        int result = replaceButton.getToggleState() ? 1 : renameButton.getToggleState() ? 2 : 3;
        // Example: rename with apply to all gives 2 + 10 = 12.
        if (applyToAllButton.getToggleState())
            result += 10;
        exitModalState(result);
    }
}
} // namespace zavori
