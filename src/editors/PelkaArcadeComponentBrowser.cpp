/*
 * Fills and scrolls the fly case's room, microphone and cabinet lists, picks a cabinet from the
 * combined list (search results, then favourites) and makes it the unit's according to where it is
 * kept, cross-fades the room behind the page, and turns the page's mouse events into hovers, fly
 * case changes and arrow clicks. Wheel turns and clicks on a list's outer rows trigger the arrow
 * buttons, whose handler steps the menus; a cabinet step goes through selectCabinetAt, then
 * loadCabinet, then a refill of the rows. selectedCabinetIndex, rowOnePosition and
 * rowThreePosition tie the cabinet rows to positions in the combined list. The two room pictures
 * swap roles on every fade.
 */
#include "editors/PelkaArcadeComponent.h"

#include "services/PageShell.h"
#include "data/DeviceTables.h"
#include "platform/LogWriter.h"
#include "widgets/WidgetResources.h"

// The fly case: its lists of rooms, cabinets and microphones, choosing a cabinet and making it
// the unit's, the room behind the page, and the page's mouse (hints, wheel, clicks).
namespace zavori
{
namespace
{
// The microphones of a list row, by family (condenser, dynamic, ribbon, other).
constexpr const char* microphoneRowPictures[4] = { "mic_cond1_png", "mic_dyn1_png", "mic_ribb1_png", "mic_def2_png" };
} // namespace

void PelkaArcadeComponent::showFlyCase(int list, bool force)
{
    flyCase.show(list, force);
}

juce::Image PelkaArcadeComponent::microphoneRowPicture(int microphone)
{
    // The family indexes the four-entry picture table directly, so it must be 0..3.
    return loadResourceImage(microphoneRowPictures[microphoneFamily(microphone)]);
}

void PelkaArcadeComponent::refreshFlyCaseList(int list)
{
    switch (list)
    {
        case ArcadeFlyCase::roomList:
        {
            juce::StringArray names;
            // The room list always holds eight names. The lambda turns a 0-based row into a room
            // id, so row 0 shows roomPicture(1).
            for (int i = 0; i < 8; ++i)
                names.add(reverbRoomNames[(size_t) i]);
            flyCase.fillRooms(reverbTypeComboBox->getSelectedId(), names, [](int i) { return roomPicture(i + 1); });
            break;
        }
        case ArcadeFlyCase::microphoneList:
            flyCase.fillMicrophones(*micComboBox, [this](int m) { return microphoneRowPicture(m); });
            break;
        case ArcadeFlyCase::cabinetList:
        {
            // The rows around the selection come back as positions in the combined list. Keeping
            // them lets the info and favourite buttons map rows 1 and 3 back to their cabinets.
            const auto rows = flyCase.fillCabinets(selectedCabinetIndex, combinedCabinetList());
            rowOnePosition = rows.rowOne;
            rowThreePosition = rows.rowThree;
            // Refilling the cabinet list also refreshes the information panel, so the panel keeps
            // showing the current cabinet.
            refreshFlyCaseList(ArcadeFlyCase::information);
            break;
        }
        case ArcadeFlyCase::information:
        {
            // Shows the session's current cabinet. clickCabinetInfo fills the same labels from a
            // clicked row's entry instead.
            const auto cabinet = session.getCurrentCabinet(-1);
            infoTitleLabel->setText(cabinet.name, juce::dontSendNotification);
            infoStudioLabel->setText(cabinet.studio.isNotEmpty() ? "by " + cabinet.studio : juce::String(),
                                     juce::dontSendNotification);
            infoDescription->showText(cabinet.description);
            break;
        }
        default:
            break;
    }
}

void PelkaArcadeComponent::scrollRoomRows(int direction)
{
    flyCase.scroll(ArcadeFlyCase::roomList, direction, scale);
    // The scroll always moves the list, but its rows are refilled only while that list is the one
    // showing.
    if (flyCase.getMode() == ArcadeFlyCase::roomList)
        refreshFlyCaseList(ArcadeFlyCase::roomList);
}

void PelkaArcadeComponent::scrollMicrophoneRows(int direction)
{
    flyCase.scroll(ArcadeFlyCase::microphoneList, direction, scale);
    if (flyCase.getMode() == ArcadeFlyCase::microphoneList)
        refreshFlyCaseList(ArcadeFlyCase::microphoneList);
}

void PelkaArcadeComponent::scrollCabinetRows(int direction)
{
    // With no cabinets there is nothing to scroll. The cabinet rows are refilled by
    // selectCabinetAt after it scrolls.
    if (combinedCabinetList().isEmpty())
        return;
    flyCase.scroll(ArcadeFlyCase::cabinetList, direction, scale);
}

void PelkaArcadeComponent::crossFadeRoomBackground()
{
    const auto& table = pelkaArcadeTable();
    // The copy takes the current room picture and fades in to full opacity while the visible one
    // fades out over table.fadeMs. Any running fade is first cancelled at its end position, so
    // quick room changes never leave a half-faded picture.
    roomBackgroundCopy->setPicture(currentRoomImage);
    const auto bounds = roomBackground->getBounds();
    animator.cancelAnimation(roomBackground, true);
    animator.cancelAnimation(roomBackgroundCopy, true);
    animator.animateComponent(roomBackground, bounds, 0.0f, table.fadeMs, false, 0.0, 0.0);
    animator.animateComponent(roomBackgroundCopy, bounds, 1.0f, table.fadeMs, false, 0.0, 0.0);
    // The room fades over the page's children only where they let it: it stays behind them.
    roomBackgroundCopy->toBack();
    // Sending roomBackground back last puts it under the copy, so the fading-in picture lies above
    // the one fading out. The swap leaves roomBackground naming the picture that is now visible.
    roomBackground->toBack();
    std::swap(roomBackground, roomBackgroundCopy);
}

//==================================================================================================
void PelkaArcadeComponent::selectCabinetAt(int position)
{
    const auto list = combinedCabinetList();
    const int count = list.size();
    if (count == 0)
        return;
    // A one-step move scrolls the rows by one, wrapped moves included. With 5 cabinets and 4
    // selected, position 5 (next from the last) gives d = -1 and scrolls -1; with 0 selected,
    // position 4 gives d = -4 = 1 - count and scrolls 1.
    const int d = selectedCabinetIndex - position;
    if (d == 1 || d == 1 - count)
        scrollCabinetRows(1);
    else if (d == -1 || d == count - 1)
        scrollCabinetRows(-1);

    // Menu ids are positions plus one. Position count wraps to id 1 and position -1 to id count.
    if (position >= count)
    {
        cabComboBox->selectItemId(1, juce::dontSendNotification);
        position = 0;
    }
    else if (position < 0)
    {
        cabComboBox->selectItemId(count, juce::dontSendNotification);
        position = count - 1;
    }
    selectedCabinetIndex = position;
    const auto entry = list[position];
    session.setCurrentCabinet(entry, -1);
    loadCabinet(entry);
    // The rows are refilled around the new index even when loadCabinet has already refilled them
    // for a unit cabinet.
    refreshFlyCaseList(ArcadeFlyCase::cabinetList);
}

void PelkaArcadeComponent::loadCabinet(const CabinetDescription& cabinet)
{
    if (! cabinet.isCabinet)
        return;
    // simuMode always records the chosen source, but parameter 7 is sent only when the table's
    // value differs from it.
    auto setSource = [this](PelkaCabinetSource source) {
        simuMode = source;
        if (getParameterValue(PelkaParameter::simuMode) != cabinetSourceValue(source))
            setParameterValue(PelkaParameter::simuMode, cabinetSourceValue(source));
    };

    if (cabinet.location == locationComputer)
    {
        // The wait overlay covers only the send and the panel updates; the wait label shown
        // afterwards carries the loading state.
        PageShell::showWaitOverlay();
        setSource(PelkaCabinetSource::computerCabinet);
        session.sendComputerCabinet(cabinet.name, -1);
        updateCabinetPanel();
        rebuildCabinetMenu();
        showWaitLabel("Loading cabinet...");
        PageShell::hideWaitOverlay();
        for (auto* arrow : arrowButtons)
            arrow->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    }
    else if (cabinet.location == locationOnline)
    {
        auto* preview = flows->getPreview();
        if (preview == nullptr)
        {
            // Without a preview engine the page keeps its source, panel and menu as they were.
            programLog.logPrintf("PelkaArcadeComponent: no preview download for store cabinet %s", cabinet.name);
            return;
        }
        // The panel and the cabinet menu change only when the preview load is accepted.
        if (preview->load(cabinet))
        {
            updateCabinetPanel();
            rebuildCabinetMenu();
        }
    }
    else if (cabinet.location == locationUnit)
    {
        setSource(PelkaCabinetSource::unitCabinet);
        // The cabinet number is sent only when it differs from the table's value, and only then
        // are the rows refilled.
        if (cabinet.index != getParameterValue(PelkaParameter::cabinet))
        {
            setParameterValue(PelkaParameter::cabinet, cabinet.index);
            refreshFlyCaseList(ArcadeFlyCase::cabinetList);
        }
        updateCabinetPanel();
        rebuildCabinetMenu();
    }
}

//==================================================================================================
// The mouse.

void PelkaArcadeComponent::setCabinetArrowsOver(bool over)
{
    for (auto* arrow : { arrowButtons[2], arrowButtons[3] })
        arrow->setState(over ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

void PelkaArcadeComponent::mouseMove(const juce::MouseEvent& e)
{
    auto* eventComponent = e.eventComponent;
    auto* source = e.originalComponent;
    const auto hand = juce::MouseCursor::PointingHandCursor;
    const auto normal = juce::MouseCursor::NormalCursor;

    // On the microphone's arrows only the cabinet arrows go back to normal; the microphone's hover
    // stays, as in mouseExit.
    if (eventComponent == arrowButtons[4] || eventComponent == arrowButtons[5])
    {
        setCabinetArrowsOver(false);
        return;
    }

    hoverMicrophone(eventComponent == micZone);
    // e.position is relative to the zone; adding the zone's position gives the point in the space
    // cabinetPicture tests against.
    hoverCabinet(eventComponent == cabZone ? std::optional(e.position + cabZone->getPosition().toFloat()) : std::nullopt);

    const bool overRoomSign = eventComponent == changeRoomButton;
    changeRoomButton->setMouseCursor(overRoomSign ? hand : normal);
    for (auto* arrow : { arrowButtons[0], arrowButtons[1] })
        arrow->setState(overRoomSign ? juce::Button::buttonOver : juce::Button::buttonNormal);

    // Rows 1 and 3 light the up and down buttons, since a click on them triggers those buttons in
    // mouseUp.
    const int row = flyCase.clickableRow(source);
    flyCaseUpButton->setState(row == 1 ? juce::Button::buttonOver : juce::Button::buttonNormal);
    flyCaseDownButton->setState(row == 3 ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

void PelkaArcadeComponent::mouseExit(const juce::MouseEvent& e)
{
    if (e.eventComponent != micZone && e.eventComponent != cabZone)
        return;
    // The pointer may leave a zone for what tells the page nothing of its moves (a knob, the
    // window's edge): the zone's name and arrows go with it all the same. Only the microphone's
    // arrows keep its hover, as a move onto them does.
    auto* now = e.source.getComponentUnderMouse();
    if (now == arrowButtons[4] || now == arrowButtons[5])
        return;
    hoverMicrophone(false);
    hoverCabinet(std::nullopt);
}

void PelkaArcadeComponent::hoverMicrophone(bool over)
{
    if (over)
        micHints[0].fadeIn();
    else
        micHints[0].fadeOut();
    micZone->setMouseCursor(over ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    for (auto* arrow : { arrowButtons[4], arrowButtons[5] })
        arrow->setState(over ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

void PelkaArcadeComponent::hoverCabinet(std::optional<juce::Point<float>> pagePosition)
{
    // The zone covers the stage; only the cabinet's box in it is the cabinet.
    bool overCabinet = false;
    if (pagePosition)
        overCabinet = cabinetPicture.hover(*pagePosition);
    else
        cabinetPicture.mouseAway();
    cabZone->setMouseCursor(overCabinet ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setCabinetArrowsOver(overCabinet);
    // The silence hint stands where the cabinet's name would.
    if (silenceShown)
        return;
    if (overCabinet)
        cabinetHints[0].fadeIn();
    else
        cabinetHints[0].fadeOut();
}

void PelkaArcadeComponent::mouseUp(const juce::MouseEvent& e)
{
    auto* eventComponent = e.eventComponent;
    auto* source = e.originalComponent;
    // direct is true only for clicks on the component itself, not ones passed up from its
    // children.
    const bool direct = source == eventComponent;
    const int list = flyCase.getMode();

    if (eventComponent == micZone && direct)
    {
        refreshFlyCaseList(ArcadeFlyCase::microphoneList);
        showFlyCase(ArcadeFlyCase::microphoneList, false);
    }
    else if (eventComponent == cabZone && direct)
    {
        const auto p = e.position + cabZone->getPosition().toFloat();
        // Only the cabinet's box opens the cabinet list; a click elsewhere on the stage closes the
        // fly case.
        if (cabinetPicture.contains(p))
        {
            refreshFlyCaseList(ArcadeFlyCase::cabinetList);
            showFlyCase(ArcadeFlyCase::cabinetList, false);
        }
        else
        {
            showFlyCase(ArcadeFlyCase::closed, false);
        }
    }
    else if (direct && eventComponent != flyCaseMask && eventComponent != changeRoomButton
             && ! flyCase.isInside(eventComponent))
    {
        // A click on the room or the page closes the fly case; one on an arrow of the open
        // list's menu does not.
        const bool listArrow = (list == ArcadeFlyCase::cabinetList && (eventComponent == arrowButtons[2] || eventComponent == arrowButtons[3]))
                               || (list == ArcadeFlyCase::microphoneList
                                   && (eventComponent == arrowButtons[4] || eventComponent == arrowButtons[5]));
        if (listArrow)
            return;
        showFlyCase(ArcadeFlyCase::closed, false);
    }

    // This runs whatever the branches above did. A click on row 1 or row 3 steps the open list by
    // one through the up or down button.
    const int row = flyCase.clickableRow(source);
    if (row == 1)
        flyCaseUpButton->triggerClick();
    else if (row == 3)
        flyCaseDownButton->triggerClick();
}

void PelkaArcadeComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.eventComponent != this)
        return;
    auto* source = e.originalComponent;
    int pair = -1;
    if (flyCase.isInside(source))
    {
        const int list = flyCase.getMode();
        // pair is the index of a menu's first arrow: 0 for rooms, 2 for cabinets, 4 for
        // microphones. The information panel counts as the cabinet list.
        pair = list == ArcadeFlyCase::roomList ? 0
             : (list == ArcadeFlyCase::cabinetList || list == ArcadeFlyCase::information) ? 2
             : list == ArcadeFlyCase::microphoneList ? 4 : -1;
    }
    else if (source == cabZone)
    {
        if (cabinetPicture.contains(e.getEventRelativeTo(this).position))
            pair = 2;
    }
    else if (source == micZone)
    {
        pair = 4;
    }
    else if (source == changeRoomButton)
    {
        pair = 0;
    }
    if (pair < 0)
        return;
    // A zero or upward deltaY clicks the first arrow (previous) and a downward one the second. For
    // pair 2, a wheel up triggers arrowButtons[2], which runs stepCabinet(false).
    arrowButtons[(size_t) (wheel.deltaY >= 0.0f ? pair : pair + 1)]->triggerClick();
}
} // namespace zavori
