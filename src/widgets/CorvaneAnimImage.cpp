#include "widgets/CorvaneAnimImage.h"

#include "widgets/FilmStrip.h"

namespace zavori
{
CorvaneAnimImage::CorvaneAnimImage(const juce::String& name, bool isHorizontal)
    : juce::Component(name), horizontal(isHorizontal)
{
}

CorvaneAnimImage::~CorvaneAnimImage()
{
    stopTimer();
}

void CorvaneAnimImage::setFilmStrip(const juce::Image& strip, int frames)
{
    filmStrip = strip;
    const auto layout = FilmStripLayout::of(strip, frames, horizontal);
    numFrames = layout.numFrames;
    frameWidth = layout.frameWidth;
    frameHeight = layout.frameHeight;
    repaint();
}

void CorvaneAnimImage::advanceFrame()
{
    currentFrame = currentFrame + 1 < numFrames ? currentFrame + 1 : 0;
    repaint();
}

void CorvaneAnimImage::timerCallback()
{
    advanceFrame();
}

void CorvaneAnimImage::paint(juce::Graphics& g)
{
    FilmStrip::drawFrame(g, filmStrip, currentFrame, numFrames, frameWidth, frameHeight, ! horizontal,
                         getLocalBounds());
}
} // namespace zavori
