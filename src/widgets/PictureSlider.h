#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
class DrawnPicture;

/** A knob drawn from pictures rather than by the look and feel: rotary, dragged both ways, no
    text box. Its pictures are placed in design pixels and drawn at the window-scale factor the
    widget environment gives at each paint. Message thread only. */
class PictureSlider : public juce::Slider
{
public:
    explicit PictureSlider(const juce::String& name);

protected:
    /** Draws design-pixel pictures at the window scale of one paint. */
    class ScaledPainter
    {
    public:
        explicit ScaledPainter(juce::Graphics& g);

        /** The whole picture with its top left at (x, y); nothing for a null picture. */
        void drawPicture(const juce::Image& picture, int x, int y) const;
        /** One frame of a picture (see DrawnPicture::drawFrame) at (x, y). */
        void drawFrame(const DrawnPicture& strip, int frame, int x, int y) const;

    private:
        int scaled(int designPixels) const { return juce::roundToInt((float) designPixels * scale); }

        juce::Graphics& g;
        const float scale;
    };
};
} // namespace zavori
