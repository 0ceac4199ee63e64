#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A looping film-strip animation (the pages' wait indicator). The owner starts the timer
    (100 ms) while its work runs and stops it afterwards; each tick shows the next frame, the last
    one followed by the first. The frame is stretched over the whole component. Message thread
    only. */
class CorvaneAnimImage : public juce::Component, private juce::Timer
{
public:
    CorvaneAnimImage(const juce::String& name, bool horizontal);
    ~CorvaneAnimImage() override;

    int numFrames = 0;
    juce::Image filmStrip;
    const bool horizontal;
    int frameWidth = 0, frameHeight = 0;
    int currentFrame = 0;

    /** frames -1 means square frames. The frame shown is kept. */
    void setFilmStrip(const juce::Image& strip, int frames);
    /** One tick of the animation, as the timer runs it. */
    void advanceFrame();

    using juce::Timer::startTimer;
    using juce::Timer::stopTimer;
    using juce::Timer::isTimerRunning;

    void paint(juce::Graphics&) override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneAnimImage)
};
} // namespace zavori
