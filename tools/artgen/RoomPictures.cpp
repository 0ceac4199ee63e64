/*
 * Paints the room art for the picture list, each room a one-point perspective box described by a
 * Room: depth ratio, horizon, four tiled Surfaces, a light colour and an optional details
 * callback. View maps a front-plane scene point and a depth into the picture, onPlane and quadOn
 * turn plane parameters into projected quads, and surface and planeShade tile and shade each
 * plane. paintScene layers planes, corner lines, details, the back light and a vignette in that
 * order. paintRoomInto scales and offsets the 2199 x 1260 scene into a frame, and roomPhotos and
 * positionerRoom wrap it as two JPEG halves or as a centred crop with a title. The stage riser,
 * the foam-lined dead room and the smoky room are separate flat drawings.
 */
#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

// Rooms are one-point perspective boxes seen from the open front. A scene is drawn at
// sceneWidth x sceneHeight and scaled to whatever picture shows it; the room pictures of the
// arcade pages are its left and right halves.
constexpr float sceneWidth = 2199.0f;
// The photo halves are exactly this tall, so each half shows the scene at scale 1.
constexpr float sceneHeight = 1260.0f;
// The left half takes 1099 scene columns and the right half the remaining 2199 - 1099 = 1100, so
// the halves cover the width with no overlap.
constexpr int leftHalfWidth = 1099;

/** The view into a room. Front-plane coordinates are scene pixels; depth runs from 0 at the
    open front to 1 at the back wall. */
struct View
{
    // Scaling about this point pulls a front-plane point toward it as depth grows; the point
    // itself stays put at every depth.
    juce::Point<float> vanishing;
    // The back wall's size relative to the open front; smaller values give a deeper-looking room,
    // e.g. 0.26 shows the back wall at about a quarter of the front.
    float backScale;

    // Interpolates the reciprocal of the scale linearly in depth, so the scale is 1 at depth 0 and
    // backScale at depth 1 but falls faster near the front: with backScale 0.5, depth 0.5 gives 1
    // / (1 + 0.5 * 1) = 0.667, not the linear 0.75. Evenly spaced depths therefore crowd toward
    // the back.
    float scaleAt(float depth) const { return 1.0f / (1.0f + depth * (1.0f / backScale - 1.0f)); }
    juce::Point<float> at(float x, float y, float depth) const { return vanishing + (juce::Point<float>(x, y) - vanishing) * scaleAt(depth); }
    // The same projection as a transform, for drawing a whole path given in scene coordinates at
    // one depth, such as everything on the back wall at depth 1.
    juce::AffineTransform transformAt(float depth) const
    {
        return juce::AffineTransform::scale(scaleAt(depth), scaleAt(depth), vanishing.x, vanishing.y);
    }
};

// The five inner faces of the box; the open front has no plane.
enum class Plane { floor, ceiling, leftWall, rightWall, backWall };

/** A point of a plane from two parameters 0..1 (across, then along). */
juce::Point<float> onPlane(const View& v, Plane plane, float a, float b)
{
    // Each plane fixes one scene coordinate: floor and ceiling take a as x and b as depth, the
    // side walls take a as depth and b as height, and the back wall takes a and b as x and y at
    // depth 1.
    switch (plane)
    {
        case Plane::floor:     return v.at(a * sceneWidth, sceneHeight, b);
        case Plane::ceiling:   return v.at(a * sceneWidth, 0.0f, b);
        case Plane::leftWall:  return v.at(0.0f, b * sceneHeight, a);
        case Plane::rightWall: return v.at(sceneWidth, b * sceneHeight, a);
        case Plane::backWall:  return v.at(a * sceneWidth, b * sceneHeight, 1.0f);
    }
    return {};
}

// Visits the corners (a0,b0), (a1,b0), (a1,b1), (a0,b1) in turn, so the outline never crosses
// itself whichever plane it lies on.
juce::Path quadOn(const View& v, Plane plane, float a0, float b0, float a1, float b1)
{
    juce::Path p;
    p.startNewSubPath(onPlane(v, plane, a0, b0));
    p.lineTo(onPlane(v, plane, a1, b0));
    p.lineTo(onPlane(v, plane, a1, b1));
    p.lineTo(onPlane(v, plane, a0, b1));
    p.closeSubPath();
    return p;
}

/** A surface made of tiles: planks, bricks, stone blocks, panels or slabs. */
struct Surface
{
    juce::Colour base;
    // Painted over the whole plane before any tile, so it shows in every gap the tile insets
    // leave.
    juce::Colour joint;
    // On the side walls the first parameter is depth and the second height, so there across counts
    // tiles into the room and along counts them up the wall.
    int across = 1;          // tiles along the first plane parameter
    int along = 1;           // tiles along the second
    float jointWidth = 0.0f; // fraction of a tile
    bool staggered = false;  // every other row shifted by half a tile (bricks, planks)
    float variation = 0.08f; // brightness jitter between tiles
    bool checker = false;    // alternate light and dark tiles
    bool runsAlong = false;  // long side along the second parameter (floor planks run into the room)
};

void surface(juce::Graphics& g, const View& v, Plane plane, const Surface& s, int seed)
{
    // All stagger offsets and brightness draws for this plane come from a Grain built from the
    // seed passed in.
    Grain grain(seed);
    g.setColour(s.joint);
    g.fillPath(quadOn(v, plane, 0.0f, 0.0f, 1.0f, 1.0f));

    // Rows of tiles; a staggered row is shifted by half a tile along its length.
    const int rows = s.runsAlong ? s.across : s.along;
    // With runsAlong the rows step along the first parameter and each row is cut along the second:
    // the studio floor's 28 across by 5 along gives 28 strips across the width, each cut into 5
    // planks running into the room.
    const int perRow = s.runsAlong ? s.along : s.across;
    for (int row = 0; row < rows; ++row)
    {
        const float r0 = float(row) / float(rows);
        const float r1 = float(row + 1) / float(rows);
        // Odd rows move half a tile; rows of a runsAlong surface also add grain.next() times half
        // a tile, so plank ends do not line up row after row.
        const float shift = s.staggered ? (row % 2 == 1 ? 0.5f : 0.0f) + (s.runsAlong ? grain.next() * 0.5f : 0.0f) : 0.0f;
        // Starting at -1 gives a shifted row its partial first tile: with 5 tiles and shift 0.5,
        // col -1 covers 0 to 0.1 and col 4 covers 0.9 to 1 after clamping.
        for (int col = -1; col < perRow; ++col)
        {
            const float c0 = juce::jlimit(0.0f, 1.0f, (float(col) + shift) / float(perRow));
            const float c1 = juce::jlimit(0.0f, 1.0f, (float(col + 1) + shift) / float(perRow));
            // In an unshifted row, col -1 clamps to 0..0 and is skipped here, before it takes a
            // jitter draw.
            if (c1 <= c0)
                continue;
            // The joint is a fraction of one tile, and half of it is trimmed from each side, so
            // two neighbours leave one full joint between them.
            const float jr = s.jointWidth / float(rows);
            const float jc = s.jointWidth / float(perRow);
            // A variation of 0 leaves every tile at the base brightness.
            auto colour = s.base.withMultipliedBrightness(1.0f + grain.signedNext() * s.variation);
            // For col -1, (row + col) % 2 can be -1 in C++, which is also non-zero, so the
            // alternation holds at a row's first partial tile.
            if (s.checker && ((row + col) % 2 != 0))
                colour = colour.darker(0.6f);
            g.setColour(colour);
            // runsAlong swaps the roles: the row interval becomes the first plane parameter and
            // the column interval the second.
            if (s.runsAlong)
                g.fillPath(quadOn(v, plane, r0 + jr * 0.5f, c0 + jc * 0.5f, r1 - jr * 0.5f, c1 - jc * 0.5f));
            else
                g.fillPath(quadOn(v, plane, c0 + jc * 0.5f, r0 + jr * 0.5f, c1 - jc * 0.5f, r1 - jr * 0.5f));
        }
    }
}

/** Darker toward the open front, so the room recedes into its light. */
void planeShade(juce::Graphics& g, const View& v, Plane plane, float strength)
{
    // The back wall lies at a single depth, so a front-to-back gradient has nothing to run along
    // on it.
    if (plane == Plane::backWall)
        return;
    // The gradient runs from the middle of the front edge (depth 0) to the middle of the back edge
    // (depth 1); depth is parameter b on floor and ceiling but a on the walls.
    const auto near = plane == Plane::floor || plane == Plane::ceiling ? onPlane(v, plane, 0.5f, 0.0f) : onPlane(v, plane, 0.0f, 0.5f);
    const auto far = plane == Plane::floor || plane == Plane::ceiling ? onPlane(v, plane, 0.5f, 1.0f) : onPlane(v, plane, 1.0f, 0.5f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(strength), near.x, near.y,
                                           juce::Colours::black.withAlpha(0.0f), far.x, far.y, false));
    g.fillPath(quadOn(v, plane, 0.0f, 0.0f, 1.0f, 1.0f));
}

// Everything paintScene needs for one room; the factory functions fill it by aggregate
// initialisation in this field order.
struct Room
{
    float backScale;
    float horizon;   // vanishing point height, fraction of the scene
    Surface floor, ceiling, walls, backWall;
    // Colour of the soft pool paintScene lays over the back wall.
    juce::Colour light;
    // Drawn over the shaded planes and under the back light and vignette; an empty function is
    // skipped.
    std::function<void(juce::Graphics&, const View&)> details;
};

/** A soft pool of light. */
void lightPool(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float alpha)
{
    // Radial (last argument true) from full alpha at the centre to zero at one radius; the stop at
    // 0.35 keeps 45% of the alpha there, giving a bright core and a soft fall-off.
    juce::ColourGradient gradient(colour.withAlpha(alpha), centre.x, centre.y, colour.withAlpha(0.0f), centre.x + radius, centre.y, true);
    gradient.addColour(0.35, colour.withAlpha(alpha * 0.45f));
    g.setGradientFill(gradient);
    // The ellipse's radius equals the gradient's, so the pool ends where its alpha reaches zero.
    g.fillEllipse(juce::Rectangle<float>(radius * 2.0f, radius * 2.0f).withCentre(centre));
}

void paintScene(juce::Graphics& g, const Room& room)
{
    // The vanishing point is always centred horizontally; only its height varies, e.g. horizon
    // 0.46 puts it at 0.46 * 1260 = 579.6.
    const View v { { sceneWidth * 0.5f, sceneHeight * room.horizon }, room.backScale };

    // Each plane has a fixed seed; the two side walls share one Surface but take seeds 3 and 4.
    surface(g, v, Plane::ceiling, room.ceiling, 1);
    surface(g, v, Plane::floor, room.floor, 2);
    surface(g, v, Plane::leftWall, room.walls, 3);
    surface(g, v, Plane::rightWall, room.walls, 4);
    surface(g, v, Plane::backWall, room.backWall, 5);
    for (auto plane : { Plane::ceiling, Plane::floor, Plane::leftWall, Plane::rightWall })
        planeShade(g, v, plane, 0.55f);

    // Corner lines where the planes meet.
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    // The four front corners joined to their own projections at depth 1 trace the edges where the
    // walls meet floor and ceiling.
    for (auto [x, y] : { std::pair(0.0f, 0.0f), std::pair(sceneWidth, 0.0f), std::pair(0.0f, sceneHeight), std::pair(sceneWidth, sceneHeight) })
        g.drawLine(juce::Line<float>(juce::Point<float>(x, y), v.at(x, y, 1.0f)), 3.0f);

    // Details come after the plane shading, so its gradients never darken them, but before the
    // back light and vignette, which tint everything.
    if (room.details)
        room.details(g, v);

    // The room's light from its back, and a vignette toward the open front.
    lightPool(g, v.at(sceneWidth * 0.5f, sceneHeight * 0.45f, 1.0f), sceneWidth * 0.55f, room.light, 0.22f);
    // Centred on the vanishing point and reaching the top-left corner; with the stop at 0.55 the
    // inner 55% stays clear and only the outer part darkens, up to 60% black.
    juce::ColourGradient vignette(juce::Colours::transparentBlack, v.vanishing.x, v.vanishing.y,
                                  juce::Colours::black.withAlpha(0.6f), 0.0f, 0.0f, true);
    vignette.addColour(0.55, juce::Colours::transparentBlack);
    g.setGradientFill(vignette);
    g.fillRect(0.0f, 0.0f, sceneWidth, sceneHeight);
}

// ---- Room details ---------------------------------------------------------------------------

/** A quadratic-residue diffuser on the back wall: wells of depths n^2 mod 13, seen as
    vertical strips of different shade. */
void diffuser(juce::Graphics& g, const View& v, juce::Rectangle<float> area)
{
    // 26 wells are two periods of 13: i and i + 13 leave the same residue, so the pattern runs
    // twice across the area.
    const int wells = 26;
    const float pitch = area.getWidth() / float(wells);
    const auto t = v.transformAt(1.0f);
    juce::Path frame;
    // The frame is 14 units larger on every side than the wells and drawn first, so it shows
    // between them.
    frame.addRectangle(area.expanded(14.0f));
    g.setColour(juce::Colour(0xff3a2818));
    g.fillPath(frame, t);
    for (int i = 0; i < wells; ++i)
    {
        // i = 5 gives 25 % 13 = 12, depth 1, the darkest well at brightness 1.05 - 0.6 = 0.45; i =
        // 0 and 13 give depth 0 at 1.05.
        const float depth = float((i * i) % 13) / 12.0f;
        juce::Path well;
        // Each well leaves 3 units free on both sides of its pitch, so the frame's colour
        // separates neighbouring wells.
        well.addRectangle(area.getX() + pitch * float(i) + 3.0f, area.getY(), pitch - 6.0f, area.getHeight());
        g.setColour(juce::Colour(0xffc49468).withMultipliedBrightness(1.05f - depth * 0.6f));
        g.fillPath(well, t);
        juce::Path edge;
        // A 4-unit light strip on each well's left edge.
        edge.addRectangle(area.getX() + pitch * float(i) + 3.0f, area.getY(), 4.0f, area.getHeight());
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        g.fillPath(edge, t);
    }
}

void ceilingLamp(juce::Graphics& g, const View& v, float x, float depth, juce::Colour colour)
{
    // The lamp hangs from the ceiling (y 0) at the given depth and every length is multiplied by
    // that depth's scale: at depth 0.5 with backScale 0.45, s = 1 / (1 + 0.5 * (1/0.45 - 1)) ≈
    // 0.621, a 49.7-unit cord.
    const auto p = v.at(x, 0.0f, depth);
    const float s = v.scaleAt(depth);
    g.setColour(juce::Colour(0xff15161a));
    g.drawLine(p.x, p.y, p.x, p.y + 80.0f * s, 4.0f * s);
    const auto bulb = p.translated(0.0f, 95.0f * s);
    // The pool goes down before the bulb so the bright dot stays on top.
    lightPool(g, bulb, 260.0f * s, colour, 0.55f);
    g.setColour(colour.brighter(0.6f));
    g.fillEllipse(juce::Rectangle<float>(30.0f * s, 30.0f * s).withCentre(bulb));
}

void pipes(juce::Graphics& g, const View& v)
{
    // Three straight runs along the ceiling at y 40 from the open front to the back wall.
    for (float x : { 420.0f, 520.0f, 1650.0f })
    {
        juce::Path pipe;
        pipe.startNewSubPath(v.at(x, 40.0f, 0.0f));
        pipe.lineTo(v.at(x, 40.0f, 1.0f));
        g.setColour(juce::Colour(0xff3b3430));
        // Both widths use the scale at depth 0.3 for the whole run, so each pipe is stroked at one
        // width from front to back.
        g.strokePath(pipe, juce::PathStrokeType(34.0f * v.scaleAt(0.3f)));
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        // The highlight is the same line, narrower and 6 units higher.
        g.strokePath(pipe, juce::PathStrokeType(8.0f * v.scaleAt(0.3f)), juce::AffineTransform::translation(0.0f, -6.0f));
    }
}

/** Industrial windows on the back wall: bright panes in a dark frame. */
void factoryWindows(juce::Graphics& g, const View& v, juce::Colour sky)
{
    const auto t = v.transformAt(1.0f);
    for (int w = 0; w < 3; ++w)
    {
        // Three 480 x 720 frames 600 units apart, at x 250, 850 and 1450, laid out in scene
        // coordinates and moved onto the back wall by t.
        const juce::Rectangle<float> frame(250.0f + float(w) * 600.0f, 150.0f, 480.0f, 720.0f);
        juce::Path glass;
        glass.addRectangle(frame);
        g.setGradientFill(juce::ColourGradient(sky.brighter(0.4f), 0.0f, frame.getY() * 0.5f, sky.darker(0.2f), 0.0f,
                                               frame.getBottom() * 0.6f, false));
        g.fillPath(glass, t);
        g.setColour(juce::Colour(0xff1d1f22));
        // Bars are 12 units wide and centred on each division line including the frame edges: five
        // vertical and seven horizontal give four columns and six rows of panes.
        for (int i = 0; i <= 4; ++i)
        {
            juce::Path bar;
            bar.addRectangle(frame.getX() + frame.getWidth() * float(i) / 4.0f - 6.0f, frame.getY(), 12.0f, frame.getHeight());
            g.fillPath(bar, t);
        }
        for (int i = 0; i <= 6; ++i)
        {
            juce::Path bar;
            bar.addRectangle(frame.getX(), frame.getY() + frame.getHeight() * float(i) / 6.0f - 6.0f, frame.getWidth(), 12.0f);
            g.fillPath(bar, t);
        }
    }
}

void ceilingBeams(juce::Graphics& g, const View& v)
{
    // Five beams at depths 1/6 to 5/6, none at front or back, each a 70-unit band hanging from the
    // ceiling across the full width.
    for (int i = 1; i < 6; ++i)
    {
        const float d = float(i) / 6.0f;
        juce::Path beam;
        beam.startNewSubPath(v.at(0.0f, 0.0f, d));
        beam.lineTo(v.at(sceneWidth, 0.0f, d));
        beam.lineTo(v.at(sceneWidth, 70.0f, d));
        beam.lineTo(v.at(0.0f, 70.0f, d));
        beam.closeSubPath();
        g.setColour(juce::Colour(0xff3a2a1c));
        g.fillPath(beam);
    }
}

/** Round arches across the room at several depths (vaults, naves). */
void arches(juce::Graphics& g, const View& v, int count, bool pointed, juce::Colour stone, float springHeight)
{
    // Back to front, so each nearer arch overpaints the ones behind it.
    for (int i = count; i >= 1; --i)
    {
        // Dividing by count + 1 keeps every arch inside the room: count 4 gives depths 0.8, 0.6,
        // 0.4 and 0.2.
        const float d = float(i) / float(count + 1);
        juce::Path arch;
        const float w = sceneWidth;
        // The curve starts at springHeight on the scene's left edge and rises above its top
        // (negative y); the transform to depth d then pulls it toward the vanishing point.
        arch.startNewSubPath(0.0f, springHeight);
        if (pointed)
        {
            // Pointed: two curves meet at an apex -0.45 * springHeight. Round: both control points
            // sit at the apex height, -0.35 * springHeight, so the halves meet level.
            arch.quadraticTo(0.0f, -springHeight * 0.2f, w * 0.5f, -springHeight * 0.45f);
            arch.quadraticTo(w, -springHeight * 0.2f, w, springHeight);
        }
        else
        {
            arch.quadraticTo(0.0f, -springHeight * 0.35f, w * 0.5f, -springHeight * 0.35f);
            arch.quadraticTo(w, -springHeight * 0.35f, w, springHeight);
        }
        const auto t = v.transformAt(d);
        // Brightness runs from 0.55 of the stone colour at the front toward 1.0 at the back,
        // nearer the room's back light.
        g.setColour(stone.withMultipliedBrightness(0.55f + 0.45f * d));
        g.strokePath(arch, juce::PathStrokeType(70.0f), t);
        g.setColour(juce::Colours::black.withAlpha(0.3f));
        // The dark shadow line is moved down 30 units scaled to the arch's depth.
        g.strokePath(arch, juce::PathStrokeType(6.0f), t.translated(0.0f, 30.0f * v.scaleAt(d)));
    }
}

/** Stone pillars standing along both walls. */
void pillars(juce::Graphics& g, const View& v, juce::Colour stone)
{
    // Five pairs from depth 5/6 down to 1/6, back first so nearer columns cover farther ones; each
    // is 150 units wide against its wall.
    for (int i = 5; i >= 1; --i)
    {
        const float d = float(i) / 6.0f;
        for (float x : { 0.0f, sceneWidth - 150.0f })
        {
            juce::Path column;
            column.addRectangle(x, 0.0f, 150.0f, sceneHeight);
            const auto t = v.transformAt(d);
            juce::ColourGradient shade(stone.brighter(0.25f), x, 0.0f, stone.darker(0.8f), x + 150.0f, 0.0f, false);
            // fillPath's transform moves only the path, not the fill, so the gradient's ends are
            // moved by the same transform; otherwise the shading would stay at its front-plane
            // position.
            shade.point1 = shade.point1.transformedBy(t);
            shade.point2 = shade.point2.transformedBy(t);
            g.setGradientFill(shade);
            g.fillPath(column, t);
        }
    }
}

void candles(juce::Graphics& g, const View& v)
{
    // Four depths, 0.2 to 0.8, with a candle 90 units in from each side at 55% of the scene's
    // height.
    for (int i = 1; i <= 4; ++i)
    {
        const float d = float(i) / 5.0f;
        for (float x : { 90.0f, sceneWidth - 90.0f })
        {
            const auto p = v.at(x, sceneHeight * 0.55f, d);
            const float s = v.scaleAt(d);
            lightPool(g, p, 220.0f * s, juce::Colour(0xffffa040), 0.5f);
            g.setColour(juce::Colour(0xffffe0a0));
            g.fillEllipse(juce::Rectangle<float>(14.0f * s, 26.0f * s).withCentre(p));
        }
    }
}

void gothicWindow(juce::Graphics& g, const View& v)
{
    const auto t = v.transformAt(1.0f);
    // Built in scene coordinates and moved to depth 1 by the applyTransform below, so the glow,
    // clip and bounds that follow are already in picture space.
    const juce::Rectangle<float> frame(sceneWidth * 0.5f - 330.0f, 160.0f, 660.0f, 1000.0f);
    juce::Path window;
    window.startNewSubPath(frame.getX(), frame.getBottom());
    window.lineTo(frame.getX(), frame.getY() + 360.0f);
    // Straight jambs up to 360 below the frame's top, then two curves to a pointed apex 80 units
    // above it.
    window.quadraticTo(frame.getX(), frame.getY(), frame.getCentreX(), frame.getY() - 80.0f);
    window.quadraticTo(frame.getRight(), frame.getY(), frame.getRight(), frame.getY() + 360.0f);
    window.lineTo(frame.getRight(), frame.getBottom());
    window.closeSubPath();
    window.applyTransform(t);

    glow(g, window, juce::Colour(0xfff4c66a).withAlpha(0.8f), 60);
    // The clip to the window lasts until s goes out of scope at the end of the function.
    juce::Graphics::ScopedSaveState s(g);
    g.reduceClipRegion(window);
    Grain grain(81);
    const juce::Colour glass[] = { juce::Colour(0xff2f5fb8), juce::Colour(0xffc8402f), juce::Colour(0xfff2c14e), juce::Colour(0xff3c9a62) };
    const auto box = window.getBounds();
    // An 18-unit grid of 17-unit squares leaves 1-unit lines between panes; the grid is laid in
    // picture space, so panes keep their size whatever the depth.
    for (float y = box.getY(); y < box.getBottom(); y += 18.0f)
        for (float x = box.getX(); x < box.getRight(); x += 18.0f)
        {
            // grain.nextInt(4) picks one of the four glass colours and grain.next() a brightness
            // from 0.8 upward.
            g.setColour(glass[grain.nextInt(4)].withMultipliedBrightness(0.8f + grain.next() * 0.5f));
            g.fillRect(x, y, 17.0f, 17.0f);
        }
    g.setColour(juce::Colour(0xff20160c));
    g.fillRect(box.getCentreX() - 3.0f, box.getY(), 6.0f, box.getHeight());
}

void chandeliers(juce::Graphics& g, const View& v)
{
    // Six lamps: depths 0.25, 0.5 and 0.75, each at 30% and 70% of the width.
    for (int i = 1; i <= 3; ++i)
        for (float x : { sceneWidth * 0.3f, sceneWidth * 0.7f })
            ceilingLamp(g, v, x, float(i) / 4.0f, juce::Colour(0xffffd08a));
}

void curtain(juce::Graphics& g, const View& v)
{
    const auto t = v.transformAt(1.0f);
    // Forty folds, each 1/40 of the width, shaded left to right with a lighter stop at 0.4; as in
    // pillars, the gradient's ends are transformed along with the path.
    for (int i = 0; i < 40; ++i)
    {
        juce::Path fold;
        const float x = float(i) * sceneWidth / 40.0f;
        fold.addRectangle(x, 0.0f, sceneWidth / 40.0f, sceneHeight);
        juce::ColourGradient shade(juce::Colour(0xff7a1418), x, 0.0f, juce::Colour(0xff32070a), x + sceneWidth / 40.0f, 0.0f, false);
        shade.addColour(0.4, juce::Colour(0xff9a2026));
        shade.point1 = shade.point1.transformedBy(t);
        shade.point2 = shade.point2.transformedBy(t);
        g.setGradientFill(shade);
        g.fillPath(fold, t);
    }
}

// ---- The eight rooms, in the order of the room parameter --------------------------------------

const Surface woodFloor { juce::Colour(0xff8a5a32), juce::Colour(0xff3a2414), 28, 5, 0.06f, true, 0.12f, false, true };
// Fields in Surface order: base, joint, across, along, jointWidth, staggered, variation, checker,
// runsAlong.
const Surface darkWoodFloor { juce::Colour(0xff4a2e1a), juce::Colour(0xff1c120a), 30, 5, 0.06f, true, 0.12f, false, true };
// Trailing fields left out keep their defaults, so checker and runsAlong are false.
const Surface concreteFloor { juce::Colour(0xff6d6a66), juce::Colour(0xff45423f), 4, 6, 0.01f, false, 0.06f };
// Staggered without runsAlong: 12 rows step into the room, each cut into 8 blocks across, every
// other row shifted by half a block.
const Surface stoneFloor { juce::Colour(0xff7d7468), juce::Colour(0xff302b25), 8, 12, 0.05f, true, 0.15f };

Room studioA()
{
    // Fields in Room order: backScale, horizon, floor, ceiling, walls, backWall, light, details;
    // the empty ones are set below.
    Room r { 0.45f, 0.46f, woodFloor, {}, {}, {}, juce::Colour(0xffffd9a0), {} };
    // Not runsAlong, so 10 rows into the room, each cut into 6 panels across.
    r.ceiling = { juce::Colour(0xff2e2f33), juce::Colour(0xff17181a), 6, 10, 0.05f, false, 0.05f };
    // On a side wall across runs along the depth, so these are 18 vertical strips from front to
    // back.
    r.walls = { juce::Colour(0xffb08056), juce::Colour(0xff4a3220), 18, 1, 0.10f, false, 0.10f };
    // One tile with no joint and no variation: a single flat colour.
    r.backWall = { juce::Colour(0xff7b5a3c), juce::Colour(0xff3a2818), 1, 1, 0.0f, false, 0.0f };
    r.details = [](juce::Graphics& g, const View& v) {
        // Given in scene coordinates and drawn on the back wall, with a 300-unit margin at each
        // side.
        diffuser(g, v, { 300.0f, 160.0f, sceneWidth - 600.0f, 760.0f });
        ceilingLamp(g, v, sceneWidth * 0.35f, 0.5f, juce::Colour(0xffffd9a0));
        ceilingLamp(g, v, sceneWidth * 0.65f, 0.5f, juce::Colour(0xffffd9a0));
    };
    return r;
}

Room studioB()
{
    Room r { 0.56f, 0.47f, {}, {}, {}, {}, juce::Colour(0xffcfe2ff), {} };
    r.floor = { juce::Colour(0xff34363c), juce::Colour(0xff2a2c31), 1, 1, 0.0f, false, 0.0f };
    r.ceiling = { juce::Colour(0xff9a9ea6), juce::Colour(0xff5a5e66), 8, 8, 0.04f, false, 0.04f };
    r.walls = { juce::Colour(0xff3d4a5c), juce::Colour(0xff15181d), 5, 2, 0.06f, false, 0.10f };
    r.backWall = { juce::Colour(0xff44536a), juce::Colour(0xff15181d), 5, 2, 0.04f, false, 0.08f };
    r.details = [](juce::Graphics& g, const View& v) { ceilingLamp(g, v, sceneWidth * 0.5f, 0.45f, juce::Colour(0xffdde9ff)); };
    return r;
}

Room basement()
{
    Room r { 0.5f, 0.5f, concreteFloor, {}, {}, {}, juce::Colour(0xffffc27a), {} };
    r.ceiling = { juce::Colour(0xff3a3836), juce::Colour(0xff2a2826), 1, 1, 0.0f, false, 0.0f };
    r.walls = { juce::Colour(0xff8e8a82), juce::Colour(0xff55524c), 10, 9, 0.06f, true, 0.10f };
    r.backWall = { juce::Colour(0xff8e8a82), juce::Colour(0xff55524c), 12, 9, 0.05f, true, 0.10f };
    r.details = [](juce::Graphics& g, const View& v) {
        pipes(g, v);
        ceilingLamp(g, v, sceneWidth * 0.5f, 0.55f, juce::Colour(0xffffc27a));
    };
    return r;
}

Room loft()
{
    Room r { 0.42f, 0.48f, {}, {}, {}, {}, juce::Colour(0xfffff1d6), {} };
    // runsAlong, so 20 strips run into the room, each cut into 4 boards.
    r.floor = { juce::Colour(0xffb98a55), juce::Colour(0xff5a3e22), 20, 4, 0.06f, true, 0.10f, false, true };
    r.ceiling = { juce::Colour(0xffd9d6cf), juce::Colour(0xffa8a49c), 1, 1, 0.0f, false, 0.0f };
    r.walls = { juce::Colour(0xff9a4a32), juce::Colour(0xffcfc2ae), 34, 40, 0.10f, true, 0.14f };
    r.backWall = { juce::Colour(0xff9a4a32), juce::Colour(0xffcfc2ae), 40, 40, 0.10f, true, 0.14f };
    r.details = [](juce::Graphics& g, const View& v) {
        factoryWindows(g, v, juce::Colour(0xffbcd6f0));
        ceilingBeams(g, v);
    };
    return r;
}

Room hall(bool large)
{
    // large selects the deeper room (backScale 0.26 rather than 0.34), the dark floor and a warmer
    // light; both share the horizon 0.45.
    Room r { large ? 0.26f : 0.34f, 0.45f, large ? darkWoodFloor : woodFloor, {}, {}, {},
             juce::Colour(large ? 0xffffc98a : 0xffffe0b0), {} };
    r.ceiling = { juce::Colour(large ? 0xff3a2418 : 0xffd8c8a8), juce::Colour(large ? 0xff1c120c : 0xff8a7a60), 6, 8, 0.08f, false, 0.06f };
    r.walls = large ? Surface { juce::Colour(0xff7a1c22), juce::Colour(0xffc9a24a), 8, 1, 0.03f, false, 0.06f }
                    : Surface { juce::Colour(0xffa0663a), juce::Colour(0xff3e2614), 10, 3, 0.05f, false, 0.10f };
    r.backWall = large ? Surface { juce::Colour(0xff6a161c), juce::Colour(0xff2a0a0c), 1, 1, 0.0f, false, 0.0f }
                       : Surface { juce::Colour(0xff9a6036), juce::Colour(0xff3e2614), 8, 3, 0.04f, false, 0.10f };
    if (large)
        r.details = [](juce::Graphics& g, const View& v) {
            // The curtain fills the back wall first, so the lamps drawn after it hang in front.
            curtain(g, v);
            chandeliers(g, v);
        };
    else
        r.details = [](juce::Graphics& g, const View& v) {
            ceilingLamp(g, v, sceneWidth * 0.5f, 0.3f, juce::Colour(0xffffe0b0));
            ceilingLamp(g, v, sceneWidth * 0.5f, 0.7f, juce::Colour(0xffffe0b0));
        };
    return r;
}

Room crypt()
{
    Room r { 0.38f, 0.52f, stoneFloor, {}, {}, {}, juce::Colour(0xffff9a40), {} };
    r.ceiling = { juce::Colour(0xff5a5046), juce::Colour(0xff2a241e), 8, 10, 0.06f, true, 0.14f };
    r.walls = { juce::Colour(0xff6e6458), juce::Colour(0xff2a241e), 9, 7, 0.07f, true, 0.18f };
    r.backWall = { juce::Colour(0xff6e6458), juce::Colour(0xff2a241e), 8, 7, 0.07f, true, 0.18f };
    r.details = [](juce::Graphics& g, const View& v) {
        // Candles follow the arches so their light lies over the stone.
        arches(g, v, 4, false, juce::Colour(0xff7a6e60), 420.0f);
        candles(g, v);
    };
    return r;
}

Room cathedral()
{
    Room r { 0.30f, 0.58f, {}, {}, {}, {}, juce::Colour(0xffffe2b0), {} };
    // The eighth value turns on checker, so every other slab is darkened.
    r.floor = { juce::Colour(0xffcfc6b6), juce::Colour(0xff5a5246), 10, 16, 0.03f, false, 0.06f, true };
    r.ceiling = { juce::Colour(0xff8e8476), juce::Colour(0xff4a4238), 4, 10, 0.04f, false, 0.08f };
    r.walls = { juce::Colour(0xffa89c88), juce::Colour(0xff5e5446), 8, 12, 0.04f, true, 0.10f };
    r.backWall = { juce::Colour(0xffa89c88), juce::Colour(0xff5e5446), 10, 14, 0.04f, true, 0.10f };
    // Window, then pillars, then pointed arches: each later layer covers the earlier ones where
    // they overlap.
    r.details = [](juce::Graphics& g, const View& v) {
        gothicWindow(g, v);
        pillars(g, v, juce::Colour(0xffb0a48e));
        arches(g, v, 5, true, juce::Colour(0xffb0a48e), 380.0f);
    };
    return r;
}

/** The "Custom" room: plain light walls and floor, a room of the player's own making. */
Room customRoom()
{
    Room r { 0.5f, 0.48f, {}, {}, {}, {}, juce::Colour(0xfff4f6fa), {} };
    r.floor = { juce::Colour(0xffb9bcc2), juce::Colour(0xff9a9da3), 6, 8, 0.01f, false, 0.04f };
    r.ceiling = { juce::Colour(0xffe6e8ec), juce::Colour(0xffc9ccd1), 1, 1, 0.0f, false, 0.0f };
    r.walls = { juce::Colour(0xffe2e4e8), juce::Colour(0xffc2c5ca), 6, 1, 0.01f, false, 0.03f };
    r.backWall = { juce::Colour(0xffdfe2e6), juce::Colour(0xffc2c5ca), 4, 1, 0.01f, false, 0.03f };
    r.details = [](juce::Graphics& g, const View& v) { ceilingLamp(g, v, sceneWidth * 0.5f, 0.5f, juce::Colour(0xfff4f6fa)); };
    return r;
}

/** The room, scaled to cover the frame and centred; dx shifts the scene (picture halves). */
void paintRoomInto(juce::Graphics& g, const Frame& f, const Room& room, float sceneX, float sceneW)
{
    // Scale to cover: the larger ratio fills both dimensions and lets the other overflow, e.g. the
    // right half at 1100 x 1260 over 1100 scene columns gives scale 1.
    const float scale = juce::jmax(float(f.width) / sceneW, float(f.height) / sceneHeight);
    // Translating before scaling puts scene column sceneX at the frame's left edge; the transform
    // stays on the context afterwards.
    g.addTransform(juce::AffineTransform::translation(-sceneX, 0.0f).scaled(scale));
    paintScene(g, room);
}

/** The two JPEG halves of a room's panorama: "<name>_l.jpg" and "<name>_r.jpg". */
void roomPhotos(PictureList& list, const char* name, Room (*make)())
{
    // make() rebuilds the Room each time a half is painted; each lambda captures only the function
    // pointer.
    const juce::String base(name);
    list.push_back(photo(base + "_l.jpg", leftHalfWidth, int(sceneHeight), 0.55f, [make](juce::Graphics& g, const Frame& f) {
        paintRoomInto(g, f, make(), 0.0f, float(leftHalfWidth));
    }));
    list.push_back(photo(base + "_r.jpg", int(sceneWidth) - leftHalfWidth, int(sceneHeight), 0.55f,
                         [make](juce::Graphics& g, const Frame& f) {
                             paintRoomInto(g, f, make(), float(leftHalfWidth), sceneWidth - float(leftHalfWidth));
                         }));
}

/** A room as the microphone positioner shows it behind the cabinet: the middle of the scene,
    with the room's name in the corner as the dead room has its own. */
PictureRecipe positionerRoom(const char* file, const char* title, Room (*make)(), bool lightRoom = false)
{
    return opaquePicture(file, 524, 405, [=](juce::Graphics& g, const Frame& f) {
        const float scale = juce::jmax(float(f.width) / sceneWidth, float(f.height) / sceneHeight);
        // For 524 x 405, scale = max(524 / 2199, 405 / 1260) ≈ 0.321, which shows 524 / 0.321 ≈
        // 1630 scene columns from (2199 - 1630) / 2 ≈ 284, a centred crop; paintRoomInto then
        // finds the same scale from those 1630 columns.
        const float shown = float(f.width) / scale;
        {
            // The save state drops the room's transform again before the title is written in frame
            // coordinates.
            juce::Graphics::ScopedSaveState s(g);
            paintRoomInto(g, f, make(), (sceneWidth - shown) * 0.5f, shown);
        }
        // lightRoom picks the dark label for the light custom room, the light label for the rest.
        text(g, title, { 16.0f, 12.0f, 240.0f, 20.0f }, Face::sansBold, 13.0f,
             lightRoom ? palette::labelOnLight.withAlpha(0.7f) : palette::labelOnDark.withAlpha(0.8f),
             juce::Justification::centredLeft, 0.25f);
    });
}

/** Behind the name of a user impulse, which has no cabinet to show: a dark room full of smoke. */
void smokyRoom(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    // A warm centre a little above the middle, fading to near black at the corners.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2a2420), area.getCentreX(), area.getHeight() * 0.45f,
                                           juce::Colour(0xff08080a), 0.0f, 0.0f, true));
    g.fillAll();
    lightPool(g, { area.getCentreX(), area.getHeight() * 0.18f }, 260.0f, juce::Colour(0xffffb36b), 0.35f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0x30ffd9a0), area.getCentreX(), 30.0f,
                                           juce::Colour(0x00ffd9a0), area.getCentreX() - 60.0f, 330.0f, false));
    juce::Path beam;
    // The two triangles together make a trapezoid beam, 36 units wide at y 20 and 300 at the
    // bottom.
    beam.addTriangle(area.getCentreX() - 18.0f, 20.0f, area.getCentreX() + 18.0f, 20.0f, area.getCentreX() + 150.0f, area.getBottom());
    beam.addTriangle(area.getCentreX() - 18.0f, 20.0f, area.getCentreX() - 150.0f, area.getBottom(), area.getCentreX() + 150.0f, area.getBottom());
    g.fillPath(beam);

    // Drifting haze: many faint soft puffs, denser near the floor.
    Grain grain(97);
    // Each puff takes four grain draws in turn: height, x, radius and alpha.
    for (int i = 0; i < 260; ++i)
    {
        // The square root of a fraction is never smaller than it, so puffs lean toward the floor:
        // a draw of 0.25 becomes 0.5, putting the puff at 0.15 + 0.85 * 0.5 = 0.575 of the height.
        const float y = area.getHeight() * (0.15f + 0.85f * std::sqrt(grain.next()));
        const float x = grain.next() * area.getWidth();
        const float r = 30.0f + grain.next() * 90.0f;
        juce::ColourGradient puff(juce::Colour(0xffc9c2b8).withAlpha(0.05f + grain.next() * 0.05f), x, y,
                                  juce::Colour(0x00c9c2b8), x + r, y, true);
        g.setGradientFill(puff);
        // The ellipse is flattened to 0.6 of its width while the gradient stays circular with
        // radius r, reaching zero at the side edges.
        g.fillEllipse(x - r, y - r * 0.6f, r * 2.0f, r * 1.2f);
    }
    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                                           juce::Colours::black.withAlpha(0.75f), 0.0f, 0.0f, true));
    g.fillRect(area);
}

// ---- The microphone positioner's stage ---------------------------------------------------------

/** The riser the cabinet and the microphone stand on, over the room picture. */
void stageFloor(juce::Graphics& g, const Frame& f)
{
    const float w = float(f.width);
    juce::Path top;
    // The top is a trapezoid: 62 units in from each side at the back edge (y 252), 8 units in at
    // the front (y 390).
    top.startNewSubPath(62.0f, 252.0f);
    top.lineTo(w - 62.0f, 252.0f);
    top.lineTo(w - 8.0f, 390.0f);
    top.lineTo(8.0f, 390.0f);
    top.closeSubPath();

    // Drawn before the clip so the shadow can spill outside the top.
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 14, { 0, 6 }).drawForPath(g, top);
    {
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(top);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff26272b), 0.0f, 252.0f, juce::Colour(0xff3a3c41), 0.0f, 390.0f, false));
        g.fillPath(top);
        // Tread pattern in perspective.
        g.setColour(juce::Colours::black.withAlpha(0.25f));
        // 25 lines join matching fractions of the back and front edges, so the tread converges
        // toward the back.
        for (int i = 0; i <= 24; ++i)
        {
            const float t = float(i) / 24.0f;
            g.drawLine(62.0f + t * (w - 124.0f), 252.0f, 8.0f + t * (w - 16.0f), 390.0f, 1.0f);
        }
        // Spacing grows by 5% of the distance from the back edge: about 6.2 units near the back,
        // 12.4 near y 380.
        for (float y = 256.0f; y < 390.0f; y += 6.0f + (y - 252.0f) * 0.05f)
            g.drawLine(0.0f, y, w, y, 1.0f);
        // A dark band over the back of the top, fading out by y 320.
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.45f), 0.0f, 252.0f,
                                               juce::Colours::transparentBlack, 0.0f, 320.0f, false));
        g.fillPath(top);
    }

    // Front edge with a strip of amber stage tape.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff1d1e21), 0.0f, 390.0f, juce::Colour(0xff0e0f11), 0.0f, 405.0f, false));
    // The front face fills the 15 units under the top's front edge.
    g.fillRect(8.0f, 390.0f, w - 16.0f, 15.0f);
    g.setColour(palette::amber.withAlpha(0.85f));
    // The tape straddles the join between top and front face.
    g.fillRect(8.0f, 389.0f, w - 16.0f, 3.0f);
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    g.drawLine(62.0f, 252.5f, w - 62.0f, 252.5f, 1.0f);
}

/** The room layer while the reverb is off: a dead studio corner of acoustic foam. */
void deadRoom(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    g.fillAll(juce::Colour(0xff18191b));
    const float tile = 44.0f;
    // Rows stop once one would start at or past y 300: rows 0 to 6, the last reaching 308, and the
    // floor drawn from 300 covers the overlap.
    for (int row = 0; row * tile < 300.0f; ++row)
        for (int col = 0; col * tile < area.getWidth(); ++col)
        {
            const juce::Rectangle<float> cell(float(col) * tile, float(row) * tile, tile, tile);
            // Cells alternate orientation in a checker pattern, each cut into four wedges one way
            // or the other.
            const bool vertical = (row + col) % 2 == 0;
            for (int k = 0; k < 4; ++k)
            {
                const auto wedge = vertical ? cell.withX(cell.getX() + float(k) * tile / 4.0f).withWidth(tile / 4.0f)
                                            : cell.withY(cell.getY() + float(k) * tile / 4.0f).withHeight(tile / 4.0f);
                // Each wedge shades from lit to dark across itself, which forms the foam's ridges.
                g.setGradientFill(vertical ? juce::ColourGradient(juce::Colour(0xff3a3c41), wedge.getX(), 0.0f, juce::Colour(0xff141517), wedge.getRight(), 0.0f, false)
                                           : juce::ColourGradient(juce::Colour(0xff3a3c41), 0.0f, wedge.getY(), juce::Colour(0xff141517), 0.0f, wedge.getBottom(), false));
                g.fillRect(wedge);
            }
        }
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff1e1f22), 0.0f, 300.0f, juce::Colour(0xff0c0c0d), 0.0f, area.getBottom(), false));
    g.fillRect(area.withTop(300.0f));
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    // A dark 3-unit seam from y 298 covers the join between wall and floor.
    g.fillRect(area.withTop(298.0f).withHeight(3.0f));
    juce::ColourGradient vignette(juce::Colours::transparentBlack, area.getCentreX(), 200.0f, juce::Colours::black.withAlpha(0.7f), 0.0f, 0.0f, true);
    g.setGradientFill(vignette);
    g.fillRect(area);
    engraved(g, "REVERB OFF", { 16.0f, 12.0f, 200.0f, 20.0f }, Face::sansBold, 13.0f, palette::labelMuted,
             juce::Justification::centredLeft, 0.25f);
}
} // namespace

PictureList roomPictures()
{
    // Three flat layers first, then one positioner room per room setting in the room table's
    // order, the custom room last; the photo halves are appended below.
    PictureList list {
        picture("trapeze.png", 524, 405, stageFloor),
        opaquePicture("reverb_off_simu.png", 524, 405, deadRoom),
        opaquePicture("room_fume4.png", 524, 405, smokyRoom),
        // The simulation pages' rooms, in the order of the room table.
        positionerRoom("studio_a_simu.png", "STUDIO A", studioA),
        positionerRoom("studio_b_simu.png", "STUDIO B", studioB),
        positionerRoom("basement_simu.png", "BASEMENT", basement),
        positionerRoom("loft_simu.png", "LOFT", loft),
        positionerRoom("hall_a_simu.png", "HALL A", [] { return hall(false); }),
        positionerRoom("hall_b_simu.png", "HALL B", [] { return hall(true); }),
        positionerRoom("crypt_simu.png", "CRYPT", crypt),
        positionerRoom("cathedral_simu.png", "CATHEDRAL", cathedral),
        positionerRoom("white_room_simu.png", "CUSTOM", customRoom, true),
    };
    // Each call appends two JPEGs, so the eight rooms add sixteen; the custom room has no photo
    // halves.
    roomPhotos(list, "studio_a", studioA);
    roomPhotos(list, "studio_b", studioB);
    roomPhotos(list, "basement", basement);
    roomPhotos(list, "loft", loft);
    // A captureless lambda converts to the Room (*)() that roomPhotos takes, binding the hall's
    // size.
    roomPhotos(list, "hall_1", [] { return hall(false); });
    roomPhotos(list, "hall_2", [] { return hall(true); });
    roomPhotos(list, "crypt", crypt);
    roomPhotos(list, "cathedral", cathedral);
    return list;
}
} // namespace zavori::artgen
