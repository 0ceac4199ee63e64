/*
 * Provides the shared drawing helpers the picture recipes build on: brushed metal, bevels, plates
 * and wells, screws, glows, arrows, buttons, lamps, chain links, vents and text. Composite helpers
 * layer the simpler ones. plate and well clip to a rounded shape, fill it and then bevel it
 * outside the clip. buttonBody does the same for a button, and buttonFace returns the rectangle
 * that matches its shifted body, so callers use the two together. Texture comes from a Grain
 * seeded by the caller, and engraved draws text three times to fake a cut-in look.
 */
#include "Style.h"

namespace zavori::artgen::style
{
void brushed(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, int seed, float strength)
{
    // Grain values are drawn in a fixed order, two per row and then four per streak, so a change
    // in the area's height also shifts every streak.
    Grain grain(seed);
    // Rows cover every pixel row the area touches: y 10.5 to 20.2 gives rows 10 through 20.
    const auto top = int(std::floor(area.getY()));
    const auto bottom = int(std::ceil(area.getBottom()));

    g.setColour(base);
    g.fillRect(area);

    // Slow drift plus fine per-row grain: what a brushed sheet looks like under a soft light.
    float drift = 0.0f;
    for (int y = top; y < bottom; ++y)
    {
        // drift is a running blend that keeps 92% of the previous row's value and adds 8% of new
        // grain. n then mixes 60% drift with 40% fresh grain, so neighbouring rows vary slowly
        // with fine noise on top.
        drift = drift * 0.92f + grain.signedNext() * 0.08f;
        const float n = drift * 0.6f + grain.signedNext() * 0.4f;
        // Positive n lightens and negative n darkens, with dark weighted 2.0 against light's 1.6.
        // For example, n 0.5 at strength 0.05 gives white at alpha 0.04.
        g.setColour(n > 0 ? juce::Colours::white.withAlpha(n * strength * 1.6f)
                          : juce::Colours::black.withAlpha(-n * strength * 2.0f));
        g.fillRect(area.getX(), float(y), area.getWidth(), 1.0f);
    }

    // A few longer scratches of the brush.
    const int streaks = int(area.getWidth() * area.getHeight() / 900.0f);
    for (int i = 0; i < streaks; ++i)
    {
        const float x = area.getX() + grain.next() * area.getWidth();
        const float y = area.getY() + grain.next() * area.getHeight();
        const float length = 10.0f + grain.next() * area.getWidth() * 0.3f;
        const bool light = grain.next() > 0.5f;
        g.setColour((light ? juce::Colours::white : juce::Colours::black).withAlpha(strength * (light ? 0.9f : 1.1f)));
        // Streaks can run past the area's right edge; plate and buttonBody clip to their shape
        // before calling brushed.
        g.fillRect(x, std::floor(y), length, 1.0f);
    }

    // Light from above.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.06f), 0.0f, area.getY(),
                                           juce::Colours::black.withAlpha(0.10f), 0.0f, area.getBottom(), false));
    g.fillRect(area);
}

void bevel(juce::Graphics& g, juce::Rectangle<float> area, float corner, bool raised, float strength)
{
    const auto rim = area.reduced(1.0f);
    const auto light = juce::Colours::white.withAlpha(0.20f * strength);
    const auto dark = juce::Colours::black.withAlpha(0.35f * strength);

    // A raised bevel goes light at the top to dark at the bottom, and a sunken one the other way
    // round; the inner corner shrinks by 1 but never below 0.
    g.setGradientFill(juce::ColourGradient(raised ? light : dark, 0.0f, rim.getY(),
                                           raised ? dark : light, 0.0f, rim.getBottom(), false));
    g.drawRoundedRectangle(rim.reduced(0.5f), juce::jmax(0.0f, corner - 1.0f), 1.0f);

    // A dark outline on the outer edge; its alpha is capped at 0.85 when strength is above 1.
    g.setColour(palette::lineDark.withAlpha(0.85f * juce::jmin(1.0f, strength)));
    g.drawRoundedRectangle(area.reduced(0.5f), corner, 1.0f);
}

void plate(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour base, int seed)
{
    juce::Path shape;
    shape.addRoundedRectangle(area, corner);
    {
        // The saved state undoes the clip on scope exit, so the bevel drawn afterwards is not
        // clipped to the shape.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(shape);
        brushed(g, area, base, seed);
    }
    bevel(g, area, corner, true);
}

void well(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour base)
{
    juce::Path shape;
    shape.addRoundedRectangle(area, corner);
    g.setColour(base);
    g.fillPath(shape);
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(shape);
        // The inner shadow depth is the smaller of 6 px and 35% of the height: a 100 px vent slot
        // gets 6 px and a 10 px tall well gets 3.5 px.
        const float depth = juce::jmin(6.0f, area.getHeight() * 0.35f);
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.55f), 0.0f, area.getY(),
                                               juce::Colours::transparentBlack, 0.0f, area.getY() + depth, false));
        g.fillRect(area);
    }
    bevel(g, area, corner, false, 0.9f);
}

void screw(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto head = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    // A shadow disc 1 px larger than the head, dropped 0.6 px.
    g.fillEllipse(head.expanded(1.0f).translated(0.0f, 0.6f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffb7bcc4), head.getX(), head.getY(),
                                           juce::Colour(0xff4a4e55), head.getRight(), head.getBottom(), false));
    g.fillEllipse(head);
    g.setColour(palette::lineDark.withAlpha(0.8f));
    g.drawEllipse(head, 0.8f);

    juce::Path slot;
    // The slot is a cross built around the origin with arms 1.5 radii long. It is rotated first
    // and then moved to the centre; doing it the other way would rotate the cross around the
    // origin instead of its centre.
    slot.addRectangle(-radius * 0.75f, -radius * 0.14f, radius * 1.5f, radius * 0.28f);
    slot.addRectangle(-radius * 0.14f, -radius * 0.75f, radius * 0.28f, radius * 1.5f);
    g.setColour(palette::lineDark.withAlpha(0.75f));
    g.fillPath(slot, juce::AffineTransform::rotation(slotAngle).translated(centre));
}

void glow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius)
{
    // A drop shadow with zero offset spreads evenly on all sides, which draws a halo around the
    // shape.
    juce::DropShadow(colour, radius, {}).drawForPath(g, shape);
}

void glowingArrow(juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width, juce::Colour colour)
{
    juce::Path p;
    // The head is 2.6 times the shaft width and 2 times the width long.
    p.addArrow({ from, to }, width, width * 2.6f, width * 2.0f);
    glow(g, p, colour.withAlpha(0.45f), 3);
    g.setColour(colour);
    g.fillPath(p);
}

void buttonBody(juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed)
{
    // A released button casts a 1 px shadow below and loses its bottom pixel; a pressed one loses
    // its top pixel instead, so it appears pushed down. buttonFace applies the same trims.
    if (!pressed)
    {
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillRoundedRectangle(area.translated(0.0f, 1.0f), corner);
        area = area.withTrimmedBottom(1.0f);
    }
    else
    {
        area = area.withTrimmedTop(1.0f);
    }

    juce::Path shape;
    shape.addRoundedRectangle(area, corner);
    {
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(shape);
        brushed(g, area, pressed ? palette::anthraciteDark : palette::anthraciteLight, 7, 0.03f);
        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(pressed ? 0.0f : 0.10f), 0.0f, area.getY(),
                                               juce::Colours::black.withAlpha(pressed ? 0.0f : 0.25f), 0.0f,
                                               area.getBottom(), false));
        g.fillRect(area);
    }
    // Raised when released and sunken when pressed.
    bevel(g, area, corner, !pressed);
}

juce::Rectangle<float> buttonFace(juce::Rectangle<float> area, bool pressed)
{
    // For an area from y 2 to 30, the released face runs 2 to 29 and the pressed face 3 to 30.
    return area.withTrimmedTop(pressed ? 1.0f : 0.0f).withTrimmedBottom(pressed ? 0.0f : 1.0f);
}

void chainLinks(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    // Every size scales with the box height s: each link is 0.48s by 0.27s, offset 0.15s either
    // side of the centre, and the pair is rotated -0.6 rad around the box centre.
    const float s = box.getHeight();
    juce::Path links;
    const auto link = juce::Rectangle<float>(s * 0.48f, s * 0.27f);
    links.addRoundedRectangle(link.withCentre(box.getCentre().translated(-s * 0.15f, 0.0f)), s * 0.13f);
    links.addRoundedRectangle(link.withCentre(box.getCentre().translated(s * 0.15f, 0.0f)), s * 0.13f);
    links.applyTransform(juce::AffineTransform::rotation(-0.6f, box.getCentreX(), box.getCentreY()));
    juce::Path stroked;
    // Filling the stroked outline instead of the closed shapes draws the links as rings; the
    // stroke is never thinner than 1.2 px.
    juce::PathStrokeType(juce::jmax(1.2f, s * 0.09f)).createStrokedPath(stroked, links);
    glow(g, stroked, colour.withAlpha(0.6f), 3);
    g.setColour(colour);
    g.fillPath(stroked);
}

void lamp(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool lit)
{
    // The bezel is 1.3 times the lens diameter, giving a dark ring around it.
    const auto bezel = juce::Rectangle<float>(radius * 2.6f, radius * 2.6f).withCentre(centre);
    const auto lens = juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre);

    g.setGradientFill(juce::ColourGradient(palette::lineDark, 0.0f, bezel.getY(),
                                           juce::Colour(0xff5a5e66), 0.0f, bezel.getBottom(), false));
    g.fillEllipse(bezel);

    if (lit)
    {
        juce::Path halo;
        halo.addEllipse(lens);
        // The glow radius is at least 2: lamp radius 4 gives 6 and radius 7 gives 11.
        glow(g, halo, colour.withAlpha(0.85f), juce::jmax(2, int(radius * 1.6f)));
        // Radial gradients centred up and to the left of the middle, so the lens looks domed.
        g.setGradientFill(juce::ColourGradient(colour.brighter(0.9f), centre.x - radius * 0.3f, centre.y - radius * 0.3f,
                                               colour.darker(0.3f), centre.x + radius, centre.y + radius, true));
    }
    else
    {
        // Unlit, the lens keeps its hue but drops to 45% brightness and 60% saturation at the
        // highlight, and 18% brightness at the edge.
        g.setGradientFill(juce::ColourGradient(colour.withMultipliedBrightness(0.45f).withMultipliedSaturation(0.6f),
                                               centre.x - radius * 0.3f, centre.y - radius * 0.3f,
                                               colour.withMultipliedBrightness(0.18f), centre.x + radius,
                                               centre.y + radius, true));
    }
    g.fillEllipse(lens);

    // A small highlight above and left of the centre, stronger when lit.
    g.setColour(juce::Colours::white.withAlpha(lit ? 0.55f : 0.18f));
    g.fillEllipse(juce::Rectangle<float>(radius * 0.7f, radius * 0.45f)
                      .withCentre(centre.translated(-radius * 0.25f, -radius * 0.45f)));
}

void text(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, Face face, float height,
          juce::Colour colour, juce::Justification justification, float tracking)
{
    g.setColour(colour);
    g.setFont(fontFor(face, height).withExtraKerningFactor(tracking));
    // Squeezed rather than cut when a label is too long for its place.
    g.drawFittedText(s, area.getSmallestIntegerContainer(), justification, 1, 0.7f);
}

void engraved(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, Face face, float height,
              juce::Colour colour, juce::Justification justification, float tracking)
{
    // A faint white copy 1 px below and a dark copy 0.6 px above, then the text itself, which
    // reads as lettering cut into the panel.
    text(g, s, area.translated(0.0f, 1.0f), face, height, juce::Colours::white.withAlpha(0.10f), justification, tracking);
    text(g, s, area.translated(0.0f, -0.6f), face, height, juce::Colours::black.withAlpha(0.55f), justification, tracking);
    text(g, s, area, face, height, colour, justification, tracking);
}

void vents(juce::Graphics& g, juce::Rectangle<float> area, int count)
{
    // Each slot takes 40% of its cell, starting 30% in: 116 px over 8 slots gives a 14.5 px pitch
    // and 5.8 px slots. With count 0 nothing is drawn.
    const float pitch = area.getWidth() / float(count);
    for (int i = 0; i < count; ++i)
    {
        const auto slot = juce::Rectangle<float>(area.getX() + pitch * float(i) + pitch * 0.3f, area.getY(),
                                                 pitch * 0.4f, area.getHeight());
        // A corner of half the slot width rounds both ends fully.
        well(g, slot, slot.getWidth() * 0.5f, juce::Colour(0xff0b0c0d));
    }
}
} // namespace zavori::artgen::style
