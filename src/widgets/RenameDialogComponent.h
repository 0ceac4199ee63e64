#pragma once

#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** Asks for a new name for a file whose name is taken or not acceptable (user impulse files sent
    to a unit). A borderless desktop window named "Update Window", sized by the window-scale factor
    of the widget environment at construction; the caller centres it, runs it modally, reads the
    result and, for a "Yes", the accepted name written to *newName:

    two buttons: Yes 1, No 0
    four buttons (forAll): Yes 0, Yes for all 1, No 2, No for all 3 */
class RenameDialogComponent : public juce::TopLevelWindow,
                              public juce::Button::Listener,
                              public juce::TextEditor::Listener,
                              public ResizableEditor
{
public:
    RenameDialogComponent(const juce::String& fileName, juce::String* newName, const juce::StringArray& namesInUse,
                          int maxLength, bool forAll);
    ~RenameDialogComponent() override;

    /** The name filtered, cut to maxLength and numbered out of namesInUse. */
    juce::String getUniqueName(const juce::String& name) const;

    /** Every character other than an ASCII letter, a digit or '-' becomes a blank. */
    static juce::String filterName(const juce::String& name);
    /** The filtered name cut to maxLength; when it clashes with an entry of namesInUse (trailing
        blanks aside, case-sensitive), two blanks and the first free number 1, 2, ... are appended,
        the name being cut so that the whole keeps at most maxLength characters. */
    static juce::String makeUniqueName(const juce::String& name, const juce::StringArray& namesInUse, int maxLength);

    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    juce::ImageButton& getYesButton() noexcept { return yesButton; }
    juce::ImageButton& getNoButton() noexcept { return noButton; }
    juce::ImageButton& getYesForAllButton() noexcept { return yesForAllButton; }
    juce::ImageButton& getNoForAllButton() noexcept { return noForAllButton; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void buttonClicked(juce::Button*) override;

    const int maxLength;
    const juce::String fileName;
    juce::String* const newName;
    const juce::StringArray namesInUse;
    const bool forAll;

private:
    juce::Label messageLabel { "new label" };
    juce::TextEditor nameEditor { "new text editor" };
    juce::ImageButton yesButton { "Yes" }, noButton { "No" }, yesForAllButton { "Yes for all" },
        noForAllButton { "No for all" };
    juce::Label statusLabel { "new label" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RenameDialogComponent)
};
} // namespace zavori
