/*
 * Builds the meter artwork recipes. meterPictures returns the lit LED pictures that sit over the
 * dark segments panel::meterWell paints, and meterPreviews returns small previews of round LEDs,
 * bar segments and an animated needle meter. Each helper returns a PictureRecipe whose painter
 * lambda captures its arguments by value, so the drawing runs later, once per frame, when the
 * recipe is rendered. LED colours come from panel::ledColour, so a lit picture and the dark
 * segment under it share one colour per position.
 */
#include "Catalogue.h"
#include "PanelFurniture.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

/** A round panel LED, lit or dark. */
PictureRecipe roundLed(const juce::String& file, int size, juce::Colour colour, bool lit)
{
    return picture(file, size, size, [=](juce::Graphics& g, const Frame& f) {
        // The lamp radius is 0.3 of the side: a 20-pixel LED is centred at (10, 10) with radius 6.
        lamp(g, f.area().getCentre(), float(size) * 0.3f, colour, lit);
    });
}

/** One rectangular segment of an LED bar meter. */
PictureRecipe ledSegment(const juce::String& file, int width, int height, juce::Colour colour, bool lit)
{
    return picture(file, width, height, [=](juce::Graphics& g, const Frame& f) {
        // A one-pixel margin around the segment, so a 22 by 8 frame gives a 20 by 6 body.
        const auto body = f.area().reduced(1.0f);
        juce::Path shape;
        shape.addRoundedRectangle(body, 1.5f);
        // Only lit segments glow, and the glow goes down before the fill so the body covers its
        // centre.
        if (lit)
            glow(g, shape, colour.withAlpha(0.6f), 2);
        // A vertical gradient over the body: lit runs from brighter to slightly darker, dark from
        // 0.3 to 0.15 of the colour's brightness.
        g.setGradientFill(juce::ColourGradient(lit ? colour.brighter(0.6f) : colour.withMultipliedBrightness(0.3f), 0.0f,
                                               body.getY(), lit ? colour.darker(0.2f) : colour.withMultipliedBrightness(0.15f),
                                               0.0f, body.getBottom(), false));
        g.fillPath(shape);
        g.setColour(palette::lineDark);
        g.strokePath(shape, juce::PathStrokeType(0.8f));
    });
}

/** One lit LED of a page's level meter. Only the lit state exists: an unlit LED is the dark
    segment the page background draws under it, so the segment here sits exactly there. */
PictureRecipe meterLed(const juce::String& file, juce::Colour colour)
{
    // The segment comes from layout::ledSegment, the same box meterWell offsets by the meter
    // origin and i * ledSpacing for its dark LEDs. The glow here is wider (4) than on the preview
    // segments (2).
    return picture(file, layout::ledPicture.w, layout::ledPicture.h, [=](juce::Graphics& g, const Frame&) {
        const auto segment = panel::rect(layout::ledSegment);
        juce::Path shape;
        shape.addRoundedRectangle(segment, 1.5f);
        glow(g, shape, colour.withAlpha(0.75f), 4);
        g.setGradientFill(juce::ColourGradient(colour.brighter(0.7f), 0.0f, segment.getY(), colour.darker(0.15f), 0.0f,
                                               segment.getBottom(), false));
        g.fillPath(shape);
        // The hot filament line along the middle and the glass edge on top.
        g.setColour(juce::Colours::white.withAlpha(0.45f));
        // The filament: the segment inset 3 at the sides and 6 at top and bottom.
        g.fillRoundedRectangle(segment.reduced(3.0f, 6.0f), 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        // A one-pixel highlight one pixel below the top edge, inset 2 at each side.
        g.fillRect(segment.reduced(2.0f, 0.0f).withHeight(1.0f).translated(0.0f, 1.0f));
        g.setColour(palette::lineDark.withAlpha(0.7f));
        g.drawRoundedRectangle(segment, 1.5f, 0.8f);
    });
}

/** A needle meter: frame k shows the needle at k / (frames - 1) of its swing. */
PictureRecipe needleMeter(const juce::String& file, int width, int height, int frames)
{
    // A stacked strip puts frame k at y = k * height, so 50 frames of 160 by 96 make a 160 by 4800
    // image.
    return filmStrip(file, width, height, frames, Layout::stacked, [](juce::Graphics& g, const Frame& f) {
        const auto area = f.area();
        plate(g, area, 6.0f, palette::anthraciteDark, 91);
        const auto dial = area.reduced(8.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff3e3c0), dial.getCentreX(), dial.getBottom(),
                                               juce::Colour(0xffc9a870), dial.getX(), dial.getY(), true));
        g.fillRoundedRectangle(dial, 3.0f);

        // The pivot sits a quarter dial height below the dial, outside the frame, so only the top
        // of the arc shows. For 160 by 96 the dial spans y 8 to 88, the pivot is at y 108 and the
        // radius is 76.
        const juce::Point<float> pivot(dial.getCentreX(), dial.getBottom() + dial.getHeight() * 0.25f);
        const float radius = dial.getHeight() * 0.95f;
        const float swing = 0.85f;
        // Eleven ticks from -0.85 to +0.85 radians, 0.17 apart. Ticks 8 to 10 are red, and ticks
        // 0, 5 and 10 are thicker.
        for (int i = 0; i <= 10; ++i)
        {
            const float a = -swing + 2.0f * swing * float(i) / 10.0f;
            const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
            g.setColour(i >= 8 ? palette::signalRed : palette::labelOnLight);
            g.drawLine(juce::Line<float>(pivot + dir * radius * 0.86f, pivot + dir * radius * 0.96f), i % 5 == 0 ? 2.0f : 1.2f);
        }
        text(g, "VU", dial.withTrimmedTop(dial.getHeight() * 0.45f).withHeight(dial.getHeight() * 0.3f), Face::sansBold,
             dial.getHeight() * 0.22f, palette::labelOnLight, juce::Justification::centred, 0.1f);

        // Frame 0 puts the needle at -0.85 rad, frame 49 of 50 at +0.85, and frame 24 near
        // upright.
        const float a = -swing + 2.0f * swing * f.position();
        const auto dir = juce::Point<float>(std::sin(a), -std::cos(a));
        g.setColour(palette::lineDark);
        // The needle is drawn after the scale and the VU text so it lies over them; the bevel goes
        // last, over everything.
        g.drawLine(juce::Line<float>(pivot + dir * radius * 0.3f, pivot + dir * radius * 0.98f), 1.6f);
        bevel(g, dial, 3.0f, false, 0.8f);
    });
}
} // namespace

// ledColour gives position 0 red, 1 to 4 one shared colour and 5 upwards green, so indices 0, 1
// and 5 cover every signal LED. A reduction meter has a single colour for all positions.
PictureList meterPictures()
{
    using panel::MeterKind;
    return {
        meterLed("led_red_on.png", panel::ledColour(MeterKind::signal, 0)),
        meterLed("led_orange_on.png", panel::ledColour(MeterKind::signal, 1)),
        meterLed("led_green_on.png", panel::ledColour(MeterKind::signal, 5)),
        meterLed("led_comp_on.png", panel::ledColour(MeterKind::reduction, 0)),
    };
}

PictureList meterPreviews()
{
    // Previews only: 20-pixel round LEDs, 22 by 8 segments in both states, and a 50-frame VU
    // strip.
    return {
        roundLed("preview_led_amber_on.png", 20, palette::amber, true),
        roundLed("preview_led_amber_off.png", 20, palette::amber, false),
        roundLed("preview_led_red_on.png", 20, palette::signalRed, true),
        ledSegment("preview_segment_on.png", 22, 8, palette::signalGreen, true),
        ledSegment("preview_segment_off.png", 22, 8, palette::signalGreen, false),
        needleMeter("preview_vu.png", 160, 96, 50),
    };
}
} // namespace zavori::artgen
