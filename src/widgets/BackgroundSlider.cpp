/*
 * Draws a knob from up to three pictures: the background, then one frame of the overlay strip,
 * then one frame of the knob strip on top, each frame picked from the slider's current value. Each
 * strip setter loads its DrawnPicture first and then records the frame count. The knob setter also
 * resets the range to one step per frame, so the value is the knob frame. Position and image
 * setters only store and repaint.
 */
#include "widgets/BackgroundSlider.h"

namespace zavori
{
BackgroundSlider::BackgroundSlider(const juce::String& name) : PictureSlider(name)
{
}

void BackgroundSlider::setOverlayStrip(const juce::Image& strip, int frames, bool vertical, bool reversed)
{
    overlayStrip.setPicture(strip, frames, vertical);
    overlayStripSet(frames, reversed);
}

void BackgroundSlider::setOverlayStrip(const char* resourceName, int frames, bool vertical, bool reversed)
{
    overlayStrip.setResource(resourceName, frames, vertical);
    overlayStripSet(frames, reversed);
}

void BackgroundSlider::overlayStripSet(int frames, bool reversed)
{
    overlayFrames = frames;
    overlayReversed = reversed;
    repaint();
}

void BackgroundSlider::setKnobStrip(const juce::Image& strip, int frames, bool vertical)
{
    knobStrip.setPicture(strip, frames, vertical);
    knobStripSet(frames);
}

void BackgroundSlider::setKnobStrip(const char* resourceName, int frames, bool vertical)
{
    knobStrip.setResource(resourceName, frames, vertical);
    knobStripSet(frames);
}

void BackgroundSlider::knobStripSet(int frames)
{
    knobFrames = frames;
    // Zero frames give a range of 0 .. 0 rather than 0 .. -1.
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

juce::Point<int> BackgroundSlider::getDesignSize() const
{
    if (background.isValid())
        return { background.getWidth(), background.getHeight() };
    return { overlayStrip.getFrameWidth(), overlayStrip.getFrameHeight() };
}

int BackgroundSlider::getOverlayFrame() const
{
    // Frames scale by frame count over number of values. With a 64-frame knob strip the range is 0
    // .. 63 and values is 64, so a 32-frame overlay at value 40 shows frame 20, or 32 - 20 - 1 =
    // 11 when reversed.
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
    painter.drawFrame(overlayStrip, getOverlayFrame(), overlayX, overlayY);
    painter.drawFrame(knobStrip, getKnobFrame(), knobX, knobY);
}
} // namespace zavori
