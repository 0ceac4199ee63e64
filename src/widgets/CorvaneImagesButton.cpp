/*
 * An ImageButton whose integer value picks one normal/over/down picture triple from a per-state
 * table. setNumStates resets the table, setStateImages fills or extends it, and applyPictures
 * passes the current value's triple to the framework button. clicked advances the value, either
 * cyclically through the state count or along the value sequence, and then reapplies the pictures.
 * setValue without notification only reapplies the pictures; with notification, triggerClick goes
 * through clicked.
 */
#include "widgets/CorvaneImagesButton.h"

namespace zavori
{
CorvaneImagesButton::CorvaneImagesButton() : juce::ImageButton(juce::String())
{
    setNumStates(3);
    applyPictures();
}

CorvaneImagesButton::~CorvaneImagesButton() = default;

void CorvaneImagesButton::setNumStates(int n)
{
    numStates = n;
    // A negative n leaves an empty table, so every value then shows empty pictures.
    stateImages.assign((size_t) juce::jmax(0, n), StatePictures {});
}

void CorvaneImagesButton::setStateImages(int state, const juce::Image& normal, const juce::Image& over,
                                         const juce::Image& down)
{
    if (state < 0)
        return;
    if (state >= (int) stateImages.size())
        stateImages.push_back({ normal, over, down });
    else
        stateImages[(size_t) state] = { normal, over, down };

    // Only the state being shown needs its pictures passed on again.
    if (state == value)
        applyPictures();
}

void CorvaneImagesButton::setValueSequence(const juce::Array<int>& values)
{
    valueSequence = values;
}

void CorvaneImagesButton::setValue(double newValue, juce::NotificationType notification)
{
    value = (int) newValue;
    if (notification == juce::dontSendNotification)
        applyPictures();
    else
        triggerClick();
}

double CorvaneImagesButton::getValue()
{
    return value;
}

juce::Image CorvaneImagesButton::getCurrentImage() const
{
    // A negative value, or one past the states that have pictures, gives an invalid image.
    if (! juce::isPositiveAndBelow(value, (int) stateImages.size()))
        return {};
    const auto& pictures = stateImages[(size_t) value];
    if (isDown() || getToggleState())
        return pictures.down;
    if (isOver())
        return pictures.over;
    return pictures.normal;
}

void CorvaneImagesButton::clicked()
{
    if (valueSequence.isEmpty())
    {
        // With 3 states the value runs 0, 1, 2, 0; a value already at or past the count wraps to
        // 0.
        value = value + 1 >= numStates ? 0 : value + 1;
    }
    else
    {
        const int position = valueSequence.indexOf(value);
        // A value missing from the sequence, or at its last entry, restarts at the first: with {0,
        // 2, 5}, 2 goes to 5, and 5 or 3 goes to 0.
        value = (position < 0 || position == valueSequence.size() - 1) ? valueSequence.getFirst()
                                                                         : valueSequence[position + 1];
    }
    applyPictures();
}

void CorvaneImagesButton::applyPictures()
{
    StatePictures pictures;
    if (juce::isPositiveAndBelow(value, (int) stateImages.size()))
        pictures = stateImages[(size_t) value];

    // Images rescale with the button and keep their proportions, with no toggle pictures and no
    // overlay; a hit-test threshold of 0 makes the whole bounds clickable.
    setImages(false, true, true, pictures.normal, 1.0f, juce::Colours::transparentBlack, pictures.over, 1.0f,
              juce::Colours::transparentBlack, pictures.down, 1.0f, juce::Colours::transparentBlack, 0.0f);
}
} // namespace zavori
