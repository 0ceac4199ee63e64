#include "widgets/PowerAmpSlider.h"


namespace zavori
{
PowerAmpSlider::PowerAmpSlider(const juce::String& name) : PictureSlider(name)
{
}

void PowerAmpSlider::setKnobStrip(const juce::Image& strip, int frames, int x, int y)
{
    knobStrip = strip;
    knobFrames = frames;
    const auto frame = frameSizeOf(strip, frames, true);
    knobFrameWidth = frame.getWidth();
    knobFrameHeight = frame.getHeight();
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
    const auto frame = frameSizeOf(strip, frames, true);
    frontFrameWidth = frame.getWidth();
    frontFrameHeight = frame.getHeight();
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
    const auto frame = glowCount > 0 ? frameSizeOf(glowImages[0], framesPerImage, true) : juce::Rectangle<int>();
    glowFrameWidth = frame.getWidth();
    glowFrameHeight = frame.getHeight();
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
    const ScaledPainter painter(g);
    painter.drawPicture(background, backgroundX, backgroundY);
    painter.drawFrame(knobStrip, juce::roundToInt(getValue()), knobFrames, knobFrameWidth, knobFrameHeight, true, knobX,
                      knobY);

    if (getValue() > 0.0)
        painter.drawPicture(onImage, onX, onY);

    const int front = getFrontFrame();
    if (front > 0 && juce::isPositiveAndBelow(glowIndex, glowCount))
        painter.drawFrame(glowImages[(size_t) glowIndex], front - 1, glowFrames, glowFrameWidth, glowFrameHeight, true,
                          glowX, glowY);

    painter.drawFrame(frontStrip, front, frontFrames, frontFrameWidth, frontFrameHeight, true, frontX, frontY);
}
} // namespace zavori
