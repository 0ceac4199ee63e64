/*
 * Turns a linear gain or a reported attenuation into whole dB and holds it as a peak (types 0 and
 * 1) or a gain reduction (type 2). The held value moves toward each new level by fixed steps. Each
 * LED lights by showing its picture child once the held value passes that LED's threshold. An LED
 * can show only after setLedImage has given it a picture. resized places the children from design
 * pixels times scale, so scale and setLedLayout must be set before the layout runs.
 */
#include "widgets/CorvaneVUMeter.h"

#include <cmath>

namespace zavori
{
CorvaneVUMeter::CorvaneVUMeter(int meterType, int count)
    : type(meterType), ledCount(juce::jmax(0, count))
{
    // Entries stay null until setLedImage; showLed, isLedLit and resized skip null entries.
    leds.resize((size_t) ledCount);
    setBufferedToImage(true);
}

CorvaneVUMeter::~CorvaneVUMeter() = default;

int CorvaneVUMeter::thresholdFor(int meterType, int i)
{
    static constexpr int type0[] = { 0, -3, -6, -9, -12, -15, -18, -24, -30 };
    static constexpr int type1[] = { 0, -6, -12, -18, -24 };
    static constexpr int type2[] = { -2, -4, -6, -8, -10, -12, -15, -18, -24 };

    // Past its table a type falls back to -30 (type 2) or -36, so extra LEDs on a type 0 meter
    // light at a peak of -36 dB or more.
    if (meterType == 2)
        return juce::isPositiveAndBelow(i, (int) std::size(type2)) ? type2[i] : -30;
    if (meterType == 1)
        return juce::isPositiveAndBelow(i, (int) std::size(type1)) ? type1[i] : -36;
    return juce::isPositiveAndBelow(i, (int) std::size(type0)) ? type0[i] : -36;
}

void CorvaneVUMeter::setLedImage(int index, const juce::Image& image)
{
    if (! juce::isPositiveAndBelow(index, ledCount))
        return;
    auto led = std::make_unique<juce::ImageComponent>("LED " + juce::String(index));
    led->setImage(image);
    addChildComponent(led.get());
    leds[(size_t) index] = std::move(led);
}

void CorvaneVUMeter::setLedLayout(int newSpacing, int newOrientation)
{
    spacing = newSpacing;
    orientation = newOrientation;
}

void CorvaneVUMeter::setLevel(float gain)
{
    int dB;
    if (type == 2)
    {
        // Type 2 truncates toward zero: a gain of 0.5 gives -6.02, kept as -6; a gain below 0.031
        // (about -30.2 dB), or NaN, reads -30.
        if (gain >= 1.0f)
            dB = 0;
        else if (! (gain >= 0.031f))
            dB = -30;
        else
            dB = (int) (20.0f * std::log10(gain));
    }
    else
    {
        // Types 0 and 1 round down: 0.5 gives -7; 0.01 or less, and NaN, give -40.
        if (gain >= 1.0f)
            dB = 0;
        else if (! (gain > 0.01f))
            dB = -40;
        else
            dB = (int) std::floor(20.0f * std::log10(gain));
    }
    updateLevel(dB);
}

void CorvaneVUMeter::setLevelAttenuation(int dB)
{
    updateLevel(-dB);
}

void CorvaneVUMeter::setClipLed(bool on)
{
    // Only LED 0 changes here; later updateLevel calls of types 0 and 1 keep it on through
    // clipLedOn.
    clipLedOn = on;
    showLed(0, on);
}

void CorvaneVUMeter::updateLevel(int level)
{
    if (type == 2)
    {
        if (level == reductionLevel)
            return;
        // A deeper reduction is taken at once; otherwise the held value rises by a fixed step
        // whatever the new level is, e.g. from -20 with a level of 0 it goes -17, -14, -11, -9.
        if (level < reductionLevel)
            reductionLevel = level;
        else if (reductionLevel < 0)
            reductionLevel += reductionLevel < -12 ? 3 : 2;

        // An LED lights while the reduction is at least as deep as its threshold: at -9, the
        // thresholds -2, -4, -6 and -8 light LEDs 0 to 3.
        for (int i = 0; i < ledCount; ++i)
            showLed(i, reductionLevel <= thresholdFor(type, i));
        return;
    }

    if (level == peakLevel)
        return;
    // A peak of -18 under a level of -40 decays to -21, -27, -33, -39 and -45, then jumps back to
    // -40, where the repeats stop.
    if (level > peakLevel)
        peakLevel = level;
    else if (peakLevel >= -39)
        peakLevel -= peakLevel >= -18 ? 3 : 6;

    // The lit LEDs are those whose thresholds are at or below the peak: on type 0 a peak of -12
    // lights LEDs 4 to 8.
    for (int i = 0; i < ledCount; ++i)
        showLed(i, (i == 0 && clipLedOn) || peakLevel >= thresholdFor(type, i));
}

void CorvaneVUMeter::showLed(int index, bool on)
{
    if (juce::isPositiveAndBelow(index, ledCount) && leds[(size_t) index] != nullptr)
        leds[(size_t) index]->setVisible(on);
}

bool CorvaneVUMeter::isLedLit(int index) const
{
    return juce::isPositiveAndBelow(index, ledCount) && leds[(size_t) index] != nullptr
           && leds[(size_t) index]->isVisible();
}

void CorvaneVUMeter::paint(juce::Graphics& g)
{
    // Drawn at its own pixel size from the origin, not scaled.
    if (background.isValid())
        g.drawImageAt(background, 0, 0);
}

void CorvaneVUMeter::resized()
{
    // Each position is rounded from design pixels on its own, so rounding errors do not add up
    // along the row.
    auto R = [this](int v) { return juce::roundToInt((float) v * scale); };

    for (int i = 0; i < ledCount; ++i)
    {
        auto* led = leds[(size_t) i].get();
        if (led == nullptr)
            continue;
        const auto& picture = led->getImage();
        const int w = R(picture.getWidth()), h = R(picture.getHeight());
        // With 9 LEDs, spacing 10, scale 0.5 and orientation 1, LED 0 lands at x = 40 and LED 8 at
        // x = 0.
        if (orientation == 2)
            led->setBounds(R(i * spacing), 0, w, h);
        else if (orientation == 1 || orientation == 3)
            led->setBounds(R((ledCount - 1 - i) * spacing), 0, w, h);
        else
            led->setBounds(0, R(i * spacing), w, h);
    }
}
} // namespace zavori
