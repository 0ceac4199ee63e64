#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zavori::test
{
/** The colour of frame k in the strips made by makeStrip. */
inline juce::Colour frameColour(int k)
{
    return juce::Colour::fromRGB((juce::uint8) (20 + 7 * k), (juce::uint8) (200 - 5 * k), 90);
}

/** A film strip of frames of w x h, each filled with frameColour(k). */
inline juce::Image makeStrip(int frames, int w, int h, bool vertical)
{
    juce::Image strip(juce::Image::ARGB, vertical ? w : w * frames, vertical ? h * frames : h, true);
    juce::Graphics g(strip);
    for (int k = 0; k < frames; ++k)
    {
        g.setColour(frameColour(k));
        g.fillRect(vertical ? juce::Rectangle<int>(0, k * h, w, h) : juce::Rectangle<int>(k * w, 0, w, h));
    }
    return strip;
}

/** The frame whose colour that is, or -1. */
inline int frameOf(juce::Colour c)
{
    for (int k = 0; k < 40; ++k)
        if (frameColour(k) == c)
            return k;
    return -1;
}

inline juce::Image solidImage(int w, int h, juce::Colour c)
{
    juce::Image image(juce::Image::ARGB, w, h, false);
    image.clear(image.getBounds(), c);
    return image;
}

/** Paints the component and its children into an image of its size. */
inline juce::Image render(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
}

inline juce::MouseEvent mouseEvent(juce::Component& c, juce::Point<int> position,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto p = position.toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, 1, false);
}

} // namespace zavori::test
