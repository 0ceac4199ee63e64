#pragma once

#include "widgets/CorvaneEditorComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zavori
{
/** A picture button with several states (a multi-position selector): each state has its own
    normal, over and down pictures, and a click steps to the next state, or to the next value of
    the value sequence when one is set. The listeners see the new value. Message thread only. */
class CorvaneImagesButton : public juce::ImageButton, public CorvaneEditorComponent
{
public:
    struct StatePictures
    {
        juce::Image normal, over, down;
    };

    CorvaneImagesButton();
    ~CorvaneImagesButton() override;

    /** Exactly n states with no pictures; the value and the pictures shown stay. Call it before
        giving the states their pictures. */
    void setNumStates(int n);
    /** An index at or past the end appends the pictures; a negative one is ignored. */
    void setStateImages(int state, const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    /** When not empty, clicks step through these values in order. */
    void setValueSequence(const juce::Array<int>& values);

    /** Value truncated toward zero. Without notification the value's pictures show at once;
        otherwise an asynchronous click follows, which advances the value as a user click does. */
    void setValue(double value, juce::NotificationType notification) override;
    double getValue() override;

    /** The picture that fits the button's state now: down, over or normal of the current value. */
    juce::Image getCurrentImage() const;

    int getNumStates() const noexcept { return numStates; }

protected:
    void clicked() override;

private:
    void applyPictures();

    std::vector<StatePictures> stateImages;
    juce::Array<int> valueSequence;
    int value = 0;
    int numStates = 3;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneImagesButton)
};
} // namespace zavori
