#pragma once

#include "widgets/DrawnPictureComponent.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace zavori
{
/** The room picture behind an arcade page, or one half of it: two picture layers that take
    turns. A new picture goes into the hidden layer, which fades in over the shown one while that
    one fades out; then the two swap. The layers are the page's children (the page deletes
    them), made first so that they lie under everything else. Message thread only. */
class ArcadeRoomLayers
{
public:
    ArcadeRoomLayers(juce::ComponentAnimator& animator, int fadeMs);

    /** Makes the two hidden, unnamed layers on the page, which listens to their mouse. */
    void build(juce::Component& page, const char* picture);
    /** Both layers at (x, y) design pixels, as large as their pictures (pictures by resource
        name, held at the size they are drawn at). */
    void place(const ResizableEditor& editor, int x, int y) const;
    /** Fades picture in over the one shown. */
    void crossFade(const char* picture);

    DrawnPictureComponent* shown() const noexcept { return layers[0]; }
    DrawnPictureComponent* hidden() const noexcept { return layers[1]; }

private:
    juce::ComponentAnimator& animator;
    const int fadeMs;
    std::array<DrawnPictureComponent*, 2> layers {};

    JUCE_DECLARE_NON_COPYABLE(ArcadeRoomLayers)
};
} // namespace zavori
