#include "editors/ZTArcadeComponent.h"

#include "data/DeviceTables.h"
#include "editors/ArcadeBrowserButtons.h"
#include "editors/CabinetRecords.h"
#include "editors/MicrophoneMenu.h"
#include "platform/LogWriter.h"
#include "widgets/WidgetResources.h"

#include <optional>

// The fly cases (rooms, cabinets, microphones, a cabinet's information), each channel's current
// cabinet kept in step with the unit, its picture, menu and microphones.
namespace zavori
{
namespace
{
// The microphone of a list row, and the one on the stand, by kind (condenser, dynamic, ribbon,
// other).
constexpr const char* microphoneRowPictures[4] = { "mic_cond1_png", "mic_dyn1_png", "mic_ribb1_png", "mic_def2_png" };
constexpr const char* microphoneStandPictures[4] = { "cond_png", "dyn_2_png", "rib_png", "dyn_2_png" };
} // namespace

void ZTArcadeComponent::setFlyCaseMode(int mode, int c, bool force)
{
    channel(c).flyCase.show(mode, force);
}

void ZTArcadeComponent::fillFlyCase(int mode, int c)
{
    auto& ch = channel(c);
    switch (mode)
    {
        case ArcadeFlyCase::roomList:
        {
            juce::StringArray names;
            for (int i = 0; i < 8; ++i)
                names.add(reverbRoomNames[(size_t) i]);
            ch.flyCase.fillRooms(ch.roomComboBox->getSelectedId(), names, [&ch](int i) { return roomPicture(ch, i + 1); });
            break;
        }
        case ArcadeFlyCase::microphoneList:
            ch.flyCase.fillMicrophones(*ch.micComboBox, [this, c](int m) { return microphonePicture(c, m); });
            break;
        case ArcadeFlyCase::cabinetList:
        {
            const auto rows = ch.flyCase.fillCabinets(ch.loadedCabinetIndex, combinedCabinetList());
            ch.rowOnePosition = rows.rowOne;
            ch.rowThreePosition = rows.rowThree;
            fillFlyCase(ArcadeFlyCase::information, c);
            break;
        }
        case ArcadeFlyCase::information:
            showInformation(c, session.getCurrentCabinet(c));
            break;
        default:
            break;
    }
}

void ZTArcadeComponent::showInformation(int c, const CabinetDescription& cabinet)
{
    auto& ch = channel(c);
    ch.infoTitleLabel->setText(cabinet.name, juce::dontSendNotification);
    ch.infoStudioLabel->setText(cabinet.studio.isNotEmpty() ? "by " + cabinet.studio : juce::String(), juce::dontSendNotification);
    ch.infoDescription->showText(cabinet.description);
}

void ZTArcadeComponent::scrollRoomList(int direction, int c)
{
    auto& ch = channel(c);
    ch.flyCase.scroll(ArcadeFlyCase::roomList, direction, scale);
    if (ch.flyCase.getMode() == ArcadeFlyCase::roomList)
        fillFlyCase(ArcadeFlyCase::roomList, c);
}

void ZTArcadeComponent::scrollMicList(int direction, int c)
{
    auto& ch = channel(c);
    ch.flyCase.scroll(ArcadeFlyCase::microphoneList, direction, scale);
    if (ch.flyCase.getMode() == ArcadeFlyCase::microphoneList)
        fillFlyCase(ArcadeFlyCase::microphoneList, c);
}

void ZTArcadeComponent::scrollCabinetList(int direction, int c)
{
    auto& ch = channel(c);
    if (combinedCabinetList().isEmpty())
        return;
    ch.flyCase.scroll(ArcadeFlyCase::cabinetList, direction, scale);
    if (ch.flyCase.getMode() == ArcadeFlyCase::cabinetList)
        fillFlyCase(ArcadeFlyCase::cabinetList, c);
}

//==================================================================================================
// The current cabinets.

void ZTArcadeComponent::syncCurrentCabinetFromUnit(int c)
{
    auto& ch = channel(c);
    const auto entries = filter.getAllEntries();
    const bool listsReady = filter.passState.load() == FilterThread::passEnded && ! entries.isEmpty();

    const auto source = ztCabinetSourceFromValue(getParameterValue(ZTParameter::simuMode, c));
    if (source == ZTCabinetSource::computerCabinet)
    {
        // A cabinet sent from the computer becomes the unit's own once the unit holds one of
        // its name.
        if (! listsReady)
            return;
        const auto name = session.getCurrentCabinet(c).name;
        const auto found = firstUnitCabinet(entries, [&name](const auto& e) { return e.name == name; });
        if (! found)
            return;
        session.setCurrentCabinet(*found, c);
        ch.cabinetSource = ZTCabinetSource::unitCabinet;
        unit.setParameter(ZTParameter::simuMode, cabinetSourceValue(ZTCabinetSource::unitCabinet), c);
        unit.setParameter(ZTParameter::cabinet, found->index, c);
        fillFlyCase(ArcadeFlyCase::cabinetList, c);
        return;
    }
    // A source the unit has not reported yet reads as off (the writer's stand-in, 0): the
    // channel's record (a computer cabinet on preview, say) stays for that report.
    if (source != ZTCabinetSource::unitCabinet && source != ZTCabinetSource::linked)
        return;

    // A cabinet of the unit: as the filter lists it, or from the unit's own table until it does
    // (a configuration code outside the table has no name).
    const int slot = getParameterValue(ZTParameter::cabinet, c);
    const auto found = listsReady ? firstUnitCabinet(entries, [slot](const auto& e) { return e.index == slot; }) : std::nullopt;
    session.setCurrentCabinet(found ? *found : cabinetRecords::unitCabinet(unit, slot, filter.getSpeakerConfigs(), {}), c);

    const auto results = filter.getResults();
    const int u = cabinetRecords::positionByName(results, session.getCurrentCabinet(c).name);
    if (u < 0)
        return;
    ch.loadedCabinetIndex = u;
    // The rows around the current one show the list's other end when it is at an end: their
    // favourite toggles tell of the entries the rows show.
    const auto combined = combinedCabinetList();
    const auto rows = ArcadeFlyCase::planCabinetRows(u, combined.size());
    for (int row = 1; row <= 3; ++row)
    {
        const int q = rows.position[(size_t) row];
        const bool shown = rows.shown[(size_t) row] && juce::isPositiveAndBelow(q, combined.size());
        arcadeBrowser::showFavourite(*ch.flyCase.cabinetRow(row).favourite, shown && combined.getReference(q).favourite);
    }
}

void ZTArcadeComponent::updateCabinetLocationControls(int c)
{
    auto& ch = channel(c);
    const auto cabinet = session.getCurrentCabinet(c);
    if (! showWhereCabinetIsKept(cabinet, *ch.transferButton, *ch.cartButton))
        return;
    ch.onlineCabinetShown = cabinet.location == locationOnline;
    if (! ch.onlineCabinetShown)
    {
        layoutCabinetPicture(c, false);
        refreshMicrophones(c);
        setMicControlsVisible(true);
    }
    else
    {
        setMicControlsVisible(true);
        // A store cabinet shows its picture and microphones once its preview has come.
        if (session.getPreviewCabinetName(c) == cabinet.name)
        {
            layoutCabinetPicture(c, false);
            refreshMicrophones(c);
        }
    }
    storeHelpButton->setVisible(channel(0).onlineCabinetShown || channel(1).onlineCabinetShown);
}

void ZTArcadeComponent::rebuildCabinetMenu(int c)
{
    auto& ch = channel(c);
    const auto current = session.getCurrentCabinet(c);
    if (current.name.isEmpty())
        return;
    const auto input = cabinetMenuInput(current);
    // A pass being stopped leaves the box with its previous menu; the next rebuild completes it.
    ch.cabinetMenuBuilder.refresh(*ch.cabComboBox, input, [this] { return filter.threadShouldExit(); });
}

void ZTArcadeComponent::layoutCabinetPicture(int c, bool force)
{
    const auto cabinet = session.getCurrentCabinet(c);
    if (! cabinet.isCabinet)
        return;
    const auto record = cabinetRecords::pictureRecord(session, cabinet, c);
    if (! record)
        return;
    channel(c).cabinetPicture.place(*record, force, *this);
    placeMicNameLabel(channel(c));
    showCabinetPicture(*record, c);
}

void ZTArcadeComponent::showCabinetPicture(const CabinetListEntry& record, int c)
{
    auto& ch = channel(c);
    if (ch.cabinetNameLabel->getWidth() == 0 && ch.cabinetNameLabel->getHeight() == 0)
        return;
    // Two cabinets may share a picture: the name follows the cabinet even where the picture
    // stays.
    ch.cabinetNameLabel->setText(record.name, juce::dontSendNotification);
    ch.cabinetPicture.show(record.frontImage, scale);
}

//==================================================================================================
// Microphones.

MicrophoneTable ZTArcadeComponent::microphoneTableOf(int c) const
{
    return session.getCurrentCabinet(c).location == locationOnline ? session.getPreviewMicrophoneTable(c) : session.getMicrophoneTable(c);
}

int ZTArcadeComponent::microphoneKind(int c, int microphone) const
{
    // Kinds come from the unit or a file: anything past "other" is "other", below it condenser.
    if (! juce::isPositiveAndBelow(microphone, 8))
        return 0;
    return juce::jlimit(0, 3, microphoneTableOf(c)[(size_t) microphone].kind);
}

juce::Image ZTArcadeComponent::microphonePicture(int c, int microphone) const
{
    return loadResourceImage(microphoneRowPictures[microphoneKind(c, microphone)]);
}

void ZTArcadeComponent::refreshMicrophones(int c)
{
    auto& ch = channel(c);
    const auto cabinet = session.getCurrentCabinet(c);
    if (! storeMicrophoneTable(cabinet, c))
        return;
    const bool preview = cabinet.location == locationOnline;
    const int microphone = unit.getGivenParameter(ZTParameter::microphone, nullptr, false, c);
    if (const auto kind = fillMicrophoneMenu(*ch.micComboBox, microphoneTableOf(c), microphone, preview, false))
        showMicrophone(c, *kind);
}

void ZTArcadeComponent::showMicrophone(int c, int kind)
{
    auto& ch = channel(c);
    ch.micNameLabel->setText(ch.micComboBox->getText(), juce::dontSendNotification);
    for (auto& each : channels)
        each->micStandImage->setVisible(true);
    ch.micStandImage->setImage(loadResourceImage(microphoneStandPictures[juce::jlimit(0, 3, kind)]));
}

void ZTArcadeComponent::setMicControlsVisible(bool show)
{
    for (auto& ch : channels)
    {
        ch->micStandImage->setVisible(show);
        ch->micComboBox->setVisible(show);
    }
    channel(0).arrowButtons[4]->setVisible(show);
    channel(0).arrowButtons[5]->setVisible(show);
}

void ZTArcadeComponent::buttonClicked(juce::Button* button)
{
    if (handleBrowserButton(button))
        return;
    programLog.logPrintf("buttonClicked : %s", button->getName());
    // The preset block's dialogs run nested loops, during which the page may be deleted: the
    // click ends with them.
    if (button == savePresetButton)
    {
        savePreset();
        return;
    }
    if (button == convertButton)
    {
        convertToSimulation();
        return;
    }
    if (button == linkButton)
    {
        setLinked(button->getToggleState());
        return;
    }
    for (auto& ch : channels)
        if (handleRackButton(*ch, button))
            return;
    // The fly cases' own buttons browse: they open, close and turn the information panel.
    for (auto& ch : channels)
    {
        const int c = ch->index;
        for (int row = 1; row <= 3; ++row)
            if (button == ch->flyCase.cabinetRow(row).info)
            {
                const int position = row == 1 ? ch->rowOnePosition : row == 2 ? ch->loadedCabinetIndex : ch->rowThreePosition;
                const auto list = combinedCabinetList();
                showInformation(c, juce::isPositiveAndBelow(position, list.size()) ? list.getReference(position) : CabinetDescription());
                setFlyCaseMode(ArcadeFlyCase::information, c, false);
                return;
            }
        if (button == ch->infoBackButton)
        {
            setFlyCaseMode(ArcadeFlyCase::cabinetList, c, false);
            return;
        }
        if (button == ch->closeFlyCaseButton)
        {
            setFlyCaseMode(ArcadeFlyCase::closed, c, false);
            return;
        }
        if (button == ch->changeRoomButton)
        {
            fillFlyCase(ArcadeFlyCase::roomList, c);
            setFlyCaseMode(ArcadeFlyCase::roomList, c, false);
            return;
        }
    }
    handleParameterButton(button);
}
} // namespace zavori
