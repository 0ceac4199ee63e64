/*
 * Paints the fixed and moving artwork of an arcade-style rack with JUCE: module faces, captions,
 * knob seats, LED rings, a contour display, a VU meter, a toggle, and list and information panel
 * backgrounds. Static layers are painted once into a Cached image and blitted by each frame
 * function before that function overlays the part that follows Frame::position(). The fixed
 * coordinates in each *Frame function must match its *Base partner, since the overlay lands on the
 * base's knob seat or screen. knobStrip builds a film strip by running paintKnob once per frame.
 */
#include "ArcadeDrawing.h"

namespace zavori::artgen::arcade
{
using namespace style;

// Renders lazily: paint runs only on the first call, when the image is still invalid, and every
// later call reuses that bitmap, so later changes to w, h or paint are never seen. The position is
// rounded to whole pixels before blitting.
void Cached::drawAt(juce::Graphics& g, float x, float y)
{
    if (! image.isValid())
    {
        // The final true clears the new image to transparent, so anything paint leaves untouched
        // lets the destination show through.
        image = juce::Image(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        // ig lives only inside this block, so it is destroyed, and its drawing into the image
        // finished, before the image is blitted below.
        juce::Graphics ig(image);
        paint(ig);
    }
    g.drawImageAt(image, juce::roundToInt(x), juce::roundToInt(y));
}
void moduleFace(juce::Graphics& g, juce::Rectangle<float> area, int seed)
{
    // The shadow goes down first so the plate covers everything but its spread and its 2 px drop
    // below.
    juce::DropShadow(juce::Colours::black.withAlpha(0.8f), 6, { 0, 2 }).drawForRectangle(g, area.toNearestInt());
    plate(g, area.reduced(0.5f), 2.5f, faceColour, seed);
    // The ears: a step in the plate at both ends.
    for (float x : { area.getX() + 19.0f, area.getRight() - 19.0f })
    {
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillRect(x, area.getY() + 2.0f, 1.0f, area.getHeight() - 4.0f);
        g.setColour(juce::Colours::white.withAlpha(0.07f));
        g.fillRect(x + 1.0f, area.getY() + 2.0f, 1.0f, area.getHeight() - 4.0f);
    }
    // Four screws, 9.5 px in from each side and 11 px from top and bottom. The last argument
    // depends only on x, so both screws in a column share a value while the two columns differ,
    // e.g. 0.595 at x = 9.5 and 3.805 at x = 330.5.
    for (float x : { area.getX() + 9.5f, area.getRight() - 9.5f })
        for (float y : { area.getY() + 11.0f, area.getBottom() - 11.0f })
            screw(g, { x, y }, 4.2f, 0.5f + x * 0.01f);
}

void moduleTitle(juce::Graphics& g, const juce::String& title, juce::Rectangle<float> area)
{
    engraved(g, title, area, Face::sansBold, 11.0f, palette::labelOnDark.withAlpha(0.85f), juce::Justification::centredLeft, 0.28f);
}

void smallCaption(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, juce::Justification j)
{
    text(g, s, area, Face::sansBold, 8.5f, palette::labelMuted, j, 0.18f);
}

void knobSeat(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto ring = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre);
    // The gradient runs from dark at the top to faint white at the bottom; the inner fill below
    // covers all but a 2 px rim, so only that ring shows the shading.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.7f), centre.x, ring.getY(),
                                           juce::Colours::white.withAlpha(0.06f), centre.x, ring.getBottom(), false));
    g.fillEllipse(ring);
    g.setColour(juce::Colour(0xff141518));
    g.fillEllipse(ring.reduced(2.0f));
}

void ledRing(juce::Graphics& g, juce::Point<float> centre, float radius, int leds, float position, bool fromCentre)
{
    // The sweep covers ±2.356 rad (about 270 degrees) with angle 0 at twelve o'clock, because the
    // point uses sin for x and -cos for y. leds must be at least 2, since every step divides by
    // leds - 1.
    const float start = -2.356f, end = 2.356f;
    // lit is the fractional LED index the position reaches. With 17 LEDs, middle is 8; position
    // 0.75 gives lit 12, so a centred ring lights 8 to 12, and position 0.25 gives lit 4, lighting
    // 4 to 8.
    const float lit = position * float(leds - 1);
    const float middle = float(leds - 1) * 0.5f;
    for (int i = 0; i < leds; ++i)
    {
        const float a = start + (end - start) * float(i) / float(leds - 1);
        const auto p = centre + juce::Point<float>(std::sin(a), -std::cos(a)) * radius;
        // The 0.01 margins let an LED whose index equals lit or middle exactly still count as on
        // despite float rounding.
        const bool on = fromCentre ? (lit >= middle ? (float(i) >= middle - 0.01f && float(i) <= lit + 0.01f)
                                                    : (float(i) <= middle + 0.01f && float(i) >= lit - 0.01f))
                                   : float(i) <= lit + 0.01f;
        lamp(g, p, 2.6f, palette::amber, on);
    }
}

void toneFrame(juce::Graphics& g, const Frame& f, Cached& base)
{
    base.drawAt(g);
    // Same centre as the seat in toneBase, with radius 47 sitting outside its 38 px seat; the
    // centred mode makes the ring grow both ways from the top LED.
    ledRing(g, { 179.0f, 57.0f }, 47.0f, 17, f.position(), true);
}

void toneBase(juce::Graphics& g)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, moduleWidth, 114.0f);
    moduleFace(g, area, 32);
    moduleTitle(g, "TONE", { 30.0f, 10.0f, 80.0f, 16.0f });
    knobSeat(g, { 179.0f, 57.0f }, 38.0f);
    smallCaption(g, "DARK", { 112.0f, 90.0f, 40.0f, 12.0f });
    smallCaption(g, "BRIGHT", { 206.0f, 90.0f, 44.0f, 12.0f });
    // The FLAT caption is centred on x 179 at the top edge, above the ring's middle LED where a
    // centred ring starts.
    smallCaption(g, "FLAT", { 159.0f, 0.0f, 40.0f, 10.0f });
    // A grille of vents at the right, where the tone stack would breathe.
    vents(g, { 258.0f, 22.0f, 64.0f, 70.0f }, 6);
}

void contourFrame(juce::Graphics& g, const Frame& f, Cached& base)
{
    base.drawAt(g);
    // Inverted, so position 1 gives a flat line and position 0 gives the deepest scoop.
    const float amount = 1.0f - f.position();
    // Must equal the screen rectangle drawn by contourBase.
    const juce::Rectangle<float> screen(30.0f, 22.0f, 132.0f, 70.0f);
    juce::Path curve;
    // 67 samples across the screen, each placed 6 px in from either side.
    for (int i = 0; i <= 66; ++i)
    {
        const float t = float(i) / 66.0f;
        // The scoop is a Gaussian bump centred on t = 0.5; the lift adds two smaller bumps near t
        // = 0.12 and t = 0.88 that raise the ends.
        const float scoop = amount * 0.75f * std::exp(-std::pow((t - 0.5f) / 0.17f, 2.0f));
        const float lift = amount * 0.18f * (std::exp(-std::pow((t - 0.12f) / 0.1f, 2.0f)) + std::exp(-std::pow((t - 0.88f) / 0.1f, 2.0f)));
        // Baseline sits at 45% of the screen height. Flat: y = 22 + 70 × 0.45 = 53.5 all along. At
        // position 0 the middle sample gets scoop 0.75 and almost no lift, so y = 22 + 70 × 0.9 =
        // 85.
        const float y = screen.getY() + screen.getHeight() * (0.45f + scoop * 0.6f - lift);
        const auto p = juce::Point<float>(screen.getX() + 6.0f + t * (screen.getWidth() - 12.0f), y);
        if (i == 0)
            curve.startNewSubPath(p);
        else
            curve.lineTo(p);
    }
    // The glow goes under the crisp stroke so the sharp amber line stays on top.
    glow(g, curve, palette::amber.withAlpha(0.6f), 4);
    g.setColour(palette::amber);
    g.strokePath(curve, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void contourBase(juce::Graphics& g)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, moduleWidth, 114.0f);
    moduleFace(g, area, 33);
    moduleTitle(g, "CONTOUR", { 262.0f, 8.0f, 74.0f, 14.0f });
    const juce::Rectangle<float> screen(30.0f, 22.0f, 132.0f, 70.0f);
    // The well is drawn 3 px larger than the screen so its rim frames the dark face filled next.
    well(g, screen.expanded(3.0f), 4.0f, juce::Colour(0xff0b0d0c));
    g.setColour(juce::Colour(0xff141a16));
    g.fillRoundedRectangle(screen, 3.0f);
    g.setColour(palette::amber.withAlpha(0.12f));
    // Five vertical lines at sixths and three horizontal lines at quarters, each kept 3 px off the
    // screen's edges.
    for (int i = 1; i < 6; ++i)
        g.fillRect(screen.getX() + screen.getWidth() * float(i) / 6.0f, screen.getY() + 3.0f, 1.0f, screen.getHeight() - 6.0f);
    for (int i = 1; i < 4; ++i)
        g.fillRect(screen.getX() + 3.0f, screen.getY() + screen.getHeight() * float(i) / 4.0f, screen.getWidth() - 6.0f, 1.0f);
    smallCaption(g, "LOW", { 30.0f, 94.0f, 30.0f, 10.0f });
    smallCaption(g, "MID", { 80.0f, 94.0f, 30.0f, 10.0f });
    smallCaption(g, "HIGH", { 132.0f, 94.0f, 30.0f, 10.0f });
    knobSeat(g, { 226.0f, 56.0f }, 44.0f);
    smallCaption(g, "FLAT", { 268.0f, 96.0f, 40.0f, 10.0f });
    smallCaption(g, "SCOOP", { 166.0f, 96.0f, 40.0f, 10.0f });
}

void distanceModule(juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> knob, float displayX,
                    juce::Rectangle<float> title)
{
    moduleFace(g, area, 34);
    moduleTitle(g, "DISTANCE", title);
    knobSeat(g, knob, 44.0f);
    // Caption places are relative to the knob's x so they follow it wherever the caller puts it;
    // only their y of 100 is fixed.
    smallCaption(g, "CLOSE", { knob.x - 61.0f, 100.0f, 40.0f, 10.0f });
    smallCaption(g, "FAR", { knob.x + 25.0f, 100.0f, 30.0f, 10.0f });
    well(g, { displayX, 13.0f, 148.0f, 88.0f }, 5.0f, juce::Colour(0xff0b0d0c));
}

void vuDial(juce::Graphics& g, const Frame& f, bool lit)
{
    const auto area = f.area();
    g.setGradientFill(lit ? juce::ColourGradient(juce::Colour(0xfff7dca4), area.getCentreX(), area.getBottom(),
                                                 juce::Colour(0xffc98d3e), area.getCentreX(), area.getY(), false)
                          : juce::ColourGradient(juce::Colour(0xff4a4640), area.getCentreX(), area.getBottom(),
                                                 juce::Colour(0xff2a2724), area.getCentreX(), area.getY(), false));
    g.fillRoundedRectangle(area, 4.0f);
    // The pivot lies below the dial face, so only the top of each tick's radius shows and the
    // scale reads as a shallow arc.
    const juce::Point<float> pivot(80.0f, 118.0f);
    const auto ink = lit ? juce::Colour(0xff2a1a0a) : juce::Colour(0xff121110);
    // Scale: -20 .. +3 VU, the red zone above 0.
    for (int i = 0; i <= 12; ++i)
    {
        // Thirteen ticks spread evenly over ±0.78 rad. Every third one (0, 3, 6, 9, 12) is longer
        // and thicker.
        const float a = -0.78f + 1.56f * float(i) / 12.0f;
        const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
        // Tick 9 sits at -0.78 + 1.56 × 0.75 = 0.39 rad, just at the start of the red arc drawn at
        // 0.4 below.
        const bool red = i >= 9;
        g.setColour(red ? (lit ? juce::Colour(0xffc0281c) : juce::Colour(0xff3a1a16)) : ink);
        g.drawLine(juce::Line<float>(pivot + dir * 88.0f, pivot + dir * (i % 3 == 0 ? 100.0f : 95.0f)), i % 3 == 0 ? 1.6f : 1.0f);
    }
    juce::Path arc;
    // The ink arc ends at 0.4 rad where the wider red arc, 2 px further out, takes over to 0.78.
    arc.addCentredArc(pivot.x, pivot.y, 88.0f, 88.0f, 0.0f, -0.78f, 0.4f, true);
    g.setColour(ink);
    g.strokePath(arc, juce::PathStrokeType(1.2f));
    juce::Path red;
    red.addCentredArc(pivot.x, pivot.y, 90.0f, 90.0f, 0.0f, 0.4f, 0.78f, true);
    g.setColour(lit ? juce::Colour(0xffc0281c) : juce::Colour(0xff3a1a16));
    g.strokePath(red, juce::PathStrokeType(4.0f));
    text(g, "VU", { 60.0f, 52.0f, 40.0f, 16.0f }, Face::brand, 14.0f, ink);
    text(g, "-20", { 6.0f, 30.0f, 26.0f, 10.0f }, Face::sansBold, 8.0f, ink);
    text(g, "0", { 104.0f, 14.0f, 16.0f, 10.0f }, Face::sansBold, 8.0f, ink);
    text(g, "+3", { 128.0f, 22.0f, 20.0f, 10.0f }, Face::sansBold, 8.0f, lit ? juce::Colour(0xffc0281c) : ink);
    // The clip LED's dark seat.
    lamp(g, { 140.0f, 61.0f }, 4.5f, palette::signalRed, false);
    // Glass.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.22f), 0.0f, 0.0f, juce::Colours::transparentWhite, 0.0f,
                                           area.getHeight() * 0.5f, false));
    // A white-to-clear highlight over the top 45% of the face.
    g.fillRoundedRectangle(area.reduced(2.0f).withHeight(area.getHeight() * 0.45f), 3.0f);
    g.setColour(palette::lineDark);
    g.drawRoundedRectangle(area.reduced(0.5f), 4.0f, 1.0f);
}

void vuNeedle(juce::Graphics& g, const Frame& f)
{
    const juce::Point<float> pivot(80.0f, 118.0f);
    // Uses the same pivot and angle mapping as vuDial's ticks, so position 0.75 puts the needle on
    // the first red tick.
    const float a = -0.78f + 1.56f * f.position();
    const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
    juce::Path needle;
    // The needle starts 24 px out from the pivot, leaving its root under the hub drawn last.
    needle.startNewSubPath(pivot + dir * 24.0f);
    needle.lineTo(pivot + dir * 98.0f);
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    // The shadow copy is shifted 2 px right and down and stroked before the needle so the needle
    // covers it.
    g.strokePath(needle, juce::PathStrokeType(2.0f), juce::AffineTransform::translation(2.0f, 2.0f));
    g.setColour(juce::Colour(0xff161210));
    g.strokePath(needle, juce::PathStrokeType(1.4f));
    g.setColour(juce::Colour(0xff101010));
    // The hub is centred at y 108, 10 px above the pivot.
    g.fillEllipse(juce::Rectangle<float>(30.0f, 14.0f).withCentre({ pivot.x, 100.0f + 8.0f }));
}

void muteSwitch(juce::Graphics& g, const Frame& f, bool on)
{
    const auto area = f.area();
    const juce::Point<float> c(area.getCentreX(), 34.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffa9aeb6), c.x - 12.0f, c.y - 12.0f, juce::Colour(0xff3c4047), c.x + 12.0f,
                                           c.y + 12.0f, false));
    g.fillEllipse(juce::Rectangle<float>(26.0f, 26.0f).withCentre(c));
    g.setColour(palette::lineDark);
    g.drawEllipse(juce::Rectangle<float>(26.0f, 26.0f).withCentre(c), 1.0f);
    // The lever points up 22 px when on and down 22 px when off.
    const auto tip = c.translated(0.0f, on ? -22.0f : 22.0f);
    juce::Path lever;
    lever.startNewSubPath(c);
    lever.lineTo(tip);
    g.setColour(palette::lineDark);
    // A 7 px dark stroke under the 5 px metal stroke leaves a 1 px outline on each side.
    g.strokePath(lever, juce::PathStrokeType(7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The gradient runs across x, since the lever is vertical, shading it from left to right.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe3e6ea), c.x - 3.0f, 0.0f, juce::Colour(0xff6b7078), c.x + 3.0f, 0.0f, false));
    g.strokePath(lever, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillEllipse(juce::Rectangle<float>(9.0f, 9.0f).withCentre(tip));
    lamp(g, { area.getCentreX(), 64.0f }, 4.0f, on ? palette::signalGreen : palette::signalRed, ! on);
}

PictureRecipe knobStrip(const char* file, int size, int frames, Layout layout, KnobLook look)
{
    // look is captured by value, so the returned recipe still holds it after this call returns.
    // Each square frame is inset 2 px before the knob is painted.
    return filmStrip(file, size, size, frames, layout, [look](juce::Graphics& g, const Frame& f) {
        paintKnob(g, f.area().reduced(2.0f), f.position(), look);
    });
}

void smallCaptionLeft(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area)
{
    text(g, s, area, Face::sansBold, 8.5f, palette::labelMuted, juce::Justification::centredLeft, 0.16f);
}

void laminateBoard(juce::Graphics& g, const juce::Path& shape, int seed, float shade)
{
    // The saved state restores the clip when s goes out of scope, so the caller's clip is
    // untouched.
    juce::Graphics::ScopedSaveState s(g);
    // Clipping to the shape makes the rectangle fill and specks take the shape's outline.
    g.reduceClipRegion(shape);
    const auto box = shape.getBounds();
    g.setColour(laminate.withMultipliedBrightness(shade));
    g.fillRect(box);
    Grain grain(seed);
    // One speck per 14 square pixels of the bounds: a 140 × 100 board gets 1000. Each speck draws
    // four values from grain: shade, alpha, x and y.
    const int specks = int(box.getWidth() * box.getHeight() / 14.0f);
    for (int i = 0; i < specks; ++i)
    {
        g.setColour((grain.next() > 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha(0.04f + grain.next() * 0.05f));
        g.fillRect(box.getX() + grain.next() * box.getWidth(), box.getY() + grain.next() * box.getHeight(), 1.0f, 1.0f);
    }
}

void extrusion(juce::Graphics& g, juce::Rectangle<float> bar, bool vertical)
{
    // Vertical bars shade from left to right and horizontal bars from top to bottom, each with a
    // bright band added at 40%.
    juce::ColourGradient metal = vertical
                                     ? juce::ColourGradient(juce::Colour(0xff6c7178), bar.getX(), 0.0f, juce::Colour(0xff2c2f33), bar.getRight(), 0.0f, false)
                                     : juce::ColourGradient(juce::Colour(0xffb4b9c0), 0.0f, bar.getY(), juce::Colour(0xff3e4247), 0.0f, bar.getBottom(), false);
    metal.addColour(0.4, juce::Colour(0xffd6dade));
    g.setGradientFill(metal);
    g.fillRect(bar);
    g.setColour(palette::lineDark.withAlpha(0.8f));
    g.drawRect(bar, 0.8f);
}

void ballCorner(juce::Graphics& g, juce::Point<float> c, float r)
{
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 5, { 1, 2 }).drawForRectangle(
        g, juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(c).toNearestInt());
    // A radial gradient whose centre is set up and left of the ball's centre, so the highlight
    // falls there and darkens toward the lower right.
    juce::ColourGradient chrome(juce::Colours::white, c.x - r * 0.4f, c.y - r * 0.5f, juce::Colour(0xff2a2c30), c.x + r, c.y + r, true);
    chrome.addColour(0.35, juce::Colour(0xffb8bec6));
    chrome.addColour(0.7, juce::Colour(0xff50555c));
    g.setGradientFill(chrome);
    g.fillEllipse(juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(c));
    // The plate it holds the case's corner with.
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.drawEllipse(juce::Rectangle<float>(r * 2.0f, r * 2.0f).withCentre(c), 1.0f);
}

void rackRail(juce::Graphics& g, juce::Rectangle<float> rail)
{
    extrusion(g, rail, true);
    // Holes every 15 px from 8 px below the top, stopping before 6 px from the bottom. A rail at y
    // 0, 60 high, gets holes at 8, 23, 38 and 53, since 53 is still below 54.
    for (float y = rail.getY() + 8.0f; y < rail.getBottom() - 6.0f; y += 15.0f)
    {
        g.setColour(juce::Colour(0xff0b0b0c));
        g.fillRect(rail.getCentreX() - 2.5f, y, 5.0f, 5.0f);
    }
}

void listBed(juce::Graphics& g, juce::Rectangle<float> area, float currentTop, float pitch)
{
    g.setColour(felt);
    g.fillRect(area);
    // A fixed seed 17 with 9000 specks, each taking five values from grain.
    Grain grain(17);
    for (int i = 0; i < 9000; ++i)
    {
        g.setColour((grain.next() > 0.5f ? juce::Colours::white : juce::Colours::black).withAlpha(0.03f + grain.next() * 0.03f));
        g.fillRect(grain.next() * area.getWidth(), grain.next() * area.getHeight(), 1.0f + grain.next(), 1.0f);
    }
    // Row places: the middle one (currentTop, 150 high) is the current item.
    const float gap = (pitch - 150.0f) * 0.5f;
    for (float y : { currentTop - gap, currentTop + 150.0f + gap })
    {
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        // Each divider is a dark line with a faint light line just under it, inset 14 px from both
        // sides.
        g.fillRect(14.0f, y - 1.0f, area.getWidth() - 28.0f, 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.06f));
        g.fillRect(14.0f, y, area.getWidth() - 28.0f, 1.0f);
    }
    // The highlight starts 13 px above the row and is 176 high, so it ends 13 px below it; it
    // stays between the dividers only while gap is over 13.
    const juce::Rectangle<float> current(8.0f, currentTop - 13.0f, area.getWidth() - 16.0f, 176.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2c2f36), 0.0f, current.getY(), juce::Colour(0xff23252b), 0.0f, current.getBottom(), false));
    g.fillRoundedRectangle(current, 8.0f);
    g.setColour(palette::amber.withAlpha(0.55f));
    g.drawRoundedRectangle(current.reduced(0.5f), 8.0f, 1.2f);
    juce::Path edge;
    edge.addRoundedRectangle(current, 8.0f);
    glow(g, edge, palette::amber.withAlpha(0.12f), 10);
}

void listMask(juce::Graphics& g, juce::Rectangle<float> area, float fade)
{
    // Top and bottom bands of height fade run from 0.85 black at the outer edge to clear inward.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.85f), 0.0f, 0.0f, juce::Colours::black.withAlpha(0.0f), 0.0f,
                                           fade, false));
    g.fillRect(area.withHeight(fade));
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.0f), 0.0f, area.getBottom() - fade,
                                           juce::Colours::black.withAlpha(0.85f), 0.0f, area.getBottom(), false));
    g.fillRect(area.withTop(area.getBottom() - fade));
    // The inner shadow of the opening.
    for (int i = 0; i < 8; ++i)
    {
        g.setColour(juce::Colours::black.withAlpha(0.12f));
        g.drawRect(area.reduced(float(i)), 1.0f);
    }
}

void informationPanel(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    g.setColour(juce::Colour(0xff16171b));
    g.fillRect(area);
    // The plate is inset 6 px, leaving the dark fill as a border around it.
    plate(g, area.reduced(6.0f), 8.0f, juce::Colour(0xff202227), 23);
    engraved(g, "CABINET INFO", { 70.0f, 26.0f, 260.0f, 28.0f }, Face::sansBold, 13.0f, palette::labelOnDark, juce::Justification::centredLeft, 0.3f);
    g.setColour(palette::amber.withAlpha(0.6f));
    g.fillRect(20.0f, 74.0f, area.getWidth() - 40.0f, 1.5f);
    // The title's place (60, 114), the studio's line, the description's well (36, 280).
    well(g, { 28.0f, 268.0f, area.getWidth() - 56.0f, area.getHeight() - 290.0f }, 6.0f, juce::Colour(0xff111215));
    g.setColour(juce::Colours::white.withAlpha(0.08f));
    g.fillRect(60.0f, 226.0f, 234.0f, 1.0f);
}
} // namespace zavori::artgen::arcade
