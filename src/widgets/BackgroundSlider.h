#pragma once

#include "widgets/DrawnPicture.h"
#include "widgets/PictureSlider.h"

namespace zavori
{
/** A knob drawn entirely from pictures: a knob film strip whose frame is the value, optionally
    over a background and with an overlay strip (a lit scale) whose frame follows the value.
    Positions and picture sizes are design pixels (see PictureSlider); the knob strip sets the
    range 0 .. frames - 1 in steps of 1. Strips given by resource name are held at the size they
    are drawn at (DrawnPicture). Message thread only. */
class BackgroundSlider : public PictureSlider
{
public:
    explicit BackgroundSlider(const juce::String& name);

    juce::Image background;
    DrawnPicture overlayStrip;
    DrawnPicture knobStrip;
    int overlayFrames = 0;
    int knobFrames = 0;
    int knobX = 0, knobY = 0;
    int overlayX = 0, overlayY = 0;
    bool overlayReversed = false;

    void setOverlayStrip(const juce::Image& strip, int frames, bool vertical, bool reversed);
    void setKnobStrip(const juce::Image& strip, int frames, bool vertical);
    /** The same with embedded strips by name. */
    void setOverlayStrip(const char* resourceName, int frames, bool vertical, bool reversed);
    void setKnobStrip(const char* resourceName, int frames, bool vertical);
    void setKnobPosition(int x, int y);
    void setOverlayPosition(int x, int y);
    void setBackgroundImage(const juce::Image& image);

    /** The knob's size in design pixels: its background's, or one overlay frame's without one. */
    juce::Point<int> getDesignSize() const;

    /** The frames drawn for the current value, clamped to their strips. */
    int getOverlayFrame() const;
    int getKnobFrame() const;

    void paint(juce::Graphics&) override;

private:
    void overlayStripSet(int frames, bool reversed);
    void knobStripSet(int frames);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BackgroundSlider)
};
} // namespace zavori
