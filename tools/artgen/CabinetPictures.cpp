/*
 * Draws the cabinet pictures: front, back, a small three-quarter view and a screen shown for user
 * impulses. cabinetBox draws the shell every cabinet view shares (shadow, textured covering,
 * outline, feet, corner guards) and returns its rectangle; the front and back then fill that
 * rectangle inset by 22 px with grille cloth or a screwed panel. cabinetThreeQuarter renders the
 * front into an offscreen image and pastes the cropped box onto a face with a slanted top and
 * side. CabinetLook carries the colours and speaker grid through all of these, and each covering
 * call passes its own seed to Grain.
 */
#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

/** What a cabinet looks like: its covering, grille cloth, piping and hardware. */
struct CabinetLook
{
    // Vinyl base colour; the three-quarter view brightens it for the top and darkens it for the
    // side.
    juce::Colour tolex { 0xff1b1b1d };
    juce::Colour cloth { 0xff2d2c2a };
    // Weave colour, always drawn at reduced alpha over the cloth.
    juce::Colour thread { 0xff55534e };
    // Trim colour for the ring around the grille and the strap rivets.
    juce::Colour piping { 0xffc9ced6 };
    // The grille is split into speakerColumns x speakerRows cells with one cone drawn per cell.
    int speakerColumns = 2;
    int speakerRows = 2;
};

/** Textured vinyl covering. */
void tolex(juce::Graphics& g, const juce::Path& shape, juce::Colour base, int seed)
{
    const auto box = shape.getBounds();
    // The save state restores the clip on return, so the clip to shape here does not limit later
    // drawing.
    juce::Graphics::ScopedSaveState s(g);
    g.reduceClipRegion(shape);
    g.setColour(base);
    g.fillRect(box);
    Grain grain(seed);
    // One dot per 6 square px of the bounds: a 100 x 60 box gets 1000 dots. Each dot uses three
    // Grain values in order: x, y, then above 0.5 for a faint light speck and otherwise a darker
    // one.
    const int dots = int(box.getWidth() * box.getHeight() / 6.0f);
    for (int i = 0; i < dots; ++i)
    {
        const float x = box.getX() + grain.next() * box.getWidth();
        const float y = box.getY() + grain.next() * box.getHeight();
        g.setColour(grain.next() > 0.5f ? juce::Colours::white.withAlpha(0.05f) : juce::Colours::black.withAlpha(0.25f));
        g.fillRect(x, y, 1.5f, 1.5f);
    }
    // A diagonal shade from lighter top-left to darker bottom-right over the grain gives the
    // covering its lighting.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.10f), box.getX(), box.getY(),
                                           juce::Colours::black.withAlpha(0.25f), box.getRight(), box.getBottom(), false));
    g.fillRect(box);
}

/** Woven grille cloth with the speakers faintly behind it. */
void grilleCloth(juce::Graphics& g, juce::Rectangle<float> area, const CabinetLook& look)
{
    juce::Graphics::ScopedSaveState s(g);
    // Clipped so cones, threads and shading never spill past the grille.
    g.reduceClipRegion(area.toNearestInt());
    g.setColour(look.cloth);
    g.fillRect(area);

    // With the default 2 x 2 grid and the 281 x 298 grille of a 341 x 360 front, each cell is
    // 140.5 x 149 and each cone 0.86 of the smaller side, about 120.8 px.
    const float cellW = area.getWidth() / float(look.speakerColumns);
    const float cellH = area.getHeight() / float(look.speakerRows);
    for (int col = 0; col < look.speakerColumns; ++col)
        for (int row = 0; row < look.speakerRows; ++row)
        {
            const auto cell = juce::Rectangle<float>(area.getX() + cellW * float(col), area.getY() + cellH * float(row), cellW, cellH);
            const float d = juce::jmin(cellW, cellH) * 0.86f;
            const auto cone = juce::Rectangle<float>(d, d).withCentre(cell.getCentre());
            // A radial gradient, dark at the centre and almost clear at the rim, then a dark ring
            // and a dust cap 30% of the cone's size.
            g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.45f), cone.getCentreX(), cone.getCentreY(),
                                                   juce::Colours::black.withAlpha(0.05f), cone.getRight(), cone.getCentreY(), true));
            g.fillEllipse(cone);
            g.setColour(juce::Colours::black.withAlpha(0.3f));
            g.drawEllipse(cone, 2.0f);
            g.fillEllipse(cone.withSizeKeepingCentre(d * 0.3f, d * 0.3f));
        }

    // Threads every 3 px: vertical ones at alpha 0.35, horizontal ones offset 1 px at 0.28, so the
    // crossing reads as a weave.
    for (float x = area.getX(); x < area.getRight(); x += 3.0f)
    {
        g.setColour(look.thread.withAlpha(0.35f));
        g.fillRect(x, area.getY(), 1.0f, area.getHeight());
    }
    for (float y = area.getY(); y < area.getBottom(); y += 3.0f)
    {
        g.setColour(look.thread.withAlpha(0.28f));
        g.fillRect(area.getX(), y + 1.0f, area.getWidth(), 1.0f);
    }
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.07f), area.getX(), area.getY(),
                                           juce::Colours::black.withAlpha(0.35f), area.getX(), area.getBottom(), false));
    g.fillRect(area);
}

void cornerGuard(juce::Graphics& g, juce::Point<float> corner, float size, float rotation)
{
    // The guard is built at the origin as a corner piece filling the +x/+y quadrant, its diagonal
    // edge bowed slightly outward by the 0.55 control point. Rotating about the origin before
    // translating turns that quadrant toward the inside of each cabinet corner.
    juce::Path guard;
    guard.startNewSubPath(0.0f, 0.0f);
    guard.lineTo(size, 0.0f);
    guard.quadraticTo(size * 0.55f, size * 0.55f, 0.0f, size);
    guard.closeSubPath();
    guard.applyTransform(juce::AffineTransform::rotation(rotation).translated(corner));
    // The gradient is set in unrotated coordinates, so all four guards are lit from the same
    // direction.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd7dbe1), corner.x, corner.y, juce::Colour(0xff4d5158),
                                           corner.x + size, corner.y + size, false));
    g.fillPath(guard);
    g.setColour(palette::lineDark);
    g.strokePath(guard, juce::PathStrokeType(0.8f));
}

/** The box every cabinet picture shares; returns the front face inside the frame. */
juce::Rectangle<float> cabinetBox(juce::Graphics& g, const Frame& f, const CabinetLook& look, int seed)
{
    // The frame is inset 8 px at the sides and 4 px top and bottom, and 10 more px are trimmed at
    // the bottom for the feet: a 341 x 360 frame gives a 325 x 342 box at (8, 4).
    const auto box = f.area().reduced(8.0f, 4.0f).withTrimmedBottom(10.0f);
    juce::Path shape;
    shape.addRoundedRectangle(box, 10.0f);
    // The shadow is drawn before the covering so it only shows outside the box.
    juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 8, { 0, 4 }).drawForPath(g, shape);
    tolex(g, shape, look.tolex, seed);
    g.setColour(palette::lineDark);
    g.strokePath(shape, juce::PathStrokeType(1.2f));

    // Rubber feet.
    for (float x : { box.getX() + 30.0f, box.getRight() - 58.0f })
    {
        g.setColour(juce::Colour(0xff0d0d0e));
        g.fillRoundedRectangle(x, box.getBottom() - 1.0f, 28.0f, 9.0f, 3.0f);
    }

    const float guard = 26.0f;
    cornerGuard(g, box.getTopLeft(), guard, 0.0f);
    cornerGuard(g, box.getTopRight(), guard, juce::MathConstants<float>::halfPi);
    cornerGuard(g, box.getBottomRight(), guard, juce::MathConstants<float>::pi);
    cornerGuard(g, box.getBottomLeft(), guard, -juce::MathConstants<float>::halfPi);
    return box;
}

void cabinetFront(juce::Graphics& g, const Frame& f, const CabinetLook& look)
{
    const auto box = cabinetBox(g, f, look, 71);
    // The grille and the back panel both sit 22 px inside the box, just inside the 26 px corner
    // guards.
    const auto grille = box.reduced(22.0f);
    grilleCloth(g, grille, look);
    g.setColour(look.piping);
    g.drawRoundedRectangle(grille.expanded(3.0f), 4.0f, 2.0f);
    g.setColour(palette::lineDark.withAlpha(0.6f));
    g.drawRoundedRectangle(grille.expanded(4.5f), 5.0f, 1.0f);

    // Badge on the cloth.
    const juce::Rectangle<float> badge(grille.getX() + 14.0f, grille.getY() + 14.0f, 108.0f, 26.0f);
    plate(g, badge, 4.0f, palette::anthracite, 72);
    text(g, "CORVANE", badge.reduced(6.0f, 2.0f), Face::brand, 17.0f, palette::ice, juce::Justification::centred, 0.18f);
}

void cabinetBack(juce::Graphics& g, const Frame& f, const CabinetLook& look)
{
    const auto box = cabinetBox(g, f, look, 73);
    const auto panel = box.reduced(22.0f);
    plate(g, panel, 3.0f, juce::Colour(0xff232427), 74);

    // Six screws at the panel's corners and the middle of its top and bottom edges, then two more
    // at the middle of the left and right edges; each gets a different last argument derived from
    // its position.
    for (float x : { panel.getX() + 12.0f, panel.getCentreX(), panel.getRight() - 12.0f })
        for (float y : { panel.getY() + 12.0f, panel.getBottom() - 12.0f })
            screw(g, { x, y }, 5.0f, x * 0.1f + y);
    for (float y : { panel.getCentreY() })
        for (float x : { panel.getX() + 12.0f, panel.getRight() - 12.0f })
            screw(g, { x, y }, 5.0f, y * 0.3f);

    // Jack plate.
    const auto jacks = juce::Rectangle<float>(150.0f, 92.0f).withCentre({ panel.getCentreX(), panel.getBottom() - 86.0f });
    plate(g, jacks, 4.0f, palette::aluminium, 75);
    text(g, "CORVANE  4 x 12", jacks.withHeight(24.0f), Face::sansBold, 12.0f, palette::labelOnLight,
         juce::Justification::centred, 0.1f);
    const char* labels[] = { "INPUT", "PARALLEL" };
    for (int i = 0; i < 2; ++i)
    {
        // Jack centres sit 42 and 108 px from the plate's left edge, 48 px down; each label box is
        // 68 px wide, centred under its jack.
        const juce::Point<float> c(jacks.getX() + 42.0f + float(i) * 66.0f, jacks.getY() + 48.0f);
        g.setColour(palette::lineDark);
        g.fillEllipse(juce::Rectangle<float>(24.0f, 24.0f).withCentre(c));
        g.setColour(juce::Colour(0xffa3a9b1));
        g.drawEllipse(juce::Rectangle<float>(20.0f, 20.0f).withCentre(c), 2.5f);
        g.setColour(juce::Colours::black);
        g.fillEllipse(juce::Rectangle<float>(9.0f, 9.0f).withCentre(c));
        text(g, labels[i], { c.x - 34.0f, c.y + 14.0f, 68.0f, 16.0f }, Face::sansBold, 10.0f, palette::labelOnLight,
             juce::Justification::centred, 0.08f);
    }

    const auto sticker = juce::Rectangle<float>(170.0f, 56.0f).withCentre({ panel.getCentreX(), panel.getY() + 70.0f });
    g.setColour(juce::Colour(0xffe9e6dc));
    g.fillRoundedRectangle(sticker, 3.0f);
    text(g, "240 W  16 OHM\nQUORLE AUDIO ENGINEERING", sticker.reduced(6.0f), Face::sansBold, 12.0f,
         palette::labelOnLight, juce::Justification::centred);
    juce::ignoreUnused(look);
}

/** The cabinet seen from above and a little to the side, as the cabinet menus show it: the
    front picture on the front face, the top with its strap handle, the right side in shade. */
void cabinetThreeQuarter(juce::Graphics& g, const Frame& f, const CabinetLook& look)
{
    // The offscreen image has the full front picture size and starts cleared, so its margins stay
    // transparent.
    juce::Image front(juce::Image::ARGB, 341, 360, true, juce::SoftwareImageType());
    {
        // This scope ends the Graphics before the image is read below.
        juce::Graphics fg(front);
        cabinetFront(fg, Frame { 341, 360, 0, 1 }, look);
    }
    const float w = float(f.width);
    const float h = float(f.height);
    // For the 136 x 144 picture, depthX is 23.12 and depthY 21.6, giving a face at (4, 27.6) of
    // 100.88 x 112.4. The top and side are parallelograms that recede up and to the right from its
    // top and right edges.
    const float depthX = w * 0.17f;
    const float depthY = h * 0.15f;
    const juce::Rectangle<float> face(4.0f, depthY + 6.0f, w - depthX - 8.0f, h - depthY - 10.0f);

    juce::Path top;
    top.addQuadrilateral(face.getX(), face.getY(), face.getRight(), face.getY(), face.getRight() + depthX, face.getY() - depthY,
                         face.getX() + depthX, face.getY() - depthY);
    juce::Path side;
    side.addQuadrilateral(face.getRight(), face.getY(), face.getRight() + depthX, face.getY() - depthY,
                          face.getRight() + depthX, face.getBottom() - depthY, face.getRight(), face.getBottom());
    juce::Path all(top);
    all.addPath(side);
    all.addRectangle(face);
    // The shadow is cast by the union of top, side and face so the whole block casts one shadow.
    juce::DropShadow(juce::Colours::black.withAlpha(0.55f), 5, { 0, 3 }).drawForPath(g, all);

    tolex(g, top, look.tolex.brighter(0.25f), 76);
    tolex(g, side, look.tolex.darker(0.3f), 77);
    g.setColour(palette::lineDark);
    g.strokePath(top, juce::PathStrokeType(0.8f));
    g.strokePath(side, juce::PathStrokeType(0.8f));

    // The strap handle across the middle of the top.
    const auto mid = juce::Point<float>(face.getCentreX() + depthX * 0.5f, face.getY() - depthY * 0.5f);
    juce::Path strap;
    strap.addRoundedRectangle(-w * 0.16f, -2.6f, w * 0.32f, 5.2f, 2.4f);
    strap.applyTransform(juce::AffineTransform::rotation(-0.12f).translated(mid));
    g.setColour(juce::Colour(0xff0c0c0d));
    g.fillPath(strap);
    g.setColour(look.piping.withAlpha(0.8f));
    for (float dx : { -w * 0.18f, w * 0.18f })
        g.fillEllipse(juce::Rectangle<float>(5.0f, 3.5f).withCentre(mid.translated(dx, -dx * 0.12f)));

    // The front picture's box without its shadow and feet margin. Images take the opacity of
    // the last colour set, so it is reset first.
    g.setOpacity(1.0f);
    // The source rectangle (8, 4, 325, 342) is the box cabinetBox computes for a 341 x 360 frame,
    // scaled onto the face.
    g.drawImage(front, face.getX(), face.getY(), face.getWidth(), face.getHeight(), 8, 4, 325, 342);
}

/** What the cabinet menus show for a user impulse, which has no cabinet: a small screen with
    an impulse response dying away. */
void userImpulse(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area().reduced(4.0f, 10.0f);
    plate(g, area, 8.0f, palette::anthracite, 78);
    const auto screen = area.reduced(9.0f, 9.0f).withTrimmedBottom(14.0f);
    well(g, screen, 4.0f, juce::Colour(0xff0f0b06));

    // The zero line is drawn first so the wave sits over it.
    const auto plot = screen.reduced(6.0f, 5.0f);
    g.setColour(palette::amberDim.withAlpha(0.8f));
    g.drawHorizontalLine(juce::roundToInt(plot.getCentreY()), plot.getX(), plot.getRight());
    juce::Path wave;
    // 161 samples across the plot. The first 6 are zero as a short silence before the response;
    // after that a sine of 95t fades by exp(-4.2t), down to about 1.5% at t = 1, while a slower
    // cosine varies the envelope between 0.1 and 1.0.
    const int points = 160;
    for (int i = 0; i <= points; ++i)
    {
        const float t = float(i) / float(points);
        const float decay = std::exp(-t * 4.2f);
        const float v = i < 6 ? 0.0f : decay * std::sin(t * 95.0f) * (0.55f + 0.45f * std::cos(t * 23.0f));
        // With the envelope at most 1, the wave reaches at most 48% of the plot height above or
        // below the centre, so it stays inside the plot.
        const juce::Point<float> p(plot.getX() + t * plot.getWidth(), plot.getCentreY() - v * plot.getHeight() * 0.48f);
        if (i == 0)
            wave.startNewSubPath(p);
        else
            wave.lineTo(p);
    }
    glow(g, wave, palette::amber.withAlpha(0.5f), 3);
    g.setColour(palette::amber);
    g.strokePath(wave, juce::PathStrokeType(1.3f));
    // The label fills the bottom 18 px of the plate less 3 px, under the screen's 14 px trimmed
    // margin.
    text(g, "USER IR", area.withTrimmedTop(area.getHeight() - 18.0f).withTrimmedBottom(3.0f), Face::sansBold, 11.0f,
         palette::labelOnDark, juce::Justification::centred, 0.3f);
}

// A default CabinetLook gives the dark covering and the 2 x 2 speaker grid.
PictureRecipe cabinet(const char* file, int width, int height, bool back, CabinetLook look = {})
{
    return picture(file, width, height, [=](juce::Graphics& g, const Frame& f) {
        if (back)
            cabinetBack(g, f, look);
        else
            cabinetFront(g, f, look);
    });
}
} // namespace

PictureList cabinetPictures()
{
    // The three-quarter picture is a smaller view built from the full 341 x 360 front, drawn with
    // the default look.
    return {
        cabinet("cabimgdefault.png", 341, 360, false),
        cabinet("cabimgdefault_b.png", 341, 360, true),
        picture("cabimgdefault_t.png", 136, 144, [](juce::Graphics& g, const Frame& f) { cabinetThreeQuarter(g, f, {}); }),
        picture("tur_user4.png", 142, 112, userImpulse),
    };
}
} // namespace zavori::artgen
