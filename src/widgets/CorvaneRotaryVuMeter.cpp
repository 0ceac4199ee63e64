/*
 * Maps each level onto one frame of a needle film strip and paints that frame, with a clip LED
 * child on top. setLevel relies on the frame count from setNeedleStrip and the range from
 * setResponse, and carries targetFrame, shownFrame and step between calls.
 */
#include "widgets/CorvaneRotaryVuMeter.h"

#include "widgets/WidgetEnvironment.h"

namespace zavori
{
CorvaneRotaryVuMeter::CorvaneRotaryVuMeter(const juce::String& name) : juce::Component(name)
{
    addChildComponent(clipLed);
    setBufferedToImage(true);
}

void CorvaneRotaryVuMeter::setResponse(float newMinLevel, float newMaxLevel, int newFallStep, int newAveraging)
{
    minLevel = newMinLevel;
    maxLevel = newMaxLevel;
    fallStep = newFallStep;
    averaging = newAveraging;
}

void CorvaneRotaryVuMeter::setNeedleStrip(const juce::Image& strip, int frameCount)
{
    needleStrip.setPicture(strip, frameCount, true);
    needleStripSet(frameCount);
}

void CorvaneRotaryVuMeter::setNeedleStrip(const char* resourceName, int frameCount)
{
    needleStrip.setResource(resourceName, frameCount, true);
    needleStripSet(frameCount);
}

void CorvaneRotaryVuMeter::needleStripSet(int frameCount)
{
    frames = frameCount;
    frameWidth = needleStrip.getFrameWidth();
    frameHeight = needleStrip.getFrameHeight();
    repaint();
}

void CorvaneRotaryVuMeter::setClipLedImage(const juce::Image& image)
{
    clipLed.setImage(image);
    resized();
}

void CorvaneRotaryVuMeter::setLevel(float level)
{
    // Example: with range 0..1 and 11 frames, level 0.5 gives frame 5; if the target was 8 and
    // fallStep is 2, it becomes 6 instead.
    int t;
    if (level <= minLevel)
        t = 0;
    else if (level >= maxLevel)
        t = frames - 1;
    else
        t = juce::roundToInt((float) (frames - 1) * (level - minLevel) / (maxLevel - minLevel));

    if (t < targetFrame)
        t = juce::jmax(0, targetFrame - fallStep);
    targetFrame = t;

    if (++updateCount == averaging)
    {
        // Integer division, and step persists until the next recomputation: target 6, shown 0 and
        // averaging 4 give 1 frame per update.
        step = (t - shownFrame) / updateCount;
        updateCount = 0;
    }

    if (step != 0)
    {
        shownFrame += step;
        repaint();
    }

    clipLed.setVisible(clipOn);
}

void CorvaneRotaryVuMeter::paint(juce::Graphics& g)
{
    needleStrip.drawFrame(g, shownFrame, getLocalBounds());
}

void CorvaneRotaryVuMeter::resized()
{
    const float s = WidgetEnvironment::current().getGuiScale();
    auto S = [s](int v) { return juce::roundToInt((float) v * s); };
    const auto& picture = clipLed.getImage();
    // The LED sits at design offset 134,55, and it and its picture size both follow the GUI scale.
    clipLed.setBounds(S(134), S(55), S(picture.getWidth()), S(picture.getHeight()));
}
} // namespace zavori
