/*
 * Two picture layers that take turns on a page. build makes both, place gives both the same
 * bounds, and crossFade loads the new picture into the hidden layer, fades it in while the shown
 * one fades out, then swaps them.
 */
#include "editors/ArcadeRoomLayers.h"

namespace zavori
{
ArcadeRoomLayers::ArcadeRoomLayers(juce::ComponentAnimator& a, int ms) : animator(a), fadeMs(ms) {}

void ArcadeRoomLayers::build(juce::Component& page, const char* picture)
{
    for (auto& layer : layers)
    {
        layer = new DrawnPictureComponent();
        layer->setPicture(picture);
        layer->addMouseListener(&page, false);
        page.addChildComponent(layer);
    }
}

void ArcadeRoomLayers::place(const ResizableEditor& editor, int x, int y) const
{
    for (auto* layer : layers)
        editor.setScaledBoundsForPicture(layer, x, y);
}

void ArcadeRoomLayers::crossFade(const char* picture)
{
    hidden()->setPicture(picture);
    const auto bounds = shown()->getBounds();
    // Any fade still running is finished at once, with its end state applied, so a quick second
    // change starts from settled layers.
    animator.cancelAnimation(shown(), true);
    animator.cancelAnimation(hidden(), true);
    animator.animateComponent(shown(), bounds, 0.0f, fadeMs, false, 0.0, 0.0);
    animator.animateComponent(hidden(), bounds, 1.0f, fadeMs, false, 0.0, 0.0);
    // After the swap, shown() names the layer fading in, so the next cross-fade starts from it.
    std::swap(layers[0], layers[1]);
}
} // namespace zavori
