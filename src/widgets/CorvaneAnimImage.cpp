#include "widgets/CorvaneAnimImage.h"

namespace zavori
{
CorvaneAnimImage::CorvaneAnimImage(const juce::String& name, bool isHorizontal) : FilmStripAnimation(name, isHorizontal)
{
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
    drawCurrentFrame(g, getLocalBounds());
}
} // namespace zavori
