#include "widgets/BackgroundSlider.h"
#include "widgets/DrawnPicture.h"
#include "widgets/DrawnPictureComponent.h"
#include "widgets/FilmStrip.h"
#include "widgets/ResizableEditor.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

using namespace zavori;

namespace
{
// A frame drawn ahead is rounded once more than one drawn scaled straight onto the page: its
// part-transparent pixels (art with soft edges, a frame's cut edges) may land a few steps off,
// which no eye sees; a wrong frame or a shifted picture is off by far more.
constexpr int roundingSteps = 3;

/** How two pictures of one size differ: pixels that differ and the largest step of a channel. */
struct Difference
{
    int pixels = 0, largestStep = 0;
};

Difference differenceOf(const juce::Image& a, const juce::Image& b)
{
    Difference d;
    const juce::Image::BitmapData pa(a, juce::Image::BitmapData::readOnly), pb(b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // As stored (premultiplied): what the page shows of a pixel is not its colour alone.
            const auto ca = *reinterpret_cast<const juce::PixelARGB*>(pa.getPixelPointer(x, y));
            const auto cb = *reinterpret_cast<const juce::PixelARGB*>(pb.getPixelPointer(x, y));
            const int step = juce::jmax(std::abs(ca.getRed() - cb.getRed()), std::abs(ca.getGreen() - cb.getGreen()),
                                        std::abs(ca.getBlue() - cb.getBlue()), std::abs(ca.getAlpha() - cb.getAlpha()));
            d.pixels += step > 0 ? 1 : 0;
            d.largestStep = juce::jmax(d.largestStep, step);
        }
    return d;
}

/** dest drawn by draw over a busy page, as a component's paint draws it. */
template <typename Draw>
juce::Image onPage(juce::Rectangle<int> dest, Draw draw)
{
    juce::Image page(juce::Image::ARGB, dest.getRight() + 3, dest.getBottom() + 3, true, juce::SoftwareImageType());
    juce::Graphics g(page);
    g.setGradientFill(juce::ColourGradient(juce::Colours::darkslategrey, 0, 0, juce::Colours::wheat,
                                           (float) page.getWidth(), (float) page.getHeight(), false));
    g.fillAll();
    g.reduceClipRegion(dest);
    draw(g);
    return page;
}
} // namespace

// The program's art held at the size it is drawn at in the smaller windows: each frame shows the
// design frame drawn scaled into the same place, but for a rounding step where a frame's edge
// cuts a pixel; strips keep their frames in order (frame k of the smaller strip is frame k).
TEST(DrawnPicture, FramesHeldAtTheirDrawnSizeShowTheScaledDesignFrames)
{
    struct Case
    {
        const char* name;
        int frames;
        bool vertical;
        juce::RectanglePlacement placement;
    };
    const Case cases[] = {
        { "tone_rack_halvo_png", 45, false, juce::RectanglePlacement::stretchToFit },
        { "vu_png", 50, true, juce::RectanglePlacement::stretchToFit },
        { "halo_60_png", 15, true, juce::RectanglePlacement::stretchToFit },
        { "fly_case_empty_png", 1, false, juce::RectanglePlacement::centred },
        { "studio_a_l_jpg", 1, false, juce::RectanglePlacement::centred },
    };
    for (const auto& c : cases)
        for (const float scale : { 0.5f, 0.75f })
        {
            const auto design = loadResourceImage(c.name);
            ASSERT_TRUE(design.isValid()) << c.name;
            const auto layout = FilmStripLayout::of(design, c.frames, ! c.vertical);
            DrawnPicture picture;
            picture.setResource(c.name, c.frames, c.vertical);
            ASSERT_EQ(picture.getFrameWidth(), layout.frameWidth) << c.name;
            ASSERT_EQ(picture.getFrameHeight(), layout.frameHeight) << c.name;
            const int w = juce::roundToInt((float) layout.frameWidth * scale);
            const int h = juce::roundToInt((float) layout.frameHeight * scale);
            for (const auto& [frame, x, y] : { std::tuple(0, 0, 0), std::tuple(c.frames / 2, 37, 11), std::tuple(c.frames - 1, 301, 7) })
            {
                const juce::Rectangle<int> dest(x, y, w, h);
                const auto scaled = onPage(dest, [&](juce::Graphics& g) {
                    const auto source = FilmStrip::frameBounds(frame, c.frames, layout.frameWidth, layout.frameHeight, c.vertical);
                    g.drawImage(design.getClippedImage(source), dest.toFloat(), c.placement);
                });
                const auto held = onPage(dest, [&](juce::Graphics& g) { picture.drawFrame(g, frame, dest, c.placement); });
                const auto d = differenceOf(scaled, held);
                EXPECT_LE(d.largestStep, roundingSteps) << c.name << " at " << scale << ", frame " << frame;
                EXPECT_LE(d.pixels, w * h / 40) << c.name << " at " << scale << ", frame " << frame;
            }
            EXPECT_EQ(picture.heldPicture().getWidth(), c.vertical ? w : w * c.frames) << c.name << " at " << scale;
            EXPECT_EQ(picture.heldPicture().getHeight(), c.vertical ? h * c.frames : h) << c.name << " at " << scale;
        }
}

// A page's picture follows the window: made at the size of each window size the user picks, the
// design picture itself in the largest window, and the size left behind let go.
TEST(DrawnPicture, APictureIsRedrawnWhenTheWindowSizeChanges)
{
    FixedWidgetEnvironment env;
    ScopedWidgetEnvironment scoped(env);
    releaseUnusedResourceImages();
    const int othersHeld = decodedResourceImageCount();
    ResizableEditor editor;
    DrawnPictureComponent room, sameRoom;
    room.setPicture("studio_a_r_jpg");
    sameRoom.setPicture("studio_a_r_jpg");
    BackgroundSlider knob("knob");
    knob.setOverlayStrip("comp_rack_png", 36, false, false);
    knob.setKnobStrip("comp_png", 36, false);
    knob.setValue(20.0);
    BackgroundSlider designKnob("design knob");
    designKnob.setOverlayStrip(loadResourceImage("comp_rack_png"), 36, false, false);
    designKnob.setKnobStrip(loadResourceImage("comp_png"), 36, false);
    designKnob.setValue(20.0);

    for (const float scale : { 0.5f, 0.75f, 1.0f, 0.5f })
    {
        env.guiScale = editor.scale = scale;
        editor.setScaledBoundsForPicture(&room, 0, 0);
        editor.setScaledBoundsForPicture(&sameRoom, 0, 0);
        for (auto* k : { &knob, &designKnob })
            editor.setScaledBounds(k, 0, 0, k->getDesignSize().x, k->getDesignSize().y);
        test::render(room);
        test::render(sameRoom);
        const auto shown = test::render(knob);

        const auto& held = room.getPicture().heldPicture();
        EXPECT_EQ(held.getWidth(), room.getWidth()) << scale;
        EXPECT_EQ(held.getHeight(), room.getHeight()) << scale;
        EXPECT_EQ(knob.overlayStrip.heldPicture().getHeight(), knob.getHeight()) << scale;
        if (scale == 1.0f)
        {
            EXPECT_TRUE(held == loadResourceImage("studio_a_r_jpg"));
        }
        // Nothing of the sizes left behind stays, though two pictures drew the room: the two
        // design strips the other knob draws from, and the room and the knob's two strips at
        // this size (the design ones in the largest window).
        EXPECT_EQ(decodedResourceImageCount() - othersHeld, scale == 1.0f ? 3 : 5) << scale;
        // The knob shows the frames of its value, as it did from the design strips.
        const auto d = differenceOf(shown, test::render(designKnob));
        EXPECT_LE(d.largestStep, roundingSteps) << scale;
        EXPECT_LE(d.pixels, knob.getWidth() * knob.getHeight() / 40) << scale;
    }
}

// A large strip drawn at design size (the largest window) is held one frame at a time, the
// frame shown, with the design frame's very pixels; of the design strips only the one read last
// stays decoded, for the next frame of a knob being turned.
TEST(DrawnPicture, ALargeStripAtDesignSizeHoldsTheFrameShown)
{
    releaseUnusedResourceImages();
    const int othersHeld = decodedResourceImageCount();
    struct Case
    {
        const char* name;
        int frames;
        juce::RectanglePlacement placement;
    };
    const Case cases[] = { { "tone_rack_halvo_png", 45, juce::RectanglePlacement::stretchToFit },
                           { "contour_halvo_png", 41, juce::RectanglePlacement::centred } };
    std::vector<std::unique_ptr<DrawnPicture>> pictures;
    for (const auto& c : cases)
    {
        const auto layout = FilmStripLayout::of(loadResourceImage(c.name), c.frames, true);
        ASSERT_GE((juce::int64) layout.frameWidth * layout.frameHeight * c.frames * 4, largeStripBytes) << c.name;
        auto& picture = *pictures.emplace_back(std::make_unique<DrawnPicture>());
        picture.setResource(c.name, c.frames, false);
        for (const auto& [frame, x, y] : { std::tuple(0, 0, 0), std::tuple(c.frames / 2, 37, 11), std::tuple(c.frames - 1, 5, 7) })
        {
            const juce::Rectangle<int> dest(x, y, layout.frameWidth, layout.frameHeight);
            const auto design = loadResourceImage(c.name);
            const auto fromDesign = onPage(dest, [&](juce::Graphics& g) {
                const auto source = FilmStrip::frameBounds(frame, c.frames, layout.frameWidth, layout.frameHeight, false);
                g.drawImage(design.getClippedImage(source), dest.toFloat(), c.placement);
            });
            const auto held = onPage(dest, [&](juce::Graphics& g) { picture.drawFrame(g, frame, dest, c.placement); });
            EXPECT_EQ(differenceOf(fromDesign, held).pixels, 0) << c.name << ", frame " << frame;
            EXPECT_EQ(picture.heldPicture().getWidth(), layout.frameWidth) << c.name;
            EXPECT_EQ(picture.heldPicture().getHeight(), layout.frameHeight) << c.name;
        }
    }
    // The tone strip went once the contour strip was read; the contour strip stays for its knob.
    EXPECT_EQ(decodedResourceImageCount() - othersHeld, 1);
    releaseUnusedResourceImages();
    EXPECT_EQ(decodedResourceImageCount(), othersHeld);
}

// The strip read last is kept only while frames keep being asked for: once the knob has come to
// rest, the page holds the frames it shows and nothing of the strip.
TEST(DrawnPicture, TheStripReadLastGoesOnceNoFrameIsAskedFor)
{
    releaseUnusedResourceImages();
    const int othersHeld = decodedResourceImageCount();
    DrawnPicture pan;
    pan.setResource("level_pan_png", 101, false);
    const juce::Rectangle<int> dest(0, 0, pan.getFrameWidth(), pan.getFrameHeight());
    for (const int frame : { 50, 51, 52 })
        onPage(dest, [&](juce::Graphics& g) { pan.drawFrame(g, frame, dest); });
    EXPECT_EQ(decodedResourceImageCount() - othersHeld, 1);
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return decodedResourceImageCount() == othersHeld; }, 20000))
        << decodedResourceImageCount() - othersHeld;
    EXPECT_EQ(pan.heldPicture().getWidth(), pan.getFrameWidth());
}

// A picture drawn whole at design size is held without its clear margins and shows the very
// pixels the design picture shows there; one with no margins to cut (a photograph of a room) is
// the design picture itself.
TEST(DrawnPicture, APictureAtDesignSizeIsHeldWithoutItsClearMargins)
{
    struct Case
    {
        const char* name;
        bool cut;
    };
    for (const auto& c : { Case { "fly_case_empty_png", true }, Case { "studio_a_l_jpg", false } })
    {
        releaseUnusedResourceImages();
        const auto design = loadResourceImage(c.name);
        ASSERT_TRUE(design.isValid()) << c.name;
        DrawnPicture picture;
        picture.setResource(c.name);
        for (const auto placement : { juce::RectanglePlacement::centred, juce::RectanglePlacement::stretchToFit })
        {
            const juce::Rectangle<int> dest(23, 9, design.getWidth(), design.getHeight());
            const auto fromDesign = onPage(dest, [&](juce::Graphics& g) { g.drawImage(design, dest.toFloat(), placement); });
            const auto held = onPage(dest, [&](juce::Graphics& g) { picture.drawFrame(g, 0, dest, placement); });
            EXPECT_EQ(differenceOf(fromDesign, held).pixels, 0) << c.name;
        }
        const auto& kept = picture.heldPicture();
        if (c.cut)
            EXPECT_LT((juce::int64) kept.getWidth() * kept.getHeight() * 2, (juce::int64) design.getWidth() * design.getHeight()) << c.name;
        else
            EXPECT_TRUE(kept == design) << c.name;
    }
}
