/*
 * Tests that two picture-strip sliders pick strip frames from their value and paint their layers
 * where expected. For BackgroundSlider, they cover the overlay and knob frame for each value, and
 * drawing at the window's GUI scale. For PowerAmpSlider, they cover the glow index following a fed
 * level only while the value is above zero, and the layers side by side. Rendering tests install a
 * fixed widget environment first, so the drawing scale is known.
 */
#include "widgets/BackgroundSlider.h"
#include "widgets/PowerAmpSlider.h"
#include "widgets/WidgetEnvironment.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

TEST(BackgroundSlider, OverlayAndKnobFramesFollowTheValueWithinTheirStrips)
{
    BackgroundSlider slider("knob");
    // A 64-frame knob strip gives the slider range 0..63 in steps of 1, so each step is one frame.
    slider.setKnobStrip(test::makeStrip(64, 10, 10, false), 64, false);
    EXPECT_DOUBLE_EQ(slider.getMaximum(), 63.0);
    EXPECT_DOUBLE_EQ(slider.getInterval(), 1.0);

    struct Case
    {
        bool reversed;
        double value;
        int overlay, knob;
    };
    // The overlay frame scales the value to the overlay's 10 frames, so 32 of 64 gives frame 5;
    // reversed counts from the last frame.
    const Case cases[] = {
        { true, 0.0, 9, 0 },   // a reversed 10-frame overlay shows its last frame at 0
        { false, 0.0, 0, 0 },
        { false, 32.0, 5, 32 },
        { false, 63.0, 9, 63 }, // round(10 x 63 / 64) = 10: one past the strip, clamped
        { true, 63.0, 0, 63 },
    };
    for (const auto& c : cases)
    {
        // The overlay is set again on each pass so that each case gets its own reversed flag.
        slider.setOverlayStrip(test::makeStrip(10, 10, 10, true), 10, true, c.reversed);
        slider.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(slider.getOverlayFrame(), c.overlay) << c.value << (c.reversed ? " reversed" : "");
        EXPECT_EQ(slider.getKnobFrame(), c.knob) << c.value;
    }
}

TEST(BackgroundSlider, DrawsAtTheWindowScale)
{
    FixedWidgetEnvironment env;
    // At scale 0.5 every size and position halves: the knob at (60, 60) lands at (30, 30) and the
    // 80-pixel background draws as 40.
    env.guiScale = 0.5f;
    ScopedWidgetEnvironment scoped(env);

    BackgroundSlider slider("knob");
    slider.setBounds(0, 0, 100, 100);
    slider.setBackgroundImage(test::solidImage(80, 80, juce::Colours::white));
    slider.setKnobStrip(test::makeStrip(5, 40, 40, true), 5, true);
    slider.setKnobPosition(60, 60);
    slider.setValue(3.0, juce::dontSendNotification);

    const auto image = test::render(slider);
    EXPECT_EQ(test::frameOf(image.getPixelAt(45, 45)), 3);          // knob at (30, 30) 20 x 20
    EXPECT_EQ(image.getPixelAt(29, 29), juce::Colours::white);      // background 40 x 40
    EXPECT_EQ(test::frameOf(image.getPixelAt(35, 35)), 3);          // the knob over the background
    EXPECT_EQ(image.getPixelAt(45, 55).getAlpha(), 0);              // below the knob: nothing
}

TEST(PowerAmpSlider, GlowFollowsTheLevelOnlyWhileTheValueIsAboveZero)
{
    PowerAmpSlider slider("power");
    slider.setKnobStrip(test::makeStrip(11, 10, 10, true), 11, 0, 0);
    juce::Image glows[5];
    for (auto& glow : glows)
        glow = test::makeStrip(10, 10, 10, true);
    // Five glow images, each a 10-frame strip.
    slider.setGlowImages(5, glows, 10, 0, 0);

    slider.setValue(5.0, juce::dontSendNotification);
    struct Case
    {
        float level;
        int index;
    };
    // Cases run in a mixed order to show that the index tracks the latest level, not the highest:
    // 1.0 selects the last image, 4, and a level of 0 gives -1, no glow.
    const Case cases[] = { { 0.5f, 2 }, { 1.0f, 4 }, { 0.1f, 0 }, { 0.0f, -1 }, { 0.3f, 1 } };
    for (const auto& c : cases)
    {
        slider.setGlowLevel(c.level);
        EXPECT_EQ(slider.glowIndex, c.index) << c.level;
    }

    // With the value at zero, even a full level leaves no glow.
    slider.setValue(0.0, juce::dontSendNotification);
    slider.setGlowLevel(1.0f);
    EXPECT_EQ(slider.glowIndex, -1);
    slider.setValue(4.0, juce::dontSendNotification);
    EXPECT_EQ(slider.glowIndex, -1); // back only when fed again
    slider.setGlowLevel(1.0f);
    EXPECT_EQ(slider.glowIndex, 4);
}

TEST(PowerAmpSlider, PaintsKnobOnPictureGlowAndFrontFrames)
{
    FixedWidgetEnvironment env;
    ScopedWidgetEnvironment scoped(env);

    PowerAmpSlider slider("power");
    // The layers sit 20 pixels apart: knob at x 0, on picture at 20, glow at 40, front at 60, so
    // one pixel at x + 5 samples each.
    slider.setBounds(0, 0, 100, 20);
    slider.setKnobStrip(test::makeStrip(11, 10, 10, true), 11, 0, 0);
    slider.setOnImage(test::solidImage(10, 10, juce::Colours::red), 20, 0);
    juce::Image glows[2] = { test::makeStrip(6, 10, 10, true), test::makeStrip(6, 10, 10, true) };
    slider.setGlowImages(2, glows, 6, 40, 0);
    slider.setFrontStrip(test::makeStrip(6, 10, 10, true), 6, 60, 0);

    slider.setValue(10.0, juce::dontSendNotification);
    slider.setGlowLevel(1.0f);
    auto image = test::render(slider);
    EXPECT_EQ(test::frameOf(image.getPixelAt(5, 5)), 10);
    EXPECT_EQ(image.getPixelAt(25, 5), juce::Colours::red);
    EXPECT_EQ(slider.getFrontFrame(), 5);                    // round(6 x 10 / 11)
    EXPECT_EQ(test::frameOf(image.getPixelAt(45, 5)), 4);    // glow shows front - 1
    EXPECT_EQ(test::frameOf(image.getPixelAt(65, 5)), 5);

    // At value zero the knob and front strips show frame 0, while the on picture and glow are not
    // drawn at all.
    slider.setValue(0.0, juce::dontSendNotification);
    slider.setGlowLevel(1.0f);
    image = test::render(slider);
    EXPECT_EQ(test::frameOf(image.getPixelAt(5, 5)), 0);
    EXPECT_EQ(image.getPixelAt(25, 5).getAlpha(), 0);        // no on picture
    EXPECT_EQ(image.getPixelAt(45, 5).getAlpha(), 0);        // no glow
    EXPECT_EQ(test::frameOf(image.getPixelAt(65, 5)), 0);
}
