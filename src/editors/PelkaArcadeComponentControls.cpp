/*
 * Routes the page's controls to the unit. Slider, combo box and key events end in
 * setParameterValue, either through sendArcadeParameter or through the choose helpers, and then
 * refresh the fly-case list that shows that parameter. Room and microphone choices also update
 * their label and picture, and a microphone change resends a computer cabinet. A preset chosen
 * from the menu is played from its file; depending on one of the loaded values, its cabinet is
 * then looked up among the filter's entries, made current, and loaded in preview with a warning
 * when the unit does not hold it.
 */
#include "editors/PelkaArcadeComponent.h"

#include "data/DeviceTables.h"
#include "editors/ArcadeNudge.h"
#include "editors/CabinetRecords.h"
#include "editors/ParameterControls.h"
#include "editors/PresetFileChoice.h"
#include "platform/LogWriter.h"
#include "widgets/ComboBoxSelection.h"

// The controls to the unit: knobs, the room, microphone and cabinet menus, the search field and
// the keys; the preset menu and presets loaded from the computer.
namespace zavori
{
void PelkaArcadeComponent::sendArcadeParameter(int number, int value)
{
    setParameterValue(number, value);
    // Only the cabinet, room and microphone parameters have a list to refresh; other numbers are
    // just sent.
    if (number == PelkaParameter::cabinet)
        refreshFlyCaseList(ArcadeFlyCase::cabinetList);
    else if (number == PelkaParameter::reverbRoom)
        refreshFlyCaseList(ArcadeFlyCase::roomList);
    else if (number == PelkaParameter::microphone)
        refreshFlyCaseList(ArcadeFlyCase::microphoneList);
}

void PelkaArcadeComponent::sliderValueChanged(juce::Slider* slider)
{
    const int number = ParameterControls::numberOf(*slider);
    // A slider with no bound parameter gives a negative number and is ignored.
    if (number < 0)
        return;
    // The value sent is the slider's table value, not its raw position.
    sendArcadeParameter(number, ParameterControls::tableValueOf(*slider));
}

void PelkaArcadeComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box == reverbTypeComboBox)
        chooseRoom(reverbTypeComboBox->getSelectedId());
    else if (box == micComboBox)
        chooseMicrophone(micComboBox->getSelectedId());
    else if (box == cabComboBox)
        selectCabinetAt(getRawSelectedId(*cabComboBox) - 1);
    else if (box == presetComboBox)
        handlePresetChoice();
}

void PelkaArcadeComponent::chooseRoom(int id)
{
    // Only ids 1 to 8 pass; an empty selection (id 0) returns. For example, id 3 sends room 2 and
    // shows name 2.
    if (! juce::isPositiveAndBelow(id - 1, 8))
        return;
    setParameterValue(PelkaParameter::reverbRoom, id - 1);
    refreshFlyCaseList(ArcadeFlyCase::roomList);
    reverbTypeLabel->setText(reverbRoomNames[(size_t) id - 1], juce::dontSendNotification);
    // The new picture is set before the cross-fade starts, so the fade runs toward it.
    currentRoomImage = roomPicture(id);
    crossFadeRoomBackground();
    repaint();
}

void PelkaArcadeComponent::chooseMicrophone(int id)
{
    const int m = id - 1;
    const int current = getParameterValue(PelkaParameter::microphone);
    // An empty selection, or the microphone already set, does nothing, so the cabinet is not
    // resent for no change.
    if (m < 0 || m == current)
        return;
    // The menu's step from one end to the other is one row of the open list.
    if (flyCase.getMode() == ArcadeFlyCase::microphoneList)
    {
        // The step from 7 to 0 (d = -7) scrolls like the step from 6 to 7 (d = 1), and the step
        // from 0 to 7 (d = 7) scrolls like 1 to 0. Jumps of more than one leave the rows where
        // they are.
        const int d = m - current;
        if (d == 1 || d == -7)
            scrollMicrophoneRows(-1);
        else if (d == -1 || d == 7)
            scrollMicrophoneRows(1);
    }
    setParameterValue(PelkaParameter::microphone, m);
    refreshFlyCaseList(ArcadeFlyCase::microphoneList);
    showMicrophone(microphoneFamily(m));
    // A computer cabinet is converted with its microphone: the unit needs it again.
    const auto cabinet = session.getCurrentCabinet(-1);
    // Only a cabinet kept on the computer is sent again; unit and online cabinets are not.
    if (cabinet.location == locationComputer)
        session.sendComputerCabinet(cabinet.name, -1);
}

int PelkaArcadeComponent::microphoneFamily(int microphone)
{
    // Numbers outside 0..7 count as family 0.
    if (! juce::isPositiveAndBelow(microphone, 8))
        return 0;
    const auto cabinet = session.getCurrentCabinet(-1);
    // The table is chosen the same way as in fillMicrophoneMenu, so the family matches the menu's
    // entry.
    const auto table = cabinet.location == locationOnline ? session.getPreviewMicrophoneTable(-1) : session.getMicrophoneTable(0);
    return juce::jlimit(0, 3, table[(size_t) microphone].kind);
}

bool PelkaArcadeComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Command-F opens the cabinet list and selects the whole search text: the caret goes to the
    // line's start, then extends to its end.
    if (key == juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0))
    {
        showFlyCase(ArcadeFlyCase::cabinetList, false);
        searchField->moveCaretToStartOfLine(false);
        searchField->moveCaretToEndOfLine(true);
        searchField->grabKeyboardFocus();
        return true;
    }

    // The arrows nudge the master knob on its seat (1 pixel with Shift), while the rack shows:
    // the knob never appears over an open fly case.
    const auto by = arcadeNudgeOffset(key);
    // Keys that give no offset return false and are left to other handlers.
    if (! by)
        return false;
    // A nudge key is still consumed while a fly case is open, but the knob neither shows nor
    // moves.
    if (flyCase.getMode() == ArcadeFlyCase::closed)
    {
        setupOutputVolumeSlider->setVisible(true);
        setupOutputVolumeSlider->setTopLeftPosition(setupOutputVolumeSlider->getPosition() + *by);
    }
    return true;
}

//==================================================================================================
// Presets.

void PelkaArcadeComponent::handlePresetChoice()
{
    const auto file = presetMenu.takeChoice(*presetComboBox);
    // A menu choice that gives no file ends here, before the unit preset flag is touched.
    if (! file)
        return;
    // The unit preset flag is cleared even when the chosen file no longer exists.
    unit.setUnitPresetSelected(false);
    if (file->existsAsFile())
        loadPresetFileChoice(*file);
}

void PelkaArcadeComponent::loadPresetFileChoice(const juce::File& file)
{
    // A failed play returns before the session's loaded preset is read.
    if (! playPresetFile(services, file, "PelkaArcadeComponent", this))
        return;

    const auto loaded = session.getLoadedPreset();
    if (loaded.values[8] == 0)
    {
        const auto entries = filter.getAllEntries();
        const CabinetDescription* found = nullptr;
        for (const auto& entry : entries)
            if (entry.isCabinet && entry.name == loaded.cabinetName)
            {
                // The pointer refers into the local copy of the entries and is used only while
                // that copy lives. The first matching cabinet wins.
                found = &entry;
                break;
            }

        const auto model = unit.getDeviceName();
        auto warn = [this](const juce::String& text) {
            showMessage({ "Warning", "Warning", text, juce::Justification::horizontallyJustified });
        };
        if (found == nullptr)
        {
            // When the cabinet is not found, only the warning is shown; the current cabinet is not
            // changed here.
            warn("This preset contains the " + loaded.cabinetName + " cabinet, which is found neither among your cabinets "
                 "nor online. A default Quorle cabinet has been loaded instead.");
        }
        else
        {
            session.setCurrentCabinet(*found, -1);
            // A name missing from the filtered results leaves the selection index as it was.
            if (const int k = cabinetRecords::positionByName(filter.getResults(), found->name); k >= 0)
                selectedCabinetIndex = k;
            // A cabinet found on the unit just becomes current, with no warning and no load.
            if (found->location == locationComputer || found->location == locationOnline)
            {
                if (found->location == locationComputer)
                    warn("This preset contains the " + loaded.cabinetName + " cabinet, which is currently not loaded in your Corvane "
                         + model + ". This cabinet has been loaded in Preview mode. Click the transfer icon at the bottom of the "
                         "room to transfer it into your Corvane device.");
                else
                    warn("This preset contains the " + loaded.cabinetName + " cabinet of the online cabinet collection, which is "
                         "not in your Corvane " + model + ". This cabinet has been loaded in the store's Preview mode: you can "
                         "add it to your cart from the bottom of the room.");
                juce::Thread::sleep(10);
                // This loads the record just made current, then rebuilds the menu around it.
                loadCabinet(session.getCurrentCabinet(-1));
                rebuildCabinetMenu();
            }
        }
    }

    // The page shows what the file holds (the unit confirms it with its report of the mode).
    unit.setArcadeMode(loaded.arcade);
    // The preset box is rebuilt after the mode is set, whether or not a cabinet was looked up.
    rebuildPresetComboBox();
}

//==================================================================================================
void PelkaArcadeComponent::showCabinetPicture(const CabinetListEntry& record)
{
    // A hint label of zero size has not been laid out yet, so nothing is shown.
    if (flyCaseHintLabel->getWidth() == 0 && flyCaseHintLabel->getHeight() == 0)
        return;
    // When the picture is not shown, the label keeps its previous name.
    if (! cabinetPicture.show(record.frontImage, scale))
        return;
    flyCaseHintLabel->setText(record.name, juce::dontSendNotification);
}
} // namespace zavori
