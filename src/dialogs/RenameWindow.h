#pragma once

#include "dialogs/QuorleDialogWindow.h"

namespace zavori
{
/** Asks for a new name when a user impulse about to be sent to the unit has the name of one the
    unit holds already. It proposes a free name built from the file's name (letters, digits, "-"
    and blanks, at most maxLength characters, a number added until it is free); the user may
    change it. Result 1: `result` holds the editor's text as typed; 0: declined, `result`
    unchanged. Escape is "No", Return "Yes" (nothing while "Yes" is disabled). */
class RenameWindow : public QuorleDialogWindow
{
public:
    RenameWindow(const juce::String& fileName, juce::String& result, const juce::StringArray& namesInUse, int maxLength);
    ~RenameWindow() override;

    void buttonClicked(juce::Button* button) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

    /** The name proposed for fileName: characters outside the allowed set become blanks, the
        name is cut to maxLength, and while it (without trailing blanks) is in use two blanks and
        then a number are added, shortening it where the number would not fit. */
    static juce::String proposeName(const juce::String& fileName, const juce::StringArray& namesInUse, int maxLength);

    static constexpr const char* allowedCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- ";

    juce::TextEditor& getEditor() const noexcept { return *targetEditor; }
    juce::Label& getConfirmLabel() const noexcept { return *confirmLabel; }
    juce::TextButton& getYesButton() const noexcept { return *yesButton; }
    juce::TextButton& getNoButton() const noexcept { return *noButton; }

private:
    int maxLength;
    juce::String fileName;
    juce::String& result;
    juce::StringArray namesInUse;

    std::unique_ptr<juce::Label> titleLabel, messageLabel, confirmLabel;
    std::unique_ptr<juce::TextEditor> targetEditor;
    std::unique_ptr<juce::TextButton> noButton, yesButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RenameWindow)
};
} // namespace zavori
