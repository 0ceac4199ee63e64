/*
 * Shows a cabinet picture on an arcade page using two stacked image layers. show loads the new
 * picture into the back layer, fades or switches it in, and swaps the layers, so that front()
 * names the visible one afterwards. place sizes the layers from the record's height geometry and
 * the page table's baseline and centre, and it sets the zoom that show uses. The hit area follows
 * the picture's opaque pixels. A new area that does not cover the old one waits, and is taken only
 * when the mouse leaves or when hover finds that it covers the old area or the pointer.
 */
#include "editors/ArcadeCabinetPicture.h"

namespace zavori
{
namespace
{
// The geometry of the default pictures, for records without any of their own.
constexpr int defaultHauteur = 208;
constexpr int defaultHauteurCm = 76;
constexpr int defaultOffsetY = 265;
} // namespace

ArcadeCabinetPicture::ArcadeCabinetPicture(const ArcadePageTable& t, int ch, juce::ComponentAnimator& a)
    : table(t), channel(juce::jlimit(0, 1, ch)), animator(a)
{
}

void ArcadeCabinetPicture::build(juce::Component& page, const juce::String& name)
{
    for (auto& layer : layers)
    {
        // Each layer passes its mouse events on to the page. Both layers place their picture
        // bottom-centred, so pictures of different heights share the layer's bottom edge.
        layer = new juce::ImageComponent(name);
        layer->setImagePlacement(juce::RectanglePlacement::xMid | juce::RectanglePlacement::yBottom);
        layer->addMouseListener(&page, false);
        page.addAndMakeVisible(layer);
    }
}

ArcadeCabinetPicture::Placement ArcadeCabinetPicture::placementOf(const CabinetListEntry& record) const
{
    // A record without a positive height in both pixels and centimetres uses the whole default
    // geometry, including its offset.
    const bool geometry = record.hauteur > 0 && record.hauteurCm > 0;
    const int hauteur = geometry ? record.hauteur : defaultHauteur;
    const int hauteurCm = geometry ? record.hauteurCm : defaultHauteurCm;
    const int offsetY = geometry ? record.offsetY : defaultOffsetY;

    Placement p;
    // With the defaults, zoom is 3 * 76 / 208, about 1.096, so the top lies at the baseline minus
    // 265 * 1.096, which rounds to 290.
    p.zoom = 3.0f * (float) hauteurCm / (float) hauteur;
    const int top = juce::roundToInt((float) table.pictureBaseline - (float) offsetY * p.zoom);
    // Half the width uses integer division, so a picture 201 pixels wide counts as 100.
    const float left = (float) table.pictureCentreX[(size_t) channel] - (float) (record.frontImage.getWidth() / 2) * p.zoom;
    // The table chooses for each channel between rounding the left edge and truncating it toward
    // zero.
    const int x = table.pictureLeftRounded[(size_t) channel] ? juce::roundToInt(left) : (int) left;
    p.bounds = { x, top, juce::roundToInt((float) record.frontImage.getWidth() * p.zoom),
                 juce::roundToInt((float) record.frontImage.getHeight() * p.zoom) };
    return p;
}

void ArcadeCabinetPicture::place(const CabinetListEntry& record, bool force, const ResizableEditor& editor)
{
    const auto p = placementOf(record);
    zoom = p.zoom;
    // The front layer is moved only when it has no size yet or when forced; the back layer is
    // always moved, because the next show puts the picture there.
    if (front()->getWidth() == 0 || front()->getHeight() == 0 || force)
        editor.setScaledBoundsRect(front(), p.bounds);
    editor.setScaledBoundsRect(back(), p.bounds);
}

// Returns the bounding box of the pixels with non-zero alpha; width and height are max minus min,
// so opaque pixels from x 10 to 50 give x 10 and width 40.
juce::Rectangle<float> ArcadeCabinetPicture::opaqueArea(const juce::Image& picture)
{
    const int w = picture.getWidth(), h = picture.getHeight();
    int minX = w, minY = h, maxX = 0, maxY = 0;
    if (picture.isValid())
    {
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixels.getPixelColour(x, y).getAlpha() != 0)
                {
                    minX = juce::jmin(minX, x);
                    minY = juce::jmin(minY, y);
                    maxX = juce::jmax(maxX, x);
                    maxY = juce::jmax(maxY, y);
                }
    }
    return { (float) minX, (float) minY, (float) (maxX - minX), (float) (maxY - minY) };
}

bool ArcadeCabinetPicture::areaContains(const juce::Rectangle<float>& area, juce::Point<float> p)
{
    // A point counts as inside only when the whole one-unit square starting at it lies within the
    // area.
    return p.x >= area.getX() && p.y >= area.getY() && p.x + 1.0f <= area.getRight() && p.y + 1.0f <= area.getBottom();
}

bool ArcadeCabinetPicture::areaContains(const juce::Rectangle<float>& outer, const juce::Rectangle<float>& inner)
{
    return inner.getX() >= outer.getX() && inner.getY() >= outer.getY() && inner.getRight() <= outer.getRight()
           && inner.getBottom() <= outer.getBottom();
}

bool ArcadeCabinetPicture::show(const juce::Image& picture, float scale)
{
    // When both layers already hold this picture, nothing changes and the method returns false.
    if (picture == front()->getImage() && picture == back()->getImage())
        return false;

    // Running animations are cancelled and moved to their end, so both layers are in their final
    // state before one is reused.
    animator.cancelAnimation(front(), true);
    animator.cancelAnimation(back(), true);

    auto* incoming = back();
    incoming->setImage(picture);
    opaque = opaqueArea(picture);
    // The factor converts picture pixels into page coordinates, using place's zoom times the
    // caller's scale.
    const float factor = zoom * scale;
    newArea = { (float) incoming->getX() + opaque.getX() * factor, (float) incoming->getY() + opaque.getY() * factor,
                opaque.getWidth() * factor, opaque.getHeight() * factor };
    if (areaContains(newArea, hitArea))
    {
        hitArea = newArea;
        areaWaiting = false;
    }
    else
    {
        areaWaiting = true;
    }

    if (table.pictureCrossFades)
    {
        animator.fadeIn(incoming, table.fadeMs);
        animator.fadeOut(front(), table.fadeMs);
    }
    else
    {
        incoming->setVisible(true);
        front()->setVisible(false);
    }
    // After the swap, front() names the picture just shown and back() the one going out.
    std::swap(layers[0], layers[1]);
    return true;
}

void ArcadeCabinetPicture::mouseAway()
{
    if (! areaWaiting)
        return;
    hitArea = newArea;
    areaWaiting = false;
}

bool ArcadeCabinetPicture::hover(juce::Point<float> p)
{
    // A waiting area is taken once it covers the old hit area or the pointer.
    if (areaWaiting && (areaContains(newArea, hitArea) || areaContains(newArea, p)))
    {
        hitArea = newArea;
        areaWaiting = false;
    }
    return contains(p);
}
} // namespace zavori
