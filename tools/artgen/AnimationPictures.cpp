/*
 * Draws the frames of two film-strip animations, the wait spinner and the download button.
 * animationPictures hands each frame function to filmStrip with a file name, frame size, frame
 * count and layout. Each function draws from the Frame it is given alone, using its index, count,
 * width, area and position.
 */
#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

/** The wait indicator: a ring of segments with a bright head running round. Frame k is a
    k / frames turn, so the strip loops without a jump. */
void spinnerFrame(juce::Graphics& g, const Frame& f)
{
    const auto c = f.area().getCentre();
    const float outer = float(f.width) * 0.44f;
    const float inner = float(f.width) * 0.26f;
    const int segments = 12;
    // The head's place in segments: with 31 frames, frame 15 puts it at 15 / 31 x 12, about 5.81.
    // A frame 31 would reach 12, which is segment 0 again.
    const float head = float(f.index) / float(f.count) * float(segments);

    for (int i = 0; i < segments; ++i)
    {
        const float a = float(i) * juce::MathConstants<float>::twoPi / float(segments);
        // This gives how far the head is past this segment, wrapped into 0 to 12. For head 5.81,
        // segment 5 is 0.81 behind and segment 8 is 9.81 behind.
        float behind = head - float(i);
        while (behind < 0.0f)
            behind += float(segments);
        // Brightness falls linearly to zero seven segments behind the head: 0.81 behind gives
        // 0.88, and 9.81 behind gives 0.
        const float light = juce::jmax(0.0f, 1.0f - behind / 7.0f);

        juce::Path seg;
        // The segment is built pointing straight up between the inner and outer radius, then
        // rotated to its angle and moved to the centre.
        seg.addRoundedRectangle(-float(f.width) * 0.045f, -outer, float(f.width) * 0.09f, outer - inner, float(f.width) * 0.045f);
        seg.applyTransform(juce::AffineTransform::rotation(a).translated(c));
        // Only segments within 2.8 of the head glow.
        if (light > 0.6f)
            glow(g, seg, palette::amber.withAlpha(light * 0.5f), 3);
        g.setColour(palette::iceDim.withAlpha(0.55f).interpolatedWith(palette::amber, light));
        g.fillPath(seg);
    }
}

/** The download button: a round button with an arrow whose amber ring closes as the
    download runs; the last frame shows a tick. */
void downloadFrame(juce::Graphics& g, const Frame& f)
{
    const float progress = f.position();
    // Only the last frame, index count - 1, shows the tick and READY.
    const bool done = f.index == f.count - 1;
    const auto area = f.area();
    const auto disc = juce::Rectangle<float>(66.0f, 66.0f).withCentre({ area.getCentreX(), 38.0f });
    const auto c = disc.getCentre();

    juce::Path body;
    body.addEllipse(disc.reduced(6.0f));
    juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 4, { 0, 2 }).drawForPath(g, body);
    g.setGradientFill(juce::ColourGradient(palette::anthraciteLight.brighter(0.2f), c.x, disc.getY(),
                                           palette::anthraciteDark, c.x, disc.getBottom(), false));
    g.fillPath(body);
    g.setColour(palette::lineDark);
    g.strokePath(body, juce::PathStrokeType(1.0f));

    // The ring's radius is 33 - 2.5 = 30.5, just inside the 66-pixel disc.
    const float r = disc.getWidth() * 0.5f - 2.5f;
    juce::Path track;
    track.addCentredArc(c.x, c.y, r, r, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    g.setColour(palette::lineDark.withAlpha(0.8f));
    g.strokePath(track, juce::PathStrokeType(4.0f));

    if (progress > 0.0f)
    {
        juce::Path arc;
        // The arc runs clockwise from twelve o'clock through progress x 2 pi, so 0.5 closes half
        // the ring.
        arc.addCentredArc(c.x, c.y, r, r, 0.0f, 0.0f, progress * juce::MathConstants<float>::twoPi, true);
        juce::Path stroked;
        // The arc is stroked into a path so the glow and the fill share one outline with rounded
        // ends.
        juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(stroked, arc);
        glow(g, stroked, palette::amber.withAlpha(0.6f), 4);
        g.setColour(palette::amber);
        g.fillPath(stroked);
    }

    const auto symbolColour = done ? palette::amber : palette::ice;
    juce::Path symbol;
    if (done)
    {
        symbol.startNewSubPath(c.x - 11.0f, c.y + 1.0f);
        symbol.lineTo(c.x - 3.0f, c.y + 9.0f);
        symbol.lineTo(c.x + 12.0f, c.y - 9.0f);
    }
    else
    {
        symbol.startNewSubPath(c.x, c.y - 13.0f);
        symbol.lineTo(c.x, c.y + 9.0f);
        symbol.startNewSubPath(c.x - 9.0f, c.y + 1.0f);
        symbol.lineTo(c.x, c.y + 10.0f);
        symbol.lineTo(c.x + 9.0f, c.y + 1.0f);
    }
    g.setColour(symbolColour);
    g.strokePath(symbol, juce::PathStrokeType(3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The caption reads READY on the last frame, a percentage while progress is positive (0.5
    // gives "50 %"), and DOWNLOAD before that. It sits at y 74, below the disc's bottom at 71.
    text(g, done ? "READY" : progress > 0.0f ? juce::String(juce::roundToInt(progress * 100.0f)) + " %" : "DOWNLOAD",
         { 0.0f, 74.0f, area.getWidth(), 18.0f }, Face::sansBold, 13.0f,
         progress > 0.0f ? palette::amber : palette::labelOnDark, juce::Justification::centred, 0.08f);
}
} // namespace

PictureList animationPictures()
{
    // Stacked strips of 31 frames come to 64 x 1984 and 103 x 2945, the sizes the widget tests
    // expect.
    return {
        filmStrip("loading_circlelist6.png", 64, 64, 31, Layout::stacked, spinnerFrame),
        filmStrip("download_button_frames.png", 103, 95, 31, Layout::stacked, downloadFrame),
    };
}
} // namespace zavori::artgen
