#pragma once

#include "widgets/DrawnPicture.h"
#include "widgets/PictureSlider.h"

#include <vector>

namespace zavori
{
/** The power-amplifier knob of the arcade pages: a background, a vertical knob strip whose frame is
    the value, a picture shown while the value is above 0, a front strip whose frame follows the
    value, and glow pictures of which one shows according to a level the page feeds in. Design
    pixels as PictureSlider draws them; strips given by resource name are held at the size they are
    drawn at (DrawnPicture). Message thread only. */
class PowerAmpSlider : public PictureSlider
{
public:
    explicit PowerAmpSlider(const juce::String& name);

    juce::Image background;
    int backgroundX = 0, backgroundY = 0;
    juce::Image onImage;
    int onX = 0, onY = 0;
    DrawnPicture knobStrip;
    int knobFrames = 0, knobX = 0, knobY = 0;
    DrawnPicture frontStrip;
    int frontFrames = 0, frontX = 0, frontY = 0;
    std::vector<DrawnPicture> glowImages;
    int glowFrames = 0;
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
    /** The same with embedded pictures by name. */
    void setKnobStrip(const char* resourceName, int frames, int x, int y);
    void setFrontStrip(const char* resourceName, int frames, int x, int y);
    void setGlowImages(int count, const char* const* resourceNames, int framesPerImage, int x, int y);
    void setBackgroundImage(const juce::Image& image, int x, int y);
    void setOnImage(const juce::Image& image, int x, int y);
    /** level 0..1 picks glow picture round((count - 1) x level), none at exactly 0; while the
        value is 0 or below the glow is off whatever the level. */
    void setGlowLevel(float level);

    /** The front frame for the current value (the glow shows frame getFrontFrame() - 1). */
    int getFrontFrame() const;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void knobStripSet(int frames, int x, int y);
    void frontStripSet(int frames, int x, int y);
    void glowImagesSet(int framesPerImage, int x, int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PowerAmpSlider)
};
} // namespace zavori
