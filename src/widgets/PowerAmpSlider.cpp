/*
 * Draws the power-amplifier knob in layers from pictures the page sets, the knob strip's frame
 * count fixing the value range and the front strip's frame following the value in proportion. Each
 * setter stores its picture and position and repaints. The glow level the page feeds in picks one
 * glow picture, which is drawn only while the front frame is above 0. Paint order is background,
 * knob, on picture, glow and front strip, so the front strip covers the rest.
 */
#include "widgets/PowerAmpSlider.h"


namespace zavori
{
PowerAmpSlider::PowerAmpSlider(const juce::String& name) : PictureSlider(name)
{
}

void PowerAmpSlider::setKnobStrip(const juce::Image& strip, int frames, int x, int y)
{
    knobStrip.setPicture(strip, frames, true);
    knobStripSet(frames, x, y);
}

void PowerAmpSlider::setKnobStrip(const char* resourceName, int frames, int x, int y)
{
    knobStrip.setResource(resourceName, frames, true);
    knobStripSet(frames, x, y);
}

void PowerAmpSlider::knobStripSet(int frames, int x, int y)
{
    knobFrames = frames;
    knobX = x;
    knobY = y;
    // The value is a frame index: a strip of 8 frames gives the range 0..7 in steps of 1, and zero
    // or negative frames give 0..0.
    setRange(0.0, juce::jmax(0, frames - 1), 1.0);
    repaint();
}

void PowerAmpSlider::setKnobPosition(int x, int y)
{
    knobX = x;
    knobY = y;
    repaint();
}

void PowerAmpSlider::setFrontStrip(const juce::Image& strip, int frames, int x, int y)
{
    frontStrip.setPicture(strip, frames, true);
    frontStripSet(frames, x, y);
}

void PowerAmpSlider::setFrontStrip(const char* resourceName, int frames, int x, int y)
{
    frontStrip.setResource(resourceName, frames, true);
    frontStripSet(frames, x, y);
}

void PowerAmpSlider::frontStripSet(int frames, int x, int y)
{
    frontFrames = frames;
    frontX = x;
    frontY = y;
    repaint();
}

void PowerAmpSlider::setGlowImages(int count, const juce::Image* images, int framesPerImage, int x, int y)
{
    // A null array gives no glow pictures whatever the count, and so does a negative count;
    // otherwise exactly count entries of the array are read.
    glowImages.assign(images != nullptr ? (size_t) juce::jmax(0, count) : 0, {});
    for (size_t i = 0; i < glowImages.size(); ++i)
        glowImages[i].setPicture(images[i], framesPerImage, true);
    glowImagesSet(framesPerImage, x, y);
}

void PowerAmpSlider::setGlowImages(int count, const char* const* resourceNames, int framesPerImage, int x, int y)
{
    glowImages.assign(resourceNames != nullptr ? (size_t) juce::jmax(0, count) : 0, {});
    for (size_t i = 0; i < glowImages.size(); ++i)
        glowImages[i].setResource(resourceNames[i], framesPerImage, true);
    glowImagesSet(framesPerImage, x, y);
}

void PowerAmpSlider::glowImagesSet(int framesPerImage, int x, int y)
{
    glowCount = (int) glowImages.size();
    glowFrames = framesPerImage;
    glowX = x;
    glowY = y;
    repaint();
}

void PowerAmpSlider::setBackgroundImage(const juce::Image& image, int x, int y)
{
    background = image;
    backgroundX = x;
    backgroundY = y;
    repaint();
}

void PowerAmpSlider::setOnImage(const juce::Image& image, int x, int y)
{
    onImage = image;
    onX = x;
    onY = y;
    repaint();
}

void PowerAmpSlider::setGlowLevel(float level)
{
    // At a value of 0 or below, the glow index is cleared without a repaint of its own.
    if (getValue() <= 0.0)
    {
        glowIndex = -1;
        return;
    }
    // Example: 5 glow pictures and level 0.6 give round(4 x 0.6) = round(2.4) = 2. Only an exact 0
    // gives -1, so even a tiny level picks picture 0.
    const int index = level == 0.0f ? -1 : juce::roundToInt((float) (glowCount - 1) * level);
    if (index != glowIndex)
    {
        glowIndex = index;
        repaint();
    }
}

int PowerAmpSlider::getFrontFrame() const
{
    if (knobFrames <= 0)
        return 0;
    // Maps the value onto the front strip: with 10 knob frames and 20 front frames, value 4 gives
    // round(20 x 4 / 10) = 8. The highest value, 9, gives 18.
    return juce::roundToInt((double) frontFrames * getValue() / (double) knobFrames);
}

void PowerAmpSlider::resized()
{
    PictureSlider::resized();
    // A new window size: the glows not shown keep no pixels of the old one (each is made at the
    // new size when it first shows).
    for (int i = 0; i < glowCount; ++i)
        if (i != glowIndex)
            glowImages[(size_t) i].releasePixels();
}

void PowerAmpSlider::paint(juce::Graphics& g)
{
    const ScaledPainter painter(g);
    painter.drawPicture(background, backgroundX, backgroundY);
    painter.drawFrame(knobStrip, juce::roundToInt(getValue()), knobX, knobY);
    if (getValue() > 0.0)
        painter.drawPicture(onImage, onX, onY);
    const int front = getFrontFrame();
    // Frame front - 1 of the glow picture is drawn, so front frame 0 shows no glow, and an index
    // of -1 or beyond the count draws nothing.
    if (front > 0 && juce::isPositiveAndBelow(glowIndex, glowCount))
        painter.drawFrame(glowImages[(size_t) glowIndex], front - 1, glowX, glowY);
    painter.drawFrame(frontStrip, front, frontX, frontY);
}
} // namespace zavori
