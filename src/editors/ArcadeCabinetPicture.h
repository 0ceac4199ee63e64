#pragma once

#include "editors/ArcadePageTable.h"
#include "web/CabinetListEntry.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The current cabinet's picture standing in the room of an arcade page, one per channel.

    Two picture layers take turns: a new picture goes into the hidden one, which then comes to
    the front (at once, or in a cross-fade where the table says so). The picture is as large as
    the real cabinet: 3 design pixels per centimetre of its height, its front picture centred on
    the channel's column and standing on the table's baseline.

    The picture's hit area, where a click or the wheel reaches the cabinet, is the box of its
    opaque pixels. When a new picture is smaller than the one shown, its area waits until the
    mouse moves elsewhere or into it, so the cursor does not flicker under a pointer that has not
    moved. Message thread only. */
class ArcadeCabinetPicture
{
public:
    /** Where a cabinet's front picture goes, in design pixels. */
    struct Placement
    {
        float zoom = 0.0f;
        juce::Rectangle<int> bounds;
    };

    ArcadeCabinetPicture(const ArcadePageTable& table, int channel, juce::ComponentAnimator& animator);

    /** Makes the two layers (both named name), centred horizontally and standing on their
        bottom edge, and adds them to the page, which listens to their mouse events. */
    void build(juce::Component& page, const juce::String& name);

    /** The placement of the record's front picture. Geometry that is missing or not positive
        counts as the default geometry (the record comes from a file or the store). */
    Placement placementOf(const CabinetListEntry& record) const;

    /** Places both layers for the record: the shown one only while it has no size or when
        forced, the hidden one always. */
    void place(const CabinetListEntry& record, bool force, const ResizableEditor& editor);

    /** Shows the picture in the hidden layer, measures it and brings it to the front. False (and
        nothing changed) when both layers already show this very picture. */
    bool show(const juce::Image& picture, float scale);

    /** The box of the pixels whose alpha is not 0: smallest column and row, then the largest
        minus the smallest (an all-transparent picture gives (w, h, -w, -h)). */
    static juce::Rectangle<float> opaqueArea(const juce::Image& picture);
    /** The page's point test: left and top edges included, right and bottom excluded by one. */
    static bool areaContains(const juce::Rectangle<float>& area, juce::Point<float> p);
    static bool areaContains(const juce::Rectangle<float>& outer, const juce::Rectangle<float>& inner);

    /** The mouse is away from the cabinet: a waiting area is taken into use. */
    void mouseAway();
    /** The mouse is over the cabinet zone at p (page pixels): a waiting area is taken into use
        when it holds the area in use or p. True when p is on the cabinet. */
    bool hover(juce::Point<float> p);
    /** p (page pixels) is on the cabinet's area in use. */
    bool contains(juce::Point<float> p) const { return areaContains(hitArea, p); }

    juce::ImageComponent* front() const noexcept { return layers[0]; }
    juce::ImageComponent* back() const noexcept { return layers[1]; }
    juce::Rectangle<float> getHitArea() const noexcept { return hitArea; }
    /** The area that becomes the hit area once the pointer reaches it. */
    juce::Rectangle<float> getWaitingArea() const noexcept { return newArea; }
    bool isAreaWaiting() const noexcept { return areaWaiting; }

private:
    const ArcadePageTable& table;
    const int channel;
    juce::ComponentAnimator& animator;
    std::array<juce::ImageComponent*, 2> layers {};
    float zoom = 0.0f;
    juce::Rectangle<float> hitArea, newArea, opaque;
    bool areaWaiting = false;

    JUCE_DECLARE_NON_COPYABLE(ArcadeCabinetPicture)
};
} // namespace zavori
