/*
 * Splits a film strip image into equal frames, laid side by side or one above the other.
 * FilmStripLayout::of gives the frame count and frame size. frameBounds then turns a frame number
 * into a source rectangle, and drawFrame stretches that rectangle into the destination.
 */
#include "widgets/FilmStrip.h"

namespace zavori
{
FilmStripLayout FilmStripLayout::of(const juce::Image& strip, int frames, bool horizontal)
{
    const int w = strip.getWidth(), h = strip.getHeight();
    FilmStripLayout layout;
    if (w <= 0 || h <= 0)
        return layout;

    if (frames == -1)
    {
        // For a horizontal 640 x 64 strip this gives 640 / 64 = 10 square frames of 64 x 64. A
        // strip of 650 x 64 also gives 10, and its last 10 columns are never drawn.
        layout.numFrames = horizontal ? w / h : h / w;
        layout.frameWidth = layout.frameHeight = horizontal ? h : w;
    }
    else if (frames >= 1)
    {
        layout.numFrames = frames;
        // A horizontal 100 x 30 strip with 5 frames gives frames of 20 x 30.
        layout.frameWidth = horizontal ? w / frames : w;
        layout.frameHeight = horizontal ? h : h / frames;
    }
    return layout;
}

juce::Rectangle<int> FilmStrip::frameBounds(int frame, int frameCount, int frameWidth, int frameHeight, bool vertical)
{
    if (frameCount <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return {};
    // With 10 frames, frame 10 or -1 is clamped to 9 or 0.
    const int k = juce::jlimit(0, frameCount - 1, frame);
    return vertical ? juce::Rectangle<int>(0, k * frameHeight, frameWidth, frameHeight)
                    : juce::Rectangle<int>(k * frameWidth, 0, frameWidth, frameHeight);
}

void FilmStrip::drawFrame(juce::Graphics& g, const juce::Image& strip, int frame, int frameCount, int frameWidth,
                          int frameHeight, bool vertical, juce::Rectangle<int> dest)
{
    if (! strip.isValid())
        return;
    const auto source = frameBounds(frame, frameCount, frameWidth, frameHeight, vertical);
    if (source.isEmpty() || dest.isEmpty())
        return;
    g.drawImage(strip, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), source.getX(), source.getY(),
                source.getWidth(), source.getHeight());
}
} // namespace zavori
