#pragma once

#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** Offers, when a preset file of the same name already exists in the target folder, to replace
    it, save under another name or skip it, optionally for all following files. A borderless
    desktop window named "Update Window" that opens with "Replace it" chosen; Return is Ok, Escape
    chooses "Do Nothing". Ok ends the modal state with 1 (replace), 2 (rename to *newName + ".top"
    in the same folder) or 3 (skip), plus 10 with "Apply to all"; *newName receives the editor's
    text. */
class ReplaceDialogComponent : public juce::TopLevelWindow,
                               public juce::Button::Listener,
                               public juce::TextEditor::Listener,
                               public ResizableEditor
{
public:
    ReplaceDialogComponent(const juce::String& filePath, juce::String* newName);
    ~ReplaceDialogComponent() override;

    /** The first free name of the file's folder of the form name + " (n)" + extension, n = 2, 3, ...
        (a name already ending in a bracketed number counts on from it). */
    static juce::File nextFreeSibling(const juce::File& file);

    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    juce::ImageButton& getOkButton() noexcept { return okButton; }
    juce::ToggleButton& getReplaceButton() noexcept { return replaceButton; }
    juce::ToggleButton& getRenameButton() noexcept { return renameButton; }
    juce::ToggleButton& getDoNothingButton() noexcept { return doNothingButton; }
    juce::ToggleButton& getApplyToAllButton() noexcept { return applyToAllButton; }

    void paint(juce::Graphics&) override;
    void resized() override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;

    const juce::String filePath;
    juce::String* const newName;
    const juce::File existingFile;

private:
    void updateOkForRename();
    void storeNewName();

    juce::Label messageLabel { "new label" };
    juce::TextEditor nameEditor { "new text editor" };
    juce::ImageButton okButton;
    juce::ToggleButton replaceButton { "Replace it" }, renameButton { "Rename it" }, doNothingButton { "Do Nothing" },
        applyToAllButton { "Apply to all" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReplaceDialogComponent)
};
} // namespace zavori
