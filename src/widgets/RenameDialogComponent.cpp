/*
 * Builds the rename dialog. It proposes a filtered, numbered name that clashes with none in use,
 * and re-checks the text on each edit to enable or disable the Yes buttons. Any button writes the
 * name for a Yes and ends the modal state with a code that depends on whether the for-all buttons
 * are shown. Filtering and numbering are static, so they run without a window.
 */
#include "widgets/RenameDialogComponent.h"

#include "widgets/DialogButtonPictures.h"
#include "widgets/DialogControls.h"
#include "widgets/WidgetEnvironment.h"

namespace zavori
{
namespace
{
// Given to the editor as the characters it accepts; filterName keeps the same set, turning
// anything else into the blank that is part of it.
const juce::String allowedNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- ";
const juce::String askText = "Do you want to rename this file ?";
} // namespace

juce::String RenameDialogComponent::filterName(const juce::String& name)
{
    juce::String result;
    // Each output character is a single byte, so the input's UTF-8 size is always enough room.
    result.preallocateBytes(name.getNumBytesAsUTF8());
    for (auto c : name)
    {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        result += keep ? c : (juce::juce_wchar) ' ';
    }
    return result;
}

juce::String RenameDialogComponent::makeUniqueName(const juce::String& name, const juce::StringArray& namesInUse,
                                                   int maxLength)
{
    auto result = filterName(name).substring(0, maxLength);

    for (const auto& entry : namesInUse)
    {
        // Only an entry equal to the name with its trailing blanks dropped counts as a clash, and
        // the comparison is case-sensitive.
        if (result.trimEnd() != entry)
            continue;

        // Example with maxLength 10 and "Bass" in use: "Bass" becomes "Bass  " and stays whole
        // under the cut to 9. A name already at maxLength gets no blanks and loses its last
        // character to leave room for one digit.
        if (result.length() < maxLength)
            result += "  ";
        result = result.substring(0, maxLength - 1);

        for (int n = 1;; ++n)
        {
            const auto candidate = result + juce::String(n);
            if (! namesInUse.contains(candidate))
            {
                result = candidate;
                break;
            }
            // Before a number with one more digit, the base is cut so that base and number stay
            // within maxLength. With a 9-character base and 10 characters allowed, going from 9 to
            // 10 cuts the base to 8.
            const int nextDigits = juce::String(n + 1).length();
            if (result.length() + nextDigits > maxLength)
                result = result.substring(0, juce::jmax(0, maxLength - nextDigits));
        }
    }
    return result;
}

juce::String RenameDialogComponent::getUniqueName(const juce::String& name) const
{
    return makeUniqueName(name, namesInUse, maxLength);
}

RenameDialogComponent::RenameDialogComponent(const juce::String& file, juce::String* newNameOut,
                                             const juce::StringArray& names, int maximumLength, bool withForAll)
    : juce::TopLevelWindow("Update Window", true),
      maxLength(maximumLength),
      fileName(file),
      newName(newNameOut),
      namesInUse(names),
      forAll(withForAll)
{
    // The scale is read once here, and the window size below is derived from it.
    scale = WidgetEnvironment::current().getGuiScale();

    styleDialogLabel(messageLabel);
    messageLabel.setText("To proceed, the file \"" + fileName + "\" needs to be renamed.", juce::dontSendNotification);
    addAndMakeVisible(messageLabel);

    setUpDialogNameEditor(nameEditor, *this, maxLength, allowedNameCharacters);
    // Set without a change message, so textEditorTextChanged does not run; the status label below
    // starts on the question and the Yes buttons stay enabled.
    nameEditor.setText(getUniqueName(fileName), false);
    addAndMakeVisible(nameEditor);

    auto addButton = [this](juce::ImageButton& button, const char* up, const char* down, int width)
    {
        addAndMakeVisible(button);
        setDialogButtonPictures(button, up, down, width, 24, false);
        button.addListener(this);
    };
    addButton(yesButton, "btnyes_up_png", "btnyes_down_png", 54);
    // The for-all buttons are added, pictured and listened to only with forAll; otherwise they
    // exist unshown.
    if (forAll)
        addButton(yesForAllButton, "button_yes_for_all_png", "button_yes_for_all_pressed_png", 109);
    addButton(noButton, "btnno_up_png", "btnno_down_png", 54);
    if (forAll)
        addButton(noForAllButton, "button_no_for_all_png", "button_no_for_all_pressed_png", 109);

    styleDialogLabel(statusLabel);
    statusLabel.setText(askText, juce::dontSendNotification);
    addAndMakeVisible(statusLabel);

    setSize((int) (500.0f * scale), (int) (220.0f * scale));
}

RenameDialogComponent::~RenameDialogComponent()
{
    nameEditor.removeListener(this);
    // All four buttons are gone through, whether forAll added them or not.
    for (auto* button : { &yesButton, &noButton, &yesForAllButton, &noForAllButton })
        button->removeListener(this);
}

void RenameDialogComponent::paint(juce::Graphics& g)
{
    paintUpdateWindowFace(g, scale);
}

void RenameDialogComponent::resized()
{
    setScaledBoundsWithFont(&messageLabel, 25, 10, 450, 68, 20);
    // A maximum length of 16 or more gets the full-width field. A shorter one gets a 150-wide
    // field centred in the 500-wide design: 175 + 150 + 175.
    if (maxLength >= 16)
        setScaledBoundsForTextEditor(&nameEditor, 25, 84, 450, 28, 20);
    else
        setScaledBoundsForTextEditor(&nameEditor, 175, 84, 150, 28, 20);
    setScaledBoundsWithFont(&statusLabel, 32, 116, 450, 48, 20);

    if (forAll)
    {
        setScaledBounds(&noButton, 25, 170, 54, 24);
        setScaledBounds(&noForAllButton, 120, 170, 109, 24);
        setScaledBounds(&yesButton, 275, 170, 54, 24);
        setScaledBounds(&yesForAllButton, 370, 170, 109, 24);
    }
    else
    {
        setScaledBounds(&noButton, 110, 170, 54, 24);
        setScaledBounds(&yesButton, 336, 170, 54, 24);
    }
}

void RenameDialogComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    const auto text = editor.getText();
    juce::String status = askText;
    bool acceptable = true;

    // An empty text, or one that equals a name in use once its trailing blanks are dropped,
    // disables both Yes buttons. This is the same rule makeUniqueName avoids.
    if (text.isEmpty())
    {
        status = "Invalid name.";
        acceptable = false;
    }
    else if (namesInUse.contains(text.trimEnd()))
    {
        status = "This name is already in use.";
        acceptable = false;
    }

    statusLabel.setText(status, juce::dontSendNotification);
    yesButton.setEnabled(acceptable);
    yesForAllButton.setEnabled(acceptable);
}

void RenameDialogComponent::buttonClicked(juce::Button* button)
{
    const bool yes = button == &yesButton || button == &yesForAllButton;
    // Only a Yes writes the name, and only when a target was given; the text goes as typed,
    // trailing blanks included.
    if (yes && newName != nullptr)
        *newName = nameEditor.getText();

    int result;
    // With forAll the codes are Yes 0, Yes for all 1, No 2 and anything else 3. Without it, a Yes
    // is 1 and No is 0, so the same Yes button reports a different code in each layout.
    if (forAll)
        result = button == &yesButton ? 0 : button == &yesForAllButton ? 1 : button == &noButton ? 2 : 3;
    else
        result = yes ? 1 : 0;
    exitModalState(result);
}
} // namespace zavori
