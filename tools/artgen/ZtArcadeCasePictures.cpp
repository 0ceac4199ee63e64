#include "ArcadeDrawing.h"
#include "Catalogue.h"

// The furniture of the two-channel arcade page: the road case in the middle of the room that
// holds both racks side by side (drawn as large as the page's left part, transparent around
// it), the two fly cases' list bed, mask and information panel, as tall as the racks, and the
// search block of the page's left column.
namespace zavori::artgen
{
namespace
{
using namespace style;
using namespace arcade;

// The case's front and the opening the modules fill, in page pixels.
const juce::Rectangle<float> caseFront { 712.0f, 262.0f, 774.0f, 990.0f };
const juce::Rectangle<float> opening { 740.0f, 312.0f, 718.0f, 890.0f };
constexpr float channelDivide = 1099.0f;

void latch(juce::Graphics& g, float x, float y)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc8cdd4), x, y, juce::Colour(0xff4a4e55), x, y + 22.0f, false));
    g.fillRoundedRectangle(x - 20.0f, y, 40.0f, 22.0f, 4.0f);
    g.setColour(palette::lineDark);
    g.drawRoundedRectangle(x - 20.0f, y, 40.0f, 22.0f, 4.0f, 1.0f);
    g.fillRoundedRectangle(x - 12.0f, y + 8.0f, 24.0f, 6.0f, 3.0f);
}

/** The road case seen from the front, standing on the floor: laminate front with aluminium
    edges and ball corners, the two racks' rails in the opening and a divider between them. */
void roadCase(juce::Graphics& g, const Frame&)
{
    const auto front = caseFront;
    // Shadow on the floor.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.65f), front.getCentreX(), front.getBottom(),
                                           juce::Colours::transparentBlack, front.getCentreX(), front.getBottom() + 8.0f, false));
    g.fillRect(front.getX() - 30.0f, front.getBottom() - 4.0f, front.getWidth() + 60.0f, 12.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 24, { 0, 6 }).drawForRectangle(g, front.toNearestInt());

    juce::Path board;
    board.addRectangle(front);
    board.setUsingNonZeroWinding(false);
    board.addRectangle(opening);
    laminateBoard(g, board, 7);

    // Inside: the dark case and the rails, seen where no module is.
    g.setColour(juce::Colour(0xff0c0c0d));
    g.fillRect(opening);
    rackRail(g, { opening.getX() + 1.0f, opening.getY(), 14.0f, opening.getHeight() });
    rackRail(g, { opening.getRight() - 15.0f, opening.getY(), 14.0f, opening.getHeight() });
    rackRail(g, { channelDivide - 8.0f, opening.getY(), 16.0f, opening.getHeight() });
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.8f), 0.0f, opening.getY(), juce::Colours::transparentBlack,
                                           0.0f, opening.getY() + 40.0f, false));
    g.fillRect(opening);

    // Extrusions on the edges and around the opening, ball corners.
    extrusion(g, front.withHeight(8.0f), false);
    extrusion(g, front.withTop(front.getBottom() - 8.0f), false);
    extrusion(g, front.withWidth(7.0f), true);
    extrusion(g, front.withLeft(front.getRight() - 7.0f), true);
    extrusion(g, { front.getX(), opening.getY() - 6.0f, front.getWidth(), 6.0f }, false);
    extrusion(g, { front.getX(), opening.getBottom(), front.getWidth(), 6.0f }, false);
    for (float x : { front.getX() + 7.0f, front.getRight() - 7.0f })
        for (float y : { front.getY() + 8.0f, front.getBottom() - 8.0f })
            ballCorner(g, { x, y }, 12.0f);

    // Latches on the top band, each rack's letter between them, the name on the bottom band.
    for (float x : { 790.0f, channelDivide, 1408.0f })
        latch(g, x, front.getY() + 13.0f);
    for (auto [x, letter] : { std::pair(944.0f, "A"), std::pair(1254.0f, "B") })
        engraved(g, letter, { x - 30.0f, front.getY() + 10.0f, 60.0f, 30.0f }, Face::brand, 22.0f,
                 palette::labelOnDark.withAlpha(0.6f), juce::Justification::centred, 0.0f);
    text(g, "CORVANE  ROAD  CASE", { opening.getX(), opening.getBottom() + 10.0f, opening.getWidth(), 30.0f }, Face::sansBold, 13.0f,
         palette::labelOnDark.withAlpha(0.55f), juce::Justification::centred, 0.45f);
}

/** The search block of the page's left column, under the preset block: the search field's
    window (the field at 61, 35, the clear button at its right end), the result count's line,
    and the filters' place under their separator. */
void searchColumn(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    juce::Path shape;
    shape.addRoundedRectangle(-12.0f, 14.0f, area.getWidth() + 8.0f, area.getHeight() - 16.0f, 12.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.75f), 10, { 2, 3 }).drawForPath(g, shape);
    {
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(shape);
        brushed(g, shape.getBounds(), palette::anthracite, 63);
    }
    g.setColour(palette::lineDark);
    g.strokePath(shape, juce::PathStrokeType(1.0f));

    const juce::Point<float> lens(28.0f, 46.0f);
    g.setColour(palette::amber);
    g.drawEllipse(juce::Rectangle<float>(20.0f, 20.0f).withCentre(lens), 3.0f);
    g.drawLine(lens.x + 7.0f, lens.y + 7.0f, lens.x + 14.0f, lens.y + 14.0f, 4.0f);
    well(g, { 55.0f, 30.0f, 182.0f, 32.0f }, 7.0f, juce::Colour(0xff0e0f11));
    g.setColour(palette::amber.withAlpha(0.4f));
    g.fillRect(60.0f, 58.0f, 172.0f, 1.0f);
    smallCaptionLeft(g, "CABINETS", { 10.0f, 72.0f, 50.0f, 11.0f });
    smallCaptionLeft(g, "FILTERS", { 10.0f, 102.0f, 50.0f, 11.0f });
}
} // namespace

PictureList ztArcadeCasePictures()
{
    constexpr int panelWidth = 356, panelHeight = 881;
    // The current row of a list (row 2 of five, 250 apart from -175) and the fade over the
    // rows around it.
    constexpr float currentRowTop = 325.0f, rowPitch = 250.0f, maskFade = 250.0f;
    return {
        picture("fly_case_empty.png", 1490, 1260, roadCase),
        opaquePicture("fly_case_nav_bg.png", panelWidth, panelHeight,
                      [](juce::Graphics& g, const Frame& f) { listBed(g, f.area(), currentRowTop, rowPitch); }),
        picture("fly_case_nav_masque.png", panelWidth, panelHeight,
                [](juce::Graphics& g, const Frame& f) { listMask(g, f.area(), maskFade); }),
        opaquePicture("description_cab_bg.png", panelWidth, panelHeight, informationPanel),
        picture("block_search_arcade.png", 262, 205, searchColumn),
    };
}
} // namespace zavori::artgen
