#include "widgets/PowerAmpSlider.h"

#include "widgets/FilmStrip.h"
#include "widgets/WidgetEnvironment.h"

namespace zavori
{
PowerAmpSlider::PowerAmpSlider(const juce::String& name) : juce::Slider(name)
{
    setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
}

void PowerAmpSlider::setKnobStrip(const juce::Image& strip, int frames, int x, int y)
{
    knobStrip = strip;
    knobFrames = frames;
    knobFrameWidth = strip.getWidth();
    knobFrameHeight = strip.getHeight() / juce::jmax(1, frames);
    knobX = x;
    knobY = y;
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
    frontStrip = strip;
    frontFrames = frames;
    frontFrameWidth = strip.getWidth();
    frontFrameHeight = strip.getHeight() / juce::jmax(1, frames);
    frontX = x;
    frontY = y;
    repaint();
}

void PowerAmpSlider::setGlowImages(int count, const juce::Image* images, int framesPerImage, int x, int y)
{
    glowImages.clear();
    if (images != nullptr)
        glowImages.assign(images, images + juce::jmax(0, count));
    glowCount = (int) glowImages.size();
    glowFrames = framesPerImage;
    glowFrameWidth = glowCount > 0 ? glowImages[0].getWidth() : 0;
    glowFrameHeight = glowCount > 0 ? glowImages[0].getHeight() / juce::jmax(1, framesPerImage) : 0;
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
    if (getValue() <= 0.0)
    {
        glowIndex = -1;
        return;
    }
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
    return juce::roundToInt((double) frontFrames * getValue() / (double) knobFrames);
}

void PowerAmpSlider::paint(juce::Graphics& g)
{
    const float s = WidgetEnvironment::current().getGuiScale();
    auto S = [s](int v) { return juce::roundToInt((float) v * s); };
    auto drawWhole = [&](const juce::Image& picture, int x, int y)
    {
        if (picture.isValid())
            g.drawImage(picture, S(x), S(y), S(picture.getWidth()), S(picture.getHeight()), 0, 0, picture.getWidth(),
                        picture.getHeight());
    };

    drawWhole(background, backgroundX, backgroundY);

    FilmStrip::drawFrame(g, knobStrip, juce::roundToInt(getValue()), knobFrames, knobFrameWidth, knobFrameHeight, true,
                         { S(knobX), S(knobY), S(knobFrameWidth), S(knobFrameHeight) });

    if (getValue() > 0.0)
        drawWhole(onImage, onX, onY);

    const int front = getFrontFrame();
    if (front > 0 && juce::isPositiveAndBelow(glowIndex, glowCount))
        FilmStrip::drawFrame(g, glowImages[(size_t) glowIndex], front - 1, glowFrames, glowFrameWidth,
                             glowFrameHeight, true, { S(glowX), S(glowY), S(glowFrameWidth), S(glowFrameHeight) });

    FilmStrip::drawFrame(g, frontStrip, front, frontFrames, frontFrameWidth, frontFrameHeight, true,
                         { S(frontX), S(frontY), S(frontFrameWidth), S(frontFrameHeight) });
}
} // namespace zavori
