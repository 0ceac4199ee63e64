#pragma once

#include "widgets/CorvaneEditorComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The two-state picture button (off/on) that most switches of the pages are made of. Clicking
    toggles it unless the page switches that off for a plain push button. Its value is the toggle
    state, 0 or 1. The button keeps copies of its pictures. Message thread only. */
class CorvaneDrawableButton : public juce::DrawableButton, public CorvaneEditorComponent
{
public:
    explicit CorvaneDrawableButton(const juce::String& name);
    ~CorvaneDrawableButton() override;

    /** Toggling: first for every off picture, second for every on picture. Push button: first for
        normal and over, second for down. */
    void setImagePair(const juce::Image& first, const juce::Image& second);
    void setThreeImages(const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    void setOnOffImages(const juce::Image& off, const juce::Image& on, const juce::Image& offDown,
                        const juce::Image& onDown);
    void setToggleImages(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                         const juce::Image& normalOn, const juce::Image& overOn, const juce::Image& downOn);

    /** On for any value other than 0. */
    void setValue(double value, juce::NotificationType notification) override;
    double getValue() override;

private:
    void setPictures(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                     const juce::Image* normalOn, const juce::Image* overOn, const juce::Image* downOn);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneDrawableButton)
};
} // namespace zavori
