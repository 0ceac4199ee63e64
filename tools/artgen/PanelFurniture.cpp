/*
 * Draws the furniture of a page background from the integer boxes in SimulationLayout.h. rect
 * turns a box into float coordinates, and every seat function draws from the box its control uses,
 * so the seat and the control line up. faceplate covers the page, section lays a plate under a
 * group, and knobSeat, meterWell, meterPair, recess and lightInset draw under single controls.
 * ledColour is the one colour table for both the dark segments here and the lit LED pictures.
 */
#include "PanelFurniture.h"

#include "Knob.h"

namespace zavori::artgen::panel
{
using namespace style;

juce::Rectangle<float> rect(const layout::Box& b)
{
    // Converts each field to float without rounding or offset.
    return { float(b.x), float(b.y), float(b.w), float(b.h) };
}

namespace
{
// Each rack ear is 34 pixels wide, one at each side.
constexpr float earWidth = 34.0f;

void rackEar(juce::Graphics& g, juce::Rectangle<float> ear, int seed)
{
    plate(g, ear, 2.0f, palette::anthraciteDark, seed);
    // Two holes, 40 pixels in from the ear's top and bottom. Each hole is half the ear width by
    // 0.28 of it: 17 by 9.52 for a 34-wide ear.
    for (float y : { ear.getY() + 40.0f, ear.getBottom() - 40.0f })
        well(g, juce::Rectangle<float>(ear.getWidth() * 0.5f, ear.getWidth() * 0.28f).withCentre({ ear.getCentreX(), y }),
             ear.getWidth() * 0.14f, juce::Colour(0xff08090a));
}
} // namespace

void faceplate(juce::Graphics& g, juce::Rectangle<float> page, int seed)
{
    brushed(g, page, palette::anthraciteDark.brighter(0.08f), seed);
    // The page and each ear get different seeds (seed, +1, +2), so their textures differ.
    rackEar(g, page.withWidth(earWidth), seed + 1);
    // Trimming all but 34 pixels from the left leaves the rightmost 34.
    rackEar(g, page.withTrimmedLeft(page.getWidth() - earWidth), seed + 2);
    const auto front = page.reduced(earWidth, 0.0f);
    bevel(g, front, 0.0f, true, 0.8f);
    // Each screw sits 14 pixels in from its front corner toward the page centre. The last argument
    // is taken from the corner's position, so it differs per corner: a front top-left at (34, 0)
    // gives 0.34.
    for (auto corner : { front.getTopLeft(), front.getTopRight(), front.getBottomLeft(), front.getBottomRight() })
        screw(g, corner + juce::Point<float>(corner.x < page.getCentreX() ? 14.0f : -14.0f, corner.y < page.getCentreY() ? 14.0f : -14.0f),
              5.0f, corner.x * 0.01f + corner.y * 0.02f);
}

void section(juce::Graphics& g, const layout::Section& s, int seed)
{
    const auto area = rect(s.bounds);
    // The shadow is drawn first so the plate covers all of it except the blurred edge and the
    // 2-pixel drop below.
    juce::DropShadow(juce::Colours::black.withAlpha(0.45f), 6, { 0, 2 }).drawForRectangle(g, area.toNearestInt());
    plate(g, area, 6.0f, palette::anthracite, seed);
    if (s.title != nullptr)
    {
        // The title band is 16 pixels high, starting one pixel below the plate's top.
        const auto titleArea = area.withHeight(16.0f).translated(0.0f, 1.0f);
        engraved(g, s.title, titleArea, Face::sansBold, 10.5f, palette::labelOnDark.withAlpha(0.85f),
                 juce::Justification::centred, 0.22f);
    }
}

void caption(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float height,
             juce::Justification justification, juce::Colour colour)
{
    engraved(g, s, area, Face::sansBold, height, colour, justification, 0.12f);
}

void knobSeat(juce::Graphics& g, const layout::Knob& k)
{
    const auto geometry = layout::geometryOf(k.bounds);
    const juce::Point<float> c(geometry.centreX, geometry.centreY);
    const float r = geometry.radius;

    // JUCE's default rotary travel: 0.8 pi either side of twelve o'clock.
    const float start = -0.8f * juce::MathConstants<float>::pi;
    const float end = 0.8f * juce::MathConstants<float>::pi;
    const int ticks = 11;
    for (int i = 0; i < ticks; ++i)
    {
        // The travel is split into 10 equal steps of 0.16 pi; i = 5 gives an angle of 0, straight
        // up.
        const float a = start + float(i) / float(ticks - 1) * (end - start);
        // The major ticks are i = 0, 5 and 10: both ends and the middle.
        const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
        g.setColour(palette::labelMuted.withAlpha(major ? 0.95f : 0.6f));
        // Ticks start 2 pixels outside the knob radius and end 6.5 out (major) or 4.5 out (minor).
        g.drawLine(juce::Line<float>(c + dir * (r + 2.0f), c + dir * (r + (major ? 6.5f : 4.5f))), major ? 1.6f : 1.1f);
    }

    // The groove the look-and-feel's value arc lights.
    juce::Path groove;
    // The groove uses the same start and end as the ticks, at radius r - 1.6.
    groove.addCentredArc(c.x, c.y, r - 1.6f, r - 1.6f, 0.0f, start, end, true);
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.strokePath(groove, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colours::white.withAlpha(0.06f));
    // A faint one-pixel lip shifted 1.2 down, drawn over the dark groove.
    g.strokePath(groove, juce::PathStrokeType(1.0f), juce::AffineTransform::translation(0.0f, 1.2f));

    // The cap is 0.76 of the radius, leaving the groove visible around it.
    paintKnobCap(g, c, r * 0.76f, juce::Colour(0xff34373c));

    if (k.caption != nullptr)
    {
        // This works out to c.y + r + 3, just below the knob circle: a centre at y 40 with r 20
        // puts the caption at 63. The caption area extends 14 pixels past the box on each side.
        const float captionTop = float(k.bounds.y) + (c.y - float(k.bounds.y)) + r + 3.0f;
        caption(g, k.caption, { float(k.bounds.x) - 14.0f, captionTop, float(k.bounds.w) + 28.0f, 14.0f }, 10.0f);
    }
}

juce::Colour ledColour(MeterKind kind, int led)
{
    // Reduction meters use one colour for every position. Signal meters use red at 0, one orange
    // for 1 to 4, and green from 5 on.
    if (kind == MeterKind::reduction)
        return palette::amber;
    if (led == 0)
        return palette::signalRed;
    if (led <= 4)
        return juce::Colour(0xffff8a2a);
    return palette::signalGreen;
}

void meterWell(juce::Graphics& g, const layout::Box& meter, MeterKind kind, int scaleSide)
{
    const auto area = rect(meter);
    well(g, area.expanded(3.0f, 2.0f), 3.0f, juce::Colour(0xff0c0d0f));

    // Entry i of the chosen table labels LED i.
    const auto& thresholds = kind == MeterKind::signal ? layout::signalMeterThresholds : layout::reductionMeterThresholds;
    for (int i = 0; i < layout::meterLeds; ++i)
    {
        // LED i sits i * ledSpacing below the meter's top, so LED 0, the red one on signal meters,
        // is at the top.
        const auto segment = rect(layout::ledSegment).translated(area.getX(), area.getY() + float(i * layout::ledSpacing));
        const auto colour = ledColour(kind, i);
        // The dark state keeps 0.26 to 0.14 of the LED colour's brightness at 0.7 saturation, so
        // an unlit segment still shows its hue.
        g.setGradientFill(juce::ColourGradient(colour.withMultipliedBrightness(0.26f).withMultipliedSaturation(0.7f), 0.0f,
                                               segment.getY(), colour.withMultipliedBrightness(0.14f), 0.0f,
                                               segment.getBottom(), false));
        g.fillRoundedRectangle(segment, 1.5f);
        g.setColour(juce::Colours::white.withAlpha(0.06f));
        g.fillRect(segment.reduced(2.0f, 0.0f).withHeight(1.0f).translated(0.0f, 1.0f));

        // The labels are 22 wide, 4 pixels outside the meter on the chosen side, and justified
        // toward the meter.
        if (scaleSide != 0)
        {
            const float labelWidth = 22.0f;
            const auto label = juce::Rectangle<float>(labelWidth, 12.0f)
                                   .withCentre({ scaleSide < 0 ? area.getX() - 4.0f - labelWidth * 0.5f
                                                               : area.getRight() + 4.0f + labelWidth * 0.5f,
                                                 segment.getCentreY() });
            // Only a signal meter's top label is red; every other label is muted.
            text(g, juce::String(thresholds[i]), label, Face::sansBold, 9.0f,
                 i == 0 && kind == MeterKind::signal ? palette::signalRed.withAlpha(0.85f) : palette::labelMuted,
                 scaleSide < 0 ? juce::Justification::centredRight : juce::Justification::centredLeft);
        }
    }
}

void meterPair(juce::Graphics& g, const layout::Box& left, const layout::Box& right)
{
    meterWell(g, left, MeterKind::signal, 0);
    meterWell(g, right, MeterKind::signal, 0);
    // The labels are centred in the gap between the two meters and show the magnitude of each
    // threshold, without any minus sign.
    const float gapCentre = (float(left.right()) + float(right.x)) * 0.5f;
    for (int i = 0; i < layout::meterLeds; ++i)
    {
        // Label rows are taken from the left meter's position.
        const auto segment = rect(layout::ledSegment).translated(float(left.x), float(left.y + i * layout::ledSpacing));
        text(g, juce::String(std::abs(layout::signalMeterThresholds[i])),
             juce::Rectangle<float>(24.0f, 12.0f).withCentre({ gapCentre, segment.getCentreY() }), Face::sansBold, 9.0f,
             i == 0 ? palette::signalRed.withAlpha(0.9f) : palette::labelMuted);
    }
    caption(g, "L", rect(left).withY(float(left.bottom()) + 5.0f).withHeight(12.0f));
    caption(g, "R", rect(right).withY(float(right.bottom()) + 5.0f).withHeight(12.0f));
}

void recess(juce::Graphics& g, const layout::Box& b, float corner)
{
    // The recess reaches 3 pixels beyond the box on every side.
    well(g, rect(b).expanded(3.0f), corner, juce::Colour(0xff141518));
}

void lightInset(juce::Graphics& g, const layout::Box& b, int seed)
{
    const auto area = rect(b);
    juce::Path shape;
    shape.addRoundedRectangle(area, 4.0f);
    {
        // Confines the brushed texture to the rounded shape; the clip is dropped before the bevel
        // so the bevel can draw its full edge.
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(shape);
        brushed(g, area, palette::aluminium, seed, 0.05f);
    }
    bevel(g, area, 4.0f, false, 1.0f);
}
} // namespace zavori::artgen::panel
