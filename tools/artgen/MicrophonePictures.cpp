/*
 * Paints the microphone artwork: four side-on microphone kinds drawn in a square of side u, and a
 * fixed-size stand picture. microphone() wraps a painter in a recipe that rotates the canvas about
 * the frame centre, draws a drop shadow, then calls the painter. The shared helpers cylinder,
 * mesh, outline and capsule scale their shading and line weight with u, so the 128 and 60 pixel
 * versions match. The stand is drawn in absolute pixels for its 129 by 109 frame, keeping to the
 * row bands the positioner reads.
 */
#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

// Microphones are drawn side on, pointing right at the cabinet, centred in their frame: the
// microphone positioner turns the dynamic one about the frame's centre.

/** Shading of a horizontal cylinder: light along the top, dark underneath. */
juce::ColourGradient cylinder(juce::Colour base, float top, float bottom)
{
    // The gradient runs from top to bottom. The brightest stop at 0.28 and the base colour at 0.55
    // put the highlight above centre and darken the underside toward darker(0.9).
    juce::ColourGradient gradient(base.brighter(0.5f), 0.0f, top, base.darker(0.9f), 0.0f, bottom, false);
    gradient.addColour(0.28, base.brighter(0.9f));
    gradient.addColour(0.55, base);
    return gradient;
}

/** A wire-mesh grille inside shape. */
void mesh(juce::Graphics& g, const juce::Path& shape, juce::Colour base, float pitch)
{
    const auto box = shape.getBounds();
    // Restores the clip when the function returns, so drawing after the grille is not confined to
    // its shape.
    juce::Graphics::ScopedSaveState s(g);
    g.reduceClipRegion(shape);
    g.setGradientFill(cylinder(base, box.getY(), box.getBottom()));
    g.fillRect(box);
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    // Lines start at d = -height so those entering from the left still cover the lower-left
    // corner. Each line moves right by the box height as it goes down, giving 45 degrees, and the
    // two sets form a crosshatch.
    const float span = box.getWidth() + box.getHeight();
    for (float d = -box.getHeight(); d < span; d += pitch)
    {
        // The stroke width is 0.3 of the pitch; a pitch of 4 gives 1.2-pixel wires.
        g.drawLine(box.getX() + d, box.getY(), box.getX() + d + box.getHeight(), box.getBottom(), pitch * 0.3f);
        g.drawLine(box.getX() + d, box.getBottom(), box.getX() + d + box.getHeight(), box.getY(), pitch * 0.3f);
    }
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    // A highlight band 18% of the height tall, starting 12% down from the top.
    g.fillRect(box.withHeight(box.getHeight() * 0.18f).translated(0.0f, box.getHeight() * 0.12f));
}

void outline(juce::Graphics& g, const juce::Path& p, float unit)
{
    g.setColour(palette::lineDark.withAlpha(0.9f));
    // The line weight scales with u but never drops below 0.7: u = 128 gives 1.536, u = 60 gives
    // 0.72.
    g.strokePath(p, juce::PathStrokeType(juce::jmax(0.7f, unit * 0.012f)));
}

juce::Path capsule(float x, float cy, float w, float h)
{
    juce::Path p;
    // A corner radius of half the height makes both ends fully round.
    p.addRoundedRectangle(x, cy - h * 0.5f, w, h, h * 0.5f);
    return p;
}

/** Body and grille in a unit square u (the frame's width), pointing right. */
void dynamicMic(juce::Graphics& g, float u)
{
    const float cy = u * 0.5f;
    juce::Path body;
    // The body tapers from 0.11u tall at x = 0.05u to 0.19u at x = 0.6u, its wide end meeting the
    // grille.
    body.startNewSubPath(u * 0.05f, cy - u * 0.055f);
    body.lineTo(u * 0.60f, cy - u * 0.095f);
    body.lineTo(u * 0.60f, cy + u * 0.095f);
    body.lineTo(u * 0.05f, cy + u * 0.055f);
    body.closeSubPath();
    g.setGradientFill(cylinder(juce::Colour(0xff2e3034), cy - u * 0.1f, cy + u * 0.1f));
    g.fillPath(body);
    outline(g, body, u);

    // The grille starts at 0.58u, over the body's wide end; the ring drawn next covers that join.
    const auto grille = capsule(u * 0.58f, cy, u * 0.38f, u * 0.25f);
    mesh(g, grille, juce::Colour(0xff9da3ab), u * 0.035f);
    outline(g, grille, u);

    juce::Path ring;
    ring.addRectangle(u * 0.57f, cy - u * 0.115f, u * 0.05f, u * 0.23f);
    g.setGradientFill(cylinder(juce::Colour(0xff5a5f66), cy - u * 0.12f, cy + u * 0.12f));
    g.fillPath(ring);
    outline(g, ring, u);
}

void condenserMic(juce::Graphics& g, float u)
{
    const float cy = u * 0.5f;
    // The body starts at 0.04u and reaches 0.66u, under the head that starts at 0.52u.
    const auto body = capsule(u * 0.04f, cy, u * 0.62f, u * 0.30f);
    g.setGradientFill(cylinder(juce::Colour(0xffb9ab8c), cy - u * 0.15f, cy + u * 0.15f));
    g.fillPath(body);
    outline(g, body, u);

    const auto head = capsule(u * 0.52f, cy, u * 0.45f, u * 0.40f);
    mesh(g, head, juce::Colour(0xffc7c2b4), u * 0.03f);
    outline(g, head, u);

    // The band at 0.50u to 0.56u sits over the body-head join and is drawn after both.
    juce::Path band;
    band.addRectangle(u * 0.50f, cy - u * 0.17f, u * 0.06f, u * 0.34f);
    g.setGradientFill(cylinder(juce::Colour(0xffd9cfb5), cy - u * 0.17f, cy + u * 0.17f));
    g.fillPath(band);
    outline(g, band, u);

    // Maker's badge, a lit amber dot.
    lamp(g, { u * 0.30f, cy - u * 0.02f }, u * 0.025f, palette::amber, true);
}

void ribbonMic(juce::Graphics& g, float u)
{
    const float cy = u * 0.5f;
    const auto handle = capsule(u * 0.04f, cy, u * 0.36f, u * 0.13f);
    g.setGradientFill(cylinder(juce::Colour(0xff3a3d42), cy - u * 0.07f, cy + u * 0.07f));
    g.fillPath(handle);
    outline(g, handle, u);

    juce::Path head;
    // The head spans 0.34u to 0.96u and overlaps the end of the handle, which stops at 0.40u.
    head.addRoundedRectangle(u * 0.34f, cy - u * 0.22f, u * 0.62f, u * 0.44f, u * 0.2f);
    g.setGradientFill(cylinder(juce::Colour(0xffb4bac2), cy - u * 0.22f, cy + u * 0.22f));
    g.fillPath(head);
    {
        juce::Graphics::ScopedSaveState s(g);
        // The slots are clipped to the head, so their rounded ends stay inside it; the save state
        // drops the clip before the outline.
        g.reduceClipRegion(head);
        g.setColour(palette::lineDark.withAlpha(0.75f));
        for (float y = cy - u * 0.16f; y < cy + u * 0.17f; y += u * 0.055f)
            g.fillRoundedRectangle(u * 0.42f, y, u * 0.46f, u * 0.025f, u * 0.012f);
    }
    outline(g, head, u);

    juce::Path yoke;
    // A small block at 0.32u to 0.38u bridging handle and head, filled with no outline.
    yoke.addRectangle(u * 0.32f, cy - u * 0.03f, u * 0.06f, u * 0.06f);
    g.setColour(juce::Colour(0xff6b7077));
    g.fillPath(yoke);
}

void vocalMic(juce::Graphics& g, float u)
{
    const float cy = u * 0.5f;
    juce::Path body;
    body.startNewSubPath(u * 0.04f, cy - u * 0.05f);
    body.lineTo(u * 0.55f, cy - u * 0.085f);
    body.lineTo(u * 0.55f, cy + u * 0.085f);
    body.lineTo(u * 0.04f, cy + u * 0.05f);
    body.closeSubPath();
    g.setGradientFill(cylinder(juce::Colour(0xff3a3d42), cy - u * 0.09f, cy + u * 0.09f));
    g.fillPath(body);
    outline(g, body, u);

    juce::Path ball;
    // The ball spans 0.52u to 0.94u and overlaps the body's end at 0.55u.
    ball.addEllipse(u * 0.52f, cy - u * 0.2f, u * 0.42f, u * 0.40f);
    mesh(g, ball, juce::Colour(0xffa7adb5), u * 0.03f);
    outline(g, ball, u);
}

using MicPainter = void (*)(juce::Graphics&, float);

/** A microphone in its frame; tilt turns it about the frame's centre. */
PictureRecipe microphone(const char* file, int size, MicPainter paint, float tilt = 0.0f)
{
    return picture(file, size, size, [=](juce::Graphics& g, const Frame& f) {
        // Frames are square, so the width serves as u for both axes.
        const float u = float(f.width);
        // The rotation is set before the shadow, so the shadow turns with the microphone.
        g.addTransform(juce::AffineTransform::rotation(tilt, u * 0.5f, u * 0.5f));
        juce::Path shadowShape;
        shadowShape.addRoundedRectangle(u * 0.08f, u * 0.40f, u * 0.86f, u * 0.22f, u * 0.1f);
        // The shadow radius is at least 2: u = 60 gives 2 with offset 1, u = 128 gives 5 with
        // offset 3.
        juce::DropShadow(juce::Colours::black.withAlpha(0.5f), juce::jmax(2, int(u * 0.04f)), { 0, int(u * 0.03f) })
            .drawForPath(g, shadowShape);
        paint(g, u);
    });
}

// ---- Stand ----------------------------------------------------------------------------------

// The stand's rows are read by the microphone positioner: rows 0 to 62 are the head (clutch
// and boom), row 63 is the pole alone and is stretched to any height, rows 64 to the end are
// the foot. Nothing but the pole may cross rows 58 to 68.
constexpr float poleX = 40.0f;
// The pole is centred on x 40, spanning x 38 to 42 in every band.
constexpr float poleWidth = 4.0f;

void pole(juce::Graphics& g, float top, float bottom)
{
    // A horizontal gradient across the pole's width, with a light stop at 0.35 for the reflection.
    juce::ColourGradient metal(juce::Colour(0xff5b6068), poleX - poleWidth * 0.5f, 0.0f, juce::Colour(0xff1f2124),
                               poleX + poleWidth * 0.5f, 0.0f, false);
    metal.addColour(0.35, juce::Colour(0xffc9ced5));
    g.setGradientFill(metal);
    g.fillRect(poleX - poleWidth * 0.5f, top, poleWidth, bottom - top);
}

void rod(juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, float thickness, juce::Colour colour)
{
    juce::Path p;
    p.startNewSubPath(a);
    p.lineTo(b);
    g.setColour(palette::lineDark);
    // Three strokes: a dark one 1.2 wider as the outline, the metal colour, then a thin highlight
    // 0.3 as thick, moved up by 0.2 of the thickness.
    g.strokePath(p, juce::PathStrokeType(thickness + 1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(colour);
    g.strokePath(p, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    g.strokePath(p, juce::PathStrokeType(thickness * 0.3f), juce::AffineTransform::translation(0.0f, -thickness * 0.2f));
}

// Every coordinate is absolute for the 129 by 109 frame, so the Frame is unused. Apart from the
// pole, the head parts reach at most row 49 (the clip) and the foot parts start at row 81 (the
// hub), clear of rows 58 to 68.
void micStand(juce::Graphics& g, const Frame&)
{
    const auto steel = juce::Colour(0xff555a61);

    // Head: the upper pole, the clutch, the boom with its counterweight and the clip.
    pole(g, 24.0f, 64.0f);
    // The boom runs from the counterweight at x 8 to the clip at x 120, crossing the pole at the
    // clutch.
    rod(g, { 8.0f, 18.0f }, { 120.0f, 40.0f }, 3.2f, steel);
    g.setGradientFill(cylinder(juce::Colour(0xff2c2e32), 12.0f, 24.0f));
    g.fillRoundedRectangle(2.0f, 12.0f, 12.0f, 12.0f, 3.0f);
    g.setGradientFill(cylinder(juce::Colour(0xff34373c), 19.0f, 33.0f));
    g.fillRoundedRectangle(poleX - 6.0f, 19.0f, 12.0f, 14.0f, 2.5f);
    g.setColour(palette::lineDark);
    g.drawRoundedRectangle(poleX - 6.0f, 19.0f, 12.0f, 14.0f, 2.5f, 0.8f);
    lamp(g, { poleX, 26.0f }, 1.6f, palette::amber, false);

    juce::Path clip;
    clip.addRoundedRectangle(114.0f, 35.0f, 12.0f, 14.0f, 3.0f);
    g.setColour(juce::Colour(0xff24262a));
    g.fillPath(clip);
    g.setColour(palette::lineDark);
    g.strokePath(clip, juce::PathStrokeType(0.8f));

    // Foot: the lower pole, the hub and three legs with rubber tips.
    pole(g, 63.0f, 86.0f);
    const juce::Point<float> hub(poleX, 86.0f);
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    g.fillEllipse(2.0f, 100.0f, 90.0f, 8.0f);
    // Each leg runs from the hub to its tip, and the rubber tip is drawn over the leg's end, one
    // pixel lower.
    for (auto tip : { juce::Point<float>(6.0f, 103.0f), juce::Point<float>(80.0f, 104.0f), juce::Point<float>(48.0f, 99.0f) })
    {
        rod(g, hub, tip, 2.6f, steel);
        g.setColour(juce::Colour(0xff151618));
        g.fillEllipse(juce::Rectangle<float>(6.0f, 4.0f).withCentre(tip.translated(0.0f, 1.0f)));
    }
    // The hub is drawn last, covering where the legs meet the pole.
    g.setGradientFill(cylinder(juce::Colour(0xff34373c), 81.0f, 91.0f));
    g.fillRoundedRectangle(poleX - 5.0f, 81.0f, 10.0f, 10.0f, 2.0f);
}
} // namespace

PictureList microphonePictures()
{
    // -0.55 radians is about 31.5 degrees anticlockwise on screen. Only the three 128-pixel cond,
    // dyn and ribb pictures are tilted.
    constexpr float tilt = -0.55f;
    return {
        microphone("mic_cond1.png", 128, condenserMic, tilt),
        microphone("mic_cond2.png", 60, condenserMic),
        microphone("mic_dyn1.png", 128, dynamicMic, tilt),
        microphone("mic_dyn2.png", 60, dynamicMic),
        microphone("mic_ribb1.png", 128, ribbonMic, tilt),
        microphone("mic_ribb2.png", 60, ribbonMic),
        microphone("mic_def2.png", 128, vocalMic),
        picture("mic_stand.png", 129, 109, micStand),
    };
}
} // namespace zavori::artgen
