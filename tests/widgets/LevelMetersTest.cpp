/*
 * Exercises the two level meters one setLevel call, and so one update, at a time. CorvaneVUMeter
 * turns a linear gain into whole decibels and keeps a peak or a gain reduction, depending here on
 * its first constructor argument. It has its own rise and fall rates and lights its LEDs from that
 * value; a forced clip LED, the layout and bad inputs are checked too. CorvaneRotaryVuMeter maps
 * the level onto a needle picture strip and limits how fast the shown frame moves.
 */
#include "widgets/CorvaneRotaryVuMeter.h"
#include "widgets/CorvaneVUMeter.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
// Collects the indexes of the lit LEDs in ascending order, such as "345678", or an empty string
// when none are lit.
juce::String litLeds(const CorvaneVUMeter& meter)
{
    juce::String lit;
    for (int i = 0; i < meter.ledCount; ++i)
        if (meter.isLedLit(i))
            lit << i;
    return lit;
}

// An LED without a picture is left out of the meter, as the missing-pictures test shows, so every
// LED gets one first.
void giveLeds(CorvaneVUMeter& meter)
{
    for (int i = 0; i < meter.ledCount; ++i)
        meter.setLedImage(i, test::solidImage(8, 6, juce::Colours::green));
}
} // namespace

TEST(CorvaneVUMeter, PeakRisesAtOnceAndDecaysPerUpdate)
{
    CorvaneVUMeter meter(0, 9);
    giveLeds(meter);

    struct Step
    {
        float gain;
        int peak;
        const char* lit;
    };
    const Step steps[] = {
        { 1.0f, 0, "012345678" },
        { 0.5f, -3, "12345678" }, // floor(20 log10 0.5) = -7 dB; the peak decays 3 dB per update
        { 0.5f, -6, "2345678" },
        { 0.5f, -9, "345678" },   // the decay overshoots the level ...
        { 0.5f, -7, "345678" },   // ... and the next update raises it to the level
        { 0.5f, -7, "345678" },
        { 0.02f, -10, "45678" },  // -34 dB
        { 0.02f, -13, "5678" },
        { 0.02f, -16, "678" },
        { 0.02f, -19, "78" },
        { 0.02f, -25, "8" },      // 6 dB steps below -18
        { 0.02f, -31, "" },
        { 0.02f, -37, "" },
        { 0.02f, -34, "" },
        { 0.01f, -40, "" },       // 0.01 gives -40 dB
        { 0.0101f, -40, "" },     // floor(-39.9) too
        { 0.0101f, -40, "" },
        { 0.0f, -40, "" },
    };
    for (const auto& s : steps)
    {
        meter.setLevel(s.gain);
        EXPECT_EQ(meter.peakLevel, s.peak) << "gain " << s.gain;
        EXPECT_EQ(litLeds(meter), s.lit) << "gain " << s.gain;
    }
}

TEST(CorvaneVUMeter, ReductionAttacksAtOnceAndReleasesSlowly)
{
    // Here the reduction is tracked: it is released 2 dB per update near zero (-6, -4, -2, 0) and
    // lights LEDs from index 0 upward as it deepens.
    CorvaneVUMeter meter(2, 9);
    giveLeds(meter);

    struct Step
    {
        float gain;
        int level;
        const char* lit;
    };
    const Step steps[] = {
        { 0.5f, -6, "012" },  // truncated toward zero: -6.02 -> -6
        { 1.0f, -4, "01" },
        { 1.0f, -2, "0" },
        { 1.0f, 0, "" },
        { 1.0f, 0, "" },
        { 0.01f, -30, "012345678" },
        { 1.0f, -27, "012345678" }, // 3 dB steps below -12
        { 1.0f, -24, "012345678" },
    };
    for (const auto& s : steps)
    {
        meter.setLevel(s.gain);
        EXPECT_EQ(meter.reductionLevel, s.level) << "gain " << s.gain;
        EXPECT_EQ(litLeds(meter), s.lit) << "gain " << s.gain;
    }

    // The attenuation is given in positive decibels and acts as a reduction of -12 dB against the
    // current -24.
    meter.setLevelAttenuation(12);
    EXPECT_EQ(meter.reductionLevel, -21); // -12 is less reduction: released by 3 dB ...
    meter.setLevelAttenuation(30);
    EXPECT_EQ(meter.reductionLevel, -30); // ... more is taken at once
}

TEST(CorvaneVUMeter, ClipLedStaysAsForcedUntilTheLevelChanges)
{
    CorvaneVUMeter meter(1, 5);
    giveLeds(meter);
    meter.setLevel(0.5f); // -7 dB
    EXPECT_EQ(litLeds(meter), "234");

    meter.setClipLed(true);
    EXPECT_EQ(litLeds(meter), "0234");
    meter.setClipLed(false);
    meter.setLevel(0.5f); // the same level touches nothing
    EXPECT_EQ(litLeds(meter), "234");

    meter.setClipLed(true);
    meter.setLevel(0.01f); // the peak decays to -10 dB; the forced LED 0 stays on
    EXPECT_EQ(litLeds(meter), "0234");
}

TEST(CorvaneVUMeter, LaysLedsOutByOrientationAtTheScale)
{
    struct Case
    {
        int orientation;
        juce::Point<int> led0, led3;
    };
    // At scale 0.5 the layout step of 10 becomes 5 pixels, so LED 3 lies 15 pixels from LED 0 and
    // the 8-pixel-wide picture shows 4 wide; orientations 1 and 3 put LED 0 at x 15 and LED 3 at
    // the origin.
    const Case cases[] = {
        { 0, { 0, 0 }, { 0, 15 } },
        { 2, { 0, 0 }, { 15, 0 } },
        { 1, { 15, 0 }, { 0, 0 } },
        { 3, { 15, 0 }, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        CorvaneVUMeter meter(1, 4);
        giveLeds(meter);
        meter.scale = 0.5f;
        meter.setLedLayout(10, c.orientation);
        meter.setBounds(0, 0, 40, 40);
        EXPECT_EQ(meter.leds[0]->getPosition(), c.led0) << c.orientation;
        EXPECT_EQ(meter.leds[3]->getPosition(), c.led3) << c.orientation;
        EXPECT_EQ(meter.leds[3]->getWidth(), 4);
        EXPECT_EQ(meter.leds[3]->getName(), "LED 3");
    }
}

TEST(CorvaneVUMeter, MissingLedPicturesAndBadIndexesAreHarmless)
{
    CorvaneVUMeter meter(0, 3);
    // Indexes -1 and 3 fall outside the three LEDs; only LED 1 gets a picture, so it is the one
    // child and the only LED lit.
    meter.setLedImage(-1, test::solidImage(4, 4, juce::Colours::red));
    meter.setLedImage(3, test::solidImage(4, 4, juce::Colours::red));
    meter.setLedImage(1, test::solidImage(4, 4, juce::Colours::red));
    meter.setBounds(0, 0, 10, 10);
    meter.setLevel(1.0f);
    meter.setClipLed(true);
    EXPECT_EQ(litLeds(meter), "1");
    EXPECT_EQ(meter.getNumChildComponents(), 1);
}

TEST(CorvaneRotaryVuMeter, NeedleAveragesItsMovementAndFallsByTheFallStep)
{
    CorvaneRotaryVuMeter meter("needle");
    meter.setNeedleStrip(test::makeStrip(31, 20, 10, true), 31);
    // The strip has 31 frames, so the top of the 0..1 range is frame 30; held there, the shown
    // frame climbs by 7 per update and stops at 28.
    meter.setResponse(0.0f, 1.0f, 1, 4);

    const int expectedShown[] = { 0, 0, 0, 7, 14, 21, 28, 28 };
    for (int shown : expectedShown)
    {
        meter.setLevel(1.0f);
        EXPECT_EQ(meter.shownFrame, shown);
    }

    CorvaneRotaryVuMeter falling("needle");
    falling.setNeedleStrip(test::makeStrip(31, 20, 10, true), 31);
    // With a fall step of 2, the shown frame drops 30, 28, 26, 24 while the level sits at the
    // bottom of the range.
    falling.setResponse(-40.0f, 0.0f, 2, 1);
    falling.setLevel(0.0f);
    EXPECT_EQ(falling.shownFrame, 30);
    for (int expected : { 28, 26, 24 })
    {
        falling.setLevel(-40.0f);
        EXPECT_EQ(falling.targetFrame, expected);
        EXPECT_EQ(falling.shownFrame, expected);
    }
    falling.setLevel(-10.0f); // 3/4 of the range: frame round(22.5) = 22 is still below the target
    EXPECT_EQ(falling.targetFrame, 22);
    // -1 dB is 39/40 of the range: 29.25 rounds to frame 29, which is taken at once.
    falling.setLevel(-1.0f); // up again at once
    EXPECT_EQ(falling.shownFrame, 29);

    falling.setBounds(0, 0, 20, 10);
    falling.clipOn = true;
    falling.setLevel(-1.0f);
    EXPECT_TRUE(falling.clipLed.isVisible());
    // frameOf reads the strip frame from the centre pixel, so the needle still shows frame 29
    // while the clip LED is visible.
    EXPECT_EQ(test::frameOf(test::render(falling).getPixelAt(10, 5)), 29);
}
