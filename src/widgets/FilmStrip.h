#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** Frame count and frame size of a film strip of the given number of frames; frames -1 means
    square frames. All zero for an empty strip or a frame count below 1 (other than -1). */
struct FilmStripLayout
{
    int numFrames = 0, frameWidth = 0, frameHeight = 0;

    static FilmStripLayout of(const juce::Image& strip, int frames, bool horizontal);
};

/** Frames of a film strip: equal frames one above the other (vertical) or side by side. */
struct FilmStrip
{
    /** The source rectangle of frame k; k is clamped to the strip, so a frame number one past the
        end (which rounding can give) shows the last frame. Empty for a strip without frames. */
    static juce::Rectangle<int> frameBounds(int frame, int frameCount, int frameWidth, int frameHeight, bool vertical);

    /** Draws frame k of the strip stretched into dest; nothing for a null strip. */
    static void drawFrame(juce::Graphics& g, const juce::Image& strip, int frame, int frameCount, int frameWidth,
                          int frameHeight, bool vertical, juce::Rectangle<int> dest);
};
} // namespace zavori
