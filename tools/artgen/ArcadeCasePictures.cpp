#include "ArcadeDrawing.h"
#include "Catalogue.h"

// The furniture of the single-channel arcade page around its rack: the road case (fly case)
// the rack stands in, the list bed and mask of its drawer, the cabinet information panel, the
// drawer's buttons, the search block, the preset block, the room sign, the big navigation
// arrows and the labels of the cabinet and microphone menus.
namespace zavori::artgen
{
namespace
{
using namespace style;
using namespace arcade;

enum class Pointer { away, over, pressed };

/** The fly case standing on the floor, seen a little from its left: the side in perspective,
    the front frame around the opening the rack's modules fill (52, 53 to 408, 661). */
void flyCase(juce::Graphics& g, const Frame& f)
{
    const float w = float(f.width), h = float(f.height);
    // Shadow on the floor.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.6f), w * 0.5f, h - 6.0f, juce::Colours::transparentBlack,
                                           w * 0.5f, h - 40.0f, false));
    g.fillRect(0.0f, h - 40.0f, w, 40.0f);

    // The left side, going away toward the room's back.
    juce::Path side;
    side.startNewSubPath(2.0f, 30.0f);
    side.lineTo(46.0f, 4.0f);
    side.lineTo(46.0f, h - 4.0f);
    side.lineTo(2.0f, h - 32.0f);
    side.closeSubPath();
    laminateBoard(g, side, 3, 0.8f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.55f), 2.0f, 0.0f, juce::Colours::black.withAlpha(0.1f), 46.0f,
                                           0.0f, false));
    g.fillPath(side);
    // A recessed handle on the side.
    juce::Path handle;
    handle.addRoundedRectangle(12.0f, h * 0.42f, 22.0f, 70.0f, 6.0f);
    g.setColour(juce::Colour(0xff0a0a0b));
    g.fillPath(handle);
    g.setColour(juce::Colour(0xff5d6168));
    g.strokePath(handle, juce::PathStrokeType(2.0f));

    // The front frame.
    juce::Path front;
    front.addRectangle(46.0f, 4.0f, w - 46.0f, h - 8.0f);
    juce::Path opening;
    opening.addRectangle(52.0f, 53.0f, 356.0f, 608.0f);
    front.setUsingNonZeroWinding(false);
    front.addPath(opening);
    laminateBoard(g, front, 5);
    // Inside: the dark case with its rails, seen where no module is.
    g.setColour(juce::Colour(0xff0c0c0d));
    g.fillPath(opening);
    rackRail(g, { 54.0f, 53.0f, 14.0f, 608.0f });
    rackRail(g, { 392.0f, 53.0f, 14.0f, 608.0f });
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.8f), 0.0f, 53.0f, juce::Colours::transparentBlack, 0.0f, 90.0f, false));
    g.fillPath(opening);

    // Extrusions around the front and the opening, ball corners.
    extrusion(g, { 46.0f, 4.0f, w - 46.0f, 8.0f }, false);
    extrusion(g, { 46.0f, h - 12.0f, w - 46.0f, 8.0f }, false);
    extrusion(g, { 46.0f, 4.0f, 7.0f, h - 8.0f }, true);
    extrusion(g, { w - 7.0f, 4.0f, 7.0f, h - 8.0f }, true);
    extrusion(g, { 46.0f, 46.0f, w - 46.0f, 6.0f }, false);
    extrusion(g, { 46.0f, 661.0f, w - 46.0f, 6.0f }, false);
    for (auto c : { juce::Point<float>(52.0f, 12.0f), juce::Point<float>(52.0f, h - 12.0f) })
        ballCorner(g, c, 11.0f);
    // Latches on the top band and a stencilled name on the bottom band.
    for (float x : { 110.0f, 330.0f })
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc8cdd4), x, 18.0f, juce::Colour(0xff4a4e55), x, 40.0f, false));
        g.fillRoundedRectangle(x - 20.0f, 18.0f, 40.0f, 22.0f, 4.0f);
        g.setColour(palette::lineDark);
        g.drawRoundedRectangle(x - 20.0f, 18.0f, 40.0f, 22.0f, 4.0f, 1.0f);
        g.fillRoundedRectangle(x - 12.0f, 26.0f, 24.0f, 6.0f, 3.0f);
    }
    text(g, "CORVANE  ROAD  CASE", { 60.0f, 672.0f, 340.0f, 18.0f }, Face::sansBold, 12.0f, palette::labelOnDark.withAlpha(0.55f),
         juce::Justification::centred, 0.45f);
}

/** The round back button of the information panel. */
void backButton(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area().reduced(2.0f);
    juce::Path round;
    round.addEllipse(area);
    juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 4, { 0, 1 }).drawForPath(g, round);
    g.setGradientFill(juce::ColourGradient(palette::anthraciteLight, 0.0f, area.getY(), palette::anthraciteDark, 0.0f, area.getBottom(), false));
    g.fillPath(round);
    g.setColour(palette::lineDark);
    g.strokePath(round, juce::PathStrokeType(1.0f));
    juce::Path arrow;
    arrow.addArrow({ area.getCentreX() + 9.0f, area.getCentreY(), area.getCentreX() - 10.0f, area.getCentreY() }, 3.0f, 13.0f, 9.0f);
    g.setColour(palette::ice);
    g.fillPath(arrow);
}

/** A tab of the drawer with a chevron: up (at the top of the list) or down. */
void drawerTab(juce::Graphics& g, const Frame& f, bool up, Pointer pointer)
{
    const auto area = f.area().reduced(1.0f);
    const bool pressed = pointer == Pointer::pressed;
    buttonBody(g, area, 6.0f, pressed);
    const auto face = buttonFace(area, pressed);
    const auto c = face.getCentre();
    juce::Path chevron;
    chevron.startNewSubPath(c.x - 10.0f, c.y + (up ? 4.0f : -4.0f));
    chevron.lineTo(c.x, c.y + (up ? -5.0f : 5.0f));
    chevron.lineTo(c.x + 10.0f, c.y + (up ? 4.0f : -4.0f));
    const auto ink = pointer == Pointer::over ? palette::amber : (pressed ? palette::amberDeep : palette::ice);
    if (pointer == Pointer::over)
        glow(g, chevron, palette::amber.withAlpha(0.6f), 4);
    g.setColour(ink);
    g.strokePath(chevron, juce::PathStrokeType(2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

/** The button that closes the drawer. */
void closeButton(juce::Graphics& g, const Frame& f, Pointer pointer)
{
    const auto area = f.area().reduced(2.0f);
    const bool pressed = pointer == Pointer::pressed;
    buttonBody(g, area, area.getHeight() * 0.5f, pressed);
    auto face = buttonFace(area, pressed).reduced(12.0f, 0.0f);
    const auto ink = pointer == Pointer::over ? palette::amber : palette::ice;
    const auto cross = face.removeFromLeft(18.0f).withSizeKeepingCentre(11.0f, 11.0f);
    g.setColour(ink);
    g.drawLine(juce::Line<float>(cross.getTopLeft(), cross.getBottomRight()), 2.2f);
    g.drawLine(juce::Line<float>(cross.getBottomLeft(), cross.getTopRight()), 2.2f);
    text(g, "CLOSE", face, Face::sansBold, 12.0f, ink, juce::Justification::centred, 0.25f);
}

/** The block the search field and the filters are drawn into, where the power amp stands while
    the rack shows. */
void searchBlock(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    juce::Path shape;
    shape.addRoundedRectangle(area.reduced(2.0f), 10.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 8, { 0, 3 }).drawForPath(g, shape);
    plate(g, area.reduced(2.0f), 10.0f, palette::anthracite, 51);
    // A big magnifier at the left of the field.
    const juce::Point<float> lens(30.0f, 31.0f);
    g.setColour(palette::amber);
    g.drawEllipse(juce::Rectangle<float>(22.0f, 22.0f).withCentre(lens), 3.0f);
    g.drawLine(lens.x + 8.0f, lens.y + 8.0f, lens.x + 16.0f, lens.y + 16.0f, 4.0f);
    // The field (61, 20, 168 x 22) in its well, with the clear button's place at its right.
    well(g, { 56.0f, 15.0f, 198.0f, 32.0f }, 7.0f, juce::Colour(0xff0e0f11));
    engraved(g, "FILTERS", { 14.0f, 56.0f, 60.0f, 12.0f }, Face::sansBold, 8.5f, palette::labelMuted, juce::Justification::centredLeft, 0.22f);
}

/** The grooves between the filters: under their titles, and between the two columns. */
void filterSeparator(juce::Graphics& g, const Frame& f)
{
    auto groove = [&g](juce::Line<float> line) {
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.drawLine(line, 1.2f);
        g.setColour(juce::Colours::white.withAlpha(0.10f));
        g.drawLine(line.getStart().x + 1.0f, line.getStart().y + 1.0f, line.getEnd().x + 1.0f, line.getEnd().y + 1.0f, 1.0f);
    };
    groove({ 4.0f, 27.5f, float(f.width) - 4.0f, 27.5f });
    groove({ 86.5f, 6.0f, 86.5f, float(f.height) - 4.0f });
}

/** The preset block at the page's left edge: the preset menu's window and the place of the
    convert and save buttons. */
void presetBlock(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    juce::Path shape;
    shape.addRoundedRectangle(-12.0f, 2.0f, area.getWidth() + 8.0f, area.getHeight() - 4.0f, 12.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.75f), 10, { 2, 3 }).drawForPath(g, shape);
    {
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(shape);
        brushed(g, shape.getBounds(), palette::anthracite, 61);
    }
    g.setColour(palette::lineDark);
    g.strokePath(shape, juce::PathStrokeType(1.0f));
    // The window of the preset menu (103, 39, 118 x 20).
    well(g, { 96.0f, 32.0f, 132.0f, 34.0f }, 6.0f, juce::Colour(0xff0b0c0e));
    g.setColour(palette::amber.withAlpha(0.5f));
    g.fillRect(100.0f, 62.0f, 124.0f, 1.0f);
    // The seats of the two buttons and their captions.
    well(g, { 94.0f, 78.0f, 136.0f, 54.0f }, 8.0f, juce::Colour(0xff151619));
    well(g, { 94.0f, 134.0f, 136.0f, 54.0f }, 8.0f, juce::Colour(0xff151619));
    smallCaptionLeft(g, "TO THE", { 12.0f, 92.0f, 76.0f, 11.0f });
    smallCaptionLeft(g, "SIMULATION", { 12.0f, 104.0f, 76.0f, 11.0f });
    smallCaptionLeft(g, "INTO THE UNIT", { 12.0f, 150.0f, 80.0f, 11.0f });
    smallCaptionLeft(g, "OR A FILE", { 12.0f, 162.0f, 80.0f, 11.0f });
}

/** A push button of the preset block: a word and a symbol (arrows for the conversion, a disk
    for the save). The over picture is made from the normal one by the page. */
void presetButton(juce::Graphics& g, const Frame& f, bool pressed, bool save)
{
    const auto area = f.area().reduced(2.0f);
    buttonBody(g, area, 8.0f, pressed);
    auto face = buttonFace(area, pressed).reduced(10.0f, 0.0f);
    const auto ink = pressed ? palette::amber : palette::ice;
    const auto symbol = face.removeFromLeft(24.0f).withSizeKeepingCentre(20.0f, 20.0f);
    g.setColour(ink);
    if (save)
    {
        g.drawRoundedRectangle(symbol, 2.5f, 2.0f);
        g.fillRect(symbol.getX() + 5.0f, symbol.getY() + 2.0f, 10.0f, 6.0f);
        g.fillRect(symbol.getX() + 4.0f, symbol.getBottom() - 7.0f, 12.0f, 5.0f);
    }
    else
    {
        juce::Path arrows;
        arrows.addArrow({ symbol.getX(), symbol.getY() + 6.0f, symbol.getRight(), symbol.getY() + 6.0f }, 2.0f, 8.0f, 6.0f);
        arrows.addArrow({ symbol.getRight(), symbol.getBottom() - 6.0f, symbol.getX(), symbol.getBottom() - 6.0f }, 2.0f, 8.0f, 6.0f);
        g.fillPath(arrows);
    }
    face.removeFromLeft(6.0f);
    text(g, save ? "SAVE" : "SIMULATION", face, Face::sansBold, save ? 14.0f : 12.5f, ink, juce::Justification::centredLeft, 0.12f);
}

/** The room sign hanging from the ceiling; its window shows the room's name. */
void roomSign(juce::Graphics& g, const Frame& f, bool pressed)
{
    const float w = float(f.width);
    for (float x : { 34.0f, w - 34.0f })
    {
        g.setColour(juce::Colour(0xff3a3d42));
        g.fillRect(x - 1.0f, 0.0f, 2.0f, 14.0f);
    }
    const juce::Rectangle<float> sign(4.0f, 12.0f, w - 8.0f, 64.0f);
    juce::Path shape;
    shape.addRoundedRectangle(sign, 10.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 8, { 0, 3 }).drawForPath(g, shape);
    plate(g, sign, 10.0f, pressed ? palette::anthraciteDark : palette::anthracite, 71);
    glow(g, shape, palette::amber.withAlpha(pressed ? 0.5f : 0.15f), 6);
    g.setColour(palette::amber.withAlpha(pressed ? 0.9f : 0.45f));
    g.strokePath(shape, juce::PathStrokeType(1.2f));
    text(g, "ROOM", { sign.getX(), sign.getY() + 6.0f, sign.getWidth(), 14.0f }, Face::sansBold, 10.0f, palette::amber, juce::Justification::centred, 0.5f);
    // The name's window (39, 46, 96 x 22 in the sign's picture).
    well(g, { 30.0f, 43.0f, w - 60.0f, 28.0f }, 6.0f, juce::Colour(0xff0b0c0e));
}

/** The big arrows either side of the room sign, the cabinet and the microphone. */
void navigationArrow(juce::Graphics& g, const Frame& f, bool left, Pointer pointer)
{
    const auto area = f.area();
    const auto c = area.getCentre();
    const float d = left ? 1.0f : -1.0f;
    juce::Path chevron;
    chevron.startNewSubPath(c.x + 10.0f * d, c.y - 22.0f);
    chevron.lineTo(c.x - 10.0f * d, c.y);
    chevron.lineTo(c.x + 10.0f * d, c.y + 22.0f);
    juce::Path stroke;
    juce::PathStrokeType(9.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded).createStrokedPath(stroke, chevron);
    juce::DropShadow(juce::Colours::black.withAlpha(0.8f), 6, { 0, 2 }).drawForPath(g, stroke);
    if (pointer != Pointer::away)
        glow(g, stroke, palette::amber.withAlpha(pointer == Pointer::over ? 0.85f : 0.5f), 10);
    g.setColour(pointer == Pointer::away ? juce::Colours::white.withAlpha(0.82f)
                                         : (pointer == Pointer::over ? palette::amber : palette::amberDeep));
    g.fillPath(stroke);
}

/** The captions of the cabinet and microphone menus, with their windows. */
void menuLabels(juce::Graphics& g, const Frame& f)
{
    const float w = float(f.width);
    juce::Path shape;
    shape.addRoundedRectangle(-10.0f, 0.0f, w + 6.0f, float(f.height), 8.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 8, { 1, 2 }).drawForPath(g, shape);
    {
        juce::Graphics::ScopedSaveState s(g);
        g.reduceClipRegion(shape);
        brushed(g, shape.getBounds(), palette::anthracite, 91);
    }
    for (auto [y, caption] : { std::pair(0.0f, "CABINET"), std::pair(36.0f, "MIC") })
    {
        engraved(g, caption, { 8.0f, y + 2.0f, 76.0f, 20.0f }, Face::sansBold, 11.0f, palette::labelOnDark, juce::Justification::centredLeft, 0.2f);
        well(g, { 85.0f, y + 1.0f, w - 91.0f, 22.0f }, 5.0f, juce::Colour(0xff0b0c0e));
    }
}
} // namespace

PictureList arcadeCasePictures()
{
    auto tab = [](const char* file, bool up, Pointer pointer) {
        return picture(file, 54, 26, [=](juce::Graphics& g, const Frame& f) { drawerTab(g, f, up, pointer); });
    };
    auto close = [](const char* file, Pointer pointer) {
        return picture(file, 110, 36, [=](juce::Graphics& g, const Frame& f) { closeButton(g, f, pointer); });
    };
    auto arrow = [](const char* file, bool left, Pointer pointer) {
        return picture(file, 50, 72, [=](juce::Graphics& g, const Frame& f) { navigationArrow(g, f, left, pointer); });
    };
    auto presetPush = [](const char* file, bool pressed, bool save) {
        return picture(file, 128, 46, [=](juce::Graphics& g, const Frame& f) { presetButton(g, f, pressed, save); });
    };
    return {
        picture("flycase_empty.png", 415, 706, flyCase),
        opaquePicture("cache_fly.png", 356, 580, [](juce::Graphics& g, const Frame& f) { listBed(g, f.area(), 225.0f, 200.0f); }),
        picture("masque_fly.png", 356, 580, [](juce::Graphics& g, const Frame& f) { listMask(g, f.area(), 190.0f); }),
        opaquePicture("description_cab.png", 356, 580, informationPanel),
        picture("back.png", 40, 40, backButton),
        tab("up.png", true, Pointer::away),
        tab("up_survol.png", true, Pointer::over),
        tab("up_clic.png", true, Pointer::pressed),
        tab("down.png", false, Pointer::away),
        tab("down_survol.png", false, Pointer::over),
        tab("down_clic.png", false, Pointer::pressed),
        close("close.png", Pointer::away),
        close("close_survol.png", Pointer::over),
        close("close_down.png", Pointer::pressed),
        picture("block_cab_search.png", 262, 187, searchBlock),
        picture("separator_arcade.png", 205, 100, filterSeparator),
        picture("block_preset.png", 235, 195, presetBlock),
        presetPush("simulation_haut_off.png", false, false),
        presetPush("simulation_bas_off.png", true, false),
        presetPush("save_haut_off.png", false, true),
        presetPush("save_bas_off.png", true, true),
        picture("change_room.png", 175, 80, [](juce::Graphics& g, const Frame& f) { roomSign(g, f, false); }),
        picture("change_room_down.png", 175, 80, [](juce::Graphics& g, const Frame& f) { roomSign(g, f, true); }),
        arrow("nav_left.png", true, Pointer::away),
        arrow("nav_survol_left.png", true, Pointer::over),
        arrow("nav_clic_left.png", true, Pointer::pressed),
        arrow("nav_right.png", false, Pointer::away),
        arrow("nav_survol_right.png", false, Pointer::over),
        arrow("nav_clic_right.png", false, Pointer::pressed),
        picture("cab_mic_label.png", 215, 62, menuLabels),
    };
}
} // namespace zavori::artgen
