/*
 * Checks the program's look and feel against fixed numbers: where tooltips are placed and whether
 * they are drawn inside their bounds at several window scales, which font sizes tooltips, combo
 * boxes and toggles get, how button colours are derived, and that menus, the menu bar and the file
 * browser take the program's own face. Each test builds its own CorvaneLookAndFeel and sets its
 * public scale field before asking for sizes, since most expected numbers depend on it. Components
 * that are given the look are detached from it again before the test ends.
 */
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetResources.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

TEST(CorvaneLookAndFeel, TooltipSitsBesideThePointerInsideTheParentArea)
{
    CorvaneLookAndFeel lf;
    lf.scale = 0.75f;
    const juce::Rectangle<int> parent(0, 0, 1000, 800);
    const juce::String tip = "Microphone distance";

    // With room around it, the pointer at (100, 100) puts the tip's top-left at (124, 106), right
    // of and below the pointer.
    const auto leftAbove = lf.getTooltipBounds(tip, { 100, 100 }, parent);
    EXPECT_EQ(leftAbove.getPosition(), juce::Point<int>(124, 106));

    // Near the bottom-right corner the tip goes left of and above the pointer instead: right edge
    // 12 left of x 900, bottom 6 above y 700, at the same size as before.
    const auto rightBelow = lf.getTooltipBounds(tip, { 900, 700 }, parent);
    EXPECT_EQ(rightBelow.getRight(), 900 - 12);
    EXPECT_EQ(rightBelow.getBottom(), 700 - 6);
    EXPECT_EQ(rightBelow.withZeroOrigin(), leftAbove.withZeroOrigin());

    // Near the bottom edge, and in a parent barely larger than the tip, the bounds are still kept
    // wholly inside the parent area.
    const auto nearEdge = lf.getTooltipBounds(tip, { 499, 790 }, parent);
    EXPECT_TRUE(parent.contains(nearEdge)) << nearEdge.toString();
    const auto tiny = lf.getTooltipBounds(tip, { 5, 5 }, { 0, 0, 60, 20 });
    EXPECT_TRUE(juce::Rectangle<int>(0, 0, 60, 20).contains(tiny)) << tiny.toString();
}

// A tip is drawn whole inside the bounds the look gives it, at every window scale: lines broken
// one way for the measure and another for the drawing would run past the window's edge ("Manage
// your user impuls").
TEST(CorvaneLookAndFeel, ATipIsDrawnWholeInsideItsBounds)
{
    CorvaneLookAndFeel lf;
    const juce::Rectangle<int> screen(0, 0, 1920, 1200);
    // Nine cases, three scales times three tips, from a single word to a whole sentence.
    for (const float scale : { 0.5f, 0.75f, 1.0f })
        for (const juce::String tip : { "Mute", "Manage your user impulse responses (Bank 0)",
                                        "You can browse the whole Quorle cabinet collection and try it in real time." })
        {
            SCOPED_TRACE(tip + " at " + juce::String(scale));
            lf.scale = scale;
            const auto bounds = lf.getTooltipBounds(tip, { 100, 100 }, screen);
            // Drawn on a larger canvas: whatever lands past the bounds differs from the fill.
            juce::Image canvas(juce::Image::ARGB, bounds.getWidth() + 400, bounds.getHeight() + 100, true);
            {
                juce::Graphics g(canvas);
                lf.drawTooltip(g, tip, bounds.getWidth(), bounds.getHeight());
            }
            // The canvas starts cleared, so its far corner, which no drawing should reach, gives
            // the untouched value every outside pixel is compared with.
            const auto fill = canvas.getPixelAt(canvas.getWidth() - 1, canvas.getHeight() - 1);
            int outside = 0;
            // Counts the pixels right of or below the bounds that differ from that value; even one
            // means the drawing ran past the measured size.
            for (int y = 0; y < canvas.getHeight(); ++y)
                for (int x = 0; x < canvas.getWidth(); ++x)
                    if ((x > bounds.getWidth() || y > bounds.getHeight()) && canvas.getPixelAt(x, y) != fill)
                        ++outside;
            EXPECT_EQ(outside, 0) << "pixels of text past " << bounds.getWidth() << " x " << bounds.getHeight();
        }
}

TEST(CorvaneLookAndFeel, TooltipFontIsSixteenWhileAModalComponentShows)
{
    CorvaneLookAndFeel lf;
    lf.scale = 0.5f;
    // At scale 0.5 the tooltip font is 12 high; once a component is modal it is 16 whatever the
    // scale.
    EXPECT_FLOAT_EQ(lf.getTooltipFont().getHeight(), 12.0f);

    juce::Component modal;
    modal.setBounds(0, 0, 10, 10);
    modal.enterModalState(false);
    EXPECT_FLOAT_EQ(lf.getTooltipFont().getHeight(), 16.0f);
    // The modal state is left again so the modal component does not outlive this test.
    modal.exitModalState(0);
}

TEST(CorvaneLookAndFeel, ComboBoxFontByNameAndParent)
{
    CorvaneLookAndFeel lf;
    lf.scale = 0.75f;

    // The expected font depends on both the box's name and its parent's name, so each pairing of
    // the two gets a box.
    juce::Component setup("Setup Component"), page("Page");
    juce::ComboBox inSetup, presetList("device preset list"), onPage, presetListOnPage("device preset list");
    setup.addChildComponent(inSetup);
    setup.addChildComponent(presetList);
    page.addChildComponent(onPage);
    page.addChildComponent(presetListOnPage);
    for (auto* box : { &inSetup, &presetList, &onPage, &presetListOnPage })
        box->setSize(120, 40);

    EXPECT_FLOAT_EQ(lf.getComboBoxFont(inSetup).getHeight(), 19.5f);  // 26 x scale, whatever its height
    EXPECT_FLOAT_EQ(lf.getComboBoxFont(presetList).getHeight(), 15.0f); // min(15, 0.85 x height)
    EXPECT_FLOAT_EQ(lf.getComboBoxFont(onPage).getHeight(), 40.0f);     // the box's height
    // The preset-list name keeps its min(15, 0.85 x height) rule on the other parent too: at
    // height 10 that is 8.5.
    presetListOnPage.setSize(120, 10);
    EXPECT_FLOAT_EQ(lf.getComboBoxFont(presetListOnPage).getHeight(), 8.5f);

    juce::Label label;
    // In a 120 x 40 box the text label is inset to (2, 1) and sized 83 x 38, leaving the box's
    // right part free.
    lf.positionComboBoxText(onPage, label);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(2, 1, 83, 38));
}

TEST(CorvaneLookAndFeel, ButtonBaseColour)
{
    const auto colour = juce::Colour::fromHSV(0.6f, 0.5f, 0.8f, 1.0f);
    // From saturation 0.5 the base colour reads 0.65 with the first flag set and 0.45 without;
    // from 0.9 the first flag gives 1.0, the top of the range.
    EXPECT_NEAR(CorvaneLookAndFeel::buttonBaseColour(colour, true, false, false).getSaturation(), 0.65f, 0.01f);
    EXPECT_NEAR(CorvaneLookAndFeel::buttonBaseColour(colour, false, false, false).getSaturation(), 0.45f, 0.01f);
    const auto full = juce::Colour::fromHSV(0.6f, 0.9f, 0.8f, 1.0f);
    EXPECT_NEAR(CorvaneLookAndFeel::buttonBaseColour(full, true, false, false).getSaturation(), 1.0f, 0.01f);
    const auto base = CorvaneLookAndFeel::buttonBaseColour(colour, false, false, false);
    // The second flag makes the colour contrast with that base: by 0.2 when the third flag is also
    // set, by 0.1 when it is not.
    EXPECT_EQ(CorvaneLookAndFeel::buttonBaseColour(colour, false, true, true), base.contrasting(0.2f));
    EXPECT_EQ(CorvaneLookAndFeel::buttonBaseColour(colour, false, true, false), base.contrasting(0.1f));
}

TEST(CorvaneLookAndFeel, HorizontalScrollBarButtonsDrawNothing)
{
    CorvaneLookAndFeel lf;
    juce::ScrollBar bar(false);
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(image);
    // Both buttons of a horizontal bar, 1 and 3, are drawn as not vertical with the pointer over
    // them and pressed, and every pixel must stay transparent.
    for (int direction : { 1, 3 })
        lf.drawScrollbarButton(g, bar, 20, 20, direction, false, true, true);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0);
}

TEST(CorvaneLookAndFeel, ToggleWidthFitsTheTextAtTheSizeItIsDrawn)
{
    CorvaneLookAndFeel lf;
    lf.scale = 1.0f;
    for (const char* name : { "Don't Show again", "Check for update at startup" })
    {
        juce::ToggleButton toggle(name);
        toggle.setLookAndFeel(&lf);
        toggle.setSize(10, 24);
        toggle.changeWidthToFitText();
        // Both draw at 18 here (the dialog toggle always, the other at 24 x 0.75); the text
        // starts after the tick box, a quarter of the font in and 1.1 fonts wide, and a gap.
        const auto font = makeResourceFont("corvane_sans_0", 18.0f);
        // At font 18 the text starts round(18 x 1.5) = 27 pixels in, plus 2; what remains of the
        // width must hold the name with at most 4 pixels to spare, neither cut nor padded.
        const int textArea = toggle.getWidth() - juce::roundToInt(18.0f * (0.25f + 1.1f + 0.15f)) - 2;
        EXPECT_GE(textArea, font.getStringWidth(name)) << name;
        EXPECT_LE(textArea, font.getStringWidth(name) + 4) << name;
        toggle.setLookAndFeel(nullptr);
    }
}

// Menus, the menu bar and tooltips are drawn on the program's dark face, in its typeface, not as
// the base class's light system-like widgets.
TEST(CorvaneLookAndFeel, MenusAndMenuBarTakeTheProgramsFace)
{
    CorvaneLookAndFeel lf;
    const auto brightness = [](juce::Colour c) { return c.getPerceivedBrightness(); };
    // Popup colours are judged by perceived brightness, except the highlight, which must match the
    // program's colour exactly.
    EXPECT_LT(brightness(lf.findColour(juce::PopupMenu::backgroundColourId)), 0.25f);
    EXPECT_GT(brightness(lf.findColour(juce::PopupMenu::textColourId)), 0.9f);
    EXPECT_EQ(lf.findColour(juce::PopupMenu::highlightedBackgroundColourId), juce::Colour(0xff411385));
    EXPECT_EQ(lf.getPopupMenuFont().getTypefaceName(), makeResourceFont("corvane_sans_0", 17.0f).getTypefaceName());

    // A single-menu model is the least the bar needs to draw a title.
    struct Model : juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override { return { "File" }; }
        juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
        void menuItemSelected(int, int) override {}
    } model;
    juce::MenuBarComponent bar(&model);
    bar.setLookAndFeel(&lf);
    bar.setSize(200, 24);
    const auto image = bar.createComponentSnapshot(bar.getLocalBounds());
    // At mid-height, x 150 lies past the single title and shows the bar's own fill; somewhere in
    // the first 60 pixels the title's text must be light.
    EXPECT_LT(brightness(image.getPixelAt(150, 12)), 0.25f); // the bar
    bool lightText = false;
    for (int x = 0; x < 60; ++x)
        lightText = lightText || brightness(image.getPixelAt(x, 12)) > 0.7f;
    EXPECT_TRUE(lightText);
    bar.setLookAndFeel(nullptr);
}

// Without a desktop chooser, saving a file goes through the framework's browser: it must let
// the user type the new file's name; the browsers that only pick files show no name box.
TEST(CorvaneLookAndFeel, OnlyASaveBrowserShowsItsFileNameBox)
{
    CorvaneLookAndFeel lf;
    lf.scale = 1.0f;
    for (const bool save : { true, false })
    {
        // Both modes can select files, so only the save flag differs between the two browsers.
        const int flags = (save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
                          | juce::FileBrowserComponent::canSelectFiles;
        juce::FileBrowserComponent browser(flags, juce::File::getSpecialLocation(juce::File::tempDirectory), nullptr, nullptr);
        browser.setLookAndFeel(&lf);
        browser.setSize(500, 400);
        juce::TextEditor* nameBox = nullptr;
        // The last direct TextEditor child is taken as the name box; it exists in both modes, and
        // only its visibility differs.
        for (auto* child : browser.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*>(child))
                nameBox = editor;
        ASSERT_NE(nameBox, nullptr);
        EXPECT_EQ(nameBox->isVisible(), save);
        if (save)
        {
            // In a 500 x 400 browser the save box ends 4 pixels above the bottom and is more than
            // 300 wide.
            EXPECT_EQ(nameBox->getBottom(), 396);
            EXPECT_GT(nameBox->getWidth(), 300);
        }
        browser.setLookAndFeel(nullptr);
    }
}
