#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A button whose face is one frame of a film strip chosen by a shared progress value 0..1 (the
    store's "Download" button that fills up while a download runs). The owner starts the timer
    (50 ms) and calls updateFrame after changing the progress; the timer stops itself once the
    progress is exactly 1. Message thread only. */
class CorvaneAnimButton : public juce::Button, private juce::Timer
{
public:
    /** progress is owned by the page or its download and must outlive the button. */
    CorvaneAnimButton(const juce::String& name, double* progress, bool horizontal);
    ~CorvaneAnimButton() override;

    int numFrames = 0;
    juce::Image filmStrip;
    /** Drawing factor of the frame; nothing shows until it is set. */
    float scale = 0.0f;
    const bool horizontal;
    int frameWidth = 0, frameHeight = 0;
    int currentFrame = 0;
    double* const progress;

    /** frames -1 means square frames. The frame shown is kept. */
    void setFilmStrip(const juce::Image& strip, int frames);
    void setScale(float s) { scale = s; }
    /** Picks the frame for the progress, repaints when it changed, stops the timer at 1. */
    void updateFrame();

    using juce::Timer::startTimer;
    using juce::Timer::stopTimer;
    using juce::Timer::isTimerRunning;

protected:
    void paintButton(juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneAnimButton)
};
} // namespace zavori
