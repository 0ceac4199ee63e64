#include "widgets/CorvaneAnimButton.h"

#include "widgets/FilmStrip.h"

namespace zavori
{
CorvaneAnimButton::CorvaneAnimButton(const juce::String& name, double* progressValue, bool isHorizontal)
    : juce::Button(name), horizontal(isHorizontal), progress(progressValue)
{
}

CorvaneAnimButton::~CorvaneAnimButton()
{
    stopTimer();
}

void CorvaneAnimButton::setFilmStrip(const juce::Image& strip, int frames)
{
    filmStrip = strip;
    const auto layout = FilmStripLayout::of(strip, frames, horizontal);
    numFrames = layout.numFrames;
    frameWidth = layout.frameWidth;
    frameHeight = layout.frameHeight;
    repaint();
}

void CorvaneAnimButton::updateFrame()
{
    if (progress == nullptr)
        return;
    const int frame = juce::roundToInt((double) (numFrames - 1) * *progress);
    if (frame != currentFrame)
    {
        currentFrame = frame;
        repaint();
    }
    if (*progress == 1.0)
        stopTimer();
}

void CorvaneAnimButton::timerCallback()
{
    updateFrame();
}

void CorvaneAnimButton::paintButton(juce::Graphics& g, bool, bool)
{
    FilmStrip::drawFrame(g, filmStrip, currentFrame, numFrames, frameWidth, frameHeight, ! horizontal,
                         { 0, 0, (int) ((float) frameWidth * scale), (int) ((float) frameHeight * scale) });
}
} // namespace zavori
