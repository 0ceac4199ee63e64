#pragma once

#include "widgets/DrawnPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A needle meter drawn from a vertical film strip of needle positions. The needle's target frame
    follows the level at once upward and falls by at most fallStep frames per update; the needle
    itself moves toward the target by a step recomputed every `averaging` updates. A clip LED
    picture sits at a fixed place over the dial. The window-scale factor comes from the widget
    environment; a strip given by resource name is held at the size it is drawn at (DrawnPicture).
    Message thread only. */
class CorvaneRotaryVuMeter : public juce::Component
{
public:
    explicit CorvaneRotaryVuMeter(const juce::String& name);

    int frameWidth = 0, frameHeight = 0;
    int frames = 0;
    DrawnPicture needleStrip;
    juce::ImageComponent clipLed { "clip LED Image comp" };
    float minLevel = 0.0f, maxLevel = 0.0f;
    int fallStep = 1;
    int averaging = 1;
    int shownFrame = 0;
    int updateCount = 0;
    int targetFrame = 0;
    int step = 0;
    /** Written by the page; applied by the next setLevel. */
    bool clipOn = false;

    void setResponse(float newMinLevel, float newMaxLevel, int newFallStep, int newAveraging);
    void setNeedleStrip(const juce::Image& strip, int frameCount);
    void setNeedleStrip(const char* resourceName, int frameCount);
    void setClipLedImage(const juce::Image& image);
    void setLevel(float level);

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void needleStripSet(int frameCount);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneRotaryVuMeter)
};
} // namespace zavori
