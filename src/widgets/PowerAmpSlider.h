#pragma once

#include "widgets/PictureSlider.h"

#include <vector>

namespace zavori
{
/** The power-amplifier knob of the arcade pages: a background, a vertical knob strip whose frame is
    the value, a picture shown while the value is above 0, a front strip whose frame follows the
    value, and glow pictures of which one shows according to a level the page feeds in. Design
    pixels as PictureSlider draws them. Message thread only. */
class PowerAmpSlider : public PictureSlider
{
public:
    explicit PowerAmpSlider(const juce::String& name);

    juce::Image background;
    int backgroundX = 0, backgroundY = 0;
    juce::Image onImage;
    int onX = 0, onY = 0;
    juce::Image knobStrip;
    int knobFrames = 0, knobFrameWidth = 0, knobFrameHeight = 0, knobX = 0, knobY = 0;
    juce::Image frontStrip;
    int frontFrames = 0, frontFrameWidth = 0, frontFrameHeight = 0, frontX = 0, frontY = 0;
    std::vector<juce::Image> glowImages;
    int glowFrames = 0;
    int glowFrameWidth = 0, glowFrameHeight = 0;
    int glowX = 0, glowY = 0;
    /** Glow picture shown; -1 none. */
    int glowIndex = -1;
    int glowCount = 0;

    /** Also sets the range 0 .. frames - 1 in steps of 1. */
    void setKnobStrip(const juce::Image& strip, int frames, int x, int y);
    void setKnobPosition(int x, int y);
    void setFrontStrip(const juce::Image& strip, int frames, int x, int y);
    /** count pictures, each a vertical strip of framesPerImage frames as large as the first one's. */
    void setGlowImages(int count, const juce::Image* images, int framesPerImage, int x, int y);
    void setBackgroundImage(const juce::Image& image, int x, int y);
    void setOnImage(const juce::Image& image, int x, int y);
    /** level 0..1 picks glow picture round((count - 1) x level), none at exactly 0; while the
        value is 0 or below the glow is off whatever the level. */
    void setGlowLevel(float level);

    /** The front frame for the current value (the glow shows frame getFrontFrame() - 1). */
    int getFrontFrame() const;

    void paint(juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerAmpSlider)
};
} // namespace zavori
