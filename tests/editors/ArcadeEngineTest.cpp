#include "editors/ArcadeCabinetPicture.h"
#include "editors/ArcadeFlyCase.h"
#include "data/DeviceTables.h"

#include <gtest/gtest.h>

using namespace zavori;

TEST(ArcadeFlyCase, CabinetRowsCentreOnTheCurrentCabinetAndWrapAroundTheList)
{
    struct Case
    {
        int selected, count;
        std::vector<int> shownPositions; // rows 0..4, -1 for a blank row
        bool notInResults;
        int rowOne, rowThree;
    };
    const Case cases[] = {
        { 0, 10, { 8, 9, 0, 1, 2 }, false, 9, 1 },
        { 4, 5, { 2, 3, 4, 0, 1 }, false, 3, 0 },
        // One cabinet: only the middle row shows it; both neighbours name it.
        { 0, 1, { -1, -1, 0, -1, -1 }, false, 0, 0 },
        // Not in the list: the last two above the message, the first two below.
        { -1, 5, { 3, 4, -1, 0, 1 }, true, 4, 0 },
        { -1, 0, { -1, -1, -1, -1, -1 }, true, -1, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.selected) + " of " + juce::String(c.count));
        const auto plan = ArcadeFlyCase::planCabinetRows(c.selected, c.count);
        for (int k = 0; k < 5; ++k)
        {
            const int expected = c.shownPositions[(size_t) k];
            EXPECT_EQ(plan.shown[(size_t) k], expected >= 0) << k;
            if (expected >= 0)
            {
                EXPECT_EQ(plan.position[(size_t) k], expected) << k;
            }
        }
        EXPECT_EQ(plan.notInResults, c.notInResults);
        EXPECT_EQ(plan.rowOne, c.rowOne);
        EXPECT_EQ(plan.rowThree, c.rowThree);
    }
}

namespace
{
/** A fly case over plain components, as a page builds it. */
struct FlyCaseBench : juce::Button::Listener
{
    FlyCaseBench()
    {
        for (auto* c : { &content, &mask, &panel, &rack, &search })
            page.addChildComponent(c);
        ArcadeFlyCase::Parts parts;
        parts.content = &content;
        parts.mask = &mask;
        parts.informationPanel = &panel;
        parts.rack = { &rack };
        parts.search = { &search };
        flyCase.build(parts, *this, juce::Font(15.0f), {});
        rack.setVisible(true);
        for (int i = 0; i < 8; ++i)
            names.add(reverbRoomNames[(size_t) i]);
    }
    ~FlyCaseBench() override { content.deleteAllChildren(); }

    void buttonClicked(juce::Button*) override {}

    juce::StringArray roomRows() const
    {
        juce::StringArray texts;
        for (int k = 0; k < 5; ++k)
            texts.add(flyCase.roomRow(k).label->getText());
        return texts;
    }

    juce::Component page, content, mask, panel, rack, search;
    juce::ComponentAnimator animator;
    ArcadeFlyCase flyCase { pelkaArcadeTable(), animator, page };
    juce::StringArray names;
};
} // namespace

TEST(ArcadeFlyCase, RoomRowsShowTwoRoomsEitherSideOfTheSelectedOne)
{
    FlyCaseBench bench;
    struct Case
    {
        int selectedId;
        juce::StringArray rows;
    };
    const Case cases[] = {
        { 1, { "Crypt", "Cathedral", "Studio A", "Studio B", "Basement" } },
        { 8, { "Hall B", "Crypt", "Cathedral", "Studio A", "Studio B" } },
        // No selection, or one past the rooms: still eight rooms around.
        { 0, { "Hall B", "Crypt", "Cathedral", "Studio A", "Studio B" } },
        { 11, { "Studio A", "Studio B", "Basement", "Loft", "Hall A" } },
    };
    for (const auto& c : cases)
    {
        bench.flyCase.fillRooms(c.selectedId, bench.names, [](int) -> const char* { return nullptr; });
        EXPECT_EQ(bench.roomRows(), c.rows) << c.selectedId;
    }
    // The rows next to the current one are the clickable ones.
    EXPECT_EQ(bench.flyCase.clickableRow(bench.flyCase.roomRow(1).picture), 1);
    EXPECT_EQ(bench.flyCase.clickableRow(bench.flyCase.roomRow(3).label), 3);
    EXPECT_EQ(bench.flyCase.clickableRow(bench.flyCase.roomRow(2).label), -1);
}

TEST(ArcadeFlyCase, OpeningAListSwapsTheRackForItAndScrollingRenumbersTheRows)
{
    FlyCaseBench bench;
    auto& flyCase = bench.flyCase;

    // Scrolling a list that is not open does nothing.
    auto* lastRow = flyCase.roomRow(4).picture;
    flyCase.scroll(ArcadeFlyCase::roomList, 1, 1.0f);
    EXPECT_EQ(flyCase.roomRow(4).picture, lastRow);

    flyCase.show(ArcadeFlyCase::roomList, false);
    EXPECT_FALSE(bench.rack.isVisible());
    EXPECT_TRUE(bench.content.isVisible());
    EXPECT_FALSE(bench.search.isVisible());
    EXPECT_TRUE(flyCase.roomRow(2).picture->isVisible());

    // Down: the last row goes to the top, the others one place lower.
    auto* firstRow = flyCase.roomRow(0).picture;
    const int y = firstRow->getY();
    flyCase.scroll(ArcadeFlyCase::roomList, 1, 1.0f);
    EXPECT_EQ(flyCase.roomRow(0).picture, lastRow);
    EXPECT_EQ(flyCase.roomRow(1).picture, firstRow);
    bench.animator.cancelAllAnimations(true);
    EXPECT_EQ(firstRow->getY(), y + pelkaArcadeTable().rowPitch);

    flyCase.show(ArcadeFlyCase::cabinetList, false);
    EXPECT_TRUE(bench.search.isVisible());
    flyCase.show(ArcadeFlyCase::information, false);
    EXPECT_TRUE(bench.panel.isVisible());
    EXPECT_FALSE(bench.content.isVisible());
    EXPECT_TRUE(bench.search.isVisible());
    flyCase.show(ArcadeFlyCase::closed, false);
    EXPECT_TRUE(bench.rack.isVisible());
    EXPECT_FALSE(bench.search.isVisible());
    EXPECT_FALSE(bench.panel.isVisible());
}

TEST(ArcadeCabinetPicture, ACabinetStandsOnTheBaselineAsLargeAsItIs)
{
    CabinetListEntry record;
    record.frontImage = juce::Image(juce::Image::ARGB, 341, 360, true);
    const float zoom = 3.0f * 76.0f / 208.0f;

    juce::ComponentAnimator animator;
    struct Case
    {
        const ArcadePageTable& table;
        int channel;
        juce::Rectangle<int> bounds;
    };
    // The default geometry (no geometry of its own); the two-channel page rounds channel B's
    // left edge and truncates channel A's.
    const Case cases[] = {
        { pelkaArcadeTable(), 0, { 323, 402, 374, 395 } },
        { ztArcadeTable(), 0, { 257, 570, 374, 395 } },
        { ztArcadeTable(), 1, { 1644, 570, 374, 395 } },
    };
    for (const auto& c : cases)
    {
        const auto placement = ArcadeCabinetPicture(c.table, c.channel, animator).placementOf(record);
        EXPECT_FLOAT_EQ(placement.zoom, zoom);
        EXPECT_EQ(placement.bounds, c.bounds) << c.channel;
    }

    // Geometry from a file that would divide by zero counts as missing.
    record.hauteur = 0;
    record.hauteurCm = 120;
    EXPECT_FLOAT_EQ(ArcadeCabinetPicture(pelkaArcadeTable(), 0, animator).placementOf(record).zoom, zoom);
    record.hauteur = 300;
    record.offsetY = 100;
    EXPECT_EQ(ArcadeCabinetPicture(pelkaArcadeTable(), 0, animator).placementOf(record).bounds.getY(), 692 - 120);
}

TEST(ArcadeCabinetPicture, TheHitAreaIsTheOpaqueBoxAndASmallerOneWaitsForTheMouse)
{
    juce::Image empty(juce::Image::ARGB, 10, 8, true);
    EXPECT_EQ(ArcadeCabinetPicture::opaqueArea(empty), juce::Rectangle<float>(10.0f, 8.0f, -10.0f, -8.0f));

    auto boxed = [](int w, int h, juce::Rectangle<int> opaque) {
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics(image).fillAll(juce::Colours::transparentBlack);
        juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        for (int y = opaque.getY(); y < opaque.getBottom(); ++y)
            for (int x = opaque.getX(); x < opaque.getRight(); ++x)
                pixels.setPixelColour(x, y, juce::Colours::black);
        return image;
    };
    // Largest minus smallest: the last opaque column and row are not counted.
    EXPECT_EQ(ArcadeCabinetPicture::opaqueArea(boxed(20, 20, { 2, 3, 4, 5 })), juce::Rectangle<float>(2.0f, 3.0f, 3.0f, 4.0f));

    juce::Component page;
    juce::ComponentAnimator animator;
    ArcadeCabinetPicture picture(pelkaArcadeTable(), 0, animator);
    picture.build(page, "cabMenuComponent");
    ResizableEditor editor;
    CabinetListEntry record;
    record.hauteur = 3;
    record.hauteurCm = 1; // zoom 1
    record.offsetY = 0;
    record.frontImage = boxed(100, 100, { 0, 0, 100, 100 });
    picture.place(record, true, editor);
    // Shown into the hidden layer each time, until both layers hold it.
    ASSERT_TRUE(picture.show(record.frontImage, 1.0f));
    ASSERT_TRUE(picture.show(record.frontImage, 1.0f));
    EXPECT_FALSE(picture.show(record.frontImage, 1.0f));
    // The first picture's area waits for the mouse too: no area was in use.
    EXPECT_TRUE(picture.isAreaWaiting());
    picture.mouseAway();
    const auto big = picture.getHitArea();
    EXPECT_EQ(big, juce::Rectangle<float>(460.0f, 692.0f, 99.0f, 99.0f));

    // A smaller picture under a pointer that has not moved: the old area stays in use until
    // the pointer leaves the cabinet or reaches the new area.
    picture.show(boxed(100, 100, { 40, 40, 20, 20 }), 1.0f);
    EXPECT_TRUE(picture.isAreaWaiting());
    EXPECT_EQ(picture.getHitArea(), big);
    EXPECT_TRUE(picture.hover(big.getTopLeft()));
    picture.mouseAway();
    EXPECT_FALSE(picture.isAreaWaiting());
    EXPECT_FALSE(picture.contains(big.getTopLeft()));
    page.deleteAllChildren();
}
