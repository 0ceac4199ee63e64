#pragma once

#include "widgets/FilmStripAnimation.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A button whose face is one frame of a film strip chosen by a shared progress value 0..1 (the
    store's "Download" button that fills up while a download runs). The owner starts the timer
    (50 ms) and calls updateFrame after changing the progress; the timer stops itself once the
    progress is exactly 1. Message thread only. */
class CorvaneAnimButton : public FilmStripAnimation<juce::Button>
{
public:
    /** progress is owned by the page or its download and must outlive the button. */
    CorvaneAnimButton(const juce::String& name, double* progress, bool horizontal);

    /** Drawing factor of the frame; nothing shows until it is set. */
    float scale = 0.0f;
    double* const progress;

    void setScale(float s) { scale = s; }
    /** Picks the frame for the progress, repaints when it changed, stops the timer at 1. */
    void updateFrame();

protected:
    void paintButton(juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneAnimButton)
};
} // namespace zavori
