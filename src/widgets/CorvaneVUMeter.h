#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace zavori
{
/** A column or row of LED pictures, each lit when the level reaches its threshold in dB (LED 0
    has the highest). Types 0 and 1 show a signal level that rises at once and decays by 3 dB per
    update (6 dB below -18); type 2 shows gain reduction with an instant attack and a release of
    2 dB per update (3 dB below -12). The page's timer feeds it on every tick; a repeated level
    touches nothing. Message thread only. */
class CorvaneVUMeter : public juce::Component
{
public:
    CorvaneVUMeter(int type, int ledCount);
    ~CorvaneVUMeter() override;

    /** LED 0 forced on (types 0 and 1). */
    bool clipLedOn = false;
    /** The LED children, index 0 first; null until their picture is set. */
    std::vector<std::unique_ptr<juce::ImageComponent>> leds;
    /** Drawn behind the LEDs when set. */
    juce::Image background;
    int peakLevel = -40;
    int reductionLevel = 0;
    /** Window-scale factor for the LED layout; set by the page's layout. */
    float scale = 0.0f;
    const int type;
    /** Distance between LED origins, design pixels. */
    int spacing = 0;
    const int ledCount;
    /** 2: a row with LED 0 at the left; 1 or 3: a row with LED 0 at the right; otherwise a column
        with LED 0 at the top. */
    int orientation = 0;

    /** Makes LED index (0 <= index < ledCount) a hidden child showing the picture. */
    void setLedImage(int index, const juce::Image& image);
    void setLedLayout(int newSpacing, int newOrientation);
    /** A linear gain, turned into dB for the meter's type. */
    void setLevel(float gain);
    /** An attenuation in dB as the unit reports it (positive), shown as -dB. */
    void setLevelAttenuation(int dB);
    void setClipLed(bool on);

    /** The threshold of LED i in dB for a meter type. */
    static int thresholdFor(int type, int ledIndex);
    bool isLedLit(int index) const;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void updateLevel(int dB);
    void showLed(int index, bool on);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneVUMeter)
};
} // namespace zavori
