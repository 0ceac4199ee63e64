#include "editors/ZTArcadeComponent.h"

#include "editors/ArcadeNudge.h"

// The mouse, the wheel, the keys and the search field: hovering a channel's cabinet, microphone
// or room sign lights its arrows (and shows the cabinet's or microphone's name); a click opens or
// closes the fly cases; the wheel steps the list under it; Ctrl+F goes to the search.
namespace zavori
{
namespace
{
void setArrowsOver(const std::array<CorvaneDrawableButton*, 6>& arrows, int pair, bool over)
{
    for (int i : { pair, pair + 1 })
        arrows[(size_t) i]->setState(over ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

juce::MouseCursor cursorFor(bool active)
{
    return active ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}
} // namespace

void ZTArcadeComponent::listenForHover()
{
    for (auto& ch : channels)
    {
        cabinetHints[(size_t) ch->index].setHint(ch->cabinetNameLabel);
        micHints[(size_t) ch->index].setHint(ch->micNameLabel);
        for (size_t i : { 4, 5 })
            ch->arrowButtons[i]->addMouseListener(this, false);
    }
}

//==================================================================================================
void ZTArcadeComponent::mouseMove(const juce::MouseEvent& e)
{
    auto* over = e.eventComponent;
    for (auto& ch : channels)
        if (over == ch->arrowButtons[4] || over == ch->arrowButtons[5])
        {
            setArrowsOver(ch->arrowButtons, 2, false);
            return;
        }

    hoverMicrophones(over);
    hoverCabinets(over, e.getEventRelativeTo(this).position);
    for (auto& ch : channels)
    {
        const bool onSign = over == ch->changeRoomButton;
        ch->changeRoomButton->setMouseCursor(cursorFor(onSign));
        setArrowsOver(ch->arrowButtons, 0, onSign);

        // The neighbour rows scroll when clicked: their buttons light up.
        const int row = ch->flyCase.clickableRow(e.originalComponent);
        ch->flyCaseUpButton->setState(row == 1 ? juce::Button::buttonOver : juce::Button::buttonNormal);
        ch->flyCaseDownButton->setState(row == 3 ? juce::Button::buttonOver : juce::Button::buttonNormal);
    }
}

void ZTArcadeComponent::mouseExit(const juce::MouseEvent& e)
{
    // The pointer may leave a zone for a part of the page that tells nothing of its moves (a
    // knob, a rack, the window's edge): the zone's name goes with it all the same.
    for (auto& ch : channels)
        if (e.eventComponent == ch->micZone || e.eventComponent == ch->cabZone)
        {
            hoverMicrophones(nullptr);
            hoverCabinets(nullptr, {});
            return;
        }
}

void ZTArcadeComponent::hoverMicrophones(const juce::Component* over)
{
    for (auto& ch : channels)
    {
        const bool onZone = over == ch->micZone;
        ch->micZone->setMouseCursor(cursorFor(onZone));
        setArrowsOver(ch->arrowButtons, 4, onZone);
        auto& hint = micHints[(size_t) ch->index];
        if (onZone)
            hint.fadeIn();
        else
            hint.fadeOut();
    }
}

void ZTArcadeComponent::hoverCabinets(const juce::Component* over, juce::Point<float> pagePosition)
{
    // The zone covers the stage; only the cabinet's opaque box in it is the cabinet. A smaller
    // picture's box waits while the mouse stays in the larger one (ArcadeCabinetPicture).
    for (auto& ch : channels)
    {
        bool onCabinet = false;
        if (over != nullptr && over == ch->cabZone)
            onCabinet = ch->cabinetPicture.hover(pagePosition);
        else
            ch->cabinetPicture.mouseAway();
        ch->cabZone->setMouseCursor(cursorFor(onCabinet));
        setArrowsOver(ch->arrowButtons, 2, onCabinet);
        auto& hint = cabinetHints[(size_t) ch->index];
        if (onCabinet)
            hint.fadeIn();
        else
            hint.fadeOut();
    }
}

//==================================================================================================
bool ZTArcadeComponent::isOpenListArrow(const juce::Component* c) const
{
    for (const auto& ch : channels)
    {
        const int mode = ch->flyCase.getMode();
        const int pair = mode == ArcadeFlyCase::roomList         ? 0
                         : mode == ArcadeFlyCase::cabinetList    ? 2
                         : mode == ArcadeFlyCase::microphoneList ? 4
                                                                 : -1;
        if (pair >= 0 && (c == ch->arrowButtons[(size_t) pair] || c == ch->arrowButtons[(size_t) pair + 1]))
            return true;
    }
    return false;
}

void ZTArcadeComponent::mouseUp(const juce::MouseEvent& e)
{
    auto* eventComponent = e.eventComponent;
    auto* source = e.originalComponent;
    const bool direct = source == eventComponent;

    bool onZone = false, inFlyCase = false, onRoomSign = false;
    for (auto& ch : channels)
    {
        onRoomSign = onRoomSign || eventComponent == ch->changeRoomButton;
        inFlyCase = inFlyCase || ch->flyCase.isInside(eventComponent);
        if (! direct)
            continue;
        if (eventComponent == ch->micZone)
        {
            onZone = true;
            fillFlyCase(ArcadeFlyCase::microphoneList, ch->index);
            setFlyCaseMode(ArcadeFlyCase::microphoneList, ch->index, false);
        }
        else if (eventComponent == ch->cabZone)
        {
            onZone = true;
            if (ch->cabinetPicture.contains(e.getEventRelativeTo(this).position))
            {
                fillFlyCase(ArcadeFlyCase::cabinetList, ch->index);
                setFlyCaseMode(ArcadeFlyCase::cabinetList, ch->index, false);
            }
            else
            {
                setFlyCaseMode(ArcadeFlyCase::closed, ch->index, false);
            }
        }
    }
    // A click on the room or the page closes the fly cases; one on an arrow of an open list
    // steps through it.
    if (direct && ! onZone && ! onRoomSign && ! inFlyCase && ! isOpenListArrow(eventComponent))
        for (int c = 0; c < channelCount; ++c)
            setFlyCaseMode(ArcadeFlyCase::closed, c, false);

    for (auto& ch : channels)
    {
        const int row = ch->flyCase.clickableRow(source);
        if (row == 1)
            ch->flyCaseUpButton->triggerClick();
        else if (row == 3)
            ch->flyCaseDownButton->triggerClick();
    }
}

//==================================================================================================
int ZTArcadeComponent::wheelArrowPair(const Channel& ch, const juce::Component* source, juce::Point<float> pagePosition) const
{
    if (ch.flyCase.isInside(source))
    {
        switch (ch.flyCase.getMode())
        {
            case ArcadeFlyCase::roomList: return 0;
            case ArcadeFlyCase::cabinetList:
            case ArcadeFlyCase::information: return 2;
            case ArcadeFlyCase::microphoneList: return 4;
            default: return -1;
        }
    }
    if (source == ch.cabZone)
        return ch.cabinetPicture.contains(pagePosition) ? 2 : -1;
    if (source == ch.micZone)
        return 4;
    if (source == ch.changeRoomButton)
        return 0;
    return -1;
}

void ZTArcadeComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Only a wheel a child passed up: the component that met it first decides.
    if (e.eventComponent != this)
        return;
    for (auto& ch : channels)
    {
        const int pair = wheelArrowPair(*ch, e.originalComponent, e.position);
        if (pair < 0)
            continue;
        ch->arrowButtons[(size_t) (wheel.deltaY >= 0.0f ? pair : pair + 1)]->triggerClick();
        return;
    }
}

//==================================================================================================
bool ZTArcadeComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key == juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0))
    {
        for (int c = 0; c < channelCount; ++c)
            setFlyCaseMode(ArcadeFlyCase::cabinetList, c, false);
        searchField->selectAll();
        searchField->grabKeyboardFocus();
        return true;
    }
    return nudgeLinkButton(key);
}

bool ZTArcadeComponent::nudgeLinkButton(const juce::KeyPress& key)
{
    // The arrows nudge the link switch on its seat (1 pixel with Shift), as the single-channel
    // page's do its master knob; only while both racks show, as the switch belongs to them.
    const auto by = arcadeNudgeOffset(key);
    if (! by)
        return false;
    if (channel(0).flyCase.getMode() == ArcadeFlyCase::closed && channel(1).flyCase.getMode() == ArcadeFlyCase::closed)
    {
        linkButton->setVisible(true);
        linkButton->setTopLeftPosition(linkButton->getPosition() + *by);
    }
    return true;
}
} // namespace zavori
