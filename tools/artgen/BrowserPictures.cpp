/*
 * Builds the drawing recipes for the cabinet browser's buttons and symbols, which browserPictures
 * returns as one list. Each builder wraps a lambda in picture() with a fixed pixel size; the
 * lambda captures its arguments by value, so every recipe keeps its own favourite, pointer, symbol
 * or sign-in state. Buttons with several looks take a Pointer, which chooses the ring, ink and
 * pressed shading, and browserPictures lists one recipe per state. The glyph functions draw into
 * whatever box they are given, scaling every measure from that box, so the same cart can serve a
 * 26-pixel pill and a 32-pixel menu symbol.
 */
#include "Catalogue.h"
#include "Style.h"

// The cabinet browser's buttons and symbols: favourites, cart and load buttons with their
// hover and pressed pictures, the search field's magnifier and clear symbols, the filter
// panel's grooves, the computer and store symbols of the cabinet menus, the account
// indicator and the store ("La Marketta") buttons.
namespace zavori::artgen
{
namespace
{
using namespace style;

// The three looks of a button: away keeps the resting ink, over lights it amber, and pressed also
// swaps the body's shading.
enum class Pointer { away, over, pressed };

juce::Path starShape(juce::Point<float> c, float r)
{
    juce::Path p;
    p.addStar(c, 5, r * 0.45f, r, 0.0f);
    return p;
}

/** The round favourite button: an outlined star, or a filled amber one when the cabinet is a
    favourite; the ring lights while the pointer is over it. */
PictureRecipe favouriteButton(const char* file, bool favourite, Pointer pointer)
{
    // Captured by value, so the six favourite recipes each keep their own favourite flag and
    // pointer state.
    return picture(file, 26, 26, [=](juce::Graphics& g, const Frame& f) {
        const bool pressed = pointer == Pointer::pressed;
        // The 1.5-pixel inset keeps the ring's stroke, at most 1.4 wide and so 0.7 outside the
        // disc, within the 26-pixel frame even after the pressed half-pixel drop.
        const auto disc = f.area().reduced(1.5f).translated(0.0f, pressed ? 0.5f : 0.0f);
        juce::Path shape;
        shape.addEllipse(disc);
        if (pointer == Pointer::over)
            glow(g, shape, palette::amber.withAlpha(0.5f), 2);
        // Light at the top and dark at the bottom while raised; pressed flips the gradient so the
        // disc reads as pushed in.
        g.setGradientFill(juce::ColourGradient(pressed ? palette::anthraciteDark : palette::anthraciteLight, 0.0f, disc.getY(),
                                               pressed ? palette::anthraciteLight : palette::anthraciteDark, 0.0f,
                                               disc.getBottom(), false));
        g.fillPath(shape);
        // Only the resting state keeps the thin dark ring; over and pressed both draw a 1.4-wide
        // amber one.
        g.setColour(pointer == Pointer::away ? palette::lineDark : palette::amber);
        g.drawEllipse(disc, pointer == Pointer::away ? 1.0f : 1.4f);

        // Centred 0.6 pixel low. The disc is 23 wide, so the star's outer radius is about 8.3 and
        // its inner about 3.7.
        const auto star = starShape(disc.getCentre().translated(0.0f, 0.6f), disc.getWidth() * 0.36f);
        const auto ink = pressed ? palette::amberDeep : palette::amber;
        // A favourite is a filled, glowing star, deeper amber while pressed. Otherwise it is an
        // outline: ice at rest, amber when over or pressed.
        if (favourite)
        {
            glow(g, star, palette::amber.withAlpha(0.6f), 3);
            g.setColour(ink);
            g.fillPath(star);
        }
        else
        {
            g.setColour(pointer == Pointer::away ? palette::ice : ink);
            g.strokePath(star, juce::PathStrokeType(1.3f, juce::PathStrokeType::mitered));
        }
    });
}

void cartGlyph(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink)
{
    const float s = box.getHeight();
    const auto o = box.getPosition();
    juce::Path basket;
    // An open path traced as one stroke: the handle along 0.12, down to the basket's bottom at
    // 0.66, up the right side to the rim at 0.28, then back left along the rim.
    basket.startNewSubPath(o.x + s * 0.02f, o.y + s * 0.12f);
    basket.lineTo(o.x + s * 0.2f, o.y + s * 0.12f);
    basket.lineTo(o.x + s * 0.34f, o.y + s * 0.66f);
    basket.lineTo(o.x + s * 0.92f, o.y + s * 0.66f);
    basket.lineTo(o.x + s * 1.02f, o.y + s * 0.28f);
    basket.lineTo(o.x + s * 0.26f, o.y + s * 0.28f);
    g.setColour(ink);
    g.strokePath(basket, juce::PathStrokeType(juce::jmax(1.3f, s * 0.1f), juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    // Two wheels of diameter 0.18 s centred at 0.84 s, below the basket's bottom edge.
    for (float x : { 0.42f, 0.84f })
        g.fillEllipse(juce::Rectangle<float>(s * 0.18f, s * 0.18f).withCentre({ o.x + s * x, o.y + s * 0.84f }));
}

// The screen takes the top 70% of the box, narrowed by 4% of its width on each side. A neck 12%
// wide and 16% high hangs 8% below it, and a base half the box wide sits at the bottom.
void computerGlyph(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink)
{
    const auto screen = box.withHeight(box.getHeight() * 0.7f).reduced(box.getWidth() * 0.04f, 0.0f);
    g.setColour(ink);
    g.drawRoundedRectangle(screen.reduced(0.9f), 2.0f, juce::jmax(1.4f, box.getHeight() * 0.08f));
    g.fillRect(juce::Rectangle<float>(box.getWidth() * 0.12f, box.getHeight() * 0.16f)
                   .withCentre({ screen.getCentreX(), screen.getBottom() + box.getHeight() * 0.08f }));
    g.fillRoundedRectangle(juce::Rectangle<float>(box.getWidth() * 0.5f, juce::jmax(1.6f, box.getHeight() * 0.08f))
                               .withCentre({ screen.getCentreX(), box.getBottom() - box.getHeight() * 0.05f }), 0.8f);
}

/** A load arrow going down into a unit. */
void loadGlyph(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink)
{
    // The tray is 0.95 s wide and 0.3 s high, centred 0.3 s below the box's centre, so its top
    // edge is at 0.15 s. The arrow runs from 0.48 s above the centre to 0.1 s below it and stops
    // just short of that edge.
    const float s = box.getHeight();
    const auto c = box.getCentre();
    g.setColour(ink);
    g.drawRoundedRectangle(juce::Rectangle<float>(s * 0.95f, s * 0.3f).withCentre(c.translated(0.0f, s * 0.3f)), 1.5f, 1.3f);
    juce::Path arrow;
    arrow.addArrow({ c.x, c.y - s * 0.48f, c.x, c.y + s * 0.1f }, juce::jmax(1.4f, s * 0.12f), s * 0.4f, s * 0.28f);
    g.fillPath(arrow);
}

/** A storefront: a striped awning over a counter. */
void storeGlyph(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink, juce::Colour accent)
{
    const float w = box.getWidth();
    const float h = box.getHeight();
    const auto awning = juce::Rectangle<float>(box.getX(), box.getY(), w, h * 0.34f);
    // For a 34 x 30 box: stripes 6.8 wide, awning 10.2 high. Each stripe's circle bulges 3.4 below
    // it, to 13.6, which still clears the counter starting at 15.
    const int stripes = 5;
    for (int i = 0; i < stripes; ++i)
    {
        const auto stripe = awning.withX(awning.getX() + w * float(i) / float(stripes)).withWidth(w / float(stripes));
        // Even stripes take the accent colour and odd ones the ink, so five stripes start and end
        // on the accent.
        g.setColour(i % 2 == 0 ? accent : ink);
        juce::Path scallop;
        scallop.addRectangle(stripe);
        // A circle as wide as the stripe, centred on its bottom edge, gives the awning its
        // scalloped hem.
        scallop.addEllipse(stripe.getX(), stripe.getBottom() - stripe.getWidth() * 0.5f, stripe.getWidth(), stripe.getWidth());
        g.fillPath(scallop);
    }
    g.setColour(ink);
    // The counter fills the lower half, inset 8% of the width on each side; its right 40% holds a
    // solid inset block.
    const auto front = juce::Rectangle<float>(box.getX() + w * 0.08f, box.getY() + h * 0.5f, w * 0.84f, h * 0.5f);
    g.drawRect(front, juce::jmax(1.2f, h * 0.05f));
    g.fillRect(front.withTrimmedLeft(front.getWidth() * 0.6f).reduced(h * 0.08f, h * 0.08f).withTrimmedTop(h * 0.04f));
}

// Both cart symbols with a change get a badge on the cart; view shows the bare cart, and load uses
// the arrow instead.
enum class PillSymbol { cartAdd, cartRemove, cartView, load };

/** A browser button with a symbol and its lettering; the lettering lights while the pointer
    is over it. */
PictureRecipe pillButton(const char* file, const char* label, PillSymbol symbol, Pointer pointer)
{
    return picture(file, 104, 26, [=](juce::Graphics& g, const Frame& f) {
        const bool pressed = pointer == Pointer::pressed;
        const auto outline = f.area().reduced(0.5f);
        buttonBody(g, outline, 5.0f, pressed);
        // Over adds an amber ring 1 pixel inside the outline, lifted 1 pixel off the bottom edge.
        if (pointer == Pointer::over)
        {
            g.setColour(palette::amber.withAlpha(0.8f));
            g.drawRoundedRectangle(outline.reduced(1.0f).withTrimmedBottom(1.0f), 4.0f, 1.2f);
        }
        auto face = buttonFace(outline, pressed).reduced(6.0f, 4.0f);
        const auto ink = pointer == Pointer::away ? palette::ice : palette::amber;
        // The symbol's slot is 1.2 times the face's height wide, less 2 pixels; the rest of the
        // face holds the label.
        const auto slot = face.removeFromLeft(face.getHeight() * 1.2f).withTrimmedRight(2.0f);
        switch (symbol)
        {
            case PillSymbol::cartAdd:
            case PillSymbol::cartRemove:
            case PillSymbol::cartView:
            {
                cartGlyph(g, slot.withSizeKeepingCentre(slot.getHeight() * 0.9f, slot.getHeight() * 0.9f), ink);
                if (symbol != PillSymbol::cartView)
                {
                    // An 8-pixel disc centred on the slot's top-right corner, 2 pixels down.
                    // reduced(1.8, 3.4) leaves a 4.4 x 1.2 bar, the minus; add also fills the 1.2
                    // x 4.4 bar, making a plus.
                    const auto badge = juce::Rectangle<float>(8.0f, 8.0f).withCentre(slot.getTopRight().translated(0.0f, 2.0f));
                    g.setColour(symbol == PillSymbol::cartAdd ? palette::signalGreen : palette::signalRed);
                    g.fillEllipse(badge);
                    g.setColour(palette::anthraciteDark);
                    g.fillRect(badge.reduced(1.8f, 3.4f));
                    if (symbol == PillSymbol::cartAdd)
                        g.fillRect(badge.reduced(3.4f, 1.8f));
                }
                break;
            }
            case PillSymbol::load: loadGlyph(g, slot, ink); break;
        }
        // The label uses the same ink as the symbol, so both light amber when over or pressed.
        text(g, label, face.withTrimmedLeft(4.0f), Face::sansBold, 10.0f, ink, juce::Justification::centred, 0.06f);
    });
}

/** The search field's magnifier, grey on the white field. */
void magnifier(juce::Graphics& g, const Frame& f)
{
    // A 20-pixel box centred in the 30 x 24 picture, with a 12-pixel lens inset 1.5 in its
    // top-left corner.
    const auto box = f.area().withSizeKeepingCentre(20.0f, 20.0f);
    const auto lens = juce::Rectangle<float>(12.0f, 12.0f).withPosition(box.getX() + 1.5f, box.getY() + 1.5f);
    g.setColour(juce::Colour(0xff7d8087));
    g.drawEllipse(lens, 2.2f);
    // The handle starts 4.8 pixels right and down from the lens's centre, about 6.8 away on the
    // diagonal. That is inside the ring's 2.2-pixel stroke, which spans radii 4.9 to 7.1, so no
    // gap shows between the handle and the lens.
    g.drawLine(lens.getCentreX() + 4.8f, lens.getCentreY() + 4.8f, box.getRight() - 2.0f, box.getBottom() - 2.0f, 3.2f);
}

/** The search field's clear symbol: a grey disc with a white cross. */
void clearSymbol(juce::Graphics& g, const Frame& f)
{
    const auto disc = f.area().reduced(1.0f);
    g.setColour(juce::Colour(0xff8d9097));
    g.fillEllipse(disc);
    const auto c = disc.getCentre();
    // In the 19-pixel picture the disc is 17 wide, so s = 3.4 and each stroke of the cross spans
    // 6.8 pixels.
    const float s = disc.getWidth() * 0.2f;
    g.setColour(juce::Colours::white);
    g.drawLine(c.x - s, c.y - s, c.x + s, c.y + s, 1.8f);
    g.drawLine(c.x - s, c.y + s, c.x + s, c.y - s, 1.8f);
}

/** The grooves of the filter panel: a line under the two headings ("Type", "Location") and
    one between their columns. Transparent elsewhere, so the panel's own metal shows. */
void filterGrooves(juce::Graphics& g, const Frame& f)
{
    const float w = float(f.width);
    const float h = float(f.height);
    // Each groove is a dark line with a white line beside it. The white one sits 1 pixel lower for
    // a horizontal line and 1 pixel right for a vertical one, recognised by equal end coordinates.
    auto groove = [&](juce::Line<float> line) {
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.drawLine(line, 1.0f);
        g.setColour(juce::Colours::white.withAlpha(0.7f));
        g.drawLine(line.getStartX() + (line.getStartX() == line.getEndX() ? 1.0f : 0.0f),
                   line.getStartY() + (line.getStartY() == line.getEndY() ? 1.0f : 0.0f),
                   line.getEndX() + (line.getStartX() == line.getEndX() ? 1.0f : 0.0f),
                   line.getEndY() + (line.getStartY() == line.getEndY() ? 1.0f : 0.0f), 1.0f);
    };
    // At y 26.5 the 1-pixel line lies on a single pixel row instead of blurring across two; the
    // same holds for x 79.5 below.
    groove({ 6.0f, 26.5f, w - 6.0f, 26.5f });
    // The vertical groove stops 30 pixels above the bottom, at 75 in the 105-pixel picture.
    groove({ 79.5f, 6.0f, 79.5f, h - 30.0f });
}

/** A symbol of the cabinet menus and the cabinet header: dark on the light menus, light
    ("_neg") on the dark header. */
PictureRecipe menuSymbol(const char* file, bool light, bool store)
{
    return picture(file, 32, 32, [=](juce::Graphics& g, const Frame& f) {
        // light is set for the "_neg" files drawn on the dark header; the others use the dark ink
        // of the light menus.
        const auto ink = light ? palette::ice : palette::labelOnLight;
        const auto box = f.area().reduced(3.0f);
        // store draws the cart, in a box 92% wide and 90% high moved 1 pixel left; otherwise the
        // computer is drawn in the whole inset box.
        if (store)
            cartGlyph(g, box.withSizeKeepingCentre(box.getWidth() * 0.92f, box.getHeight() * 0.9f).translated(-1.0f, 0.0f), ink);
        else
            computerGlyph(g, box, ink);
    });
}

/** The account indicator of the pages' top bar. */
PictureRecipe accountIndicator(const char* file, bool signedIn)
{
    return picture(file, 182, 75, [=](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(4.0f, 8.0f);
        well(g, area, 8.0f, juce::Colour(0xff121316));
        auto inner = area.reduced(10.0f, 6.0f);

        // A head-and-shoulders symbol.
        const auto person = inner.removeFromLeft(40.0f).withSizeKeepingCentre(34.0f, 40.0f);
        // Signed out, the person and its status are drawn dimmer.
        const auto ink = signedIn ? palette::ice : palette::iceDim;
        g.setColour(ink);
        g.fillEllipse(juce::Rectangle<float>(14.0f, 14.0f).withCentre({ person.getCentreX(), person.getY() + 11.0f }));
        juce::Path shoulders;
        // The pie from -pi/2 to pi/2 is the disc's top half. Centred 2 pixels below the person's
        // box with radius 15, the shoulders rise to 13 pixels above its bottom.
        shoulders.addPieSegment(juce::Rectangle<float>(30.0f, 30.0f).withCentre({ person.getCentreX(), person.getBottom() + 2.0f }),
                                -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, 0.0f);
        g.fillPath(shoulders);

        inner.removeFromLeft(8.0f);
        // ACCOUNT takes the top 45%, aligned to its bottom. The row below holds the lamp, lit only
        // when signed in, and the status text 14 pixels to its right.
        auto line1 = inner.removeFromTop(inner.getHeight() * 0.45f);
        text(g, "ACCOUNT", line1, Face::sansBold, 10.5f, palette::labelMuted, juce::Justification::bottomLeft, 0.25f);
        const auto lampCentre = juce::Point<float>(inner.getX() + 5.0f, inner.getCentreY());
        lamp(g, lampCentre, 3.6f, palette::signalGreen, signedIn);
        text(g, signedIn ? "SIGNED IN" : "NOT SIGNED IN", inner.withTrimmedLeft(14.0f), Face::sansBold, 13.0f,
             signedIn ? palette::ice : palette::labelMuted, juce::Justification::centredLeft, 0.06f);
    });
}

/** The button that opens the store page. */
PictureRecipe storeButton(const char* file, bool pressed)
{
    return picture(file, 166, 69, [=](juce::Graphics& g, const Frame& f) {
        const auto outline = f.area().reduced(4.0f, 7.0f);
        // Pressed changes only the body and turns the glyph and title amber; the awning keeps its
        // deep amber accent in both pictures.
        buttonBody(g, outline, 7.0f, pressed);
        auto face = buttonFace(outline, pressed).reduced(10.0f, 6.0f);
        storeGlyph(g, face.removeFromLeft(34.0f).withSizeKeepingCentre(34.0f, 30.0f),
                   pressed ? palette::amber : palette::ice, palette::amberDeep);
        face.removeFromLeft(8.0f);
        text(g, "LA MARKETTA", face.removeFromTop(face.getHeight() * 0.58f), Face::brand, 17.0f,
             pressed ? palette::amber : palette::ice, juce::Justification::bottomLeft, 0.04f);
        text(g, "CABINET STORE", face, Face::sansBold, 9.5f, palette::labelMuted, juce::Justification::topLeft, 0.2f);
    });
}

/** The store button of the arcade pages, whose lamp tells whether the account is signed in. */
PictureRecipe accountStoreButton(const char* file, bool signedIn, Pointer pointer)
{
    // Sign-in state and pointer vary independently, so there are six pictures. Sign-in picks the
    // lamp and message; the pointer picks the shading and ink.
    return picture(file, 260, 64, [=](juce::Graphics& g, const Frame& f) {
        const bool pressed = pointer == Pointer::pressed;
        const bool over = pointer == Pointer::over;
        const auto area = f.area().reduced(3.0f);
        juce::Path shape;
        shape.addRoundedRectangle(area, 10.0f);
        // The shadow is drawn before the body and only while not pressed, so a pressed button sits
        // flat on the page.
        if (! pressed)
            juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 5, { 0, 2 }).drawForPath(g, shape);
        buttonBody(g, area, 10.0f, pressed);
        auto inner = buttonFace(area, pressed).reduced(12.0f, 8.0f);
        // Over whitens the ink and brightens the awning's accent from deep amber to amber.
        const auto ink = over ? juce::Colours::white : palette::ice;
        storeGlyph(g, inner.removeFromLeft(46.0f).withSizeKeepingCentre(44.0f, 40.0f), ink, over ? palette::amber : palette::amberDeep);
        inner.removeFromLeft(12.0f);
        text(g, "LA MARKETTA", inner.removeFromTop(inner.getHeight() * 0.55f), Face::brand, 22.0f, ink,
             juce::Justification::bottomLeft, 0.04f);
        lamp(g, { inner.getX() + 6.0f, inner.getCentreY() + 1.0f }, 4.5f, palette::signalGreen, signedIn);
        text(g, signedIn ? "SIGNED IN - OPEN THE STORE" : "SIGN IN TO THE STORE", inner.withTrimmedLeft(18.0f), Face::sansBold,
             11.0f, signedIn ? palette::ice : palette::labelMuted, juce::Justification::centredLeft, 0.1f);
    });
}
} // namespace

PictureList browserPictures()
{
    // One recipe per state of each button: "_survol" files are the over look and "_down" files the
    // pressed look. Signed-out files are listed before signed-in ones.
    return {
        favouriteButton("fav_off_up.png", false, Pointer::away),
        favouriteButton("fav_off_up_survol.png", false, Pointer::over),
        favouriteButton("fav_off_down.png", false, Pointer::pressed),
        favouriteButton("fav_up.png", true, Pointer::away),
        favouriteButton("fav_up_survol.png", true, Pointer::over),
        favouriteButton("fav_down.png", true, Pointer::pressed),
        pillButton("cart_add_up.png", "ADD TO CART", PillSymbol::cartAdd, Pointer::away),
        pillButton("cart_add_survol.png", "ADD TO CART", PillSymbol::cartAdd, Pointer::over),
        pillButton("cart_add_down.png", "ADD TO CART", PillSymbol::cartAdd, Pointer::pressed),
        pillButton("cart_min_up.png", "REMOVE", PillSymbol::cartRemove, Pointer::away),
        pillButton("cart_min_survol.png", "REMOVE", PillSymbol::cartRemove, Pointer::over),
        pillButton("cart_min_down.png", "REMOVE", PillSymbol::cartRemove, Pointer::pressed),
        pillButton("cart_view_up.png", "VIEW CART", PillSymbol::cartView, Pointer::away),
        pillButton("cart_view_survol.png", "VIEW CART", PillSymbol::cartView, Pointer::over),
        pillButton("cart_view_down.png", "VIEW CART", PillSymbol::cartView, Pointer::pressed),
        pillButton("load_up.png", "LOAD", PillSymbol::load, Pointer::away),
        pillButton("load_up_survol.png", "LOAD", PillSymbol::load, Pointer::over),
        pillButton("load_down.png", "LOAD", PillSymbol::load, Pointer::pressed),
        picture("loupe_grey.png", 30, 24, magnifier),
        picture("remove_line4_2.png", 19, 19, clearSymbol),
        picture("separator_simu.png", 175, 105, filterGrooves),
        menuSymbol("computer2.png", false, false),
        menuSymbol("computer2_neg.png", true, false),
        menuSymbol("charriot.png", false, true),
        menuSymbol("charriot_neg.png", true, true),
        accountIndicator("online1.png", false),
        accountIndicator("online2.png", true),
        storeButton("marketta_off.png", false),
        storeButton("marketta_off_pushed.png", true),
        accountStoreButton("marketta_off_up.png", false, Pointer::away),
        accountStoreButton("marketta_off_survol.png", false, Pointer::over),
        accountStoreButton("marketta_off_down.png", false, Pointer::pressed),
        accountStoreButton("marketta_on_up.png", true, Pointer::away),
        accountStoreButton("marketta_on_survol.png", true, Pointer::over),
        accountStoreButton("marketta_on_down.png", true, Pointer::pressed),
    };
}
} // namespace zavori::artgen
