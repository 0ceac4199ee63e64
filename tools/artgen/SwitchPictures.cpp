/*
 * Builds the recipes for every switch picture of the editor pages and hands them back as one list
 * from switchPictures, in the order of its push_back calls. Each recipe pairs a file name and
 * pixel size with a drawing lambda that captures its arguments by value. Most buttons go through
 * lampButton, which draws a body, an indicator chosen by the Legend's glyph in a square slot at
 * the left, and the label through litText. statePictures and onOffPictures call lampButton once
 * unpressed and once pressed for each state. The bat-lever toggles and the tiny arrow buttons have
 * their own drawers, lever and stepArrow.
 */
#include "Catalogue.h"
#include "Style.h"

// The switches of the editor pages: lamp buttons that show a state (on, off, linked to channel
// A) with their pressed pictures, the save, compare and convert buttons, bat-lever toggles and
// the small arrow buttons. A state is told by its lamp and the colour of its lettering, the
// way a rack unit's lit switches tell it.
namespace zavori::artgen
{
namespace
{
using namespace style;

// The colour a state shows on its lamp and lettering; off means unlit.
enum class Light { off, amber, ice, red };
// Selects what lampButton draws in the slot at the left of the lettering.
enum class Glyph { lamp, chain, floppy, joystick, chevronRight, chevronLeft };

// Brace-initialised as { label, light } in most places, which leaves the glyph at lamp.
struct Legend
{
    juce::String label;
    Light light = Light::off;
    Glyph glyph = Glyph::lamp;
};

// Red is brightened by 0.2 so it reads on the dark face. Off falls through to the light label
// colour at 62% alpha, so unlit buttons get dimmed light lettering.
juce::Colour colourOf(Light light)
{
    switch (light)
    {
        case Light::amber: return palette::amber;
        case Light::ice:   return palette::ice;
        case Light::red:   return palette::signalRed.brighter(0.2f);
        case Light::off:   break;
    }
    return palette::labelOnDark.withAlpha(0.62f);
}

// The disk is a square 70% of the box height, centred in the box, with its top-right corner cut by
// 22% of its side. For a 20 px box that is a 14 px disk with a 3.08 px cut. The shutter and label
// are then drawn over it in the panel's dark colour.
void floppy(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    const auto disk = box.withSizeKeepingCentre(box.getHeight() * 0.7f, box.getHeight() * 0.7f);
    juce::Path p;
    p.startNewSubPath(disk.getTopLeft());
    p.lineTo(disk.getRight() - disk.getWidth() * 0.22f, disk.getY());
    p.lineTo(disk.getRight(), disk.getY() + disk.getHeight() * 0.22f);
    p.lineTo(disk.getBottomRight());
    p.lineTo(disk.getBottomLeft());
    p.closeSubPath();
    g.setColour(colour);
    g.fillPath(p);
    g.setColour(palette::anthraciteDark);
    g.fillRect(disk.getX() + disk.getWidth() * 0.22f, disk.getY(), disk.getWidth() * 0.46f, disk.getHeight() * 0.32f);
    g.fillRoundedRectangle(disk.getX() + disk.getWidth() * 0.16f, disk.getY() + disk.getHeight() * 0.52f,
                           disk.getWidth() * 0.68f, disk.getHeight() * 0.36f, 1.0f);
}

// Every size scales with the box height s: a base bar 72% of s wide, a stick at least 1.4 px
// thick, a knob 30% of s across, and a red fire button left of the stick.
void joystick(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    const float s = box.getHeight();
    const auto c = box.getCentre();
    g.setColour(colour);
    g.fillRoundedRectangle(juce::Rectangle<float>(s * 0.72f, s * 0.18f).withCentre(c.translated(0.0f, s * 0.26f)), s * 0.06f);
    g.drawLine(c.x, c.y + s * 0.2f, c.x + s * 0.08f, c.y - s * 0.12f, juce::jmax(1.4f, s * 0.1f));
    g.fillEllipse(juce::Rectangle<float>(s * 0.3f, s * 0.3f).withCentre(c.translated(s * 0.09f, -s * 0.2f)));
    g.setColour(palette::signalRed);
    g.fillEllipse(juce::Rectangle<float>(s * 0.14f, s * 0.14f).withCentre(c.translated(-s * 0.22f, s * 0.12f)));
}

// s is a fifth of the box height. The ±0.6 sign flip mirrors the x offsets, so right puts the apex
// on the right. The three points form an open stroke with a mitred joint and round ends, at least
// 1.6 px wide.
void chevron(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, bool right)
{
    const auto c = box.getCentre();
    const float s = box.getHeight() * 0.2f;
    juce::Path p;
    p.startNewSubPath(c.x - s * (right ? 0.6f : -0.6f), c.y - s);
    p.lineTo(c.x + s * (right ? 0.6f : -0.6f), c.y);
    p.lineTo(c.x - s * (right ? 0.6f : -0.6f), c.y + s);
    g.setColour(colour);
    g.strokePath(p, juce::PathStrokeType(juce::jmax(1.6f, s * 0.45f), juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

// The glow is drawn before the lettering so the letters sit on top of it.
void litText(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float height, juce::Colour colour, bool lit)
{
    // Long words get a smaller letter rather than an ellipsis.
    const float natural = fontFor(Face::sansBold, height).withExtraKerningFactor(0.06f).getStringWidthFloat(s);
    // Only words wider than 115% of the area are shrunk, in proportion. With a 30 px area and a 46
    // px word the limit is 34.5 px, so the height is multiplied by 34.5 / 46 = 0.75.
    if (natural > area.getWidth() * 1.15f)
        height *= area.getWidth() * 1.15f / natural;
    if (lit)
    {
        // The glow outline is laid out on one line with the same bold face, reduced height and
        // 0.06 spacing as the lettering drawn after it. It may be squeezed to 70% width to fit.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(fontFor(Face::sansBold, height).withExtraKerningFactor(0.06f), s, area.getX(), area.getY(),
                             area.getWidth(), area.getHeight(), juce::Justification::centred, 1, 0.7f);
        juce::Path p;
        glyphs.createPath(p);
        glow(g, p, colour.withAlpha(0.5f), 3);
    }
    text(g, s, area, Face::sansBold, height, colour, juce::Justification::centred, 0.06f);
}

/** A push button with an indicator (lamp or glyph) at its left and its lettering beside it. */
PictureRecipe lampButton(const juce::String& file, int w, int h, const Legend& face, bool pressed)
{
    // The [=] capture copies the Legend referred to by face, so the recipe keeps its own legend
    // after the caller's temporary is gone.
    return picture(file, w, h, [=](juce::Graphics& g, const Frame& f) {
        const auto outline = f.area().reduced(0.5f);
        buttonBody(g, outline, 4.0f, pressed);
        auto area = buttonFace(outline, pressed).reduced(3.0f, 2.0f);
        // Only a state with a light counts as lit. Pressing darkens the state colour to 85%
        // brightness.
        const bool lit = face.light != Light::off;
        const auto colour = colourOf(face.light).withMultipliedBrightness(pressed ? 0.85f : 1.0f);
        // The indicator slot is a square of the face's height, but no wider than 34% of the
        // picture. For w 57 that cap is 19.38 px. removeFromLeft leaves the rest of area for the
        // label.
        auto slot = area.removeFromLeft(juce::jmin(area.getHeight(), float(w) * 0.34f));

        switch (face.glyph)
        {
            case Glyph::lamp:
                // The lamp radius is 15% of the picture height, at least 2.4 px; h 28 gives 4.2.
                // An off state still passes amber but with lit false, and the lamp colour is not
                // darkened when pressed.
                lamp(g, slot.getCentre(), juce::jmax(2.4f, float(h) * 0.15f),
                     face.light == Light::off ? palette::amber : colourOf(face.light), lit);
                break;
            case Glyph::chain:        chainLinks(g, slot, colour); break;
            // The floppy and joystick glyphs ignore the state light and use ice, dimmed to 80%
            // when pressed.
            case Glyph::floppy:       floppy(g, slot, palette::ice.withMultipliedBrightness(pressed ? 0.8f : 1.0f)); break;
            case Glyph::joystick:     joystick(g, slot, palette::ice.withMultipliedBrightness(pressed ? 0.8f : 1.0f)); break;
            case Glyph::chevronRight: chevron(g, slot, palette::amber, true); break;
            case Glyph::chevronLeft:  chevron(g, slot, palette::amber, false); break;
        }

        // Glyph buttons with no state of their own get ice lettering that turns amber and glows
        // when pressed. Lamp and chain buttons use the state colour and glow only when lit.
        const bool plainLabel = face.glyph == Glyph::floppy || face.glyph == Glyph::joystick
                                || face.glyph == Glyph::chevronRight || face.glyph == Glyph::chevronLeft;
        // The lettering starts at 42% of the picture height, before any shrinking in litText.
        litText(g, face.label, area.withTrimmedRight(1.0f), float(h) * 0.42f,
                plainLabel ? (pressed ? palette::amber : palette::ice) : colour, lit || (plainLabel && pressed));
    });
}

/** The normal and the pressed picture of each state: "<stem>_<state>.png" and
    "<stem>_<state>_pushed.png". */
struct State
{
    // The state part of both file names.
    const char* name;
    Legend face;
};

// Two recipes per state, unpressed first. Stem "eq2" with state "on" gives "eq2_on.png" then
// "eq2_on_pushed.png".
void statePictures(PictureList& list, const juce::String& stem, int w, int h, std::initializer_list<State> states)
{
    for (const auto& s : states)
    {
        list.push_back(lampButton(stem + "_" + s.name + ".png", w, h, s.face, false));
        list.push_back(lampButton(stem + "_" + s.name + "_pushed.png", w, h, s.face, true));
    }
}

/** On and off with their pressed pictures under the four names a page gives them. */
void onOffPictures(PictureList& list, int w, int h, const juce::String& label, Light light, const char* off,
                   const char* on, const char* offPressed, const char* onPressed)
{
    // The caller supplies all four names because these pages do not follow the stem pattern. They
    // are pushed in the order off, on, off pressed, on pressed.
    list.push_back(lampButton(off, w, h, { label, Light::off }, false));
    list.push_back(lampButton(on, w, h, { label, light }, false));
    list.push_back(lampButton(offPressed, w, h, { label, Light::off }, true));
    list.push_back(lampButton(onPressed, w, h, { label, light }, true));
}

// ---- Bat-lever toggles -----------------------------------------------------------------------

/** A toggle switch seen from the front: a bushing nut on a small plate and a chrome bat lever
    leaning toward its position. position is -1 (up or left), 0 (centre, pointing at the
    viewer) or 1 (down or right); the mark at the lever's end is lit. */
PictureRecipe lever(const char* file, int w, int h, bool vertical, int position, bool threePositions)
{
    // A well is cut first, then the position marks, the nut and bushing, the rod and finally the
    // ball, each painted over the last.
    return picture(file, w, h, [=](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(1.0f);
        well(g, area, 5.0f, juce::Colour(0xff16171a));
        const auto c = area.getCentre();
        // along is half the switch's length on its axis, and axis is the unit vector of that
        // direction.
        const float along = (vertical ? area.getHeight() : area.getWidth()) * 0.5f;
        const auto axis = vertical ? juce::Point<float>(0.0f, 1.0f) : juce::Point<float>(1.0f, 0.0f);

        // Position marks at both ends (and the middle of a three-way switch).
        for (int p : { -1, 0, 1 })
        {
            if (p == 0 && !threePositions)
                continue;
            // End marks sit 5 px in from the ends; on horizontal switches they are raised 10 px
            // above the axis. On a 57 × 31 switch the area is 55 px wide, so along is 27.5 and the
            // marks sit 22.5 px either side of centre.
            const auto mark = c + axis * (float(p) * (along - 5.0f)) + (vertical ? juce::Point<float>(0.0f, 0.0f) : juce::Point<float>(0.0f, -10.0f));
            // The centre mark of a three-way switch moves 11 px left (vertical) or up
            // (horizontal), so the nut does not cover it.
            const auto at = p == 0 ? c + (vertical ? juce::Point<float>(-11.0f, 0.0f) : juce::Point<float>(0.0f, -11.0f)) : mark;
            // Only the mark matching position is lit. It gets an amber glow and a 4 px dot; the
            // others are 3 px dots in dim ice.
            const bool on = p == position;
            g.setColour(on ? palette::amber : palette::iceDim);
            if (on)
            {
                juce::Path dot;
                dot.addEllipse(juce::Rectangle<float>(4.0f, 4.0f).withCentre(at));
                glow(g, dot, palette::amber.withAlpha(0.7f), 3);
            }
            g.fillEllipse(juce::Rectangle<float>(on ? 4.0f : 3.0f, on ? 4.0f : 3.0f).withCentre(at));
        }

        // Hex nut and bushing.
        const float nut = juce::jmin(area.getWidth(), area.getHeight()) * 0.34f;
        juce::Path hex;
        // The hexagon's radius is 34% of the area's shorter side, 9.86 px for a 57 × 31 switch.
        // Its gradient runs light at top-left to dark at bottom-right, and a dark bushing 1.1 ×
        // nut across covers its middle.
        hex.addPolygon(c, 6, nut, 0.0f);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc7ccd3), c.x - nut, c.y - nut, juce::Colour(0xff4c5058),
                                               c.x + nut, c.y + nut, false));
        g.fillPath(hex);
        g.setColour(palette::lineDark.withAlpha(0.8f));
        g.strokePath(hex, juce::PathStrokeType(0.8f));
        g.setColour(juce::Colour(0xff1a1b1e));
        g.fillEllipse(juce::Rectangle<float>(nut * 1.1f, nut * 1.1f).withCentre(c));

        // The bat: a tapered chrome rod, shorter the more it points at the viewer.
        const float reach = position == 0 ? 0.0f : along * 0.62f;
        // At position 0 the tip stays on the centre with a larger ball (0.62 × nut) and no rod is
        // drawn. Otherwise the tip moves 62% of along toward the lit mark with a 0.48 × nut ball.
        const auto tip = c + axis * (float(position) * reach);
        const float tipRadius = position == 0 ? nut * 0.62f : nut * 0.48f;
        if (position != 0)
        {
            juce::Path rod;
            // side is the axis turned a quarter turn. The rod is 0.68 × nut wide at the nut and
            // 1.6 × tipRadius wide at the tip.
            const auto side = juce::Point<float>(-axis.y, axis.x);
            rod.startNewSubPath(c + side * (nut * 0.34f));
            rod.lineTo(tip + side * (tipRadius * 0.8f));
            rod.lineTo(tip - side * (tipRadius * 0.8f));
            rod.lineTo(c - side * (nut * 0.34f));
            rod.closeSubPath();
            // The shadow goes down before the rod's fill so the rod covers its own shadow.
            juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 3, { 1, 2 }).drawForPath(g, rod);
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xffeef1f5), (c + side * nut * 0.3f).x, (c + side * nut * 0.3f).y,
                                                   juce::Colour(0xff5d626b), (c - side * nut * 0.3f).x, (c - side * nut * 0.3f).y, false));
            g.fillPath(rod);
        }
        // The ball is drawn after the rod so it hides the rod's end. Its radial gradient puts the
        // highlight 30% in from its top-left.
        const auto ball = juce::Rectangle<float>(tipRadius * 2.0f, tipRadius * 2.0f).withCentre(tip);
        juce::Path ballShape;
        ballShape.addEllipse(ball);
        juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 3, { 1, 2 }).drawForPath(g, ballShape);
        g.setGradientFill(juce::ColourGradient(juce::Colours::white, ball.getX() + ball.getWidth() * 0.3f,
                                               ball.getY() + ball.getHeight() * 0.3f, juce::Colour(0xff6a6f78),
                                               ball.getRight(), ball.getBottom(), true));
        g.fillEllipse(ball);
        g.setColour(palette::lineDark.withAlpha(0.6f));
        g.drawEllipse(ball, 0.7f);
    });
}

enum class Direction { left, right };

/** The tiny previous / next buttons beside the power-amp, cabinet and microphone pictures. */
PictureRecipe stepArrow(const char* file, Direction direction)
{
    // The fixed 15 × 17 size matches the small previous/next buttons. The left triangle has its
    // base 0.7 × s right of centre and its apex 0.8 × s left, and the right one mirrors that.
    return picture(file, 15, 17, [=](juce::Graphics& g, const Frame& f) {
        buttonBody(g, f.area().reduced(0.5f), 3.0f, false);
        const auto c = buttonFace(f.area().reduced(0.5f), false).getCentre();
        juce::Path arrow;
        const float s = 3.6f;
        if (direction == Direction::left)
            arrow.addTriangle(c.x + s * 0.7f, c.y - s, c.x + s * 0.7f, c.y + s, c.x - s * 0.8f, c.y);
        else
            arrow.addTriangle(c.x - s * 0.7f, c.y - s, c.x - s * 0.7f, c.y + s, c.x + s * 0.8f, c.y);
        g.setColour(palette::ice);
        g.fillPath(arrow);
    });
}
} // namespace

PictureList switchPictures()
{
    PictureList list;
    // These legends are shared by the section switches. Only the link state swaps the lamp for
    // chain links in ice.
    const Legend off { "OFF", Light::off }, on { "ON", Light::amber }, linked { "LINK", Light::ice, Glyph::chain };

    // Section switches. The single-channel page has on and off; the two-channel page adds the
    // link to channel A, which only channel B offers.
    list.push_back(lampButton("on_off.png", 57, 28, off, false));
    // The single-channel names break the stem pattern (the pressed on picture is "on_pushed.png"),
    // so the four are listed by hand.
    list.push_back(lampButton("on_on.png", 57, 28, on, false));
    list.push_back(lampButton("on_off_pushed.png", 57, 28, off, true));
    list.push_back(lampButton("on_pushed.png", 57, 28, on, true));
    // Five stems with three states, each unpressed and pressed, make 30 recipes.
    for (const char* stem : { "onofflnk", "eq2", "exciter", "comp", "reverb" })
        statePictures(list, stem, 57, 28, { { "off", off }, { "on", on }, { "lnk", linked } });

    // The mixer strips' buttons.
    for (auto [stem, label] : { std::pair("poweramp", "AMP"), std::pair("miking", "MIC"), std::pair("eq", "EQ"),
                                std::pair("exc", "EXC"), std::pair("cmp", "COMP"), std::pair("rev", "REV") })
        statePictures(list, stem, 52, 26, { { "off", { label, Light::off } }, { "on", { label, Light::amber } },
                                            { "lnk", { label, Light::ice, Glyph::chain } } });
    onOffPictures(list, 52, 26, "SOLO", Light::amber, "solo_off.png", "solo_on.png", "solo_off_pushed.png", "solo_pushed.png");
    onOffPictures(list, 52, 26, "MUTE", Light::red, "mutenew_off.png", "mutenew_on.png", "mutenew_off_pushed.png", "mutenew_pushed.png");
    // The larger mute button's pressed pictures end in "_pressed" rather than "_pushed".
    onOffPictures(list, 57, 28, "MUTE", Light::red, "mute_off.png", "mute_on.png", "mute_off_pressed.png", "mute_on_pressed.png");

    // Unit-wide switches of the two-channel page.
    onOffPictures(list, 80, 28, "SPKR/MIC", Light::amber, "spkrmic_off.png", "spkrmic_on.png", "spkrmic_off_pushed.png", "spkrmic_on_pushed.png");
    onOffPictures(list, 80, 28, "POST FX", Light::amber, "postfx_off.png", "postfx_on.png", "postfx_off_pushed.png", "postfx_on_pushed.png");
    onOffPictures(list, 72, 28, "COMPARE", Light::ice, "compare_off.png", "compare_on.png", "compare_off_pushed.png", "compare_pushed.png");

    // Preset actions.
    const Legend save { "SAVE", Light::off, Glyph::floppy }, arcade { "ARCADE", Light::off, Glyph::joystick };
    // The same save legend is produced under two pairs of names. The arcade button uses the
    // joystick glyph and has no lit state.
    list.push_back(lampButton("save1.png", 72, 28, save, false));
    list.push_back(lampButton("save2.png", 72, 28, save, true));
    list.push_back(lampButton("save_simu_up.png", 72, 28, save, false));
    list.push_back(lampButton("save_simu_down.png", 72, 28, save, true));
    list.push_back(lampButton("arcade_2_off_up.png", 72, 28, arcade, false));
    list.push_back(lampButton("arcade_2_off_down.png", 72, 28, arcade, true));

    // The expanded equaliser's way in and out.
    statePictures(list, "edit", 57, 28, { { "go", { "EDIT", Light::off, Glyph::chevronRight } },
                                          { "back", { "BACK", Light::off, Glyph::chevronLeft } } });

    // Levers: pentode and front/back (vertical), the single-channel page's horizontal ones, and
    // the two-channel page's three-way EQ type switches.
    list.push_back(lever("switch_v_up3.png", 31, 57, true, -1, false));
    list.push_back(lever("switch_v_down3.png", 31, 57, true, 1, false));
    list.push_back(lever("switch_h_left3.png", 57, 31, false, -1, false));
    list.push_back(lever("switch_h_right3.png", 57, 31, false, 1, false));
    // Only these three-way levers draw a centre mark, and SWITCH_center puts the ball straight at
    // the viewer.
    list.push_back(lever("SWITCH_left.png", 57, 31, false, -1, true));
    list.push_back(lever("SWITCH_center.png", 57, 31, false, 0, true));
    list.push_back(lever("SWITCH_right.png", 57, 31, false, 1, true));

    // The previous and next arrows are the last entries of the list.
    list.push_back(stepArrow("button_left.png", Direction::left));
    list.push_back(stepArrow("button_right.png", Direction::right));
    return list;
}
} // namespace zavori::artgen
