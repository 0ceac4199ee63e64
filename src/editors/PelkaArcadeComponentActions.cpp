#include "editors/PelkaArcadeComponent.h"

#include "data/UnitFamily.h"
#include "editors/ArcadeBrowserButtons.h"
#include "editors/ArcadeConversion.h"
#include "editors/PresetSaveDialog.h"
#include "widgets/WidgetResources.h"

// The page's buttons: the fly case's, the preset block's (save, convert), the transfer into the
// unit, the cart and the store, mute and the arrows of the room, cabinet and microphone menus.
namespace zavori
{
namespace
{
constexpr auto unitPresets = UnitFamily::presetNumbersOf(false);
} // namespace

void PelkaArcadeComponent::buttonClicked(juce::Button* button)
{
    const int list = flyCase.getMode();
    for (int row = 1; row <= 3; ++row)
        if (button == flyCase.cabinetRow(row).info)
        {
            clickCabinetInfo(row);
            return;
        }
    if (button == infoBackButton)
    {
        showFlyCase(ArcadeFlyCase::cabinetList, false);
        return;
    }
    if (button == closeRackButton)
    {
        showFlyCase(ArcadeFlyCase::closed, false);
        return;
    }
    if (handleSearchButton(button))
        return;
    for (int row = 1; row <= 3; ++row)
        if (button == flyCase.cabinetRow(row).favourite)
        {
            const int position = row == 1 ? rowOnePosition : rowThreePosition;
            arcadeBrowser::clickFavourite(*button, row, position, combinedCabinetList(), session, filter, -1);
            return;
        }

    // The flows run their dialogs in nested loops, during which the page may be deleted: the
    // click ends with them, with nothing of the page touched afterwards.
    if (button == saveButton)
        savePreset();
    else if (button == convertButton)
        convertToSimulation();
    else if (button == loadButton)
        transferCurrentCabinet();
    else if (button == markettaButton || button == viewCartButton)
        openStore();
    else if (button == addToCartButton)
        arcadeBrowser::clickCart(*addToCartButton, *viewCartButton, session, -1);
    else if (button == muteButton)
        toggleMute();
    else if (button == changeRoomButton)
    {
        refreshFlyCaseList(ArcadeFlyCase::roomList);
        showFlyCase(ArcadeFlyCase::roomList, false);
    }
    else if (button == arrowButtons[0] || (button == flyCaseUpButton && list == ArcadeFlyCase::roomList))
        stepRoom(false);
    else if (button == arrowButtons[1] || (button == flyCaseDownButton && list == ArcadeFlyCase::roomList))
        stepRoom(true);
    else if (button == arrowButtons[4] || (button == flyCaseUpButton && list == ArcadeFlyCase::microphoneList))
        stepMicrophone(false);
    else if (button == arrowButtons[5] || (button == flyCaseDownButton && list == ArcadeFlyCase::microphoneList))
        stepMicrophone(true);
    else if (button == arrowButtons[2] || (button == flyCaseUpButton && list == ArcadeFlyCase::cabinetList))
        stepCabinet(false);
    else if (button == arrowButtons[3] || (button == flyCaseDownButton && list == ArcadeFlyCase::cabinetList))
        stepCabinet(true);
}

//==================================================================================================
// The fly case's buttons.

void PelkaArcadeComponent::clickCabinetInfo(int row)
{
    const int position = row == 1 ? rowOnePosition : row == 2 ? selectedCabinetIndex : rowThreePosition;
    const auto list = combinedCabinetList();
    if (! juce::isPositiveAndBelow(position, list.size()))
        return;
    const auto& entry = list.getReference(position);
    infoTitleLabel->setText(entry.name, juce::dontSendNotification);
    infoStudioLabel->setText(entry.studio.isNotEmpty() ? "by " + entry.studio : juce::String(), juce::dontSendNotification);
    infoDescription->showText(entry.description);
    showFlyCase(ArcadeFlyCase::information, false);
}

//==================================================================================================
// The arrows: the room, microphone and cabinet menus step one item, wrapping at the ends.

void PelkaArcadeComponent::stepRoom(bool next)
{
    if (! reverbTypeComboBox->isEnabled() || ! reverbTypeComboBox->isVisible())
        return;
    // Each arrow chooses at once rather than through the box's asynchronous change message: a
    // poll in between that takes a unit report of the old value puts the old item back in the
    // box, and the message would then read it and send nothing.
    const int id = reverbTypeComboBox->getSelectedId();
    const int chosen = next ? (id >= 8 ? 1 : id + 1) : (id <= 1 ? 8 : id - 1);
    reverbTypeComboBox->setSelectedId(chosen, juce::dontSendNotification);
    chooseRoom(chosen);
    scrollRoomRows(next ? -1 : 1);
}

void PelkaArcadeComponent::stepMicrophone(bool next)
{
    if (! micComboBox->isEnabled() || ! micComboBox->isVisible())
        return;
    const int id = micComboBox->getSelectedId();
    const int chosen = next ? (id >= 8 ? 1 : id + 1) : (id <= 1 ? 8 : id - 1);
    micComboBox->setSelectedId(chosen, juce::dontSendNotification);
    chooseMicrophone(chosen);
}

void PelkaArcadeComponent::stepCabinet(bool next)
{
    // Id 0 and one past the last item name no item: the cabinet choice wraps them.
    const int id = next ? selectedCabinetIndex + 2 : selectedCabinetIndex;
    cabComboBox->selectItemId(id, juce::dontSendNotification);
    selectCabinetAt(id - 1);
}

//==================================================================================================
// The store panel and the rack.

void PelkaArcadeComponent::toggleMute()
{
    outputScreen->setImage(loadResourceImage(muteButton->getToggleState() ? "ecran_off_png" : "ecran_on_png"));
    // The opposite of what the unit has, whatever the button shows.
    setParameterValue(PelkaParameter::setupMute, getParameterValue(PelkaParameter::setupMute) == 0 ? 1 : 0);
}

void PelkaArcadeComponent::transferCurrentCabinet()
{
    if (session.getCurrentCabinet(-1).isCabinet)
        flows->getTransfer().transferCurrentCabinet();
}

void PelkaArcadeComponent::openStore()
{
    flows->getStoreEntry().openStore();
}

void PelkaArcadeComponent::convertToSimulation()
{
    flows->getConversion().convertToSimulation();
}

//==================================================================================================
// Saving the preset.

void PelkaArcadeComponent::savePreset()
{
    const auto cabinet = session.getCurrentCabinet(-1);
    const auto model = unit.getDeviceName();
    if (cabinet.location == locationComputer)
    {
        flows->refuseSave();
        return;
    }
    if (cabinet.location == locationOnline)
    {
        flows->getDialogs().runMessage(storePreviewSaveRefusal(model));
        return;
    }
    if (cabinet.location != locationUnit)
        return;

    // The slot the unit plays, or the one its edit buffer comes from; a value the unit reported
    // outside its slots proposes the first one.
    const int current = unit.getParameterEntry(PelkaParameter::setupPreset, 0).value;
    int slot = current == unitPresets.editBufferMark ? unit.getParameterEntry(PelkaParameter::setupPresetSource, 0).value
                                                     : current;
    if (! juce::isPositiveAndBelow(slot, unitPresets.count))
        slot = 0;
    const PresetSaveDialog dialog { unitPresets };
    if (dialog.run(*this, flows->getDialogs(), unit, session, slot))
        rebuildPresetComboBox();
}
} // namespace zavori
