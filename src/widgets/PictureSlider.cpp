#include "widgets/PictureSlider.h"

#include "widgets/FilmStrip.h"
#include "widgets/WidgetEnvironment.h"

namespace zavori
{
PictureSlider::PictureSlider(const juce::String& name) : juce::Slider(name)
{
    setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
}

juce::Rectangle<int> PictureSlider::frameSizeOf(const juce::Image& strip, int frames, bool vertical)
{
    const int count = juce::jmax(1, frames);
    return { vertical ? strip.getWidth() : strip.getWidth() / count, vertical ? strip.getHeight() / count : strip.getHeight() };
}

PictureSlider::ScaledPainter::ScaledPainter(juce::Graphics& graphics)
    : g(graphics), scale(WidgetEnvironment::current().getGuiScale())
{
}

void PictureSlider::ScaledPainter::drawPicture(const juce::Image& picture, int x, int y) const
{
    if (picture.isValid())
        g.drawImage(picture, scaled(x), scaled(y), scaled(picture.getWidth()), scaled(picture.getHeight()), 0, 0,
                    picture.getWidth(), picture.getHeight());
}

void PictureSlider::ScaledPainter::drawFrame(const juce::Image& strip, int frame, int frameCount, int frameWidth,
                                             int frameHeight, bool vertical, int x, int y) const
{
    FilmStrip::drawFrame(g, strip, frame, frameCount, frameWidth, frameHeight, vertical,
                         { scaled(x), scaled(y), scaled(frameWidth), scaled(frameHeight) });
}
} // namespace zavori
