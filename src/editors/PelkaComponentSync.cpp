/*
 * Moves values both ways between the page's controls and the unit's parameter value table. User
 * edits go out through sliderValueChanged, buttonClicked and handleParameterSwitch, which write
 * the parameter and set the covers at once. The timer runs followUnit through the pace object.
 * Unless the unit is lost, not single-channel, quitting or transferring a file, each tick
 * refreshes the shared page state and calls pollParameters, which hands each changed parameter to
 * applyParameter. applyParameter sets the same covers as handleParameterSwitch, so a switch looks
 * the same whether it was flipped on the page or on the unit.
 */
#include "editors/PelkaComponent.h"

#include "data/UnitFamily.h"
#include "editors/SimulationPageParts.h"
#include "platform/LogWriter.h"

// The page's heartbeat and its handlers: controls to the unit (sliders, positioner, switches,
// arrows, mute) and the unit to the controls (the 50 ms poll of the value table).
namespace zavori
{
namespace
{
// The setupPreset value that marks the edit buffer; any other value means a unit preset is
// selected.
constexpr int editBufferMark = UnitFamily::presetNumbersOf(false).editBufferMark;
} // namespace

//==================================================================================================
// Controls to the unit.

void PelkaComponent::sliderValueChanged(juce::Slider* slider)
{
    // A slider with no parameter number (negative) sends nothing.
    const int number = ParameterControls::numberOf(*slider);
    if (number >= 0)
        sendKnob(*slider, number);
}

void PelkaComponent::micPlacementMoved()
{
    setCabinetDetailsVisible(false);
}

void PelkaComponent::buttonClicked(juce::Button* button)
{
    // The three type filter buttons and the first two location buttons each restart a filter pass
    // with their toggle state and end the click.
    for (int i = 0; i < 3; ++i)
    {
        if (button == typeFilterButtons[(size_t) i])
        {
            filter.setTypeFilter(i, button->getToggleState());
            filter.startFiltering(FilterThread::filterPass);
            return;
        }
    }
    for (int i = 0; i < 2; ++i)
    {
        if (button == locationFilterButtons[(size_t) i])
        {
            filter.setLocationFilter(i, button->getToggleState());
            filter.startFiltering(FilterThread::filterPass);
            return;
        }
    }

    // The third location button, the online one, first checks the connection; its toggle changes
    // the filter only when the check succeeds.
    if (button == locationFilterButtons[2])
    {
        juce::Component::SafePointer<PelkaComponent> self(this);
        const bool ok = EditorFlows::checkInternetConnection(*this, session);
        if (self == nullptr)
            return; // the check's messages run a loop, during which the page may have gone
        // After a failed check the following clicks do not toggle, until a check succeeds.
        button->setClickingTogglesState(session.isAccountOnline());
        if (ok)
        {
            filter.setLocationFilter(locationOnline, button->getToggleState());
            filter.startFiltering(FilterThread::filterPass);
        }
    }
    else if (browserButtonClicked(button))
    {
        // Also the flows' buttons: after them the page may be gone.
        return;
    }
    else if (button == muteButton)
    {
        // Mute flips the table's current value rather than reading the button's toggle.
        setParameterValue(PelkaParameter::setupMute, getParameterValue(PelkaParameter::setupMute) == 0 ? 1 : 0);
    }
    else if (stepByArrow(button))
    {
        // An arrow that stepByArrow handled ends the click without the switch action.
        return;
    }

    // A named button that also edits a parameter (the mute button) gets the switch action after
    // its own.
    const int number = ParameterControls::numberOf(*button);
    if (number >= 0)
        handleParameterSwitch(*button, number);
}

void PelkaComponent::handleParameterSwitch(juce::Button& button, int number)
{
    // Writes 1 or 0 from the toggle, then sets the covers straight away rather than waiting for
    // the poll.
    const bool on = button.getToggleState();
    setParameterValue(number, on ? 1 : 0);

    switch (number)
    {
        case PelkaParameter::pwAmpOnOff:
            powerAmpCover->setVisible(! on);
            if (on)
                updatePresenceCovers(getParameterValue(PelkaParameter::pwAmpModel));
            else
                presenceCover->setVisible(false);
            break;
        case PelkaParameter::simuOnOff:
            setCabinetDetailsVisible(false);
            cabinetColumnCover->setVisible(! on);
            // The placement cover also stays up for a user impulse, which has no microphone
            // placement.
            micPlacementCover->setVisible(! on || ! session.getCurrentCabinet(-1).isCabinet);
            break;
        case PelkaParameter::frontBack:
        {
            const auto cabinet = session.getCurrentCabinet(-1);
            if (cabinet.location == locationComputer)
                session.sendComputerCabinet(cabinet.name, -1);
            setCabinetDetailsVisible(false);
            // The positioner takes the inverse of the switch: on gives setBackView(0), off gives
            // 1.
            micPositioner->setBackView(on ? 0 : 1);
            break;
        }
        case PelkaParameter::eqOnOff:
            eqCover->setVisible(! on);
            break;
        case PelkaParameter::eqMode:
            repaint();
            break;
        case PelkaParameter::reverbOnOff:
            micPositioner->setRoomShown(on);
            reverbCover->setVisible(! on);
            reverbTypeBox->setVisible(on);
            break;
        default:
            break;
    }
}

//==================================================================================================
// The unit to the controls.

void PelkaComponent::timerCallback()
{
    // pace decides whether this timer tick runs followUnit.
    pace->runTick(*this, [this] { followUnit(); });
}

void PelkaComponent::followUnit()
{
    // A transfer that can no longer end is ended even while the rest of the page stands still.
    flows->getTransfer().watch();

    const DeviceType type = unit.getDeviceType();
    // While the unit is lost, quitting, transferring a file or of another family, only the
    // transfer watch above runs.
    if (unit.isDeviceLost() || ! UnitFamily::isSingleChannel(type) || unit.isQuitting() || unit.isFileTransferActive())
        return;

    updateLoginStatusImage();

    followGuiScale();

    refreshPresetMenuWhenChanged();
    takeFilterResults();

    // exchange reads and clears the flag in one step, so each raised flag is handled by exactly
    // one tick.
    if (storeInfoReady.exchange(false))
        handleLoginResult();

    showFilterProgress();

    pollParameters();
    updateMeters();

    // The file transfer was ruled out by the gate.
    auto* previewThread = session.getPreviewDownloadThread();
    // The wait label set while loading a computer cabinet hides once no preview download thread is
    // running.
    if (previewThread == nullptr || ! previewThread->isThreadRunning())
        waitLabel->setVisible(false);

    flows->getTransfer().advance();
}

void PelkaComponent::followFilteredCabinets()
{
    // The current cabinet is replaced by the first entry of the same name, so its record matches
    // the fresh lists; with no match it is left as it was.
    const auto currentName = session.getCurrentCabinet(-1).name;
    for (const auto& entry : filter.getAllEntries())
    {
        if (entry.name == currentName)
        {
            session.setCurrentCabinet(entry, -1);
            refreshCabinetInfo();
            break;
        }
    }
}

void PelkaComponent::pollParameters()
{
    // applyParameter decides for each number, and knobMoved hears of each knob the poll moves.
    parameterControls.poll(unit, [this](int number) { return applyParameter(number); },
                           [this](int number, CorvaneSlider& knob) { knobMoved(number, knob); });
}

void PelkaComponent::knobMoved(int number, CorvaneSlider& knob)
{
    // Only the distance and center knobs move the placement shown.
    if (number != table.distanceParameter && number != table.centerParameter)
        return;
    showMicPlacement(number, knob);
    setCabinetDetailsVisible(false);
}

bool PelkaComponent::applyParameter(int number)
{
    // Knobs follow the engine's rule.
    if (dynamic_cast<CorvaneSlider*>(parameterControls.get(number)) != nullptr)
        return false;
    // The arcade parameters belong to the arcade page: their changed flags are left for it.
    if ((number >= PelkaParameter::arcadeGuitarBass && number <= PelkaParameter::arcadeLevel) || number == PelkaParameter::setupReserved)
        return true;

    bool changed = false;
    // The read clears the changed flag, so each change is applied on one tick only.
    const int value = readParameter(number, changed, true);
    const bool on = value != 0;

    if (number == PelkaParameter::setupMute)
    {
        // Applied on every tick, whether or not the flag was set.
        if (ParameterControls::applyToSwitch(*muteButton, value))
            repaint();
        return true;
    }
    if (! changed)
        return true;

    switch (number)
    {
        case PelkaParameter::pwAmpOnOff:
            // When applyToSwitch reports no change, the covers are left alone.
            if (! ParameterControls::applyToSwitch(*powerAmpOnOffButton, value))
                break;
            powerAmpCover->setVisible(! on);
            if (on)
                updatePresenceCovers(getParameterValue(PelkaParameter::pwAmpModel));
            else
                presenceCover->setVisible(false);
            break;

        case PelkaParameter::pwAmpModel:
            if (! ParameterControls::applyToMenu(*powerAmpModelBox, value, 8))
                break;
            // The picture follows the menu's selected id; the presence covers follow the model
            // only while the power amp cover is down.
            powerAmpImage->setImage(powerAmpPicture(powerAmpModelBox->getSelectedId()));
            if (powerAmpCover->isVisible())
                presenceCover->setVisible(false);
            else
                updatePresenceCovers(value);
            repaintDesignArea(384, 108, 184, 184);
            break;

        case PelkaParameter::pwAmpCharacter:
            ParameterControls::applyToSwitch(*pentodeSwitch, value);
            break;

        case PelkaParameter::simuOnOff:
            // A value the page wrote itself finds the switch already in that state and is skipped.
            if (mikingOnOffButton->getToggleState() == on)
                break;
            setCabinetDetailsVisible(false);
            mikingOnOffButton->setToggleState(on, juce::dontSendNotification);
            // The covers follow the unit as they follow the switch itself.
            cabinetColumnCover->setVisible(! on);
            micPlacementCover->setVisible(! on || ! session.getCurrentCabinet(-1).isCabinet);
            repaint();
            break;

        case PelkaParameter::simuMode:
        {
            // Only a change of source counts: unit sources reselect and refresh everything, while
            // computer sources may be turned into the unit's own copy by updateCurrentCabinet.
            const auto source = pelkaCabinetSourceFromValue(value);
            if (source == cabinetSource)
                break;
            cabinetSource = source;
            if (isUnitSource(source))
            {
                updateCurrentCabinet();
                refreshCabinetInfo();
                refreshCabinetMenu();
            }
            // A computer cabinet or impulse reported while the unit already lists one of its
            // name is the unit's: the unit's lists may have been taken before this report.
            else if (source == PelkaCabinetSource::computerCabinet || source == PelkaCabinetSource::computerImpulse)
                updateCurrentCabinet();
            break;
        }

        case PelkaParameter::cabinet:
        {
            const auto cabinet = session.getCurrentCabinet(-1);
            // Acts only when the current cabinet is a unit cabinet with another index; a computer
            // or online cabinet stays current.
            if (cabinet.isCabinet && cabinet.location == locationUnit && cabinet.index != value)
            {
                updateCurrentCabinet();
                refreshCabinetInfo();
                refreshCabinetMenu();
            }
            break;
        }

        case PelkaParameter::wave0:
        case PelkaParameter::wave1:
        case PelkaParameter::wave2:
        case PelkaParameter::wave3:
        {
            const auto cabinet = session.getCurrentCabinet(-1);
            // Acts only for the current unit impulse whose bank equals the number minus 9 and
            // whose index differs.
            if (cabinet.index != value && ! cabinet.isCabinet && cabinet.location == locationUnit
                && cabinet.userBank == number - 9)
            {
                updateCurrentCabinet();
                refreshCabinetInfo();
                refreshCabinetMenu();
            }
            break;
        }

        case PelkaParameter::microphone:
        {
            if (! ParameterControls::applyToMenu(*micComboBox, value, 8))
                break;
            // The menu may hold fewer microphones than the unit's value names: nothing selected.
            const int k = micComboBox->getSelectedId() - 1;
            const auto microphones = microphonesOf(0);
            if (k < 0 || k >= (int) microphones.size())
                break;
            // The kind is clamped to 0..3 before it picks the positioner's microphone and the
            // picture.
            const int kind = juce::jlimit(0, 3, microphones[(size_t) k].kind);
            micPositioner->setMicrophone(kind);
            micMenuImage->setImage(microphonePicture(kind));
            setCabinetDetailsVisible(false);
            repaintDesignArea(420, 520, 106, 112);
            break;
        }

        case PelkaParameter::frontBack:
            if (frontBackSwitch->getToggleState() == on)
                break;
            setCabinetDetailsVisible(false);
            frontBackSwitch->setToggleState(on, juce::dontSendNotification);
            // As on the page's own click, a value of 0 gives back view 1.
            micPositioner->setBackView(value == 0 ? 1 : 0);
            break;

        case PelkaParameter::eqOnOff:
            if (eqOnOffButton->getToggleState() == on)
                break;
            eqCover->setVisible(! on);
            eqOnOffButton->setToggleState(on, juce::dontSendNotification);
            repaint();
            break;

        case PelkaParameter::eqMode:
            if (ParameterControls::applyToSwitch(*eqGuitarBassSwitch, value))
                repaint();
            break;

        case PelkaParameter::reverbOnOff:
            if (reverbOnOffButton->getToggleState() == on)
                break;
            reverbCover->setVisible(! on);
            reverbTypeBox->setVisible(on);
            micPositioner->setRoomShown(on);
            reverbOnOffButton->setToggleState(on, juce::dontSendNotification);
            break;

        case PelkaParameter::reverbRoom:
            if (ParameterControls::applyToMenu(*reverbTypeBox, value, 8))
                micPositioner->setRoomImage(roomPicture(reverbTypeBox->getSelectedId()));
            break;

        case PelkaParameter::arcadeMode:
            followArcadeMode(on);
            break;

        case PelkaParameter::setupPreset:
            // Any value other than the edit buffer mark selects a unit preset; the menu is rebuilt
            // and moved only when its id, value plus one, differs, so value 4 selects id 5.
            if (value != editBufferMark)
                unit.setUnitPresetSelected(true);
            if (unit.isUnitPresetSelected() && presetComboBox->getSelectedId() != value + 1)
            {
                refreshPresetMenu();
                presetComboBox->selectItemId(value + 1, juce::dontSendNotification);
            }
            break;

        default:
            break;
    }
    return true;
}

//==================================================================================================
// Mouse and keys.

void PelkaComponent::mouseDown(const juce::MouseEvent& e)
{
    // The cabinet menu is rebuilt when it is clicked while a filter pass still runs, so it shows
    // the results so far.
    if (e.eventComponent == cabComboBox && filter.isThreadRunning())
        refreshCabinetMenu();
}

bool PelkaComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Whether the key is handled is up to focusSearchOnCommandF.
    return focusSearchOnCommandF(key);
}
} // namespace zavori
