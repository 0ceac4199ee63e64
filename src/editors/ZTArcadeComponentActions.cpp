#include "editors/ZTArcadeComponent.h"

// What the player's gestures do to the unit: the knobs, the room, cabinet, microphone and
// preset menus, the hover feedback, the wheel, the keys and the search field. The page shows and
// browses without them; each arrives here and goes no further yet.
namespace zavori
{
void ZTArcadeComponent::sliderValueChanged(juce::Slider*) {}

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
