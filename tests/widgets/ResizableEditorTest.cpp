/*
 * Checks how ResizableEditor turns design coordinates into child bounds at a scale. Each test sets
 * the public scale field directly, calls one setScaledBounds method and compares the child's
 * bounds or font with values worked out by hand.
 */
#include "widgets/CorvaneImagesButton.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/ResizableEditor.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

TEST(ResizableEditor, RoundsEachDesignValueToNearestEven)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> design, expected;
    };
    // x, y, width and height are each scaled and rounded on their own, with halves going to the
    // even neighbour. At 0.75, 521 gives 390.75 -> 391, 523 gives 392.25 -> 392 and 6 gives 4.5 ->
    // 4.
    const Case cases[] = {
        { 0.75f, { 1, 2, 3, 4 }, { 1, 2, 2, 3 } },  // 0.75 -> 1, 1.5 -> 2, 2.25 -> 2, 3
        { 0.5f, { 1, 3, 5, 7 }, { 0, 2, 2, 4 } },   // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
        { 1.0f, { 10, 20, 30, 40 }, { 10, 20, 30, 40 } },
        { 0.75f, { 521, 405, 523, 6 }, { 391, 304, 392, 4 } },
    };
    for (const auto& c : cases)
    {
        ResizableEditor editor;
        editor.scale = c.scale;
        juce::Component child;
        editor.setScaledBoundsRect(&child, c.design);
        EXPECT_EQ(child.getBounds(), c.expected) << "scale " << c.scale << " design " << c.design.toString();
    }
}

TEST(ResizableEditor, NullChildrenAndMissingPicturesLeaveEverythingAsItWas)
{
    ResizableEditor editor;
    editor.scale = 0.5f;
    // Null children must simply be ignored: these calls only need to return without touching
    // anything.
    editor.setScaledBounds(nullptr, 1, 2, 3, 4);
    editor.setScaledBoundsForImageComponent(nullptr, 1, 2);
    editor.setScaledBoundsForSlider(nullptr, 1, 2, 3, 4, 5, 6, 7, 8);
    editor.setScaledBoundsForVUMeter(nullptr, 1, 2, 3, 4);

    CorvaneImagesButton button;
    button.setBounds(7, 8, 9, 10);
    editor.setScaledBoundsForImagesButton(&button, 100, 100);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(7, 8, 9, 10));

    // With a 40 x 20 state image the button takes the image's size, scaled like the position: 100,
    // 100, 40, 20 at 0.5 give 50, 50, 20, 10. Without an image it keeps its old bounds.
    button.setStateImages(0, test::solidImage(40, 20, juce::Colours::red), {}, {});
    editor.setScaledBoundsForImagesButton(&button, 100, 100);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(50, 50, 20, 10));
}

TEST(ResizableEditor, SliderGetsValueBoxBelowAtScaledPlaceAndFont)
{
    ResizableEditor editor;
    editor.scale = 0.5f;

    juce::Slider slider;
    slider.setRange(0.0, 10.0, 1.0);
    // At 0.5 the eight values give bounds 5, 10, 50, 60, a value box of 30 x 10 from 60 x 20, a
    // box top of 45 from 90 and a font of 9 from 18.
    editor.setScaledBoundsForSlider(&slider, 10, 20, 100, 120, 60, 20, 90, 18);
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(5, 10, 50, 60));
    EXPECT_EQ(slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE(slider.isTextBoxEditable());
    EXPECT_EQ(slider.getTextBoxWidth(), 30);
    EXPECT_EQ(slider.getTextBoxHeight(), 10);
    auto* box = findSliderValueBox(slider);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getY(), 45);
    EXPECT_FLOAT_EQ(box->getFont().getHeight(), 9.0f);

    // A range whose widest value would not fit the box at that size gets a font in which it does.
    slider.setRange(-95.0, 12.0, 1.0);
    slider.setTextValueSuffix("dB");
    // The box is now 20 x 10 and the requested font 20, far too big for -95dB. The font must
    // shrink to fit inside the box's border, allowing a small float tolerance, yet stay above 4.
    editor.setScaledBoundsForSlider(&slider, 10, 20, 100, 120, 40, 20, 90, 40);
    box = findSliderValueBox(slider);
    ASSERT_NE(box, nullptr);
    const auto room = box->getBorderSize().subtractedFrom(box->getLocalBounds());
    EXPECT_LE(box->getFont().getStringWidthFloat("-95dB"), (float) room.getWidth() + 0.01f);
    EXPECT_LE(box->getFont().getHeight(), (float) room.getHeight());
    EXPECT_GT(box->getFont().getHeight(), 4.0f);
}

TEST(ResizableEditor, MeterAndLabelTakeTheScale)
{
    ResizableEditor editor;
    editor.scale = 0.75f;

    CorvaneVUMeter meter(0, 9);
    // The meter takes the scaled bounds (3, 3, 15, 75) and also keeps the scale itself.
    editor.setScaledBoundsForVUMeter(&meter, 4, 4, 20, 100);
    EXPECT_FLOAT_EQ(meter.scale, 0.75f);
    EXPECT_EQ(meter.getBounds(), juce::Rectangle<int>(3, 3, 15, 75));

    juce::Label label;
    editor.setScaledBoundsWithFont(&label, 0, 0, 100, 30, 27);
    EXPECT_FLOAT_EQ(label.getFont().getHeight(), 20.25f);
}
