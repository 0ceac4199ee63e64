/*
 * Builds the picture recipes for the dialog chrome, a brand logo, the grey dialog background, the
 * save-preset panels, the idle page and the firmware-loader instructions. Each drawing function
 * takes a Graphics and a Frame and paints with the shared style helpers and palette. framePictures
 * pairs each function with a file name and pixel size through picture or opaquePicture. Most
 * functions draw inside f.area(); savePresetPanel instead works in its own design coordinates
 * under a transform. The functions share no state beyond constants such as frameCorner and the
 * palette, and each element gets its own seed for the brushed and plate helpers.
 */
#include "Catalogue.h"
#include "Knob.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

// ---- Brand marks ------------------------------------------------------------------------

/** The maker's emblem: a ring with a tail, the Q of Quorle. */
void quorleEmblem(juce::Graphics& g, juce::Rectangle<float> box)
{
    // Only the box width sets the radius, so the emblem fits a square box; a 64-wide box gives r =
    // 32, a ring radius of 24.96 and a stroke of 5.12.
    const auto c = box.getCentre();
    const float r = box.getWidth() * 0.5f;
    juce::Path ring;
    ring.addCentredArc(c.x, c.y, r * 0.78f, r * 0.78f, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    g.setColour(palette::ice);
    g.strokePath(ring, juce::PathStrokeType(r * 0.16f));

    // The tail starts inside the ring (0.22 r along each axis) and ends at 0.92 r, past the ring's
    // 0.78 r radius, so it crosses the ring diagonally down and to the right.
    juce::Path tail;
    tail.startNewSubPath(c.x + r * 0.22f, c.y + r * 0.22f);
    tail.lineTo(c.x + r * 0.92f, c.y + r * 0.92f);
    juce::Path stroked;
    // Stroking into an outline first yields one filled shape that both the glow and the solid fill
    // use, with rounded ends.
    juce::PathStrokeType(r * 0.18f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded).createStrokedPath(stroked, tail);
    // The glow goes down before the solid fill so the fill sits on top of it.
    glow(g, stroked, palette::amber.withAlpha(0.6f), 4);
    g.setColour(palette::amber);
    g.fillPath(stroked);

    g.setColour(palette::amber);
    // A solid dot 0.34 r across fills the ring's centre.
    g.fillEllipse(juce::Rectangle<float>(r * 0.34f, r * 0.34f).withCentre(c));
}

void corvaneWordmark(juce::Graphics& g, juce::Rectangle<float> area, float height, juce::Colour colour)
{
    text(g, "CORVANE", area, Face::brand, height, colour, juce::Justification::centred, 0.22f);
}

// ---- Dialog frame -----------------------------------------------------------------------

constexpr float frameCorner = 12.0f;

void dialogHeader(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    juce::Path shape;
    // The four flags round only the top corners and leave the bottom corners square.
    shape.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), frameCorner, frameCorner,
                              true, true, false, false);
    {
        // The clip is restored when this block ends, so the outline stroked afterwards is not cut
        // down to the half that lies inside the shape.
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(shape);
        brushed(g, area, palette::anthracite, 21);
        g.setColour(juce::Colours::white.withAlpha(0.16f));
        // A 1-pixel highlight along the top edge, shortened by frameCorner at each end to keep it
        // off the rounded corners; a 610-wide header gives 586 pixels.
        g.fillRect(area.withHeight(1.0f).reduced(frameCorner, 0.0f));

        // The amber rule where the header meets the white body.
        const auto rule = area.withTop(area.getBottom() - 3.0f);
        juce::Path r;
        r.addRectangle(rule);
        // Glow first, then the deep amber body of the 3-pixel rule, then a brighter 1-pixel line
        // on its top row.
        glow(g, r, palette::amber.withAlpha(0.45f), 5);
        g.setColour(palette::amberDeep);
        g.fillRect(rule);
        g.setColour(palette::amber);
        g.fillRect(rule.withHeight(1.0f));
    }
    g.setColour(palette::lineDark);
    g.strokePath(shape, juce::PathStrokeType(1.0f));
}

void dialogFooter(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    juce::Path shape;
    // The mirror of dialogHeader: only the bottom corners are rounded.
    shape.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), frameCorner, frameCorner,
                              false, false, true, true);
    {
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(shape);
        brushed(g, area, palette::anthraciteDark, 22);
        g.setColour(palette::lineDark);
        // A dark line on the area's top row, then a faint white line at y = 1.
        g.fillRect(area.withHeight(1.0f));
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        g.fillRect(area.withY(1.0f).withHeight(1.0f));
    }
    g.setColour(palette::lineDark);
    g.strokePath(shape, juce::PathStrokeType(1.0f));
}

void quorleLogo(juce::Graphics& g, const Frame& f)
{
    auto area = f.area();
    // The emblem takes a square as tall as the area from the left, inset by 8; at 300 x 80 that is
    // a 64-pixel box, so the text starts at x = 90 after the 10-pixel gap.
    quorleEmblem(g, area.removeFromLeft(area.getHeight()).reduced(8.0f));
    area.removeFromLeft(10.0f);
    // Taking 50 pixels and trimming 10 leaves a 40-pixel band for the 40-point name, set
    // bottom-left so it sits on the subtitle line below.
    text(g, "QUORLE", area.removeFromTop(50.0f).withTrimmedTop(10.0f), Face::brand, 40.0f, palette::ice,
         juce::Justification::bottomLeft, 0.12f);
    text(g, "AUDIO ENGINEERING", area.removeFromTop(18.0f), Face::sansBold, 12.0f, palette::labelMuted,
         juce::Justification::centredLeft, 0.30f);
}

// ---- Light panels the program writes black text on --------------------------------------

/** Light brushed aluminium with a darker button band along the bottom. */
void aluminiumPanel(juce::Graphics& g, juce::Rectangle<float> area, float bandStart, int seed)
{
    // The band runs from bandStart to the bottom of area and uses seed + 1, so its grain has a
    // different seed from the panel above it.
    brushed(g, area, palette::aluminium, seed, 0.05f);
    auto band = area.withTop(bandStart);
    brushed(g, band, palette::aluminiumDark, seed + 1, 0.05f);
    // A dark line on the band's top row and a light one just below it mark the band's edge.
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillRect(band.withHeight(1.0f));
    g.setColour(juce::Colours::white.withAlpha(0.5f));
    g.fillRect(band.withY(band.getY() + 1.0f).withHeight(1.0f));
}

/** The dialogs draw the part (100, 100, 700, 300) of this picture, stretched to their size. */
void emptyGreyBackground(juce::Graphics& g, const Frame& f)
{
    brushed(g, f.area(), palette::aluminium, 31, 0.05f);
    const juce::Rectangle<float> shown(100.0f, 100.0f, 700.0f, 300.0f);
    // The band starts 212 below the shown part's top, which leaves it 88 pixels tall within the
    // 300-pixel height.
    aluminiumPanel(g, shown, shown.getY() + 212.0f, 31);
    g.setColour(palette::amber);
    // A 4-pixel amber strip across the top of the shown part, with a 1-pixel deep amber line under
    // it.
    g.fillRect(shown.withHeight(4.0f));
    g.setColour(palette::amberDeep);
    g.fillRect(shown.withY(shown.getY() + 4.0f).withHeight(1.0f));
    bevel(g, shown, 0.0f, true, 0.8f);
}

// Picks the seed, the accent lamp colour and the title text of a save-preset panel.
enum class UnitFamily { singleChannel, twoChannel };

/** The save-preset panel (180 x 222 design pixels), drawn at a scale and offset so that the
    smaller window sizes get a sharp picture of their own. */
PictureRecipe savePresetPanel(const char* file, int width, int height, float scale, juce::Point<float> offset,
                              UnitFamily family)
{
    // The lambda captures by copy, so the returned recipe keeps its own scale, offset and family
    // after this function returns.
    return picture(file, width, height, [=](juce::Graphics& g, const Frame&) {
        // Everything below is drawn in 180 x 222 design units. At scale 0.75 with offset (2, 3),
        // the panel covers 135 x 166.5 pixels starting at (2, 3), which fits the 139 x 172
        // picture.
        g.addTransform(juce::AffineTransform::scale(scale).translated(offset));
        const juce::Rectangle<float> panel(0.0f, 0.0f, 180.0f, 222.0f);
        const float corner = 8.0f;
        juce::Path shape;
        shape.addRoundedRectangle(panel, corner);
        {
            juce::Graphics::ScopedSaveState s(g);
            g.reduceClipRegion(shape);
            // The button band starts at y = 170, so it is 52 units tall.
            aluminiumPanel(g, panel, 170.0f, family == UnitFamily::singleChannel ? 41 : 42);

            auto title = panel.withHeight(27.0f);
            brushed(g, title, palette::anthracite, 43);
            g.setColour(palette::lineDark);
            g.fillRect(title.withTop(title.getBottom() - 1.0f));
            const auto accent = family == UnitFamily::singleChannel ? palette::amber : palette::ice;
            // The lamp is centred at y = 13.5, the middle of the 27-unit title strip, and the
            // title text is trimmed by 26 units on the left to clear it.
            lamp(g, { 16.0f, 13.5f }, 3.5f, accent, true);
            text(g, family == UnitFamily::singleChannel ? "PELKA  /  D.R.X." : "ZT-515  /  HALVO",
                 title.withTrimmedLeft(26.0f), Face::sansBold, 12.0f, palette::labelOnDark,
                 juce::Justification::centredLeft, 0.14f);
        }
        // The bevel is drawn after the clip is restored, so its edge is not cut by the rounded
        // shape.
        bevel(g, panel, corner, true);
    });
}

// ---- Idle page ----------------------------------------------------------------------------

/** A rack ear with its two mounting slots. */
void rackEar(juce::Graphics& g, juce::Rectangle<float> ear, int seed)
{
    plate(g, ear, 2.0f, palette::anthraciteDark, seed);
    // Two slots sit 18% of the ear's height from the top and from the bottom. On a 34-wide ear,
    // each slot is 17 x 9.52 with a 4.76 corner.
    for (float y : { ear.getY() + ear.getHeight() * 0.18f, ear.getBottom() - ear.getHeight() * 0.18f })
        well(g, juce::Rectangle<float>(ear.getWidth() * 0.5f, ear.getWidth() * 0.28f).withCentre({ ear.getCentreX(), y }),
             ear.getWidth() * 0.14f, juce::Colour(0xff08090a));
}

void idleBackground(juce::Graphics& g, const Frame& f)
{
    auto area = f.area();
    brushed(g, area, palette::anthracite, 51);
    // The ears are taken off both sides, so on the 750-wide page the rest spans x 34 to 716. The
    // later x positions are relative to that area, while the y positions are absolute.
    rackEar(g, area.removeFromLeft(34.0f), 52);
    rackEar(g, area.removeFromRight(34.0f), 53);
    bevel(g, area, 0.0f, true, 0.8f);

    // The wordmark band covers y 66 to 136, and the product name below it covers 132 to 156.
    corvaneWordmark(g, { area.getX(), 66.0f, area.getWidth(), 70.0f }, 62.0f, palette::labelOnDark.withAlpha(0.92f));
    text(g, "ZAVORI", { area.getX(), 132.0f, area.getWidth(), 24.0f }, Face::sansBold, 17.0f, palette::amber,
         juce::Justification::centred, 0.9f);

    // The status lines sit in the middle of the page: a quiet recessed window behind them, tall
    // enough for three (IdleComponent keeps its text inside it).
    well(g, { area.getX() + 60.0f, 186.0f, area.getWidth() - 120.0f, 84.0f }, 6.0f, juce::Colour(0xff18191c));

    vents(g, { area.getX() + 90.0f, 300.0f, area.getWidth() - 180.0f, 70.0f }, 28);
    // The power lamp is lit and the USB lamp is not. Each label starts 14 pixels right of its
    // lamp's centre, and its 16-pixel box spans 382 to 398, so it is centred on the lamp's y of
    // 390.
    lamp(g, { area.getX() + 40.0f, 390.0f }, 5.0f, palette::amber, true);
    text(g, "POWER", { area.getX() + 54.0f, 382.0f, 80.0f, 16.0f }, Face::sansBold, 11.0f, palette::labelMuted,
         juce::Justification::centredLeft, 0.2f);
    lamp(g, { area.getRight() - 120.0f, 390.0f }, 5.0f, palette::ice, false);
    text(g, "USB", { area.getRight() - 106.0f, 382.0f, 80.0f, 16.0f }, Face::sansBold, 11.0f, palette::labelMuted,
         juce::Justification::centredLeft, 0.2f);
}

// ---- Update window ------------------------------------------------------------------------

/** How to start a unit in its firmware loader: hold PROGRAM while plugging the USB cable in. */
void bootloaderPicture(juce::Graphics& g, const Frame& f)
{
    // area is reassigned further down to the row of steps.
    auto area = f.area();
    g.fillAll(juce::Colours::white);

    // The unit, seen from the front.
    const juce::Rectangle<float> unit(24.0f, 24.0f, 752.0f, 150.0f);
    // The shadow is drawn before the plate so the plate covers everything but its soft edge.
    juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 10, { 0, 4 }).drawForRectangle(g, unit.toNearestInt());
    plate(g, unit, 6.0f, palette::anthracite, 61);
    rackEar(g, unit.withWidth(36.0f), 62);
    rackEar(g, unit.withX(unit.getRight() - 36.0f).withWidth(36.0f), 63);
    corvaneWordmark(g, { 72.0f, 40.0f, 200.0f, 40.0f }, 30.0f, palette::labelOnDark);

    const juce::Rectangle<float> display(80.0f, 92.0f, 170.0f, 56.0f);
    well(g, display, 4.0f, juce::Colour(0xff120c05));
    text(g, "UPDATE", display, Face::displayBold, 26.0f, palette::amber, juce::Justification::centred, 0.1f);

    KnobLook look;
    look.ticks = 9;
    // Three knobs with 9 ticks, at x = 290, 386 and 482 with positions 0.3, 0.5 and 0.7; the
    // middle one points straight up.
    for (int i = 0; i < 3; ++i)
        paintKnob(g, { 290.0f + float(i) * 96.0f, 52.0f, 84.0f, 84.0f }, 0.3f + 0.2f * float(i), look);

    // PROGRAM, lit and ringed.
    const juce::Point<float> program(600.0f, 92.0f);
    juce::Path ring;
    ring.addEllipse(juce::Rectangle<float>(64.0f, 64.0f).withCentre(program));
    // The 64-pixel lit ring surrounds the 40-pixel button, with the glow drawn first and the
    // stroke over it.
    glow(g, ring, palette::amber, 12);
    g.setColour(palette::amber);
    g.strokePath(ring, juce::PathStrokeType(4.0f));
    // A vertical gradient over the button's 40-pixel height, light at the top and dark at the
    // bottom.
    g.setGradientFill(juce::ColourGradient(palette::anthraciteLight.brighter(0.3f), program.x, program.y - 20.0f,
                                           palette::anthraciteDark, program.x, program.y + 20.0f, false));
    g.fillEllipse(juce::Rectangle<float>(40.0f, 40.0f).withCentre(program));
    g.setColour(palette::lineDark);
    g.drawEllipse(juce::Rectangle<float>(40.0f, 40.0f).withCentre(program), 1.5f);
    text(g, "PROGRAM", { program.x - 70.0f, 132.0f, 140.0f, 24.0f }, Face::sansBold, 19.0f, palette::amber,
         juce::Justification::centred, 0.12f);

    // USB socket.
    const juce::Rectangle<float> socket(686.0f, 80.0f, 34.0f, 22.0f);
    well(g, socket, 3.0f, juce::Colour(0xff060607));
    g.setColour(juce::Colour(0xff9aa0a8));
    // Reducing 34 x 22 by 7 and 8 leaves a 20 x 6 light contact bar inside the socket.
    g.fillRect(socket.reduced(7.0f, 8.0f));
    text(g, "USB", { 672.0f, 106.0f, 62.0f, 20.0f }, Face::sansBold, 15.0f, palette::labelMuted,
         juce::Justification::centred, 0.12f);

    // The three steps.
    const char* steps[] = { "Unplug the\nUSB cable", "Hold\nPROGRAM", "Plug the USB\ncable back in" };
    area = { 24.0f, 196.0f, 752.0f, 170.0f };
    // Three equal columns of 752 / 3 ≈ 250.67 pixels.
    const float stepWidth = area.getWidth() / 3.0f;
    for (int i = 0; i < 3; ++i)
    {
        // Each column is inset by 4 pixels on both sides; for i = 1 it starts at x ≈ 278.67 and is
        // about 242.67 wide.
        auto step = area.withX(area.getX() + stepWidth * float(i)).withWidth(stepWidth).reduced(4.0f, 0.0f);
        // The 48-pixel badge is centred 26 pixels into the column and at y = 248, so its right
        // edge lies 50 pixels in.
        const auto badge = juce::Rectangle<float>(48.0f, 48.0f).withCentre({ step.getX() + 26.0f, step.getY() + 52.0f });
        // The middle step, holding PROGRAM, gets the amber badge with a dark digit; the other two
        // get dark badges with light digits.
        g.setColour(i == 1 ? palette::amber : palette::anthracite);
        g.fillEllipse(badge);
        text(g, juce::String(i + 1), badge.translated(0.0f, 2.0f), Face::sansBold, 34.0f,
             i == 1 ? palette::labelOnLight : palette::ice);
        g.setColour(palette::labelOnLight);
        g.setFont(fontFor(Face::sansBold, 25.0f));
        // The text starts 58 pixels in, clear of the badge, and takes at most two lines. It may be
        // squeezed to 85% width within its 104-pixel height.
        g.drawFittedText(steps[i], step.withTrimmedLeft(58.0f).withHeight(104.0f).toNearestInt(),
                         juce::Justification::centredLeft, 2, 0.85f);
    }
    // The reminder spans y 316 to 356, under the step texts and inside the 196 to 366 step row.
    text(g, "Keep PROGRAM held until the update starts", { 24.0f, 316.0f, 752.0f, 40.0f },
         Face::sansItalic, 24.0f, palette::labelMuted, juce::Justification::centred);
}
} // namespace

PictureList framePictures()
{
    // The _m and _s save-preset entries reuse the 180 x 222 design at 0.75 and 0.5 scale. The _s
    // case fills 90 x 111 from (1, 1) inside 92 x 113.
    return {
        picture("activation_top.png", 610, 95, dialogHeader),
        picture("activation_bottom.png", 610, 48, dialogFooter),
        opaquePicture("whitepixel.png", 1000, 1000, [](juce::Graphics& g, const Frame&) { g.fillAll(juce::Colours::white); }),
        picture("logo_Quorle_gauche.png", 300, 80, quorleLogo),
        opaquePicture("background_empty_grey.png", 800, 400, emptyGreyBackground),
        savePresetPanel("pelkasavepreset.png", 180, 222, 1.0f, {}, UnitFamily::singleChannel),
        savePresetPanel("pelkasavepreset_m.png", 139, 172, 0.75f, { 2.0f, 3.0f }, UnitFamily::singleChannel),
        savePresetPanel("pelkasavepreset_s.png", 92, 113, 0.5f, { 1.0f, 1.0f }, UnitFamily::singleChannel),
        savePresetPanel("ztsavepreset.png", 180, 222, 1.0f, {}, UnitFamily::twoChannel),
        savePresetPanel("ztsavepreset_m.png", 135, 167, 0.75f, {}, UnitFamily::twoChannel),
        opaquePicture("background_idle_m.png", 750, 423, idleBackground),
        picture("bootloader.png", 800, 376, bootloaderPicture),
    };
}
} // namespace zavori::artgen
