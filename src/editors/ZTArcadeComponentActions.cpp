#include "editors/ZTArcadeComponent.h"

#include "data/PanPercent.h"
#include "data/ParameterTables.h"
#include "editors/ParameterControls.h"
#include "platform/LogWriter.h"
#include "widgets/ComboBoxSelection.h"

// What the player's gestures do to the unit: the knobs, the room, cabinet, microphone and
// preset menus, the steppers and switches.
namespace zavori
{
void ZTArcadeComponent::setArcadeParameter(int number, int value, int c)
{
    unit.setParameter(number, value, c);
    // The list that shows this parameter follows it; for the unit's current channel (-1) both
    // channels' lists are refilled, five rows each.
    const int list = number == ZTParameter::cabinet ? ArcadeFlyCase::cabinetList
                     : number == ZTParameter::revRoom ? ArcadeFlyCase::roomList
                     : number == ZTParameter::microphone ? ArcadeFlyCase::microphoneList
                                    : -1;
    if (list < 0)
        return;
    for (int shown = 0; shown < channelCount; ++shown)
        if (c < 0 || c == shown)
            fillFlyCase(list, shown);
}

void ZTArcadeComponent::setLinkedParameter(int number, int value, int c)
{
    // The controller's set raises no changed flag for the page's timer: the other channel's
    // knob is moved here, to the value the table now holds, without notification.
    unit.setParameter(number, value, c);
    channel(c).rack.showKnobValue(number, getParameterValue(number, c));
}

void ZTArcadeComponent::sliderValueChanged(juce::Slider* slider)
{
    // With Shift, the input boost and output volume move both channels together and the pans
    // sit mirrored about the centre; every other knob moves its own channel alone.
    const bool linked = juce::ModifierKeys::getCurrentModifiers().isShiftDown();
    for (auto& ch : channels)
    {
        const int own = ch->index;
        const int other = 1 - own;
        auto& rack = ch->rack;
        if (slider == rack.outputVolumeSlider || slider == rack.inputBoostSlider)
        {
            const int number = slider == rack.outputVolumeSlider ? ZTParameter::arcadeLevel : ZTParameter::inputVol;
            const int value = ParameterControls::tableValueOf(*slider);
            unit.setParameter(number, value, own);
            if (linked)
                setLinkedParameter(number, value, other);
            return;
        }
        if (slider == rack.panSlider)
        {
            const int percent = PanPercent::of(slider->getValue(), slider->getMinimum(), slider->getMaximum());
            unit.setParameter(ZTParameter::pan, percent, own);
            if (linked)
                setLinkedParameter(ZTParameter::pan, PanPercent::mirrored(percent), other);
            return;
        }
    }

    const int number = ParameterControls::numberOf(*slider);
    if (number < 0)
        return;
    for (auto& ch : channels)
        if (ch->rack.knobFor(number) == slider)
        {
            setArcadeParameter(number, ParameterControls::tableValueOf(*slider), ch->index);
            return;
        }
}

void ZTArcadeComponent::comboBoxChanged(juce::ComboBox* box)
{
    programLog.logPrintf("comboBoxChanged : %s (index :%d) ", box->getName(), box->getSelectedId());
    if (box == presetComboBox)
    {
        handlePresetChoice();
        return;
    }
    for (auto& ch : channels)
    {
        if (box == ch->roomComboBox)
            chooseRoom(*ch, box->getSelectedId());
        else if (box == ch->micComboBox)
            chooseMicrophone(*ch, box->getSelectedId() - 1);
        else if (box == ch->cabComboBox)
            // The steppers select the ids just outside the list to wrap around its ends.
            selectCabinet(getRawSelectedId(*ch->cabComboBox) - 1, ch->index);
    }
}

void ZTArcadeComponent::chooseRoom(Channel& ch, int id)
{
    if (! juce::isPositiveAndBelow(id - 1, 8))
        return;
    unit.setParameter(ZTParameter::revRoom, id - 1, ch.index);
    fillFlyCase(ArcadeFlyCase::roomList, ch.index);
    showRoom(ch, id);
    ch.room.crossFade(ch.currentRoomPicture);
    repaint();
}

void ZTArcadeComponent::chooseMicrophone(Channel& ch, int microphone)
{
    const int old = getParameterValue(ZTParameter::microphone, ch.index);
    if (! juce::isPositiveAndBelow(microphone, 8) || microphone == old)
        return;
    // One step along the list (also across its ends) scrolls an open microphone list.
    const int d = microphone - old;
    if (d == -1 || d == 7)
        scrollMicList(1, ch.index);
    else if (d == 1 || d == -7)
        scrollMicList(-1, ch.index);
    setArcadeParameter(ZTParameter::microphone, microphone, ch.index);
    showMicrophone(ch.index, microphoneKind(ch.index, microphone));
    // A computer cabinet is converted with its microphone: the unit needs it again.
    const auto cabinet = session.getCurrentCabinet(ch.index);
    if (cabinet.location == locationComputer)
        session.sendComputerCabinet(cabinet.name, ch.index);
}

int ZTArcadeComponent::stepMenu(juce::ComboBox& box, int direction)
{
    // Ids 1..8 wrap around. The step is chosen here, not by the box's asynchronous change
    // message: a unit report handled before that message would have put the old item back, and
    // a second quick click would then step from it again. 0 when the box takes no step.
    if (! box.isEnabled() || ! box.isVisible())
        return 0;
    const int id = box.getSelectedId();
    const int next = direction < 0 ? (id < 2 ? 8 : id - 1) : (id > 7 ? 1 : id + 1);
    box.setSelectedId(next, juce::dontSendNotification);
    return next;
}

bool ZTArcadeComponent::handleRackButton(Channel& ch, juce::Button* button)
{
    const int c = ch.index;
    const int mode = ch.flyCase.getMode();
    auto isStep = [&](int arrow, CorvaneDrawableButton* caseButton, int caseMode) {
        return button == ch.arrowButtons[(size_t) arrow] || (button == caseButton && mode == caseMode);
    };
    if (isStep(0, ch.flyCaseUpButton, ArcadeFlyCase::roomList) || isStep(1, ch.flyCaseDownButton, ArcadeFlyCase::roomList))
    {
        if (! ch.roomComboBox->isEnabled() || ! ch.roomComboBox->isVisible())
            return true;
        const bool previous = button == ch.arrowButtons[0] || button == ch.flyCaseUpButton;
        scrollRoomList(previous ? 1 : -1, c);
        if (const int id = stepMenu(*ch.roomComboBox, previous ? -1 : 1))
            chooseRoom(ch, id);
        return true;
    }
    if (isStep(4, ch.flyCaseUpButton, ArcadeFlyCase::microphoneList) || isStep(5, ch.flyCaseDownButton, ArcadeFlyCase::microphoneList))
    {
        const bool previous = button == ch.arrowButtons[4] || button == ch.flyCaseUpButton;
        if (const int id = stepMenu(*ch.micComboBox, previous ? -1 : 1))
            chooseMicrophone(ch, id - 1);
        return true;
    }
    if (isStep(2, ch.flyCaseUpButton, ArcadeFlyCase::cabinetList) || isStep(3, ch.flyCaseDownButton, ArcadeFlyCase::cabinetList))
    {
        // Item ids are list positions + 1: the entries before and after the loaded cabinet. The
        // choice is made here rather than by the box's asynchronous change message, which reads
        // the box's selection only later: a menu rebuilt meanwhile (a filter pass ending) would
        // have put the loaded cabinet back.
        const bool previous = button == ch.arrowButtons[2] || button == ch.flyCaseUpButton;
        const int id = ch.loadedCabinetIndex + (previous ? 0 : 2);
        ch.cabComboBox->selectItemId(id, juce::dontSendNotification);
        selectCabinet(id - 1, c);
        return true;
    }
    if (button == ch.rack.muteButton)
    {
        const bool muted = button->getToggleState();
        ch.rack.showMute(muted);
        unit.setParameter(ZTParameter::mute, muted ? 1 : 0, c);
        return true;
    }
    if (button == ch.rack.destroyButton)
    {
        const bool on = button->getToggleState();
        unit.setParameter(ZTParameter::arcadeDestroy, on ? 1 : 0, c);
        ch.rack.showDestroy(on);
        return true;
    }
    return false;
}

void ZTArcadeComponent::setLinked(bool linked)
{
    // Parameter 66 of channel B joins the two channels; linked, the page shows channel A's half.
    unit.setParameter(ZTParameter::arcadeLink, linked ? 1 : 0, 1);
    unit.setArcadeLinked(linked);
    updatePageSize();
}

} // namespace zavori
