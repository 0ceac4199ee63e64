#include "widgets/BackgroundSlider.h"

#include "widgets/FilmStrip.h"
#include "widgets/WidgetEnvironment.h"

namespace zavori
{
BackgroundSlider::BackgroundSlider(const juce::String& name) : juce::Slider(name)
{
    setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
}

void BackgroundSlider::setOverlayStrip(const juce::Image& strip, int frames, bool vertical, bool reversed)
{
    overlayStrip = strip;
    overlayFrames = frames;
    overlayVertical = vertical;
    overlayReversed = reversed;
    const int count = juce::jmax(1, frames);
    overlayFrameWidth = vertical ? strip.getWidth() : strip.getWidth() / count;
    overlayFrameHeight = vertical ? strip.getHeight() / count : strip.getHeight();
    repaint();
}

void BackgroundSlider::setKnobStrip(const juce::Image& strip, int frames, bool vertical)
{
    knobStrip = strip;
    knobFrames = frames;
    knobVertical = vertical;
    const int count = juce::jmax(1, frames);
    knobFrameWidth = vertical ? strip.getWidth() : strip.getWidth() / count;
    knobFrameHeight = vertical ? strip.getHeight() / count : strip.getHeight();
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
    const float s = WidgetEnvironment::current().getGuiScale();
    auto S = [s](int v) { return juce::roundToInt((float) v * s); };

    if (background.isValid())
        g.drawImage(background, 0, 0, S(background.getWidth()), S(background.getHeight()), 0, 0,
                    background.getWidth(), background.getHeight());

    if (overlayStrip.isValid())
        FilmStrip::drawFrame(g, overlayStrip, getOverlayFrame(), overlayFrames, overlayFrameWidth, overlayFrameHeight,
                             overlayVertical,
                             { S(overlayX), S(overlayY), S(overlayFrameWidth), S(overlayFrameHeight) });

    FilmStrip::drawFrame(g, knobStrip, getKnobFrame(), knobFrames, knobFrameWidth, knobFrameHeight, knobVertical,
                         { S(knobX), S(knobY), S(knobFrameWidth), S(knobFrameHeight) });
}
} // namespace zavori
