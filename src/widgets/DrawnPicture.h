#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** A picture, or a film strip of equal frames, drawn into rectangles of the window's scale. The
    program's art is made for the largest window; in a smaller one an embedded picture is held at
    the size it is drawn at (loadResourcePictureAtSize), a quarter of the pixels in the smallest
    window, and drawn from the design picture only where it shows at design size. The smaller
    picture is made at the first paint at a new size, so a change of window size redoes it. A
    frame drawn from it matches the design frame drawn scaled but for a rounding step at cut
    edges.

    A large strip set by name (largeStripBytes) drawn at design size is held a frame at a time:
    the frame shown, copied out of the design strip (loadResourceFrame), the same pixels.

    A picture set by name drawn whole at design size is held without its clear margins
    (loadResourcePictureTrimmed) and drawn where they leave it: the same pixels.

    A picture given as an image rather than by name is always drawn from that image. Message
    thread only. */
class DrawnPicture
{
public:
    /** The embedded picture of that name (a name that lives as long as the program), cut into
        `frames` equal frames side by side or one above the other; 1 frame: the whole picture. */
    void setResource(const char* name, int frames = 1, bool vertical = false);
    /** A picture given as an image. */
    void setPicture(const juce::Image& picture, int frames = 1, bool vertical = false);
    /** Draws nothing from now on. */
    void clear();
    /** Lets go of the pixels of a picture set by name until its next draw (a widget that stopped
        showing it). */
    void releasePixels();

    bool isEmpty() const { return frameWidth <= 0 || frameHeight <= 0; }
    /** The size of one frame at design size. */
    int getFrameWidth() const { return frameWidth; }
    int getFrameHeight() const { return frameHeight; }
    /** The resource the picture was set by; nullptr for a picture given as an image. */
    const char* getResourceName() const { return resource; }

    /** Draws frame k (clamped to the strip) into dest with that placement (stretched, as
        FilmStrip::drawFrame draws, unless told otherwise). */
    void drawFrame(juce::Graphics& g, int frame, juce::Rectangle<int> dest,
                   juce::RectanglePlacement placement = juce::RectanglePlacement::stretchToFit) const;

    /** The pixels held now: the picture at its drawn size, the design one, the one frame of a
        large strip or the design picture without its clear margins; null before the first paint
        of a picture set by name. */
    const juce::Image& heldPicture() const
    {
        return drawn.isValid() ? drawn : design.isValid() ? design : frameShown.isValid() ? frameShown : trimmed;
    }

private:
    void set(const char* name, const juce::Image& picture, juce::Point<int> size, int frames, bool stripIsVertical);

    const char* resource = nullptr;
    int frameCount = 0, frameWidth = 0, frameHeight = 0;
    bool vertical = false;
    bool isLargeStrip() const;

    mutable juce::Image design, drawn, frameShown, trimmed;
    mutable juce::Point<int> trimmedOffset;
    mutable int frameShownIndex = -1;
    mutable juce::Point<int> drawnFrameSize;
    mutable int drawnPlacement = 0;
};
} // namespace zavori
