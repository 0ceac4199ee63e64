#include "editors/ZTArcadeComponent.h"

#include "editors/ParameterControls.h"

// What the player's gestures do to the unit: the knobs, the room, cabinet, microphone and
// preset menus, the hover feedback, the wheel, the keys and the search field. The knobs act;
// the other gestures arrive here and go no further yet.
namespace zavori
{
namespace
{
constexpr int inputBoostParameter = 35, panParameter = 37, outputVolumeParameter = 65;
} // namespace

void ZTArcadeComponent::setArcadeParameter(int number, int value, int c)
{
    unit.setParameter(number, value, c);
    // The list that shows this parameter follows it; for the unit's current channel (-1) both
    // channels' lists are refilled, five rows each.
    const int list = number == 8 ? ArcadeFlyCase::cabinetList
                     : number == 40 ? ArcadeFlyCase::roomList
                     : number == 10 ? ArcadeFlyCase::microphoneList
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
            const int number = slider == rack.outputVolumeSlider ? outputVolumeParameter : inputBoostParameter;
            const int value = ParameterControls::tableValueOf(*slider);
            unit.setParameter(number, value, own);
            if (linked)
                setLinkedParameter(number, value, other);
            return;
        }
        if (slider == rack.panSlider)
        {
            const double span = slider->getMaximum() - slider->getMinimum();
            const int percent = span > 0.0 ? (int) (float) ((slider->getValue() - slider->getMinimum()) / span * 100.0) : 0;
            unit.setParameter(panParameter, percent, own);
            if (linked)
                setLinkedParameter(panParameter, 100 - percent, other);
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

void ZTArcadeComponent::comboBoxChanged(juce::ComboBox*) {}

void ZTArcadeComponent::textEditorTextChanged(juce::TextEditor&) {}

bool ZTArcadeComponent::keyPressed(const juce::KeyPress&, juce::Component*)
{
    return false;
}

void ZTArcadeComponent::mouseMove(const juce::MouseEvent&) {}

void ZTArcadeComponent::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void ZTArcadeComponent::changeListenerCallback(juce::ChangeBroadcaster*) {}
} // namespace zavori
