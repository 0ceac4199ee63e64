/*
 * Builds the dialog button images, each as a PictureRecipe that pairs a file name and pixel size
 * with a drawing lambda capturing its arguments by value; buttonPictures lists the variants. Push,
 * target and arrow buttons follow the same steps: draw the body on the frame area inset by half a
 * pixel, take the face rectangle for the state, then draw lettering or a symbol in the state's
 * colour. The info button draws its own disc and has three pointer states instead of two.
 */
#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

enum class State { up, down };

// Turns the local State into the pressed flag that style::buttonBody takes; only State::down gives
// true.
void buttonBody(juce::Graphics& g, juce::Rectangle<float> area, float corner, State state)
{
    style::buttonBody(g, area, corner, state == State::down);
}

// One colour rule for every label and symbol: amber when pressed, ice when released.
juce::Colour letteringColour(State state) { return state == State::down ? palette::amber : palette::ice; }

// Works from the same half-pixel-inset area that callers pass to buttonBody, so the face matches
// the body drawn for that state.
juce::Rectangle<float> faceOf(const Frame& f, State state)
{
    return buttonFace(f.area().reduced(0.5f), state == State::down);
}

/** A labelled push button of the dialogs. */
PictureRecipe pushButton(const char* file, int w, int h, const char* label, State state)
{
    // Capturing by value copies the label pointer, not the text; the literals passed in
    // buttonPictures have static storage, so the pointer stays valid whenever the recipe is drawn.
    return picture(file, w, h, [=](juce::Graphics& g, const Frame& f) {
        buttonBody(g, f.area().reduced(0.5f), 4.0f, state);
        const auto face = faceOf(f, state);
        // Pressed buttons get a halo behind the label. The text is laid out with the same font,
        // size (h * 0.5, so 12 for h = 24), kerning and face as the text() call below, then turned
        // into a path and glowed, so the halo sits exactly under the crisp lettering drawn
        // afterwards.
        if (state == State::down)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText(fontFor(Face::sansBold, float(h) * 0.5f).withExtraKerningFactor(0.06f), label,
                                 face.getX(), face.getY(), face.getWidth(), face.getHeight(),
                                 juce::Justification::centred, 1);
            juce::Path p;
            glyphs.createPath(p);
            glow(g, p, palette::amber.withAlpha(0.6f), 3);
        }
        text(g, label, face, Face::sansBold, float(h) * 0.5f, letteringColour(state),
             juce::Justification::centred, 0.06f);
    });
}

void drawComputerSymbol(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    const auto screen = box.withHeight(box.getHeight() * 0.72f);
    g.setColour(colour);
    g.drawRoundedRectangle(screen.reduced(0.75f), 1.5f, 1.5f);
    g.fillRect(juce::Rectangle<float>(box.getWidth() * 0.12f, box.getHeight() * 0.16f)
                   .withCentre({ screen.getCentreX(), screen.getBottom() + box.getHeight() * 0.08f }));
    g.fillRoundedRectangle(juce::Rectangle<float>(box.getWidth() * 0.5f, 1.6f)
                               .withCentre({ screen.getCentreX(), box.getBottom() - 1.0f }), 0.8f);
}

void drawUnitSymbol(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    // Rack-unit symbol: a body 55% of the box height centred vertically, two 3 px dots at 22% and
    // 45% of its width and a bar a quarter wide centred at 74%.
    const auto unit = box.withSizeKeepingCentre(box.getWidth(), box.getHeight() * 0.55f);
    g.setColour(colour);
    g.drawRoundedRectangle(unit.reduced(0.75f), 1.5f, 1.5f);
    g.fillEllipse(juce::Rectangle<float>(3.0f, 3.0f).withCentre({ unit.getX() + unit.getWidth() * 0.22f, unit.getCentreY() }));
    g.fillEllipse(juce::Rectangle<float>(3.0f, 3.0f).withCentre({ unit.getX() + unit.getWidth() * 0.45f, unit.getCentreY() }));
    g.fillRect(juce::Rectangle<float>(unit.getWidth() * 0.25f, 1.5f)
                   .withCentre({ unit.getX() + unit.getWidth() * 0.74f, unit.getCentreY() }));
}

enum class Target { computer, unit };

/** The save-target switch: the place a preset goes, with its symbol. */
PictureRecipe targetButton(const char* file, int w, int h, Target target, State state)
{
    return picture(file, w, h, [=](juce::Graphics& g, const Frame& f) {
        buttonBody(g, f.area().reduced(0.5f), 4.0f, state);
        // After the 6 x 4 inset, the symbol strip is cut from the left at 1.25 times the face
        // height (a 20 px tall face gives a 25 px strip) and the rest of face is left for the
        // label.
        auto face = faceOf(f, state).reduced(6.0f, 4.0f);
        const auto symbol = face.removeFromLeft(face.getHeight() * 1.25f);
        const auto colour = letteringColour(state);
        if (target == Target::computer)
            drawComputerSymbol(g, symbol, colour);
        else
            drawUnitSymbol(g, symbol, colour);
        // Font size is h * 0.42, about 11.8 for the 28 px pictures, with a 4 px gap after the
        // symbol.
        text(g, target == Target::computer ? "COMPUTER" : "CORVANE", face.withTrimmedLeft(4.0f), Face::sansBold,
             float(h) * 0.42f, colour, juce::Justification::centredLeft, 0.06f);
    });
}

enum class Direction { up, down };

/** The arrow buttons of vertical scroll bars. */
PictureRecipe arrowButton(const char* file, int size, Direction direction, State state)
{
    return picture(file, size, size, [=](juce::Graphics& g, const Frame& f) {
        buttonBody(g, f.area().reduced(0.5f), 3.0f, state);
        const auto face = faceOf(f, state);
        const auto c = face.getCentre();
        // Triangle radius is 22% of the size: for size 30, r = 6.6, the base sits 3.3 below the
        // centre and the tip 3.96 above it. The down arrow is the same triangle rotated by pi
        // about the face centre, so the tip ends 3.96 below it.
        const float r = float(size) * 0.22f;
        juce::Path arrow;
        arrow.addTriangle(c.x - r, c.y + r * 0.5f, c.x + r, c.y + r * 0.5f, c.x, c.y - r * 0.6f);
        if (direction == Direction::down)
            arrow.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::pi, c.x, c.y));
        g.setColour(letteringColour(state));
        g.fillPath(arrow);
    });
}

enum class Pointer { away, over, pressed };

/** The round information button of list rows and of the cabinet browser: lit while the
    pointer is over it, sunk while pressed. */
PictureRecipe infoButton(const char* file, int size, Pointer pointer)
{
    return picture(file, size, size, [=](juce::Graphics& g, const Frame& f) {
        // over and pressed both count as lit; only over gets the halo, and only pressed shifts the
        // disc 0.5 px down.
        const bool pressed = pointer == Pointer::pressed;
        const bool lit = pointer != Pointer::away;
        const auto disc = f.area().reduced(1.5f).translated(0.0f, pressed ? 0.5f : 0.0f);
        juce::Path shape;
        shape.addEllipse(disc);
        if (pointer == Pointer::over)
            glow(g, shape, palette::amber.withAlpha(0.5f), 2);
        // The gradient runs light to dark top to bottom, and pressed swaps the ends so the disc
        // reads as sunk rather than raised.
        g.setGradientFill(juce::ColourGradient(pressed ? palette::anthraciteDark : palette::anthraciteLight, 0.0f,
                                               disc.getY(), pressed ? palette::anthraciteLight : palette::anthraciteDark,
                                               0.0f, disc.getBottom(), false));
        g.fillPath(shape);
        g.setColour(lit ? palette::amber : palette::lineDark);
        g.drawEllipse(disc, lit ? 1.4f : 1.0f);
        // The glyph is nudged 0.5 px down to sit centred; its colour is ice when away, amber when
        // over and amberDeep when pressed.
        text(g, "i", disc.translated(0.0f, 0.5f), Face::sansBold, float(size) * 0.72f,
             lit ? (pressed ? palette::amberDeep : palette::amber) : palette::ice);
    });
}
} // namespace

PictureList buttonPictures()
{
    // Each button has one picture per state, with the file names the interface loads; the up and
    // down variants of a button share the same size so they can replace one another.
    return {
        pushButton("btnyes_up.png", 54, 24, "YES", State::up),
        pushButton("btnyes_down.png", 54, 24, "YES", State::down),
        pushButton("btnno_up.png", 54, 24, "NO", State::up),
        pushButton("btnno_down.png", 54, 24, "NO", State::down),
        pushButton("button_ok.png", 39, 24, "OK", State::up),
        pushButton("button_ok_pressed.png", 39, 24, "OK", State::down),
        pushButton("button_cancel.png", 72, 24, "CANCEL", State::up),
        pushButton("button_cancel_pressed.png", 72, 24, "CANCEL", State::down),
        pushButton("button_yes_for_all.png", 109, 24, "YES FOR ALL", State::up),
        pushButton("button_yes_for_all_pressed.png", 109, 24, "YES FOR ALL", State::down),
        pushButton("button_no_for_all.png", 109, 24, "NO FOR ALL", State::up),
        pushButton("button_no_for_all_pressed.png", 109, 24, "NO FOR ALL", State::down),
        targetButton("button_computer.png", 108, 28, Target::computer, State::up),
        targetButton("button_computer_pressed.png", 108, 28, Target::computer, State::down),
        targetButton("button_corvane.png", 108, 28, Target::unit, State::up),
        targetButton("button_corvane_pressed.png", 108, 28, Target::unit, State::down),
        arrowButton("scroll_up.png", 30, Direction::up, State::up),
        arrowButton("scroll_up_pushed.png", 30, Direction::up, State::down),
        arrowButton("scroll_down.png", 30, Direction::down, State::up),
        arrowButton("scroll_down_pushed.png", 30, Direction::down, State::down),
        infoButton("infos_up.png", 26, Pointer::away),
        infoButton("infos_survol.png", 26, Pointer::over),
        infoButton("infos_down.png", 26, Pointer::pressed),
    };
}
} // namespace zavori::artgen
