#include "editors/PelkaArcadeComponent.h"

#include "data/DeviceTables.h"
#include "data/UnitFamily.h"
#include "editors/ParameterControls.h"
#include "usb/UnitProtocol.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

// The page's heartbeat: the unit's values to the controls, the background threads' results, the
// meters, the transfer under way; and the account's state on the store button.
namespace zavori
{
namespace
{
constexpr int polledParameters = 50;
constexpr auto unitPresets = UnitFamily::presetNumbersOf(false);
} // namespace

bool PelkaArcadeComponent::isGateOpen()
{
    const DeviceType type = unit.getDeviceType();
    return ! unit.isDeviceLost() && UnitFamily::isSingleChannel(type) && ! unit.isQuitting() && ! unit.isFileTransferActive();
}

void PelkaArcadeComponent::followUnit()
{
    // A transfer that can no longer end is ended even while the rest of the page stands still.
    flows->getTransfer().watch();
    if (! isGateOpen())
        return;

    const float guiScale = WidgetEnvironment::current().getGuiScale();
    if (guiScale != scale)
        resized();

    followPresetList();

    if (filterResultsPending.load() && ! filter.isThreadRunning())
    {
        if (filter.isListening(this))
        {
            if (const auto entry = listedEntryOf(filter.getAllEntries(), session.getCurrentCabinet(-1)))
                session.setCurrentCabinet(*entry, -1);
            // The unit's lists may come after the unit's reports of its cabinet have all been
            // taken: a computer cabinet on preview whose name the unit now holds becomes the
            // unit's here, or nothing would ever ask for it.
            if (simuMode == PelkaCabinetSource::computerCabinet)
                syncCurrentCabinet();
            updateCabinetPanel();
            rebuildCabinetMenu();
            selectedCabinetIndex = cabComboBox->getSelectedId() - 1;
            refreshFlyCaseList(ArcadeFlyCase::cabinetList);
            refreshFlyCaseList(ArcadeFlyCase::microphoneList);
        }
        filterResultsPending = false;
    }

    takeStoreResults();

    pollParameters();

    auto* previewThread = session.getPreviewDownloadThread();
    if (previewThread == nullptr || ! previewThread->isThreadRunning())
        waitLabel->setVisible(false);

    updateMeters();
    updateSilence();
    flows->getTransfer().advance();
}

//==================================================================================================
void PelkaArcadeComponent::pollParameters()
{
    for (int i = 0; i < polledParameters; ++i)
    {
        // A parameter the unit has not reported yet is left alone.
        if (! unit.isParameterGiven(i, 0))
            continue;
        const bool handled = i == PelkaParameter::simuMode || i == PelkaParameter::cabinet || i == PelkaParameter::microphone
            || i == PelkaParameter::reverbRoom || (i >= PelkaParameter::arcadePowerAmp && i <= PelkaParameter::setupMute)
            || i == PelkaParameter::setupPreset;
        if (! handled)
            continue;
        bool changed = false;
        const int v = unit.getParameter(i, &changed, true, 0);
        // The mute switch follows the unit on every tick.
        if (changed || i == PelkaParameter::setupMute)
            applyParameter(i, v);
    }
}

void PelkaArcadeComponent::applyParameter(int number, int v)
{
    switch (number)
    {
        case PelkaParameter::simuMode:
        {
            const auto source = pelkaCabinetSourceFromValue(v);
            if (source == simuMode)
                break;
            simuMode = source;
            if (isUserImpulseSource(source))
            {
                simuMode = PelkaCabinetSource::unitCabinet;
                setParameterValue(PelkaParameter::simuMode, cabinetSourceValue(PelkaCabinetSource::unitCabinet));
            }
            // A computer cabinet reported while the unit already lists one of its name is the
            // unit's: the filter's pass that brought that list may have been taken before.
            if (simuMode == PelkaCabinetSource::computerCabinet)
                syncCurrentCabinet();
            if (simuMode == PelkaCabinetSource::unitCabinet)
            {
                syncCurrentCabinet();
                updateCabinetPanel();
                rebuildCabinetMenu();
            }
            break;
        }

        case PelkaParameter::cabinet:
        {
            const auto cabinet = session.getCurrentCabinet(-1);
            if (! cabinet.isCabinet || cabinet.location != locationUnit)
                break;
            if (cabinet.index != v)
            {
                syncCurrentCabinet();
                updateCabinetPanel();
                rebuildCabinetMenu();
            }
            refreshFlyCaseList(ArcadeFlyCase::cabinetList);
            break;
        }

        case PelkaParameter::microphone:
        {
            const int n = juce::jmin(v + 1, 8);
            if (n != 0 && n != micComboBox->getSelectedId())
            {
                micComboBox->setSelectedId(n, juce::dontSendNotification);
                showMicrophone(microphoneFamily(n - 1));
            }
            if (n != 0)
                refreshFlyCaseList(ArcadeFlyCase::microphoneList);
            break;
        }

        case PelkaParameter::reverbRoom:
        {
            const int n = juce::jmin(v + 1, 8);
            if (n != 0 && n != reverbTypeComboBox->getSelectedId())
            {
                reverbTypeComboBox->setSelectedId(n, juce::dontSendNotification);
                reverbTypeLabel->setText(reverbRoomNames[(size_t) n - 1], juce::dontSendNotification);
                currentRoomImage = roomPicture(n);
                crossFadeRoomBackground();
            }
            if (n != 0)
                refreshFlyCaseList(ArcadeFlyCase::roomList);
            break;
        }

        case PelkaParameter::arcadeMode:
        {
            const bool arcade = v != 0;
            // The store turns the unit's arcade mode off for its try-out (this page may still
            // show then): not the mode of the preset the unit plays.
            if (session.isMarkettaMode())
                break;
            if (unit.isUnitPresetSelected())
            {
                bool presetChanged = false;
                const int preset = unit.getParameter(PelkaParameter::setupPreset, &presetChanged, true, 0);
                // Index 128 is the flag of the unit's edit buffer; anything else names no slot.
                if (juce::isPositiveAndNotGreaterThan(preset, unitPresets.editBuffer)
                    && unit.getUnitPresetArcadeFlag(preset) != arcade)
                {
                    unit.setUnitPresetArcadeFlag(preset, arcade);
                    // The box's letter tells the slot's mode: a slot converted before and played
                    // again as stored would go on reading the other. The read above took the preset
                    // row's change, whose rule would have rebuilt the box.
                    rebuildPresetComboBox();
                }
            }
            if (unit.getArcadeMode() != arcade)
                unit.setArcadeMode(arcade);
            break;
        }

        case PelkaParameter::setupMute:
        {
            const bool muted = v >= 1;
            if (muteButton->getToggleState() != muted)
            {
                muteButton->setToggleState(muted, juce::dontSendNotification);
                outputScreen->setImage(loadResourceImage(muted ? "ecran_off_png" : "ecran_on_png"));
                repaint();
            }
            break;
        }

        case PelkaParameter::setupPreset:
            if (v != unitPresets.editBufferMark)
                unit.setUnitPresetSelected(true);
            if (unit.isUnitPresetSelected() && presetComboBox->getSelectedId() != v + 1)
            {
                rebuildPresetComboBox();
                presetComboBox->selectItemId(v + 1, juce::dontSendNotification);
            }
            break;

        default:
            if (auto* slider = dynamic_cast<juce::Slider*>(controlsByParameter[(size_t) number]))
            {
                const double shown = (double) (float) (slider->getValue() - slider->getMinimum());
                if (std::abs(shown - v) >= slider->getInterval())
                    slider->setValue(v + slider->getMinimum(), juce::dontSendNotification);
            }
            break;
    }
}

void PelkaArcadeComponent::updateMeters()
{
    // The unit reports levels 0..255; -1 until it has sent any.
    auto level = [this](int index) { return (float) juce::jlimit(0, 255, unit.getStatusValue(index)) / 255.0f; };
    const float input = level(StatusIndex::inputLevel);
    inputMeter->setLevel(input);
    inputMeter->setClipLed(unit.getStatusValue(StatusIndex::inputClip) > 0);
    powerAmpSlider->setGlowLevel(input);
    outputMeter->clipOn = unit.getStatusValue(StatusIndex::outputClip) > 0;
    outputMeter->setLevel(level(StatusIndex::outputLevel));
}

void PelkaArcadeComponent::updateSilence()
{
    const bool silent = session.getCurrentCabinet(-1).location == locationOnline && unit.getStatusValue(StatusIndex::previewSilence) > 0;
    if (silent == silenceShown)
        return;
    silenceShown = silent;
    silenceLabel->setVisible(silent);
    flyCaseHintLabel->setVisible(! silent);
}

//==================================================================================================
// The account.

void PelkaArcadeComponent::showSignInResult()
{
    showAccountState();
    if (flows != nullptr)
        flows->showSignInResult();
}

//==================================================================================================
// What the shared flows ask of the page.

void PelkaArcadeComponent::cabinetSourceChanged(CabinetSource source)
{
    simuMode = source.asPelka();
    refreshFlyCaseList(ArcadeFlyCase::cabinetList);
}

void PelkaArcadeComponent::showWaitLabel(const juce::String& text)
{
    waitLabel->setText(text, juce::dontSendNotification);
    waitLabel->setVisible(true);
}

void PelkaArcadeComponent::hideWaitLabel()
{
    waitLabel->setVisible(false);
}

void PelkaArcadeComponent::previewArrived()
{
    updateCabinetPicture(false);
    updateMicrophoneNames();
}

void PelkaArcadeComponent::clickLoadAgain()
{
    loadButton->triggerClick();
}
} // namespace zavori
