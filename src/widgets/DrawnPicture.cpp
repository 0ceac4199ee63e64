#include "widgets/DrawnPicture.h"

#include "widgets/FilmStrip.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
void DrawnPicture::setResource(const char* name, int frames, bool stripIsVertical)
{
    if (name == resource && juce::jmax(1, frames) == frameCount && stripIsVertical == vertical)
        return;
    set(name, {}, resourcePictureSize(name), frames, stripIsVertical);
}

void DrawnPicture::setPicture(const juce::Image& picture, int frames, bool stripIsVertical)
{
    set(nullptr, picture, { picture.getWidth(), picture.getHeight() }, frames, stripIsVertical);
}

void DrawnPicture::clear()
{
    set(nullptr, {}, {}, 1, false);
}

void DrawnPicture::releasePixels()
{
    if (resource == nullptr)
        return;
    drawn = {};
    design = {};
    frameShown = {};
    trimmed = {};
    releaseUnusedResourcePicture(resource);
}

void DrawnPicture::set(const char* name, const juce::Image& picture, juce::Point<int> size, int frames, bool stripIsVertical)
{
    // The pictures left stay in the shared cache until the page goes: a switch that flips between
    // two strips finds the other one there.
    resource = name;
    design = picture;
    drawn = {};
    frameShown = {};
    trimmed = {};
    vertical = stripIsVertical;
    frameCount = juce::jmax(1, frames);
    frameWidth = vertical ? size.x : size.x / frameCount;
    frameHeight = vertical ? size.y / frameCount : size.y;
}

bool DrawnPicture::isLargeStrip() const
{
    return frameCount > 1 && (juce::int64) frameWidth * frameHeight * frameCount * 4 >= largeStripBytes;
}

void DrawnPicture::drawFrame(juce::Graphics& g, int frame, juce::Rectangle<int> dest, juce::RectanglePlacement placement) const
{
    if (isEmpty() || dest.isEmpty())
        return;
    // Where the context scales (a display of more than one pixel a point), a picture at the
    // size in points would lose detail: the design picture is drawn then.
    const bool atDesignSize = dest.getWidth() == frameWidth && dest.getHeight() == frameHeight;
    const bool pixelForPixel = g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
    if (resource != nullptr && ! atDesignSize && pixelForPixel)
    {
        const juce::Point<int> size(dest.getWidth(), dest.getHeight());
        if (drawn.isNull() || size != drawnFrameSize || placement.getFlags() != drawnPlacement)
        {
            // Let go first, so that what only this picture held can go as the new size comes.
            drawn = {};
            design = {};
            trimmed = {};
            drawn = loadResourcePictureAtSize(resource, frameCount, vertical, size, placement);
            drawnFrameSize = size;
            drawnPlacement = placement.getFlags();
        }
        FilmStrip::drawFrame(g, drawn, frame, frameCount, size.x, size.y, vertical, dest);
        return;
    }
    if (resource != nullptr && atDesignSize && isLargeStrip())
    {
        if (frameShown.isNull() || frame != frameShownIndex)
        {
            drawn = {};
            design = {};
            trimmed = {};
            frameShown = loadResourceFrame(resource, frameCount, vertical, frame);
            frameShownIndex = frame;
            // The sizes a smaller window left go unless another widget still draws them.
            releaseUnusedResourcePicture(resource);
        }
        g.drawImage(frameShown, dest.toFloat(), placement);
        return;
    }
    if (resource != nullptr && atDesignSize && frameCount == 1 && pixelForPixel)
    {
        // At design size the placement moves the picture by whole pixels and scales nothing:
        // drawn from its visible part at the same place, it shows the very same pixels.
        if (trimmed.isNull())
        {
            drawn = {};
            design = {};
            trimmed = loadResourcePictureTrimmed(resource, trimmedOffset);
            releaseUnusedResourcePicture(resource);
        }
        g.drawImageAt(trimmed, dest.getX() + trimmedOffset.x, dest.getY() + trimmedOffset.y);
        return;
    }
    if (design.isNull() && resource != nullptr)
    {
        drawn = {};
        trimmed = {};
        // The smaller sizes go unless another widget still draws them.
        releaseUnusedResourcePicture(resource);
        design = loadResourceImage(resource);
    }
    if (placement.getFlags() == juce::RectanglePlacement::stretchToFit)
        FilmStrip::drawFrame(g, design, frame, frameCount, frameWidth, frameHeight, vertical, dest);
    else if (const auto source = FilmStrip::frameBounds(frame, frameCount, frameWidth, frameHeight, vertical); ! source.isEmpty())
        g.drawImage(design.getClippedImage(source), dest.toFloat(), placement);
}
} // namespace zavori
