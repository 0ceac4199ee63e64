/*
 * Keeps the page and the unit in step in both directions. Slider moves reach the unit through
 * sliderValueChanged, and Shift copies them to the other channel. Two timers run followUnit
 * through their pace objects; followUnit does nothing while the gate is closed. Otherwise the
 * status timer runs statusTick and the poll timer runs pollTick, which reads the value table
 * through parameterControls.poll and applyParameter. Clicks, arrow keys and the unit's own switch
 * all change channel through showChannel, which refuses while a cabinet transfer is under way.
 */
#include "editors/ZTComponent.h"

#include "data/PanPercent.h"
#include "data/ParameterTables.h"
#include "editors/SectionSwitches.h"
#include "platform/LogWriter.h"
#include "usb/UnitProtocol.h"

// The page's heartbeat and its handlers: the controls to the unit (sliders, positioner, keys)
// and the unit to the controls (the 50 ms poll of the value table, the 300 ms status tick), and
// the channel switch.
namespace zavori
{
namespace
{
namespace P = ZTParameter;

// Reads the modifiers at the time of the call, not from an event, so Shift held during a drag
// links each change.
bool shiftHeld()
{
    return juce::ModifierKeys::getCurrentModifiers().isShiftDown();
}

/** A button whose value the unit's value replaces when they differ; true when it did. */
bool applyValue(CorvaneEditorComponent& button, int value)
{
    // Values are compared as ints, so a fractional value is truncated. The change is made without
    // notification, so the page's listener does not react to it.
    if ((int) button.getValue() == value)
        return false;
    button.setValue(value, juce::dontSendNotification);
    return true;
}

/** The EQ button of a mixer strip shows on for every EQ type. */
int eqButtonValue(int mode)
{
    // For example, 4 gives 1 and 3 stays 3; a negative mode also gives 1.
    return mode == 0 || mode == 3 ? mode : 1;
}
} // namespace

//==================================================================================================
// Controls to the unit.

void ZTComponent::sliderValueChanged(juce::Slider* slider)
{
    const double value = slider->getValue();
    const int tableValue = ParameterControls::tableValueOf(*slider);
    const bool link = shiftHeld();

    // Each strip's volume and pan are matched by pointer first. They act on that strip's channel,
    // whatever channel the page shows.
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& s = strip(ch);
        const int other = 1 - ch;
        if (slider == s.outputVolumeSlider)
        {
            setChannelParameter(P::outputVol, tableValue, ch);
            if (link)
                setChannelParameter(P::outputVol, tableValue, other);
            return;
        }
        if (slider == s.panSlider)
        {
            // The unit takes the pan as 0..100; the linked channel gets it mirrored.
            const int percent = PanPercent::of(value, slider->getMinimum(), slider->getMaximum());
            setChannelParameter(P::pan, percent, ch);
            if (link)
                setChannelParameter(P::pan, PanPercent::mirrored(percent), other);
            return;
        }
    }

    const int number = ParameterControls::numberOf(*slider);
    // A slider with no bound number is ignored.
    if (number < 0)
        return;

    // The page's own input and output volume go to the shown channel, and also to the other
    // channel while Shift is held.
    if (number == P::inputVol || number == P::outputVol)
    {
        const int shown = showingChannelB ? 1 : 0;
        setChannelParameter(number, tableValue, shown);
        if (link)
            setChannelParameter(number, tableValue, 1 - shown);
        return;
    }
    sendKnob(*slider, number);
}

//==================================================================================================
// The channel.

bool ZTComponent::showChannel(int channel)
{
    // Anything but 0 or 1 switches nothing: the cabinet display and menu are refreshed and the
    // call reports success.
    if (channel != 0 && channel != 1)
    {
        refreshCabinetInfo();
        refreshCabinetMenu();
        return true;
    }
    // Asking for the channel already shown succeeds without sending anything to the unit.
    if ((channel == 1) == showingChannelB)
        return true;
    // The transfer under way is the shown channel's: the switch waits until it has ended (or
    // given up, which it does on its own after a while), on a later tick or click.
    if (flows != nullptr && flows->getTransfer().isStarted())
    {
        programLog.logPrintf("ZTComponent: channel %d not shown, a cabinet transfer is under way", channel);
        // Returning false leaves the switch to be retried, either by pollTick once the transfer
        // ends or by a later click or key.
        return false;
    }

    // The flag and section sequences change first. Then the unit is told the channel and asked for
    // both the preset's and the unit-wide values, which later polls bring into the controls.
    showingChannelB = channel == 1;
    setSectionSequences(showingChannelB);
    unit.setCurrentChannel(channel);
    unit.sendMessage({ UnitCommand::setChannel, (std::uint8_t) channel });
    unit.sendMessage({ UnitCommand::askPresetValues });
    unit.sendMessage({ UnitCommand::askUnitWideValues });
    repaint();
    refreshCabinetInfo();
    // The microphone menu lists the shown channel's cabinet's microphones.
    loadCabinetMicrophones(channel);
    refreshCabinetMenu();
    return true;
}

void ZTComponent::getChannelCabinetNames(juce::String& cabinetName, juce::String& microphoneName, int channel)
{
    // The cabinet name comes from the session for any channel; an impulse leaves the microphone
    // name empty.
    const auto cabinet = session.getCurrentCabinet(channel);
    cabinetName = cabinet.name;
    microphoneName = {};
    if (! cabinet.isCabinet)
        return;
    // A microphone the unit has not reported names nothing; one past the eight is the last, as
    // in the microphone menu.
    const int m = unit.getGivenParameter(P::microphone, nullptr, false, channel);
    if (m >= 0)
        microphoneName = microphonesOf(channel == 1 ? 1 : 0)[(size_t) juce::jmin(m, 7)].name;
}

//==================================================================================================
// The unit to the controls.

bool ZTComponent::timerGateOpen()
{
    const DeviceType type = unit.getDeviceType();
    // The gate closes when the device is lost, when it is not a two-channel type, or while it
    // quits.
    return ! unit.isDeviceLost() && UnitFamily::isTwoChannel(type) && ! unit.isQuitting();
}

void ZTComponent::timerCallback(int timerId)
{
    (timerId == statusTimer ? statusPace : pollPace)->runTick(*this, [this, timerId] { followUnit(timerId); });
}

void ZTComponent::followUnit(int timerId)
{
    // A transfer that can no longer end is ended even while the rest of the page stands still.
    flows->getTransfer().watch();
    if (! timerGateOpen())
        return;

    // The login image is refreshed on every tick of either timer once the gate is open.
    updateLoginStatusImage();
    if (timerId == statusTimer)
        statusTick();
    else if (timerId == pollTimer)
        pollTick();

    previewCabinetIcon->setImage(onlineCabinetOnChannel[(size_t) currentChannel()] ? markettaIconOn : markettaIconOff);
    auto* previewThread = session.getPreviewDownloadThread();
    // The wait label is hidden only once no preview download thread runs and the unit has no file
    // transfer.
    if ((previewThread == nullptr || ! previewThread->isThreadRunning()) && ! unit.isFileTransferActive())
        waitLabel->setVisible(false);
    // The transfer advances after the tick's own work is done.
    flows->getTransfer().advance();
}

void ZTComponent::statusTick()
{
    // Remembers per channel the last unit source (cabinet or impulse) and the last active EQ type;
    // other values leave both as they were.
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto source = channelCabinetSource(ch);
        if (source == ZTCabinetSource::unitCabinet || source == ZTCabinetSource::unitImpulse)
            lastCabinetSource[(size_t) ch] = source;
        const int mode = getChannelParameterValue(P::eqMode, ch);
        if (mode == 1 || mode == 2 || mode == 4)
            lastEqMode[(size_t) ch] = mode;
    }

    if (compareTime != 0)
    {
        // compareTime marks the end of a long compare hold. Each status tick then flips the
        // compare button until 1800 ms have passed, after which the button stays off. A
        // compareTime of 0 means no blinking.
        if (juce::Time::currentTimeMillis() - compareTime > 1799)
            compareButton->setToggleState(false, juce::dontSendNotification);
        else
            compareButton->setToggleState(! compareButton->getToggleState(), juce::dontSendNotification);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        juce::String cabinetName, microphoneName;
        getChannelCabinetNames(cabinetName, microphoneName, ch);
        // Each strip shows its own channel's source and names, including the channel the page does
        // not show.
        strip(ch).showNames(channelCabinetSource(ch), cabinetName, microphoneName);
    }
}

void ZTComponent::pollTick()
{
    // The timer stops here and restarts at the end, so a long tick never overlaps the next and the
    // 50 ms count starts after this tick.
    stopTimer(pollTimer);

    // exchange clears the flag as it reads it, so each login result is handled once.
    if (storeInfoReady.exchange(false))
        handleLoginResult();

    followGuiScale();

    // An empty text waits for the unit's preset; a file that could not be read names nothing
    // that a rebuild (a scan of the preset folder) would find on the next tick.
    if (presetComboBox->getText().isEmpty() && unit.isUnitPresetSelected())
        refreshPresetMenu();
    refreshPresetMenuWhenChanged();
    takeFilterResults();
    showFilterProgress();

    const auto solo = unit.getSoloState();
    // Each strip's solo button is on only when the unit's solo state names its channel.
    applyValue(*mixerA.soloButton, solo == SoloState::channelA ? 1 : 0);
    applyValue(*mixerB.soloButton, solo == SoloState::channelB ? 1 : 0);

    // The unit's own switch waits for a cabinet transfer to end, as the page's does.
    if ((currentChannel() != 0) != showingChannelB && ! flows->getTransfer().isStarted())
        showChannel(currentChannel());

    pollParameters();

    bool changed = false;
    const int compare = readChannelParameter(P::setupCompare, changed, true, 0);
    // The compare button is changed only when the value changed and disagrees with it, and then
    // the whole page is repainted.
    if (changed && compareButton->getToggleState() != (compare != 0))
    {
        compareButton->setToggleState(compare != 0, juce::dontSendNotification);
        repaint();
    }

    updateMeters();
    // A negative status value is clamped to 0.
    compMeter->setLevelAttenuation(juce::jmax(0, unit.getStatusValue(showingChannelB ? StatusIndex::compressorB : StatusIndex::compressorA)));
    handleCompareHeld();

    startTimer(pollTimer, 50);
}

void ZTComponent::handleCompareHeld()
{
    if (! compareButton->isDown())
        return;
    const auto held = compareButton->getMillisecondsSinceButtonDown();
    // Acts only while compare is pressed. If the unit reports compare on, the button is lit. Held
    // up to 999 ms, it is unlit and no blink is pending. Between 1000 and 1999 ms, the first poll
    // sends compareReleased, clears setupCompare on -1 and starts the blink. Later polls skip that
    // step because compareTime is no longer 0, so a 1200 ms hold sends the message once. Past 1999
    // ms nothing changes.
    if (getChannelParameterValue(P::setupCompare, 0) != 0)
    {
        compareButton->setToggleState(true, juce::dontSendNotification);
    }
    else if (held <= 999)
    {
        compareButton->setToggleState(false, juce::dontSendNotification);
        compareTime = 0;
    }
    else if (compareTime == 0 && held <= 1999)
    {
        compareButton->setToggleState(false, juce::dontSendNotification);
        compareTime = juce::Time::currentTimeMillis();
        unit.sendMessage({ UnitCommand::compareReleased, 0 });
        setChannelParameter(P::setupCompare, 0, -1);
    }
}

void ZTComponent::followFilteredCabinets()
{
    const auto entries = filter.getAllEntries();
    // For each channel, the first entry whose name matches the session's current cabinet replaces
    // it. With no match, the channel keeps its cabinet.
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto name = session.getCurrentCabinet(ch).name;
        for (const auto& entry : entries)
            if (entry.name == name)
            {
                session.setCurrentCabinet(entry, ch);
                break;
            }
    }
    refreshCabinetInfo();
    loadCabinetMicrophones(-1);
}

void ZTComponent::pollParameters()
{
    // Every polled number goes through applyParameter; when it returns false, the knob follows the
    // engine's rule.
    parameterControls.poll(unit, [this](int number) { return applyParameter(number); }, {});
}

void ZTComponent::updatePowerAmpCovers(int model)
{
    // A covered section hides the presence cover and leaves the presence knob as it is.
    if (powerAmpCover->isVisible())
    {
        presenceCover->setVisible(false);
        return;
    }
    // Models 0 to 3 cover presence and hide its knob; 4 to 7 uncover it and show the knob. Model
    // 2, for example, gives the cover and a hidden knob.
    presenceCover->setVisible(model < 4);
    powerAmpPresenceSlider->setVisible(model > 3);
}

void ZTComponent::applySimuMode(ZTCabinetSource source)
{
    const bool active = ! isOffOrLinked(source) && getChannelParameterValue(P::simuOnOff, -1) > 0;
    // cabinetSource is stored first; then both channels' cabinets, the info, the microphones and
    // the menu are refreshed.
    cabinetSource = source;
    updateCurrentCabinet(0);
    updateCurrentCabinet(1);
    refreshCabinetInfo();
    loadCabinetMicrophones(-1);
    refreshCabinetMenu();
    cabinetColumnCover->setVisible(! active);
    // Microphone placement is covered for either impulse source.
    micPlacementCover->setVisible(source == ZTCabinetSource::unitImpulse || source == ZTCabinetSource::computerImpulse);
    // The overload cover shows while the simulation is active and setupLatence on channel 0 is 1.
    overloadCover->setVisible(active && getChannelParameterValue(P::setupLatence, 0) == 1);
    mikingOnOffButton->setValue(cabinetSourceValue(source), juce::dontSendNotification);
}

void ZTComponent::applyEqMode(int mode)
{
    // The same split as in buildEqualiser: an active type lights the button and moves the
    // guitar/bass switch.
    if (mode == 1 || mode == 2 || mode == 4)
    {
        eqOnOffButton->setValue(1, juce::dontSendNotification);
        eqGuitarBassSwitch->setValue(mode, juce::dontSendNotification);
    }
    else
    {
        eqOnOffButton->setValue(mode, juce::dontSendNotification);
    }
    eqActive = mode != 0 && mode != 3 && mode >= 0 && getChannelParameterValue(P::fxOnOff, 0) > 0;
    eqExpandButton->setEnabled(mode == 4);
    // Mode 4 keeps the expand switch as it is and refreshes the covers; any other mode folds it
    // back and lays the EQ out again.
    if (mode == 4)
    {
        updateEffectCovers();
    }
    else
    {
        eqExpandButton->setValue(0, juce::dontSendNotification);
        updateEqExpandedLayout();
    }
    updateEqBackground();
}

bool ZTComponent::applyMixedParameter(int number)
{
    // The section switches: the shown channel's switch, then each strip's mirror of its channel.
    bool changed = false;
    // v is read for the page's switch, and a and b for the strips, each with its own changed flag.
    // A change only on the hidden channel therefore moves only that channel's strip.
    const int v = readChannelParameter(number, changed, false, -1);
    bool changedA = false, changedB = false;
    const int a = readChannelParameter(number, changedA, true, 0);
    const int b = readChannelParameter(number, changedB, true, 1);

    switch (number)
    {
        case P::pwAmpOnOff:
            // The covers are updated only when the switch actually moves.
            if (changed && applyValue(*powerAmpOnOffButton, v))
            {
                powerAmpCover->setVisible(v != 1 || getChannelParameterValue(P::simuOnOff, 0) <= 0);
                updatePowerAmpCovers(getChannelParameterValue(P::pwAmpModel, -1));
            }
            break;
        case P::simuMode:
            // The source is applied only when the miking switch disagrees with the new value.
            if (changed && (int) mikingOnOffButton->getValue() != v)
                applySimuMode(ztCabinetSourceFromValue(v));
            // The mixer's display names the other channel's cabinet and microphone too.
            for (int ch = 0; ch < 2; ++ch)
                if ((ch == 0 ? changedA : changedB) && currentChannel() != ch)
                {
                    updateCurrentCabinet(ch);
                    loadCabinetMicrophones(ch);
                }
            break;
        case P::eqMode:
            if (changed)
                applyEqMode(v);
            break;
        case P::excOnOff:
        case P::compOnOff:
        case P::reverbOnOff:
        {
            auto* button = number == P::excOnOff ? exciterOnOffButton
                : number == P::compOnOff             ? compOnOffButton
                                                  : reverbOnOffButton;
            if (! changed || ! applyValue(*button, v))
                break;
            const bool lit = v == 1 && getChannelParameterValue(P::fxOnOff, 0) > 0;
            (number == P::excOnOff ? exciterActive : number == P::compOnOff ? compActive : reverbActive) = lit;
            updateEffectCovers();
            if (number == P::reverbOnOff)
                micPositioner->setRoomShown(lit);
            break;
        }
        default:
            break;
    }

    // Each strip mirrors its own channel; the EQ button shows on for any active type.
    for (int ch = 0; ch < 2; ++ch)
    {
        if (! (ch == 0 ? changedA : changedB))
            continue;
        auto& s = strip(ch);
        const int value = ch == 0 ? a : b;
        switch (number)
        {
            case P::pwAmpOnOff:
                applyValue(*s.ampButton, value);
                break;
            case P::simuMode:
                applyValue(*s.mikingButton, value);
                break;
            case P::eqMode:
                applyValue(*s.eqButton, eqButtonValue(value));
                break;
            case P::excOnOff:
                applyValue(*s.exciterButton, value);
                break;
            case P::compOnOff:
                applyValue(*s.compButton, value);
                break;
            case P::reverbOnOff:
                applyValue(*s.reverbButton, value);
                break;
            default:
                break;
        }
    }
    // Always true, so the engine's own rule never runs for these numbers.
    return true;
}

// Applies one polled number. True means handled or deliberately ignored; false hands a knob to the
// engine's rule.
bool ZTComponent::applyParameter(int number)
{
    // The arcade parameters belong to the arcade page.
    if (number >= P::arcadeGuitarBass && number <= P::arcadeLevel)
        return true;

    switch (number)
    {
        case P::pwAmpOnOff:
        case P::simuMode:
        case P::eqMode:
        case P::excOnOff:
        case P::compOnOff:
        case P::reverbOnOff:
            return applyMixedParameter(number);

        case P::distance:
        case P::center:
        {
            auto* knob = number == P::distance ? distanceSlider : centerSlider;
            // A user impulse has no microphone to place.
            if (cabinetSource != ZTCabinetSource::unitCabinet)
            {
                // While the unit's value is ignored, the knob's hold still counts down.
                ParameterControls::countDownHold(*knob);
                return true;
            }
            // The positioner moves only when applyKnobRule returns true.
            if (parameterControls.applyKnobRule(unit, number, *knob))
                showMicPlacement(number, *knob);
            return true;
        }

        case P::eqFreqLow:
        {
            // Both low-frequency knobs are handled here because the second is not bound. Both
            // holds count down on every poll, but values are applied only on a change.
            ParameterControls::countDownHold(*eqFreqLowSlider);
            ParameterControls::countDownHold(*eqFreqLowSlider2);
            bool changed = false;
            const int value = readChannelParameter(number, changed, true, -1);
            if (changed)
                for (auto* knob : { eqFreqLowSlider, eqFreqLowSlider2 })
                    ParameterControls::applyToKnob(*knob, value);
            return true;
        }

        case P::outputVol:
        {
            bool changed = false, changedA = false, changedB = false;
            const int v = readChannelParameter(number, changed, false, -1);
            const int a = readChannelParameter(number, changedA, true, 0);
            const int b = readChannelParameter(number, changedB, true, 1);
            // The page's knob follows the shown channel, and each strip knob follows its own
            // channel.
            for (auto* knob : { outputVolumeSlider, mixerA.outputVolumeSlider, mixerB.outputVolumeSlider })
                ParameterControls::countDownHold(*knob);
            if (changed)
                ParameterControls::applyToKnob(*outputVolumeSlider, v);
            if (changedA)
                ParameterControls::applyToKnob(*mixerA.outputVolumeSlider, a);
            if (changedB)
                ParameterControls::applyToKnob(*mixerB.outputVolumeSlider, b);
            return true;
        }

        case P::pan:
            // The pan and mute below are read per channel and applied to that strip only.
            for (int ch = 0; ch < 2; ++ch)
            {
                auto& knob = *strip(ch).panSlider;
                ParameterControls::countDownHold(knob);
                bool changed = false;
                const int value = readChannelParameter(number, changed, true, ch);
                if (changed)
                    ParameterControls::applyToKnob(knob, value);
            }
            return true;

        case P::mute:
            for (int ch = 0; ch < 2; ++ch)
            {
                bool changed = false;
                const int value = readChannelParameter(number, changed, true, ch);
                if (changed)
                    ParameterControls::applyToSwitch(*strip(ch).muteButton, value);
            }
            return true;

        default:
            break;
    }

    // Knobs follow the engine's rule.
    if (dynamic_cast<CorvaneSlider*>(parameterControls.get(number)) != nullptr)
        return false;

    // Parameters 8 to 10 and 13 follow the unit only while the channel plays one of its cabinets
    // (8, 10, 13) or user impulses (9).
    if ((number == P::cabinet || number == P::microphone || number == P::frontBack)
        && cabinetSource != ZTCabinetSource::unitCabinet)
        return true;
    if (number == P::wave && cabinetSource != ZTCabinetSource::unitImpulse)
        return true;

    // A microphone the unit has not reported leaves the menu as it is (its report keeps its flag).
    if (number == P::microphone && ! unit.isParameterGiven(number, -1))
        return true;

    bool changed = false;
    // Speaker/mic, post FX and arcade mode are read on channel 0; everything else on -1.
    const bool common = number == P::simuOnOff || number == P::fxOnOff || number == P::arcadeMode;
    const int value = readChannelParameter(number, changed, true, common ? 0 : -1);
    if (! changed)
        return true;

    switch (number)
    {
        case P::simuOnOff:
        {
            // Any nonzero value shows the button on; the covers move only when the button changed.
            if (! applyValue(*spkrMicOnOffButton, value != 0 ? 1 : 0))
                break;
            cabinetColumnCover->setVisible(isOffOrLinked(channelCabinetSource(-1)) || value == 0);
            powerAmpCover->setVisible(getChannelParameterValue(P::pwAmpOnOff, -1) != 1 || value == 0);
            updatePowerAmpCovers(getChannelParameterValue(P::pwAmpModel, -1));
            break;
        }

        case P::pwAmpModel:
        {
            // The value is capped at 7, so 9 selects id 8. A negative value, or the model already
            // shown, stops here.
            const int k = juce::jmin(value, 7);
            if (k < 0 || k == powerAmpModelBox->getSelectedId() - 1)
                break;
            powerAmpModelBox->setSelectedId(k + 1, juce::dontSendNotification);
            powerAmpImage->setImage(powerAmpPicture(k + 1));
            updatePowerAmpCovers(k);
            break;
        }

        case P::pwAmpCharacter:
            ParameterControls::applyToSwitch(*pentodeSwitch, value);
            break;

        case P::cabinet:
        case P::wave:
        {
            const auto cabinet = session.getCurrentCabinet(-1);
            // Refreshes only when the current cabinet lives on the unit, is of the kind this
            // number reports (a cabinet for P::cabinet, an impulse for P::wave) and its index
            // differs.
            if (cabinet.location == locationUnit && cabinet.isCabinet == (number == P::cabinet) && cabinet.index != value)
            {
                updateCurrentCabinet(0);
                updateCurrentCabinet(1);
                refreshCabinetInfo();
                loadCabinetMicrophones(-1);
                refreshCabinetMenu();
            }
            break;
        }

        case P::microphone:
        {
            const int k = juce::jmin(value, 7);
            const int selected = micComboBox->getSelectedId();
            // An empty menu or an unchanged id does nothing. A negative value sets id 0 and stops
            // before the positioner.
            if (selected <= 0 || selected == k + 1)
                break;
            micComboBox->setSelectedId(k + 1, juce::dontSendNotification);
            if (k < 0)
                break;
            // The microphone's kind, clamped to 0..3, chooses both the positioner's microphone and
            // the menu picture.
            const int kind = juce::jlimit(0, 3, microphonesOf(showingChannelB ? 1 : 0)[(size_t) k].kind);
            micPositioner->setMicrophone(kind);
            micMenuImage->setImage(microphonePicture(kind));
            break;
        }

        case P::frontBack:
            if (ParameterControls::applyToSwitch(*frontBackSwitch, value))
                micPositioner->setBackView(value == 0 ? 1 : 0);
            break;

        case P::fxOnOff:
        {
            // The button shows on for any nonzero value, but only exactly 1 makes the effects
            // active. A value of 2 therefore lights the button while every effect stays inactive.
            if (! applyValue(*postFxOnOffButton, value != 0 ? 1 : 0))
                break;
            const bool on = value == 1;
            const int mode = getChannelParameterValue(P::eqMode, -1);
            eqActive = mode != 0 && mode != 3 && mode >= 0 && on;
            exciterActive = getChannelParameterValue(P::excOnOff, -1) == 1 && on;
            compActive = getChannelParameterValue(P::compOnOff, -1) == 1 && on;
            reverbActive = getChannelParameterValue(P::reverbOnOff, -1) == 1 && on;
            updateEffectCovers();
            micPositioner->setRoomShown(reverbActive);
            break;
        }

        case P::revRoom:
        {
            // A value of -1 gives id 0 and is ignored; 12 is capped to id 9.
            const int id = juce::jmin(value + 1, 9);
            if (id <= 0 || id == reverbTypeBox->getSelectedId())
                break;
            reverbTypeBox->setSelectedId(id, juce::dontSendNotification);
            micPositioner->setRoomImage(roomPicture(id));
            updateEffectCovers();
            break;
        }

        case P::eqTypeLow:
            applyValue(*eqTypeLowSwitch, value);
            break;
        case P::eqTypeHigh:
            applyValue(*eqTypeHighSwitch, value);
            break;

        case P::eqOnOff:
            for (size_t k = 0; k < 6; ++k)
            {
                // The same bit mask as in buildEqualiser, bit k for band k.
                eqBandEnabled[k] = value >= 0 && (value >> k & 1) != 0;
                applyValue(*eqBandOnOffButtons[k], eqBandEnabled[k] ? 1 : 0);
            }
            updateEffectCovers();
            break;

        case P::arcadeMode:
            followArcadeMode(value != 0);
            break;

        default:
            break;
    }
    return true;
}

//==================================================================================================
// Mouse and keys.

void ZTComponent::mouseDown(const juce::MouseEvent& e)
{
    // Clicks are tested against two bands in design coordinates times scale: y from 798 to 878,
    // with x from 127 to 855 for channel 0 and from 1082 to 1810 for channel 1, edges excluded. At
    // scale 0.5, a click at (300, 420) is (600, 840) in design terms and shows channel 0.
    const auto p = e.getEventRelativeTo(this).position;
    auto inside = [this, p](int left, int right) {
        return p.x > (float) left * scale && p.x < (float) right * scale && p.y > 798.0f * scale
            && p.y < 878.0f * scale;
    };
    if (inside(127, 855))
        showChannel(0);
    else if (inside(1082, 1810))
        showChannel(1);
}

bool ZTComponent::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (focusSearchOnCommandF(key))
        return true;
    const bool shift = key.getModifiers().isShiftDown();
    const auto character = juce::CharacterFunctions::toUpperCase(key.getTextCharacter());
    // Shift+C is matched by character or by the key's text description, and Shift+V the same way
    // below.
    if ((shift && character == 'C') || key.getTextDescription() == "shift + C")
    {
        copyChannel();
        return true;
    }
    if ((shift && character == 'V') || key.getTextDescription() == "shift + V")
    {
        pasteChannel();
        return true;
    }
    // Right works only from channel 0 and left only from channel 1. The key is consumed only when
    // showChannel succeeds, so a refused switch leaves it unhandled.
    if (key.getKeyCode() == juce::KeyPress::rightKey)
        return currentChannel() == 0 && showChannel(1);
    if (key.getKeyCode() == juce::KeyPress::leftKey)
        return currentChannel() == 1 && showChannel(0);
    // Up and down are consumed without any action; other keys pass on.
    return key.getKeyCode() == juce::KeyPress::upKey || key.getKeyCode() == juce::KeyPress::downKey;
}

void ZTComponent::copyChannel()
{
    // Copies every parameter below twoChannelStride of the shown channel as floats.
    for (int p = 0; p < twoChannelStride; ++p)
        clipboard[(size_t) p] = (float) getChannelParameterValue(p, -1);
    // The pan reads back doubled.
    clipboard[(size_t) P::pan] *= 0.5f;
    clipboardFilled = true;
}

void ZTComponent::pasteChannel()
{
    if (! clipboardFilled)
        return;
    // Pastes into the other channel, not the shown one, and only after a copy. Floats are
    // truncated, so a pan read as 75 is stored as 37.5 and sent as 37.
    const int other = 1 - currentChannel();
    for (int p = 0; p < twoChannelStride; ++p)
        setChannelParameter(p, (int) clipboard[(size_t) p], other);
}
} // namespace zavori
