/*
 * Implements the knob drawing declared in Knob.h and the knob film strips built from it. paintKnob
 * squares its area, derives the radii and pointer angle from the KnobLook, then paints in layers:
 * scale ticks, dim track and lit value arc, then paintKnobCap for the body, then the pointer on
 * top. knobStrip wraps paintKnob in a film-strip recipe, with each frame's position supplied by
 * the frame. knobPictures returns an empty list, and knobPreviews returns two strips.
 */
#include "Catalogue.h"
#include "Knob.h"
#include "Style.h"

namespace zavori::artgen
{
using namespace style;

void paintKnobCap(juce::Graphics& g, juce::Point<float> c, float bodyRadius, juce::Colour capColour)
{
    // Body: shadow, knurled skirt, then the cap with its sheen.
    const auto body = juce::Rectangle<float>(bodyRadius * 2.0f, bodyRadius * 2.0f).withCentre(c);
    juce::Path bodyShape;
    bodyShape.addEllipse(body);
    // The blur is at least 2, and the offset is 7% of the radius plus 1 downward; a radius of 28
    // gives a blur of 4 and an offset of 2.
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), juce::jmax(2, int(bodyRadius * 0.17f)),
                     { 0, int(bodyRadius * 0.07f) + 1 })
        .drawForPath(g, bodyShape);
    g.setGradientFill(juce::ColourGradient(capColour.brighter(0.35f), body.getX(), body.getY(), capColour.darker(0.8f),
                                           body.getRight(), body.getBottom(), false));
    g.fillEllipse(body);

    // 36 knurl lines, one every 10 degrees, from 86% to 99% of the radius. The sin and −cos
    // direction measures angles clockwise from 12 o'clock in y-down coordinates.
    const int knurls = 36;
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    for (int i = 0; i < knurls; ++i)
    {
        const float a = float(i) * juce::MathConstants<float>::twoPi / float(knurls);
        const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
        g.drawLine(juce::Line<float>(c + dir * bodyRadius * 0.86f, c + dir * bodyRadius * 0.99f),
                   juce::jmax(0.6f, bodyRadius * 0.03f));
    }

    // The cap is inset by 16% of the radius, so the darker skirt shows as a ring around it.
    const auto cap = body.reduced(bodyRadius * 0.16f);
    g.setGradientFill(juce::ColourGradient(capColour.brighter(0.5f), cap.getX(), cap.getY(), capColour.darker(0.5f),
                                           cap.getRight(), cap.getBottom(), false));
    g.fillEllipse(cap);
    // A sheen that fades from faint white at the cap's top to transparent at its centre.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.18f), c.x, cap.getY(),
                                           juce::Colours::transparentWhite, c.x, c.y, false));
    g.fillEllipse(cap.reduced(cap.getWidth() * 0.06f));
    g.setColour(style::palette::lineDark.withAlpha(0.9f));
    g.drawEllipse(body, juce::jmax(0.8f, bodyRadius * 0.03f));
}

void paintKnob(juce::Graphics& g, juce::Rectangle<float> area, float position, const KnobLook& look)
{
    // The knob uses the largest centred square, so a 100 x 80 area gives an 80 x 80 knob.
    area = area.withSizeKeepingCentre(juce::jmin(area.getWidth(), area.getHeight()),
                                      juce::jmin(area.getWidth(), area.getHeight()));
    const auto c = area.getCentre();
    const float r = area.getWidth() * 0.5f;
    const float scaleRadius = r * 0.96f;
    // The body shrinks to 70% when a scale or value arc must fit around it, and grows to 92%
    // otherwise.
    const float bodyRadius = r * (look.ticks > 0 || look.valueArc ? 0.70f : 0.92f);
    // With the default ±2.356 range, position 0.5 gives angle 0 (12 o'clock) and 0.3 gives about
    // −0.942.
    const float angle = look.startAngle + position * (look.endAngle - look.startAngle);

    auto arc = [&](float from, float to, float radius, float thickness, juce::Colour colour) {
        juce::Path p;
        p.addCentredArc(c.x, c.y, radius, radius, 0.0f, from, to, true);
        g.setColour(colour);
        g.strokePath(p, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    // Scale: tick marks with a dim track, and the lit value arc.
    if (look.ticks > 0)
        for (int i = 0; i < look.ticks; ++i)
        {
            // The ticks span the full range, including both ends; 11 ticks are about 0.471 radians
            // apart.
            const float a = look.startAngle + float(i) / float(look.ticks - 1) * (look.endAngle - look.startAngle);
            // The two ends are major ticks, and so is the middle one when the count is odd; 9
            // ticks give majors at 0, 4 and 8.
            const bool major = i == 0 || i == look.ticks - 1 || (look.ticks % 2 == 1 && i == look.ticks / 2);
            const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
            g.setColour(palette::labelMuted.withAlpha(major ? 1.0f : 0.7f));
            g.drawLine(juce::Line<float>(c + dir * (scaleRadius - r * (major ? 0.16f : 0.11f)), c + dir * scaleRadius),
                       juce::jmax(1.0f, r * (major ? 0.05f : 0.035f)));
        }

    if (look.valueArc)
    {
        // The arc lies 0.09 r outside the body, inside the ticks, which start at 0.80 r.
        const float arcRadius = bodyRadius + r * 0.09f;
        const float arcWidth = juce::jmax(1.5f, r * 0.06f);
        // The full-range dim track is drawn first, and the lit part is drawn over it.
        arc(look.startAngle, look.endAngle, arcRadius, arcWidth, palette::lineDark.withAlpha(0.9f));
        // With a centre detent, the lit arc grows from the middle of the range in either
        // direction. The jmin and jmax below keep the arc's angles in increasing order.
        const float from = look.centreDetent ? 0.5f * (look.startAngle + look.endAngle) : look.startAngle;
        // Within 0.01 radians of the start, for example a centred pan knob, no lit arc or glow is
        // drawn.
        if (std::abs(angle - from) > 0.01f)
        {
            juce::Path lit;
            lit.addCentredArc(c.x, c.y, arcRadius, arcRadius, 0.0f, juce::jmin(from, angle), juce::jmax(from, angle), true);
            juce::Path stroked;
            juce::PathStrokeType(arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath(stroked, lit);
            glow(g, stroked, palette::amber.withAlpha(0.55f), juce::jmax(2, int(r * 0.12f)));
            arc(juce::jmin(from, angle), juce::jmax(from, angle), arcRadius, arcWidth, palette::amber);
        }
    }

    // The cap is drawn after the scale and arc; since it reaches only to bodyRadius, it covers
    // neither of them.
    paintKnobCap(g, c, bodyRadius, look.cap);

    // Pointer: a bright line from near the centre to the cap's edge.
    const auto dir = juce::Point<float>(std::sin(angle), -std::cos(angle));
    g.setColour(look.pointer);
    // The pointer runs from 25% to 80% of the body radius and is at least 1.5 pixels thick.
    g.drawLine(juce::Line<float>(c + dir * bodyRadius * 0.25f, c + dir * bodyRadius * 0.80f), juce::jmax(1.5f, r * 0.07f));
}

namespace
{
/** A knob film strip: frame k shows the knob at k / (frames - 1). */
PictureRecipe knobStrip(const char* file, int frameSize, int frames, Layout layout, KnobLook look)
{
    // Each frame's knob is inset by 1 pixel from the frame.
    return filmStrip(file, frameSize, frameSize, frames, layout,
                     [=](juce::Graphics& g, const Frame& f) { paintKnob(g, f.area().reduced(1.0f), f.position(), look); });
}

KnobLook panLook()
{
    // The default look, with the lit arc growing from 12 o'clock.
    KnobLook look;
    look.centreDetent = true;
    return look;
}
} // namespace

PictureList knobPictures()
{
    return {};
}

PictureList knobPreviews()
{
    // An 80-pixel knob in 31 stacked frames, and a 64-pixel pan knob in 21 frames side by side.
    return {
        knobStrip("preview_knob.png", 80, 31, Layout::stacked, KnobLook()),
        knobStrip("preview_knob_pan.png", 64, 21, Layout::sideBySide, panLook()),
    };
}
} // namespace zavori::artgen
