/*
 * Renders the store pages' two full-page backgrounds and the store's own buttons, stars, banner
 * and nameplates as picture recipes gathered by storePictures. Both backgrounds go through
 * storeBackground, which draws the parts the two pages share and reads a StoreBackdrop for the
 * boxes, knobs and sections where they differ. Helpers such as titleBar, shopWindow, listWell,
 * heading and leverCaption each draw one part at fixed design pixels on a pageWidth by pageHeight
 * page. Painting order matters: the faceplate goes first and every later call paints over what
 * came before. Buttons come in released and pressed pairs built by the same recipe with only the
 * pressed flag changed.
 */
#include "Catalogue.h"
#include "PanelFurniture.h"
#include "Style.h"

// The store pages ("La Marketta"): a shop window on the unit's rack panel. Left, the try-out
// strip (input, power amp, filter bar, cabinet and microphone); in the middle the shop window
// with the cabinet's picture and the catalogue; right, the microphone position and the output;
// along the bottom the categories and the cart with its totals. The numbers are the design
// pixels at which the store pages place their children.
namespace zavori::artgen
{
namespace
{
using namespace style;
using layout::Box;
using panel::rect;

// Both backgrounds are rendered at this size, and titleBar stretches its bar across pageWidth.
constexpr int pageWidth = 1956;
constexpr int pageHeight = 956;

/** Where the twins differ. */
struct StoreBackdrop
{
    // False gives a PRESET section with a recess and vents under the input meters; true gives a
    // TRY-OUT text section and an INPUT knob seat instead of the vents.
    bool twoChannel;
    Box inputMeters[2];
    Box outputMeters[2];
    std::vector<layout::Knob> stripKnobs;  // under the microphone pad
    std::vector<layout::Knob> outputKnobs;
    // The MICROPHONE POSITION caption is placed 4 px below this box's bottom edge.
    Box micPad;
    Box micPicture;
    // A lever box; leverCaption puts FRONT above it and BACK below it.
    Box frontBack;
};

// shopDark fills every well on the store pages, and shopLine draws their dividers and row
// separators.
const juce::Colour shopDark { 0xff141518 };
const juce::Colour shopLine { 0xff2a2c31 };

// The bar is 84 px tall, with the title centred in a 414 px box starting at x 660.
void titleBar(juce::Graphics& g)
{
    const juce::Rectangle<float> bar(0.0f, 0.0f, float(pageWidth), 84.0f);
    brushed(g, bar, palette::anthraciteDark, 611, 0.05f);
    g.setColour(palette::lineDark);
    // A dark rule along the bar's bottom 2 px, from y 82 to 84.
    g.fillRect(bar.withTop(82.0f));
    g.setColour(palette::amber.withAlpha(0.7f));
    g.fillRect(juce::Rectangle<float>(660.0f, 74.0f, 414.0f, 2.0f));
    juce::GlyphArrangement glyphs;
    // The title's outline is built from the same box, font and kerning that the text call below
    // uses, so the glow sits under the letters; changing one without the other misaligns them.
    glyphs.addFittedText(fontFor(Face::brand, 44.0f).withExtraKerningFactor(0.08f), "LA MARKETTA", 660.0f, 10.0f, 414.0f, 50.0f,
                         juce::Justification::centred, 1);
    juce::Path p;
    glyphs.createPath(p);
    glow(g, p, palette::amber.withAlpha(0.45f), 6);
    text(g, "LA MARKETTA", { 660.0f, 10.0f, 414.0f, 50.0f }, Face::brand, 44.0f, palette::amber, juce::Justification::centred, 0.08f);
    engraved(g, "THE QUORLE CABINET STORE", { 660.0f, 56.0f, 414.0f, 16.0f }, Face::sansBold, 10.5f, palette::labelMuted);
}

/** A lit shelf: the shop window's dark glass with a soft light from above. */
void shopWindow(juce::Graphics& g, juce::Rectangle<float> area)
{
    // After the well, an amber light at 10% alpha fades to transparent 45% of the way down; for
    // the 848 px tall window the fade ends about 382 px below the top.
    well(g, area, 8.0f, shopDark);
    juce::ColourGradient light(palette::amber.withAlpha(0.10f), area.getCentreX(), area.getY(),
                               juce::Colours::transparentBlack, area.getCentreX(), area.getY() + area.getHeight() * 0.45f, false);
    g.setGradientFill(light);
    // Reduced by 2 px so the light stays inside the well's bevelled rim.
    g.fillRoundedRectangle(area.reduced(2.0f), 7.0f);
}

/** A list's recess with its row stripes. */
void listWell(juce::Graphics& g, const Box& b, int rows)
{
    const auto area = rect(b);
    // The recess is 6 px larger on every side than the rows, leaving a margin around the stripes.
    well(g, area.expanded(6.0f), 6.0f, shopDark);
    // Rows share the height equally: the catalogue's 512 px over 8 rows gives 64 px each. With
    // zero rows the loop draws nothing.
    const float rowHeight = area.getHeight() / float(rows);
    for (int row = 0; row < rows; ++row)
    {
        const auto r = area.withY(area.getY() + rowHeight * float(row)).withHeight(rowHeight);
        // Even rows get a faint white wash and odd rows stay bare, which gives the alternating
        // stripes.
        g.setColour(row % 2 == 0 ? juce::Colours::white.withAlpha(0.035f) : juce::Colours::transparentBlack);
        g.fillRect(r);
        g.setColour(shopLine);
        // A 1 px separator at each row's bottom, inset 8 px from both sides.
        g.fillRect(r.withTop(r.getBottom() - 1.0f).reduced(8.0f, 0.0f));
    }
}

void heading(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area)
{
    engraved(g, s, area, Face::sansBold, 13.0f, palette::labelOnDark, juce::Justification::centredLeft, 0.12f);
    g.setColour(palette::amber.withAlpha(0.6f));
    // A 36 px amber underline along the bottom 2 px of the heading's box, at its left edge.
    g.fillRect(area.withTop(area.getBottom() - 2.0f).withWidth(36.0f));
}

void leverCaption(juce::Graphics& g, const Box& lever, const char* up, const char* down)
{
    // Captions are 13 px tall and 40 px wider than the lever. For the lever at {333, 605, 31, 57},
    // the upper caption starts at y 589 and the lower one at y 665.
    panel::caption(g, up, { float(lever.x) - 20.0f, float(lever.y) - 16.0f, float(lever.w) + 40.0f, 13.0f }, 9.5f);
    panel::caption(g, down, { float(lever.x) - 20.0f, float(lever.y + lever.h) + 3.0f, float(lever.w) + 40.0f, 13.0f }, 9.5f);
}

void storeBackground(juce::Graphics& g, const Frame& f, const StoreBackdrop& d)
{
    // The faceplate comes first because every section, recess and label after it paints over it.
    panel::faceplate(g, f.area(), 601);
    titleBar(g);

    // Try-out strip.
    if (! d.twoChannel)
    {
        panel::section(g, { { 92, 170, 160, 124 }, "PRESET" }, 602);
        panel::recess(g, { 104, 208, 136, 20 });
    }
    panel::section(g, { { 92, 320, 160, 410 }, "INPUT" }, 603);
    panel::meterPair(g, d.inputMeters[0], d.inputMeters[1]);
    if (d.twoChannel)
        panel::knobSeat(g, { layout::largeKnob(130, 580), "INPUT" });
    else
        vents(g, { 114.0f, 600.0f, 116.0f, 100.0f }, 8);
    if (d.twoChannel)
    {
        panel::section(g, { { 92, 110, 160, 190 }, "TRY-OUT" }, 610);
        const char* lines[] = { "Download a cabinet,", "play it on your unit,", "then add it to", "your cart." };
        // Four lines spaced 22 px apart, starting at y 150.
        for (int i = 0; i < 4; ++i)
            engraved(g, lines[i], { 100.0f, 150.0f + 22.0f * float(i), 144.0f, 18.0f }, Face::sansRegular, 11.5f, palette::labelMuted);
    }

    panel::section(g, { { 262, 84, 162, 620 }, "POWER AMP" }, 604);
    panel::recess(g, { 291, 244, 110, 22 });
    panel::recess(g, { 295, 144, 101, 101 }, 6.0f);
    panel::knobSeat(g, { layout::knob(310, 294), "VOLUME" });
    panel::knobSeat(g, { layout::knob(310, 392), "PRESENCE" });
    panel::knobSeat(g, { layout::knob(310, 490), "DEPTH" });
    leverCaption(g, { 333, 605, 31, 57 }, "PENTODE", "TRIODE");

    panel::section(g, { { 436, 84, 206, 66 }, "MIKING" }, 605);
    panel::lightInset(g, { 438, 160, 216, 150 }, 606);
    panel::section(g, { { 436, 320, 206, 384 }, "CABINET & MIC" }, 607);
    panel::recess(g, { 462, 340, 142, 124 }, 6.0f);
    panel::recess(g, { 450, 466, 160, 22 });
    panel::recess(g, d.micPicture, 6.0f);
    panel::recess(g, { 450, 648, 160, 22 });

    // The shop window: the cabinet above, the catalogue below.
    shopWindow(g, { 657.0f, 92.0f, 425.0f, 848.0f });
    g.setColour(shopLine);
    g.fillRect(juce::Rectangle<float>(664.0f, 404.0f, 404.0f, 1.0f));
    listWell(g, { 659, 421, 413, 512 }, 8);

    // Microphone position and the knobs below it.
    panel::section(g, { { 1096, 92, 590, 620 }, nullptr }, 608);
    panel::recess(g, d.micPad, 8.0f);
    panel::caption(g, "MICROPHONE POSITION", rect(d.micPad).withY(float(d.micPad.y + d.micPad.h) + 4.0f).withHeight(13.0f), 10.0f);
    for (const auto& k : d.stripKnobs)
        panel::knobSeat(g, k);
    leverCaption(g, d.frontBack, "FRONT", "BACK");

    panel::section(g, { { 1694, 170, 246, 560 }, "OUTPUT" }, 609);
    panel::meterPair(g, d.outputMeters[0], d.outputMeters[1]);
    for (const auto& k : d.outputKnobs)
        panel::knobSeat(g, k);

    // Categories and cart.
    heading(g, "CATEGORIES", { 106.0f, 718.0f, 300.0f, 22.0f });
    // The categories list and the cart list each have 5 rows of 37 px (185 / 5).
    listWell(g, { 106, 748, 504, 185 }, 5);
    heading(g, "YOUR CART", { 1121.0f, 718.0f, 300.0f, 22.0f });
    listWell(g, { 1121, 748, 410, 185 }, 5);
    const juce::Rectangle<float> totals(1540.0f, 742.0f, 200.0f, 196.0f);
    // The totals panel reuses the shop window's look, with DISCOUNT right-aligned above a divider
    // at y 836 and TOTAL below it.
    shopWindow(g, totals);
    engraved(g, "DISCOUNT", { 1552.0f, 750.0f, 140.0f, 16.0f }, Face::sansBold, 10.5f, palette::labelMuted,
             juce::Justification::centredRight);
    g.setColour(shopLine);
    g.fillRect(juce::Rectangle<float>(1552.0f, 836.0f, 180.0f, 1.0f));
    engraved(g, "TOTAL", { 1552.0f, 842.0f, 180.0f, 16.0f }, Face::sansBold, 10.5f, palette::labelMuted,
             juce::Justification::centredRight);
}

StoreBackdrop pelkaBackdrop()
{
    // The values follow StoreBackdrop's member order: twoChannel, input meters, output meters,
    // strip knobs, output knobs, micPad, micPicture, frontBack. Reordering the fields would
    // silently move the boxes.
    return { false,
             { { 133, 362, 28, 204 }, { 184, 362, 28, 204 } },
             { { 1722, 363, 28, 204 }, { 1773, 363, 28, 204 } },
             { { layout::knob(1309, 600), "DISTANCE" }, { layout::knob(1406, 600), "CENTER" } },
             { { layout::knob(1746, 207), "LEVEL" }, { layout::largeKnob(1718, 580), "OUTPUT" } },
             { 1129, 124, 523, 405 },
             { 462, 522, 142, 124 },
             { 1164, 557, 31, 57 } };
}

StoreBackdrop ztBackdrop()
{
    // Compared with pelkaBackdrop, the output meters sit 20 px further right, there are five strip
    // knobs and a single output knob, the mic picture is 12 px higher and the lever sits further
    // right.
    return { true,
             { { 133, 362, 28, 204 }, { 184, 362, 28, 204 } },
             { { 1742, 363, 28, 204 }, { 1793, 363, 28, 204 } },
             { { layout::knob(1106, 600), "DISTANCE" }, { layout::knob(1206, 600), "CENTER" },
               { layout::knob(1406, 600), "QUAVEL" }, { layout::knob(1504, 600), "OVERLOAD" },
               { layout::knob(1602, 600), "DRY / WET" } },
             { { layout::largeKnob(1738, 580), "OUTPUT" } },
             { 1126, 122, 521, 405 },
             { 462, 510, 142, 124 },
             { 1328, 610, 31, 57 } };
}

/** The store's own push buttons: a lit lamp and the lettering on a rack button. */
PictureRecipe pushButton(const char* file, int w, int h, const char* label, bool pressed, juce::Colour lampColour)
{
    return picture(file, w, h, [=](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(2.0f);
        buttonBody(g, area, 5.0f, pressed);
        const auto face = buttonFace(area, pressed);
        // The lamp sits 12 px in from the face's left edge and is unlit while pressed.
        lamp(g, { face.getX() + 12.0f, face.getCentreY() }, 4.0f, lampColour, ! pressed);
        // The lettering keeps clear of the button's rounded end, which the small window's
        // halved picture would otherwise cut into.
        text(g, label, face.withTrimmedLeft(22.0f).withTrimmedRight(6.0f), Face::sansBold, juce::jmin(13.0f, face.getHeight() * 0.55f),
             pressed ? palette::labelMuted : palette::labelOnDark, juce::Justification::centred, 0.06f);
    });
}

/** The store button of the store pages: lit while the store is open; a push closes it. */
PictureRecipe closeStoreButton(const char* file, int w, int h, bool pressed)
{
    return picture(file, w, h, [=](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(3.0f);
        buttonBody(g, area, 8.0f, pressed);
        const auto face = buttonFace(area, pressed);
        // A larger lamp (radius 7) sits 18 px in; both text lines start 34 px in, to the lamp's
        // right.
        lamp(g, { face.getX() + 18.0f, face.getCentreY() }, 7.0f, palette::amber, ! pressed);
        // The title fills the top 60% of the face and the subtitle starts at 62%, so they never
        // overlap. On the 69 px button the face is 62 px, the title ends at 37.2 px and the
        // subtitle begins at 38.4 px.
        text(g, "MARKETTA", face.withTrimmedLeft(34.0f).withTrimmedBottom(face.getHeight() * 0.4f), Face::brand, 20.0f,
             pressed ? palette::amberDeep : palette::amber, juce::Justification::centredBottom, 0.05f);
        text(g, "CLOSE THE STORE", face.withTrimmedLeft(34.0f).withTrimmedTop(face.getHeight() * 0.62f), Face::sansBold, 9.0f,
             palette::labelMuted, juce::Justification::centredTop, 0.08f);
    });
}

/** A rating star: outlined (a vote to cast) or filled (the cabinet's rating). */
PictureRecipe star(const char* file, bool filled)
{
    return picture(file, 28, 26, [=](juce::Graphics& g, const Frame&) {
        juce::Path p;
        // Centre (14, 13.5) with an outer radius of 12 spans y 1.5 to 25.5 and x 2 to 26, fitting
        // the 28 by 26 picture.
        p.addStar({ 14.0f, 13.5f }, 5, 5.2f, 12.0f, 0.0f);
        if (filled)
        {
            glow(g, p, palette::amber.withAlpha(0.5f), 2);
            g.setGradientFill(juce::ColourGradient(palette::amber, 14.0f, 2.0f, palette::amberDeep, 14.0f, 25.0f, false));
            g.fillPath(p);
        }
        else
        {
            g.setColour(palette::ice.withAlpha(0.85f));
            g.strokePath(p, juce::PathStrokeType(1.6f, juce::PathStrokeType::curved));
        }
    });
}

PictureRecipe storyBanner()
{
    return picture("story.png", 335, 33, [](juce::Graphics& g, const Frame& f) {
        const auto area = f.area();
        g.setColour(shopLine);
        // A 2 px shopLine rule along the bottom, with a 3 px tall, 60 px wide amber accent at its
        // left; the text is trimmed 6 px at the bottom so it stays above both.
        g.fillRect(area.withTop(area.getBottom() - 2.0f));
        g.setColour(palette::amber);
        g.fillRect(area.withTop(area.getBottom() - 3.0f).withWidth(60.0f));
        text(g, "THE STORY", area.withTrimmedBottom(6.0f), Face::sansBold, 16.0f, palette::labelOnDark,
             juce::Justification::centredLeft, 0.14f);
    });
}

/** The two-channel units' nameplates at the size the store page shows them. */
PictureRecipe unitPlate(const char* file, const char* model)
{
    return picture(file, 234, 61, [=](juce::Graphics& g, const Frame&) {
        // The plate is inset inside the 234 by 61 picture to leave room for the drop shadow, which
        // has radius 4 and is offset 2 px down.
        const juce::Rectangle<float> area(2.0f, 3.0f, 230.0f, 55.0f);
        juce::Path shape;
        shape.addRoundedRectangle(area, 6.0f);
        juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 4, { 0, 2 }).drawForPath(g, shape);
        plate(g, area, 6.0f, palette::anthraciteLight, 613);
        for (float x : { area.getX() + 10.0f, area.getRight() - 10.0f })
            screw(g, { x, area.getCentreY() }, 3.5f, x * 0.05f);
        text(g, "CORVANE", { 20.0f, 6.0f, 194.0f, 14.0f }, Face::sansBold, 10.0f, palette::labelMuted, juce::Justification::centred, 0.6f);
        text(g, model, { 20.0f, 19.0f, 194.0f, 34.0f }, Face::brand, 30.0f, palette::ice, juce::Justification::centred, 0.12f);
        g.setColour(palette::amber);
        // A 26 by 2 px amber bar centred 6 px above the plate's bottom edge.
        g.fillRect(juce::Rectangle<float>(26.0f, 2.0f).withCentre({ area.getCentreX(), area.getBottom() - 6.0f }));
    });
}
} // namespace

PictureList storePictures()
{
    // Each button appears as a released and pressed pair; the pressed close button is drawn one
    // pixel larger each way, at 167 by 70.
    return {
        opaquePicture("background_marketta_Pelka.png", pageWidth, pageHeight,
                      [](juce::Graphics& g, const Frame& f) { storeBackground(g, f, pelkaBackdrop()); }),
        opaquePicture("background_marketta_Halvo.png", pageWidth, pageHeight,
                      [](juce::Graphics& g, const Frame& f) { storeBackground(g, f, ztBackdrop()); }),
        closeStoreButton("marketta_on.png", 166, 69, false),
        closeStoreButton("marketta_on_pushed.png", 167, 70, true),
        star("rate_it.png", true),
        star("rate_it_v.png", false),
        pushButton("emptycart1.png", 111, 32, "EMPTY CART", false, palette::signalRed),
        pushButton("emptycart2.png", 111, 32, "EMPTY CART", true, palette::signalRed),
        pushButton("add_to_cart_off.png", 119, 30, "ADD TO CART", false, palette::signalGreen),
        pushButton("add_to_cart_pushed.png", 119, 30, "ADD TO CART", true, palette::signalGreen),
        storyBanner(),
        unitPlate("corvane_halvo_label_xl.png", "HALVO"),
        unitPlate("corvane_zt515_label_xl.png", "ZT-515"),
    };
}
} // namespace zavori::artgen
