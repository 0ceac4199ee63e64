/*
 * Routes each click on the page to a helper, which writes the matching channel parameter through
 * setChannelParameter and then brings mirrored switches, covers and the active flags in step. A
 * channel argument of -1 stands for the shown channel, and 0 and 1 stand for A and B. A switch of
 * the shown channel and the same switch in that channel's mixer strip copy each other's value
 * without sending notifications, so one click writes the parameter once. savePreset checks the
 * shown channel's cabinet before it runs the save dialog. It keeps a SafePointer to the page,
 * because the dialog returns its answer only after the page may have been deleted.
 */
#include "editors/ZTComponent.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "editors/PresetSaveDialog.h"
#include "editors/SimulationPageParts.h"
#include "platform/LogWriter.h"
#include "usb/UnitProtocol.h"

#include <algorithm>

// What the page's buttons do: section switches of the shown channel and their mirrors in the
// mixer, the switches of both channels, the EQ, arrows, solo, mute, compare, the browser's
// filters, favourites and cart, and the dialog flows.
namespace zavori
{
namespace
{
namespace P = ZTParameter;
// Preset numbering of the unit family, giving the slot count and the edit-buffer mark that
// savePreset works with.
constexpr auto unitPresets = UnitFamily::presetNumbersOf(true);
} // namespace

// The order of the tests matters. Filter buttons come first, then browser and arrow buttons, whose
// handlers may delete the page, so nothing runs after them. The generic CorvaneImagesButton and
// parameter-number cases come last, so buttons of those kinds that have their own branch are
// caught there first.
void ZTComponent::buttonClicked(juce::Button* button)
{
    programLog.logPrintf("buttonClicked : %s", button->getName());

    // The three type filters and the three location filters share one handler.
    for (size_t i = 0; i < 3; ++i)
        if (button == typeFilterButtons[i] || button == locationFilterButtons[i])
        {
            filterButtonClicked(*button);
            return;
        }

    // Also the flows' buttons: after them the page may be gone.
    if (browserButtonClicked(button) || stepByArrow(button))
        return;

    if (button == mixerA.soloButton || button == mixerB.soloButton)
    {
        soloClicked(*button);
    }
    else if (button == mixerA.muteButton || button == mixerB.muteButton)
    {
        // Mixer A's mute button writes channel 0, and the other mute button writes channel 1.
        setChannelParameter(P::mute, button->getToggleState() ? 1 : 0, button == mixerA.muteButton ? 0 : 1);
    }
    else if (button == postFxOnOffButton)
    {
        // FX on/off is written to both channels together. Each effect flag then combines it with
        // the shown channel's own switch, so FX off clears every flag at once.
        const int v = postFxOnOffButton->getToggleState() ? 1 : 0;
        setChannelParameter(P::fxOnOff, v, 0);
        setChannelParameter(P::fxOnOff, v, 1);
        const bool on = v != 0;
        micPositioner->setRoomShown(on && getChannelParameterValue(P::reverbOnOff, -1) == 1);
        const int mode = getChannelParameterValue(P::eqMode, -1);
        // An eqMode of 0 or 3 counts as inactive EQ, as it does in eqClicked.
        eqActive = on && mode != 0 && mode != 3;
        exciterActive = on && getChannelParameterValue(P::excOnOff, -1) == 1;
        compActive = on && getChannelParameterValue(P::compOnOff, -1) == 1;
        reverbActive = on && getChannelParameterValue(P::reverbOnOff, -1) == 1;
        updateEffectCovers();
    }
    else if (button == spkrMicOnOffButton)
    {
        // Speaker simulation is written to both channels. The power-amp cover shows while the
        // shown channel's amp is not on or simulation is off. The cabinet column cover shows while
        // miking is off or linked, or simulation is off.
        const int v = spkrMicOnOffButton->getToggleState() ? 1 : 0;
        setChannelParameter(P::simuOnOff, v, 0);
        setChannelParameter(P::simuOnOff, v, 1);
        powerAmpCover->setVisible(getChannelParameterValue(P::pwAmpOnOff, -1) != 1 || v == 0);
        updatePowerAmpCovers(getChannelParameterValue(P::pwAmpModel, -1));
        cabinetColumnCover->setVisible(isOffOrLinked(channelCabinetSource(-1)) || v == 0);
    }
    else if (button == eqExpandButton)
    {
        updateEqExpandedLayout();
    }
    else if (button == eqOnOffButton || button == eqGuitarBassSwitch || button == mixerA.eqButton
             || button == mixerB.eqButton)
    {
        eqClicked(*button);
    }
    else if (std::find(eqBandOnOffButtons.begin(), eqBandOnOffButtons.end(), button) != eqBandOnOffButtons.end())
    {
        eqBandClicked();
    }
    else if (button == eqTypeLowSwitch || button == eqTypeHighSwitch)
    {
        // The low and high EQ type switches carry their value in the button and write it to the
        // shown channel.
        const int v = (int) dynamic_cast<CorvaneImagesButton&>(*button).getValue();
        setChannelParameter(button == eqTypeLowSwitch ? P::eqTypeLow : P::eqTypeHigh, v, -1);
    }
    else if (button == compareButton)
    {
        compareClicked();
    }
    else if (dynamic_cast<CorvaneImagesButton*>(button) != nullptr)
    {
        // Any remaining CorvaneImagesButton goes to the section table. sectionSwitchClicked
        // ignores buttons that are not in its table.
        sectionSwitchClicked(*button);
    }
    else if (const int number = ParameterControls::numberOf(*button); number >= 0)
    {
        parameterButtonClicked(*button, number);
    }
}

// The filter slot is the button's position in its array, and each click starts a new filter pass
// over the results.
void ZTComponent::filterButtonClicked(juce::Button& button)
{
    for (int i = 0; i < 3; ++i)
        if (&button == typeFilterButtons[(size_t) i])
            filter.setTypeFilter(i, button.getToggleState());
    for (int i = 0; i < 3; ++i)
        if (&button == locationFilterButtons[(size_t) i])
        {
            // Index 2 is the online location button, the one updateOnlineLocationButton enables
            // and disables.
            if (i == 2)
            {
                // Enabled only while the store's cabinets are there to filter.
                button.setTooltip({});
                button.setClickingTogglesState(true);
            }
            filter.setLocationFilter(i, button.getToggleState());
        }
    filter.startFiltering(FilterThread::filterPass);
}

void ZTComponent::sectionSwitchClicked(juce::Button& button)
{
    // One row per section: its parameter, the switch of the shown channel, and the switches in
    // mixer strips A and B.
    struct Section
    {
        int parameter;
        CorvaneImagesButton* shown;
        CorvaneImagesButton* a;
        CorvaneImagesButton* b;
    };
    const Section sections[] = {
        { P::pwAmpOnOff, powerAmpOnOffButton, mixerA.ampButton, mixerB.ampButton },
        { P::simuMode, mikingOnOffButton, mixerA.mikingButton, mixerB.mikingButton },
        { P::excOnOff, exciterOnOffButton, mixerA.exciterButton, mixerB.exciterButton },
        { P::compOnOff, compOnOffButton, mixerA.compButton, mixerB.compButton },
        { P::reverbOnOff, reverbOnOffButton, mixerA.reverbButton, mixerB.reverbButton },
    };
    const int shownChannel = showingChannelB ? 1 : 0;
    for (const auto& s : sections)
    {
        const bool isShown = &button == s.shown;
        // Example: with A shown, a click on mixerB.compButton gives channel 1 and no mirror, so
        // only channel 1's parameter changes. With B shown, a click on compOnOffButton gives
        // channel 1 and the mirror s.b.
        const int channel = isShown ? shownChannel : &button == s.a ? 0 : &button == s.b ? 1 : -1;
        if (channel < 0)
            continue;
        auto* mirror = isShown ? (shownChannel == 0 ? s.a : s.b) : (channel == shownChannel ? s.shown : nullptr);
        // Miking has its own handler, because the button's value stands for a cabinet source and
        // not a plain on/off.
        if (s.parameter == P::simuMode)
        {
            mikingClicked(button, channel, mirror != nullptr);
            return;
        }
        const int v = (int) dynamic_cast<CorvaneImagesButton&>(button).getValue();
        // The shown channel's switch writes through -1, and a strip switch names its channel.
        setChannelParameter(s.parameter, v, isShown ? -1 : channel);
        // A click on the hidden channel's strip changes only the parameter, because covers and
        // active flags describe the shown channel.
        if (mirror == nullptr)
            return;
        mirror->setValue(v, juce::dontSendNotification);
        sectionFollowUp(s.parameter, v);
        return;
    }
}

// Recomputes the shown channel's cover or active flag after a section switch. FX state is read
// from channel 0, which is enough because FX is always written to both channels at once.
void ZTComponent::sectionFollowUp(int parameter, int value)
{
    const bool fx = getChannelParameterValue(P::fxOnOff, 0) > 0;
    switch (parameter)
    {
        case P::pwAmpOnOff:
        {
            // The amp counts as on only while simulation is also on, so the cover hides only then.
            const bool on = getChannelParameterValue(P::pwAmpOnOff, -1) == 1 && getChannelParameterValue(P::simuOnOff, 0) > 0;
            powerAmpCover->setVisible(! on);
            updatePowerAmpCovers(getChannelParameterValue(P::pwAmpModel, -1));
            break;
        }
        case P::excOnOff:
            exciterActive = getChannelParameterValue(P::excOnOff, -1) == 1 && fx;
            updateEffectCovers();
            break;
        case P::compOnOff:
            compActive = getChannelParameterValue(P::compOnOff, -1) == 1 && fx;
            updateEffectCovers();
            break;
        case P::reverbOnOff:
            reverbActive = getChannelParameterValue(P::reverbOnOff, -1) == 1 && fx;
            updateEffectCovers();
            // The room view follows the clicked value rather than a fresh read of the parameter.
            micPositioner->setRoomShown(value == 1 && fx);
            break;
        default:
            break;
    }
}

void ZTComponent::mikingClicked(juce::Button& button, int channel, bool channelShown)
{
    // On restores the channel's last cabinet source.
    const auto clicked = ztCabinetSourceFromValue((int) dynamic_cast<CorvaneImagesButton&>(button).getValue());
    // lastCabinetSource is indexed by channel 0 or 1. Any other clicked source is used as it is.
    const auto used = clicked == ZTCabinetSource::unitCabinet ? lastCabinetSource[(size_t) channel] : clicked;
    setChannelParameter(P::simuMode, cabinetSourceValue(used), &button == mikingOnOffButton ? -1 : channel);
    // The clicked button is overwritten because the source it now plays may differ from the value
    // that was clicked.
    dynamic_cast<CorvaneImagesButton&>(button).setValue(cabinetSourceValue(used), juce::dontSendNotification);
    // For a channel that is not shown, only its parameter and its own button change.
    if (! channelShown)
        return;
    auto* mirror = &button == mikingOnOffButton ? strip(channel).mikingButton : mikingOnOffButton;
    mirror->setValue(cabinetSourceValue(used), juce::dontSendNotification);
    if (&button != mikingOnOffButton)
        cabinetColumnCover->setVisible(isOffOrLinked(used) || getChannelParameterValue(P::simuOnOff, -1) < 1);

    // While the source is off, updateCurrentCabinet does not follow that channel. Leaving off
    // therefore reloads both channels' records from their parameters before the new source is
    // recorded.
    if (cabinetSource == ZTCabinetSource::off)
    {
        updateCurrentCabinet(0);
        updateCurrentCabinet(1);
    }
    cabinetSource = used;
    // The header, microphones and menu are rebuilt from the new source, in that order.
    refreshCabinetInfo();
    loadCabinetMicrophones(-1);
    refreshCabinetMenu();
}

void ZTComponent::eqClicked(juce::Button& button)
{
    const bool fx = getChannelParameterValue(P::fxOnOff, 0) > 0;
    if (&button == eqOnOffButton || &button == eqGuitarBassSwitch)
    {
        const int a = (int) eqOnOffButton->getValue();
        const int b = (int) eqGuitarBassSwitch->getValue();
        // The on/off and guitar/bass switches fold into one eqMode: 0 and 3 from the on/off switch
        // pass through, and any other value takes the guitar/bass value. Example: a=1, b=4 gives
        // eqMode 4 and enables expansion. With b=2, eqMode is 2 and the expanded layout is
        // collapsed.
        setChannelParameter(P::eqMode, a == 0 ? 0 : a == 3 ? 3 : b, -1);
        eqExpandButton->setEnabled(b == 4);
        if (b != 4)
        {
            eqExpandButton->setValue(0, juce::dontSendNotification);
            updateEqExpandedLayout();
        }
        eqActive = a != 0 && a != 3 && fx;
        updateEffectCovers();
        updateEqBackground();
        return;
    }

    // A mixer strip's EQ button writes channel 0 for A and 1 for B. A value other than 0 or 3
    // restores that channel's lastEqMode instead of the button value.
    const int channel = &button == mixerA.eqButton ? 0 : 1;
    const int a = (int) dynamic_cast<CorvaneImagesButton&>(button).getValue();
    setChannelParameter(P::eqMode, a == 0 || a == 3 ? a : lastEqMode[(size_t) channel], channel);
    // The active flag and covers follow only the shown channel.
    if (channel != (showingChannelB ? 1 : 0))
        return;
    eqActive = a != 0 && a != 3 && fx;
    updateEffectCovers();
}

void ZTComponent::eqBandClicked()
{
    int mask = 0;
    for (size_t k = 0; k < 6; ++k)
    {
        const int on = (int) eqBandOnOffButtons[k]->getValue();
        // Band k sets bit k. For example, bands 0 and 2 on give 1 + 4 = 5. The same loop caches
        // each band's state in eqBandEnabled.
        mask += on << k;
        eqBandEnabled[k] = on != 0;
    }
    setChannelParameter(P::eqOnOff, mask, -1);
    updateEffectCovers();
}

void ZTComponent::soloClicked(juce::Button& button)
{
    // An unchecked button clears solo, and a checked one solos the channel of the strip it belongs
    // to.
    const auto solo = ! button.getToggleState()         ? SoloState::none
                      : &button == mixerA.soloButton ? SoloState::channelA
                                                     : SoloState::channelB;
    unit.setSoloState(solo);
    // The solo state is kept locally and also sent to the unit as a number.
    unit.sendMessage({ UnitCommand::setSolo, soloStateNumber(solo) });
}

void ZTComponent::compareClicked()
{
    // Clicks are ignored while compareTime is nonzero.
    if (compareTime != 0)
        return;
    compareActive = compareButton->getToggleState();
    // One compare state for the unit, whichever channel is shown.
    const int state = getChannelParameterValue(P::setupCompare, 0);
    // The parameter is flipped from the value stored on channel 0, not set from the button's
    // toggle state.
    setChannelParameter(P::setupCompare, state != 0 ? 0 : 1, -1);
    repaint();
}

void ZTComponent::parameterButtonClicked(juce::Button& button, int number)
{
    const bool on = button.getToggleState();
    // Generic parameter buttons write 1 or 0 to the shown channel.
    setChannelParameter(number, on ? 1 : 0, -1);
    if (number != P::frontBack)
        return;
    const auto cabinet = session.getCurrentCabinet(-1);
    // A front/back switch resends a computer cabinet that is playing on the shown channel, and
    // turns the mic positioner's view: on gives 0 and off gives 1.
    if (cabinet.location == locationComputer)
        session.sendComputerCabinet(cabinet.name, -1);
    micPositioner->setBackView(on ? 0 : 1);
}

//==================================================================================================
void ZTComponent::savePreset()
{
    // Only a cabinet the unit holds can be saved with a preset. A channel whose miking is off or
    // linked to A plays no cabinet of its own, so its last cabinet record does not count.
    const auto cabinet = session.getCurrentCabinet(-1);
    const bool playsCabinet = ! isOffOrLinked(channelCabinetSource(-1));
    // A computer cabinet is refused through the flows, and the save dialog never opens.
    if (playsCabinet && cabinet.location == locationComputer)
    {
        flows->refuseSave();
        return;
    }
    if (playsCabinet && cabinet.location == locationOnline)
    {
        // A store cabinet on preview cannot be saved either; the user is told why.
        flows->getDialogs().runMessage(storePreviewSaveRefusal(unit.getDeviceName()));
        return;
    }
    // Any other location that is not the unit ends the save without a message.
    if (playsCabinet && cabinet.location != locationUnit)
        return;

    // The unit's current preset, or the one its edited copy comes from; a number the unit
    // reported outside its slots proposes the first slot and no name.
    const int current = getChannelParameterValue(P::setupPreset, 0);
    // When the unit reports its edit buffer, the slot comes from setupPresetSource, the preset the
    // edited copy was made from.
    const int slot = current == unitPresets.editBufferMark ? getChannelParameterValue(P::setupPresetSource, 0) : current;
    const bool known = juce::isPositiveAndBelow(slot, unitPresets.count);
    const PresetSaveDialog dialog { unitPresets };
    // Passing -1 as the slot asks for a name without a slot to take it from.
    const auto request = dialog.makeRequest(unit, slot, PresetSaveDialog::proposedName(unit, session, known ? slot : -1));

    juce::Component::SafePointer<ZTComponent> self(this);
    const auto answer = flows->getDialogs().runMessage(request);
    // The page may have been deleted while the dialog was open.
    if (self == nullptr)
        return;

    if (answer.result == 1)
    {
        // Combo ids start at 1, so id 1 stores into slot 0.
        const int target = answer.comboId - 1;
        if (! dialog.storeInUnit(unit, target, answer.text))
            return;
        // A short pause follows the store in the unit, before the preset number is recorded
        // locally and the menu is rebuilt.
        juce::Thread::sleep(5);
        unit.storeParameterValue(P::setupPreset, target);
        refreshPresetMenu();
    }
    else if (answer.result == 2)
    {
        // A result of 2 saves to the computer, and the menu is rebuilt only if saving succeeded
        // and the page still exists. Any other result does nothing.
        const bool saved = PresetSaveDialog::saveToComputer(unit, session, answer.text);
        if (self != nullptr && saved)
            refreshPresetMenu();
    }
}

//==================================================================================================
// FlowPage

void ZTComponent::cabinetSourceChanged(CabinetSource source)
{
    // Records the source only and refreshes nothing.
    cabinetSource = source;
}

void ZTComponent::previewArrived()
{
    // Shows the pictures and microphones of a preview that arrives for the shown channel.
    refreshCabinetPictures();
    loadCabinetMicrophones(-1);
}

} // namespace zavori
