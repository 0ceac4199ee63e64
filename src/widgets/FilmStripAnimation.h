#pragma once

#include "widgets/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A component (ComponentBase: juce::Component or a kind of it taking a name) that shows one
    frame of a film strip and moves on by a timer the owner starts and stops; the subclass says
    in timerCallback which frame comes next. The timer stops with the component. Message thread
    only. */
template <typename ComponentBase>
class FilmStripAnimation : public ComponentBase, private juce::Timer
{
public:
    FilmStripAnimation(const juce::String& name, bool isHorizontal) : ComponentBase(name), horizontal(isHorizontal) {}
    ~FilmStripAnimation() override { stopTimer(); }

    int numFrames = 0;
    juce::Image filmStrip;
    const bool horizontal;
    int frameWidth = 0, frameHeight = 0;
    int currentFrame = 0;

    /** frames -1 means square frames. The frame shown is kept. */
    void setFilmStrip(const juce::Image& strip, int frames)
    {
        filmStrip = strip;
        const auto layout = FilmStripLayout::of(strip, frames, horizontal);
        numFrames = layout.numFrames;
        frameWidth = layout.frameWidth;
        frameHeight = layout.frameHeight;
        this->repaint();
    }

    using juce::Timer::startTimer;
    using juce::Timer::stopTimer;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;

protected:
    void drawCurrentFrame(juce::Graphics& g, juce::Rectangle<int> dest) const
    {
        FilmStrip::drawFrame(g, filmStrip, currentFrame, numFrames, frameWidth, frameHeight, ! horizontal, dest);
    }
};
} // namespace zavori
