/*
 * Saves the current settings either into a unit preset slot, under the name typed in the editor,
 * or into a file, with the target toggle choosing between the two. The constructor fills the slot
 * box from the service's unit preset names and current preset number. It takes the starting target
 * from the service and shows the slot box, rename label and editor only for the unit target. With
 * the unit target, Ok needs a selected slot, marks the preset list changed and saves the
 * upper-cased text. With the file target, Ok saves under presetName. Ok or Cancel then hide the
 * panel, and resized rereads the scale and redoes the layout.
 */
#include "widgets/SavePresetComp.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/DialogControls.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// Resource font used for every text on the panel.
constexpr const char* panelFace = "corvane_sans_1";
} // namespace

// Letters, digits and space only; no brackets or hyphens.
const char* const SavePresetComp::allowedNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ 1234567890";

SavePresetComp::SavePresetComp() : SavePresetComp(PresetSaveService::current())
{
}

// saveToUnit comes straight from the service, before the body uses it for presetName and the
// control visibility.
SavePresetComp::SavePresetComp(PresetSaveService& s)
    : saveToUnit(s.isCurrentPresetOnUnit()), service(s), deviceType(WidgetEnvironment::current().getDeviceType())
{
    scale = WidgetEnvironment::current().getGuiScale();

    // Ok and Cancel show the same picture on and off; only the pressed one differs.
    okButton.setOnOffImages(loadResourceImageOrStandIn("button_ok_png", 39, 24, "OK"),
                            loadResourceImageOrStandIn("button_ok_png", 39, 24, "OK"),
                            loadResourceImageOrStandIn("button_ok_pressed_png", 39, 24, "OK"),
                            loadResourceImageOrStandIn("button_ok_pressed_png", 39, 24, "OK"));
    cancelButton.setOnOffImages(loadResourceImageOrStandIn("button_cancel_png", 72, 24, "CANCEL"),
                                loadResourceImageOrStandIn("button_cancel_png", 72, 24, "CANCEL"),
                                loadResourceImageOrStandIn("button_cancel_pressed_png", 72, 24, "CANCEL"),
                                loadResourceImageOrStandIn("button_cancel_pressed_png", 72, 24, "CANCEL"));
    // Off pictures show the computer and on pictures the unit, matching saveToUnit.
    targetButton.setOnOffImages(loadResourceImageOrStandIn("button_computer_png", 108, 28, "COMPUTER"),
                                loadResourceImageOrStandIn("button_corvane_png", 108, 28, "UNIT"),
                                loadResourceImageOrStandIn("button_computer_pressed_png", 108, 28, "COMPUTER"),
                                loadResourceImageOrStandIn("button_corvane_pressed_png", 108, 28, "UNIT"));
    for (auto* button : { &okButton, &cancelButton, &targetButton })
    {
        button->addListener(this);
        addAndMakeVisible(button);
    }

    // The name length is the two-channel family's when the device is two-channel, otherwise the
    // other family's.
    setUpDialogNameEditor(nameEditor, *this, UnitFamily::presetNumbersOf(UnitFamily::isTwoChannel(deviceType)).nameLength,
                          allowedNameCharacters);
    nameEditor.setFont(panelFont());
    // Added hidden; showUnitControls decides whether it is shown.
    addChildComponent(nameEditor);

    for (auto* label : { &renameLabel, &saveLabel })
        styleDialogLabel(*label, panelFont());
    addChildComponent(renameLabel);
    addAndMakeVisible(saveLabel);

    slotBox.setEditableText(false);
    slotBox.setJustificationType(juce::Justification::centredLeft);
    slotBox.setTextWhenNothingSelected("(Choose a slot)");
    slotBox.setTextWhenNoChoicesAvailable("(no choices)");
    // "NN" and a name of up to 13 characters in the box's width.
    slotBox.getProperties().set(comboFontToHeightProperty, 0.6f);
    addChildComponent(slotBox);
    // Must run before presetName is chosen, since it fills unitNameProposal.
    fillSlots();

    // For the unit target, the current slot's name; otherwise the current preset file's name
    // without extension.
    presetName = saveToUnit ? unitNameProposal : service.getCurrentPresetFile().getFileNameWithoutExtension();

    nameEditor.setText(presetName, false);
    nameEditor.setSelectAllWhenFocused(true);
    // No notification, so buttonClicked does not run here; showUnitControls is called directly
    // instead.
    targetButton.setToggleState(saveToUnit, juce::dontSendNotification);
    showUnitControls(saveToUnit);
}

SavePresetComp::~SavePresetComp()
{
    nameEditor.removeListener(this);
}

// Item ids are slot index + 1, which keeps id 0 free for "nothing selected"; single-channel labels
// count from 01, two-channel from 00.
void SavePresetComp::fillSlots()
{
    const auto names = service.getUnitPresetNames();
    int slot = -1;

    if (UnitFamily::isSingleChannel(deviceType))
    {
        const auto presets = UnitFamily::presetNumbersOf(false);
        for (int i = 1; i <= presets.count; ++i)
            slotBox.addItem(juce::String(i).paddedLeft('0', 2) + " " + names[i - 1].trimEnd(), i);
        // When the current preset number is the edit-buffer mark, the slot the buffer came from is
        // used.
        slot = service.getParameterValue(PelkaParameter::setupPreset);
        if (slot == presets.editBufferMark)
            slot = service.getParameterValue(PelkaParameter::setupPresetSource);
    }
    else if (UnitFamily::isTwoChannel(deviceType))
    {
        for (int i = 1; i <= UnitFamily::presetNumbersOf(true).count; ++i)
            slotBox.addItem(juce::String(i - 1).paddedLeft('0', 2) + " " + names[i - 1].trimEnd(), i);
        slot = service.getParameterValue(ZTParameter::setupPreset);
    }
    else
    {
        // Other device types get no items and no selection, and unitNameProposal stays empty.
        return;
    }

    // Asynchronous, so the box's listeners hear of the selection after construction rather than
    // during it.
    slotBox.setSelectedId(slot + 1, juce::sendNotificationAsync);
    // names is indexed by the 0-based slot.
    unitNameProposal = names[slot].trimEnd();
}

void SavePresetComp::showUnitControls(bool show)
{
    slotBox.setVisible(show);
    nameEditor.setVisible(show);
    renameLabel.setVisible(show);
}

juce::Font SavePresetComp::panelFont() const
{
    return makeResourceFont(panelFace, 18.0f * scale);
}

// focusTaken makes the grab happen once, the first time the editor is showing, which it is only
// with the unit target.
void SavePresetComp::parentHierarchyChanged()
{
    // The name editor can take the focus only once the panel is on screen.
    if (! focusTaken && nameEditor.isShowing())
    {
        focusTaken = true;
        nameEditor.grabKeyboardFocus();
    }
}

void SavePresetComp::paint(juce::Graphics& g)
{
    // Exact comparisons with 0.75 and 0.5 pick the smaller art; any other scale stretches the
    // full-size picture.
    const float currentScale = scale;
    const int w = getWidth(), h = getHeight();

    if (UnitFamily::isTwoChannel(deviceType))
    {
        // Two-channel units have only a medium and a full picture; the full one is stretched at
        // 0.5 too.
        const auto picture = loadResourceImage(currentScale == 0.75f ? "ztsavepreset_m_png" : "ztsavepreset_png");
        if (picture.isValid())
            g.drawImage(picture, 0, 0, w, h, 0, 0, picture.getWidth(), picture.getHeight());
        return;
    }

    if (currentScale == 0.75f)
    {
        if (const auto picture = loadResourceImage("pelkasavepreset_m_png"); picture.isValid())
            g.drawImage(picture, 0, 0, w, h, 2, 3, w, h);
    }
    else if (currentScale == 0.5f)
    {
        if (const auto picture = loadResourceImage("pelkasavepreset_s_png"); picture.isValid())
            g.drawImage(picture, 0, 0, w, h, 1, 1, w, h);
    }
    else if (const auto picture = loadResourceImage("pelkasavepreset_png"); picture.isValid())
    {
        g.drawImage(picture, 0, 0, w, h, 0, 0, picture.getWidth(), picture.getHeight());
    }
}

void SavePresetComp::resized()
{
    // The scale is reread because the window scale can change after construction, and everything
    // below depends on it.
    scale = WidgetEnvironment::current().getGuiScale();

    setScaledBoundsForDrawableButton(&cancelButton, 12, 180, 1.0f);
    setScaledBoundsForDrawableButton(&okButton, 132, 180, 1.0f);
    setScaledBoundsForDrawableButton(&targetButton, 36, 56, 1.0f);
    setScaledBounds(&saveLabel, 6, 34, 168, 26);
    // A scaled margin of 2 design pixels on each side.
    saveLabel.setBorderSize({ 0, scaled(2), 0, scaled(2) });
    setScaledBounds(&slotBox, 22, 86, 136, 20);
    setScaledBounds(&renameLabel, 22, 120, 136, 20);
    setScaledBounds(&nameEditor, 18, 142, 144, 20);

    const auto font = panelFont();
    saveLabel.setFont(font);
    renameLabel.setFont(font);
    nameEditor.applyFontToAllText(font);
    // The field is as high as its font: the line is centred in it, rather than 4 pixels down
    // inside a border, or it loses its descenders at every size.
    nameEditor.setBorder({ 0, 1, 0, 3 });
    const int lineRoom = nameEditor.getHeight();
    // The top indent centres the line: at scale 1, a 20-pixel field with an 18-pixel font gets (20
    // - 18) / 2 = 1.
    nameEditor.setIndents(nameEditor.getLeftIndent(), juce::jmax(0, (int) ((float) lineRoom - font.getHeight()) / 2));
}

void SavePresetComp::textEditorReturnKeyPressed(juce::TextEditor&)
{
    okButton.triggerClick();
}

void SavePresetComp::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    cancelButton.triggerClick();
}

void SavePresetComp::buttonClicked(juce::Button* button)
{
    if (button == &okButton)
    {
        if (saveToUnit)
        {
            const int id = slotBox.getSelectedId();
            // Without a slot, Ok only sets a tooltip and the panel stays open.
            if (id <= 0)
            {
                okButton.setTooltip("Please choose a slot first");
                return;
            }
            // The list is marked changed before the save call.
            service.setPresetListChanged();
            // The slot index is id - 1, and the name goes to the unit in upper case.
            service.savePresetToUnit(id - 1, nameEditor.getText().toUpperCase());
        }
        else
        {
            // Uses the name proposed at construction; the editor is hidden for this target.
            service.savePresetToFile(presetName);
        }
        setVisible(false);
    }
    else if (button == &cancelButton)
    {
        setVisible(false);
    }
    else if (button == &targetButton)
    {
        // Follows the toggle's new state and shows or hides the unit controls to match.
        saveToUnit = targetButton.getToggleState();
        showUnitControls(saveToUnit);
    }
}
} // namespace zavori
