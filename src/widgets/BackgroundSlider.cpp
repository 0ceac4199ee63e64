#include "widgets/BackgroundSlider.h"


namespace zavori
{
BackgroundSlider::BackgroundSlider(const juce::String& name) : PictureSlider(name)
{
}

void BackgroundSlider::setOverlayStrip(const juce::Image& strip, int frames, bool vertical, bool reversed)
{
    overlayStrip = strip;
    overlayFrames = frames;
    overlayVertical = vertical;
    overlayReversed = reversed;
    const auto frame = frameSizeOf(strip, frames, vertical);
    overlayFrameWidth = frame.getWidth();
    overlayFrameHeight = frame.getHeight();
    repaint();
}

void BackgroundSlider::setKnobStrip(const juce::Image& strip, int frames, bool vertical)
{
    knobStrip = strip;
    knobFrames = frames;
    knobVertical = vertical;
    const auto frame = frameSizeOf(strip, frames, vertical);
    knobFrameWidth = frame.getWidth();
    knobFrameHeight = frame.getHeight();
    setRange(0.0, juce::jmax(0, frames - 1), 1.0);
    repaint();
}

void BackgroundSlider::setKnobPosition(int x, int y)
{
    knobX = x;
    knobY = y;
    repaint();
}

void BackgroundSlider::setOverlayPosition(int x, int y)
{
    overlayX = x;
    overlayY = y;
    repaint();
}

void BackgroundSlider::setBackgroundImage(const juce::Image& image)
{
    background = image;
    repaint();
}

int BackgroundSlider::getOverlayFrame() const
{
    const double values = getMaximum() - getMinimum() + 1.0;
    int f = juce::roundToInt(overlayFrames * getValue() / values);
    if (overlayReversed)
        f = overlayFrames - f - 1;
    return juce::jlimit(0, juce::jmax(0, overlayFrames - 1), f);
}

int BackgroundSlider::getKnobFrame() const
{
    const double values = getMaximum() - getMinimum() + 1.0;
    return juce::jlimit(0, juce::jmax(0, knobFrames - 1), juce::roundToInt(knobFrames * getValue() / values));
}

void BackgroundSlider::paint(juce::Graphics& g)
{
    const ScaledPainter painter(g);
    painter.drawPicture(background, 0, 0);
    painter.drawFrame(overlayStrip, getOverlayFrame(), overlayFrames, overlayFrameWidth, overlayFrameHeight,
                      overlayVertical, overlayX, overlayY);
    painter.drawFrame(knobStrip, getKnobFrame(), knobFrames, knobFrameWidth, knobFrameHeight, knobVertical, knobX,
                      knobY);
}
} // namespace zavori
