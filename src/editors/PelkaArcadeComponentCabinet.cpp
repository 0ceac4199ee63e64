/*
 * Keeps the page's current cabinet in step with the unit's cabinet parameters, and with the store
 * panel, cabinet menu, picture and microphone menu that show it. syncCurrentCabinet decides which
 * record is current from the filter's entries and the source mode, then stores it in the session.
 * The other methods read that session record back to draw from it. The microphone menu and family
 * picture read the preview table for online cabinets and the unit's table otherwise.
 */
#include "editors/PelkaArcadeComponent.h"

#include "data/DeviceTables.h"
#include "editors/ArcadeBrowserButtons.h"
#include "editors/CabinetRecords.h"
#include "editors/MicrophoneMenu.h"

// The current cabinet as the page shows it: kept in step with the unit's cabinet parameters,
// its store panel, its menu, its picture and its microphones.
namespace zavori
{
void PelkaArcadeComponent::syncCurrentCabinet()
{
    const auto entries = filter.getAllEntries();
    // The filter's lists count only after its pass has ended with at least one entry; a running
    // pass or an empty list counts as not ready.
    const bool listsReady = filter.passState.load() == FilterThread::passEnded && ! entries.isEmpty();

    if (simuMode == PelkaCabinetSource::computerCabinet)
    {
        // A computer cabinet becomes the unit's own once the unit holds one of its name.
        if (! listsReady)
            return;
        const auto name = session.getCurrentCabinet(-1).name;
        // Matching is by name only. When no entry matches, the computer cabinet stays current and
        // nothing is sent.
        const auto found = firstUnitCabinet(entries, [&name](const auto& e) { return e.name == name; });
        if (! found)
            return;
        // The session record is set first, then the page's mode, then the unit's mode and slot, so
        // the unit ends on the cabinet the page already shows.
        session.setCurrentCabinet(*found, -1);
        simuMode = PelkaCabinetSource::unitCabinet;
        setParameterValue(PelkaParameter::simuMode, cabinetSourceValue(PelkaCabinetSource::unitCabinet));
        setParameterValue(PelkaParameter::cabinet, found->index);
        refreshFlyCaseList(ArcadeFlyCase::cabinetList);
        return;
    }
    if (simuMode != PelkaCabinetSource::unitCabinet)
        return;

    const int slot = getParameterValue(PelkaParameter::cabinet);
    const auto found = listsReady ? firstUnitCabinet(entries, [slot](const auto& e) { return e.index == slot; }) : std::nullopt;
    // Without ready lists, or without an entry at that slot, a record is built straight from the
    // unit, the slot and the filter's speaker configs.
    session.setCurrentCabinet(found ? *found : cabinetRecords::unitCabinet(unit, slot, filter.getSpeakerConfigs(), " -- "), -1);

    // The favourite buttons of the rows around the current cabinet, as the results have them.
    const auto results = filter.getResults();
    const int i = cabinetRecords::positionByName(results, session.getCurrentCabinet(-1).name);
    // A current name missing from the filtered results leaves the selection and favourite markers
    // as they were.
    if (i < 0)
        return;
    selectedCabinetIndex = i;
    auto favouriteAt = [&results](int k) { return juce::isPositiveAndBelow(k, results.size()) && results.getReference(k).favourite; };
    // Rows 1 to 3 show results i-1, i and i+1, so row 2 is the current cabinet. With i = 0, row 1
    // asks for k = -1, which isPositiveAndBelow rejects, so its favourite shows off.
    for (int row = 1; row <= 3; ++row)
        arcadeBrowser::showFavourite(*flyCase.cabinetRow(row).favourite, favouriteAt(i + row - 2));
}

void PelkaArcadeComponent::updateCabinetPanel()
{
    const auto cabinet = session.getCurrentCabinet(-1);
    // A false result from setting up the load and add-to-cart buttons ends the update here.
    if (! showWhereCabinetIsKept(cabinet, *loadButton, *addToCartButton))
        return;
    // Cabinets kept elsewhere than online refresh their picture and microphones at once; online
    // ones wait for the matching preview below.
    if (cabinet.location != locationOnline)
    {
        updateCabinetPicture(false);
        updateMicrophoneNames();
    }
    micMenuImage->setVisible(true);
    arrowButtons[4]->setVisible(true);
    arrowButtons[5]->setVisible(true);
    micComboBox->setVisible(true);
    // A store cabinet shows its picture and microphones once its preview has come.
    if (cabinet.location == locationOnline && session.getPreviewCabinetName(-1) == cabinet.name)
    {
        updateCabinetPicture(false);
        updateMicrophoneNames();
    }
}

void PelkaArcadeComponent::rebuildCabinetMenu()
{
    if (cabComboBox == nullptr)
        return;
    const auto current = session.getCurrentCabinet(-1);
    if (current.name.isEmpty())
        return;
    const auto input = cabinetMenuInput(current);
    // A pass being stopped leaves the box with its previous menu.
    cabinetMenuBuilder.refresh(*cabComboBox, input, [this] { return filter.threadShouldExit(); });
}

void PelkaArcadeComponent::updateCabinetPicture(bool force)
{
    const auto record = cabinetRecords::currentPictureRecord(session);
    // Without a picture record, placement and display are both skipped.
    if (! record)
        return;
    cabinetPicture.place(*record, force, *this);
    showCabinetPicture(*record);
}

void PelkaArcadeComponent::updateMicrophoneNames()
{
    // The microphone menu is refilled only when storing the table reports true.
    if (storeMicrophoneTable(session.getCurrentCabinet(-1), 0))
        fillMicrophoneMenu(false);
}

void PelkaArcadeComponent::fillMicrophoneMenu(bool force)
{
    const auto cabinet = session.getCurrentCabinet(-1);
    if (! cabinet.isCabinet)
        return;
    const bool preview = cabinet.location == locationOnline;
    const auto microphones = preview ? session.getPreviewMicrophoneTable(-1) : session.getMicrophoneTable(0);
    const int microphone = unit.getGivenParameter(PelkaParameter::microphone, nullptr, false, 0);
    // The menu filler returns a family only in some cases; the hint and picture change only then,
    // while the repaint always happens.
    if (const auto kind = zavori::fillMicrophoneMenu(*micComboBox, microphones, microphone, preview, force))
        showMicrophone(*kind);
    repaint();
}

void PelkaArcadeComponent::showMicrophone(int family)
{
    micHintLabel->setText(micComboBox->getText(), juce::dontSendNotification);
    micMenuImage->setVisible(true);
    // The family is clamped to 0..3 before indexing the pictures.
    micMenuImage->setImage(micTypeImages[(size_t) juce::jlimit(0, 3, family)]);
}
} // namespace zavori
