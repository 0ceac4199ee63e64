/*
 * Sets up a slider as a rotary knob dragged horizontally or vertically, with no text box. Its
 * ScaledPainter reads the widget environment's GUI scale once, when it is constructed, and
 * multiplies every design-pixel position and size by that factor when drawing whole pictures or
 * single frames of a strip.
 */
#include "widgets/PictureSlider.h"

#include "widgets/DrawnPicture.h"
#include "widgets/WidgetEnvironment.h"

namespace zavori
{
PictureSlider::PictureSlider(const juce::String& name) : juce::Slider(name)
{
    setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
}

// The scale is read once here, so one painter draws one paint with one factor.
PictureSlider::ScaledPainter::ScaledPainter(juce::Graphics& graphics)
    : g(graphics), scale(WidgetEnvironment::current().getGuiScale())
{
}

void PictureSlider::ScaledPainter::drawPicture(const juce::Image& picture, int x, int y) const
{
    // At scale 1.5, a 40 by 30 picture at (10, 10) is drawn at (15, 15) with size 60 by 45.
    if (picture.isValid())
        g.drawImage(picture, scaled(x), scaled(y), scaled(picture.getWidth()), scaled(picture.getHeight()), 0, 0,
                    picture.getWidth(), picture.getHeight());
}

void PictureSlider::ScaledPainter::drawFrame(const DrawnPicture& strip, int frame, int x, int y) const
{
    // The frame's size comes from the strip and is scaled like the position.
    strip.drawFrame(g, frame, { scaled(x), scaled(y), scaled(strip.getFrameWidth()), scaled(strip.getFrameHeight()) });
}
} // namespace zavori
