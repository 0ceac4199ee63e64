/*
 * Checks three small widgets by rendering them or searching their children: the alpha of
 * CorvaneHideComponent's cover, CorvaneTextLabel's read-only setup and scroll bar, and
 * IdleComponent's size, status label placement and font fitting.
 */
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneTextLabel.h"
#include "widgets/IdleComponent.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

TEST(CorvaneHideComponent, OpacityOrTheColoursOwnAlpha)
{
    struct Case
    {
        juce::Colour colour;
        float opacity;
        juce::uint8 alpha;
    };
    // An opacity of 0.5 on an opaque colour gives 127.5, hence the tolerance of 1. A negative
    // opacity leaves the colour's own alpha of 0x40, and zero gives a fully clear cover.
    const Case cases[] = {
        { juce::Colour(0xff808080), 0.5f, 128 },
        { juce::Colour(0x40808080), -1.0f, 0x40 },
        { juce::Colour(0xff808080), 0.0f, 0 },
    };
    for (const auto& c : cases)
    {
        CorvaneHideComponent cover(c.colour, c.opacity);
        cover.setBounds(0, 0, 20, 20);
        const auto pixel = test::render(cover).getPixelAt(10, 10);
        EXPECT_NEAR(pixel.getAlpha(), c.alpha, 1) << c.opacity;
    }
}

TEST(CorvaneTextLabel, ReadOnlyTransparentWithDarkScrollBar)
{
    CorvaneTextLabel label("Info description label");
    EXPECT_TRUE(label.isReadOnly());
    EXPECT_TRUE(label.isMultiLine());
    EXPECT_FALSE(label.isCaretVisible());
    EXPECT_EQ(label.findColour(juce::TextEditor::backgroundColourId).getAlpha(), 0);

    label.setBounds(0, 0, 120, 40);
    // Twenty repeats overflow the 120 x 40 box, so the viewport's vertical bar must show.
    label.setText(juce::String::repeatedString("A long description of the cabinet. ", 20));
    juce::ScrollBar* bar = nullptr;
    for (auto* child : label.getChildren())
        if (auto* viewport = dynamic_cast<juce::Viewport*>(child))
            bar = &viewport->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->findColour(juce::ScrollBar::thumbColourId), juce::Colour(38, 38, 38));
}

TEST(IdleComponent, PictureAtTopLeftAndStatusCentredInItsWindow)
{
    IdleComponent idle("Idle");
    EXPECT_EQ(idle.getWidth(), 750);
    EXPECT_EQ(idle.getHeight(), 423);
    EXPECT_EQ(idle.getText(), "Initializing ...");

    idle.setSize(900, 500);
    idle.setText("Waiting for connection...\nPlug in a unit");
    juce::Label* label = nullptr;
    for (auto* child : idle.getChildren())
        if (child->getName() == "Info label")
            label = dynamic_cast<juce::Label*>(child);
    ASSERT_NE(label, nullptr);
    // In a 900 x 500 component the label keeps the place 104, 190, 542, 76 and a font of 27.
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(104, 190, 542, 76));
    EXPECT_FLOAT_EQ(label->getFont().getHeight(), 27.0f);
    EXPECT_EQ(label->getJustificationType(), juce::Justification::centred);

    // Three lines, or a line too wide at 27, take a smaller font that keeps them in the window.
    idle.setText("Incompatible firmware version.\nPlease download a new firmware and update your Corvane.");
    // The long second line would be wider than 542 at 27, so the font drops until it fits.
    EXPECT_LT(label->getFont().getHeight(), 27.0f);
    EXPECT_LE(label->getFont().getStringWidthFloat("Please download a new firmware and update your Corvane."), 542.0f);
    idle.setText("One\nTwo\nThree");
    // Three lines in 76 pixels allow at most about 25.3 per line, which is below 27.
    EXPECT_LE(label->getFont().getHeight() * 3.0f, 76.0f);

    const auto image = test::render(idle);
    // A point beyond the default 750 x 423 is filled with this flat colour.
    EXPECT_EQ(image.getPixelAt(850, 480), juce::Colour(0xffc4c5ca));
}
