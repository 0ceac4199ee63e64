#pragma once

#include "data/DeviceType.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/PresetSaveService.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The small panel with which the single-channel simulation editor saves the current settings:
    into one of the unit's preset slots under a new name, or into a .top file on the computer. The
    editor adds it visible over its page at (82, 82, 180, 222) design pixels with setScaledBounds;
    the panel hides itself when the user confirms or cancels. The slots and the length of a name
    are the family's: two-channel units get slots "00".."99" and 13-character names, the others
    "01".."128" and 32 characters. Window scale and device type come from the widget environment,
    the rest from the preset-save service. Message thread only. */
class SavePresetComp : public juce::Component,
                       public juce::Button::Listener,
                       public ResizableEditor,
                       public juce::TextEditor::Listener
{
public:
    /** Over the installed preset-save service. */
    SavePresetComp();
    explicit SavePresetComp(PresetSaveService& service);
    ~SavePresetComp() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void buttonClicked(juce::Button*) override;
    void parentHierarchyChanged() override;

    /** The name proposed at construction. */
    juce::String presetName;
    /** On: save to the unit; off: save to the computer. */
    bool saveToUnit;

    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::Label& getRenameLabel() noexcept { return renameLabel; }
    juce::Label& getSaveLabel() noexcept { return saveLabel; }
    CorvaneDrawableButton& getOkButton() noexcept { return okButton; }
    CorvaneDrawableButton& getCancelButton() noexcept { return cancelButton; }
    CorvaneDrawableButton& getTargetButton() noexcept { return targetButton; }
    CorvaneComboBox& getSlotBox() noexcept { return slotBox; }

    /** The characters a preset name may hold. */
    static const char* const allowedNameCharacters;

private:
    void fillSlots();
    void showUnitControls(bool show);
    juce::Font panelFont() const;

    PresetSaveService& service;
    const DeviceType deviceType;
    juce::TextEditor nameEditor { "Rename TextEditor" };
    juce::Label renameLabel { "rename label", "RENAME :" };
    juce::Label saveLabel { "save label", "SAVE PRESET TO :" };
    CorvaneDrawableButton okButton { "SavePresetComp: OK Button" };
    CorvaneDrawableButton cancelButton { "SavePresetComp: Cancel Button" };
    CorvaneDrawableButton targetButton { "SavePresetComp: Save Target Button" };
    CorvaneComboBox slotBox { "Preset Combo Box", false, nullptr, false };
    juce::String unitNameProposal;
    bool focusTaken = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SavePresetComp)
};
} // namespace zavori
