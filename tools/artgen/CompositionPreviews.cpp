/*
 * Builds previews for the contact sheet that composite embedded pictures the way the dialog,
 * alert, save panel, positioner, simulation pages, expanded equaliser and details view lay them
 * out. Each composite fetches its parts by file name through embedded, which searches the full
 * catalogue and renders the matching recipe. Every part must therefore exist in allPictures, or
 * building the preview throws. The page previews take their boxes from the layout and panel
 * helpers, then imitate what live components paint: combo boxes, tick boxes, LED columns and
 * slider arcs.
 */
#include "Catalogue.h"
#include "PanelFurniture.h"
#include "Style.h"

#include <stdexcept>

// Pictures put together the way the pages put them together, so that the contact sheet shows
// whether the families sit well side by side. Nothing here is embedded.
namespace zavori::artgen
{
namespace
{
using namespace style;

// Every call rebuilds the whole catalogue with allPictures and renders the first recipe whose file
// name matches, so a page with dozens of parts renders dozens of pictures. An unknown name throws
// runtime_error, which ends the preview.
juce::Image embedded(const juce::String& fileName)
{
    for (const auto& recipe : allPictures())
        if (recipe.fileName == fileName)
            return render(recipe);
    throw std::runtime_error("no recipe for " + fileName.toStdString());
}

// Draws a picture at its own size with its top-left at (x, y), truncating float coordinates to
// whole pixels. Opacity goes back to 1 so that an earlier translucent setColour does not fade it.
void put(juce::Graphics& g, const juce::String& fileName, float x, float y)
{
    g.setOpacity(1.0f);
    g.drawImageAt(embedded(fileName), int(x), int(y));
}

// The dialog is 610 by 453. The top strip and bottom strip are placed at y 0 and 405, with white
// filling the 310-pixel band between them (95 to 405). Two purple help buttons are drawn as
// rounded rectangles across the bottom strip at y 417.
void dialog(juce::Graphics& g, const Frame&)
{
    put(g, "activation_top.png", 0, 0);
    g.setColour(juce::Colours::white);
    g.fillRect(0, 95, 610, 310);
    put(g, "activation_bottom.png", 0, 405);
    put(g, "logo_Quorle_gauche.png", 10, 10);
    put(g, "facebook.png", 450, 30);
    put(g, "twitter.png", 490, 30);
    put(g, "soundcloud.png", 530, 30);
    put(g, "youtube.png", 570, 30);
    text(g, "Connection", { 0, 120, 610, 30 }, Face::sansBold, 23.0f, juce::Colours::black);
    text(g, "Please sign in to your Quorle account.", { 0, 170, 610, 30 }, Face::sansRegular, 18.0f, juce::Colours::black);
    put(g, "help3.png", 500, 215);
    // Each tuple gives a button's left edge, its width and its label. The button and its centred
    // text share one rectangle.
    for (auto [x, w, label] : { std::tuple(130.0f, 260.0f, "Search the Quorle knowledge base"), std::tuple(410.0f, 180.0f, "Create a support ticket") })
    {
        g.setColour(juce::Colour(0xff411385));
        g.fillRoundedRectangle(x, 417.0f, w, 24.0f, 5.0f);
        text(g, label, { x, 417.0f, w, 24.0f }, Face::sansRegular, 14.0f, juce::Colours::white);
    }
    text(g, "Need Help?", { 30, 417, 80, 20 }, Face::sansItalic, 18.0f, juce::Colours::white, juce::Justification::centredLeft);
    text(g, "v.1.0.0", { 42, 436, 50, 15 }, Face::sansRegular, 12.0f, juce::Colours::white, juce::Justification::topLeft);
}

// The grey background is drawn from the 700 by 300 source region at (100, 100), scaled to
// 700·width/500 by 300·height/200. For this 500 by 200 frame that is exactly 700 by 300, so the
// image is cropped by the frame rather than squeezed.
void alert(juce::Graphics& g, const Frame& f)
{
    g.fillAll(juce::Colours::white);
    g.drawImage(embedded("background_empty_grey.png"), 0, 0, 700 * f.width / 500, 300 * f.height / 200, 100, 100, 700, 300);
    text(g, "Do you really want to erase this preset ?", { 20, 12, 460, 130 }, Face::sansRegular, 20.0f, juce::Colours::black);
    put(g, "btnno_up.png", 120, 150);
    put(g, "btnyes_down.png", 350, 150);
}

// The save panel is 180 by 222. It draws the panel picture, then white fields for the current name
// at (22, 86) and the new name at (18, 142) with their labels above, and the cancel and OK buttons
// on one row at y 180.
void savePanel(juce::Graphics& g, const Frame&)
{
    put(g, "pelkasavepreset.png", 0, 0);
    text(g, "SAVE PRESET TO :", { 20, 34, 144, 26 }, Face::sansBold, 18.0f, juce::Colours::black);
    put(g, "button_corvane.png", 36, 56);
    g.setColour(juce::Colours::white);
    g.fillRect(22, 86, 136, 20);
    text(g, "12 CLEAN BALLADE", { 26, 86, 130, 20 }, Face::sansRegular, 14.0f, juce::Colours::black, juce::Justification::centredLeft);
    text(g, "RENAME :", { 22, 120, 136, 20 }, Face::sansBold, 18.0f, juce::Colours::black);
    g.setColour(juce::Colours::white);
    g.fillRect(18, 142, 144, 20);
    put(g, "button_cancel.png", 12, 180);
    put(g, "button_ok.png", 132, 180);
}

// The room is cut from a 499 by 386 region at (600, 500) and scaled up to fill 524 by 405. The
// cabinet's 341 by 360 source shrinks into 220 by 232 at (256, 120). The microphone is placed next
// and its stand last, so the stand covers it where they overlap.
void positioner(juce::Graphics& g, const Frame&)
{
    g.drawImage(embedded("studio_a_l.jpg"), 0, 0, 524, 405, 600, 500, 499, 386);
    put(g, "trapeze.png", 0, 0);
    g.drawImage(embedded("cabimgdefault.png"), 256, 120, 220, 232, 0, 0, 341, 360);
    put(g, "mic_dyn2.png", 241, 285);
    put(g, "mic_stand.png", 146, 254);
}
// ---- The simulation pages with their controls in place ------------------------------------

using layout::Box;

// Only the box's x and y are used, and the picture keeps its own size whatever w and h the box
// gives.
void put(juce::Graphics& g, const juce::String& fileName, const Box& b)
{
    // Images take the opacity of the last colour set.
    g.setOpacity(1.0f);
    g.drawImageAt(embedded(fileName), b.x, b.y);
}

/** A picture shrunk or grown into a box, as an ImageComponent places it. */
void fit(juce::Graphics& g, const juce::String& fileName, const Box& b)
{
    // RectanglePlacement::centred keeps the aspect ratio, scales the picture up or down to fit the
    // box and centres it there.
    g.setOpacity(1.0f);
    g.drawImage(embedded(fileName), panel::rect(b), juce::RectanglePlacement::centred);
}

/** What the look-and-feel draws of a slider: value arc, pointer and track (no knob body). */
void sliderOverlay(juce::Graphics& g, const Box& k, float position)
{
    // The arc sweeps from -0.8π to +0.8π (288 degrees), and position 0 to 1 maps linearly onto it.
    // Position 0.5 gives angle 0, straight up, and 0.33 gives -0.8π + 0.33·1.6π ≈ -0.27π.
    const auto geometry = layout::geometryOf(k);
    const float r = geometry.radius;
    const float start = -0.8f * juce::MathConstants<float>::pi;
    const float end = 0.8f * juce::MathConstants<float>::pi;
    const float angle = start + position * (end - start);
    const auto t = juce::AffineTransform::translation(geometry.centreX, geometry.centreY);
    juce::Path arc;
    // The paths are built around the origin and moved to the knob centre by t. The 0.9 inner
    // proportion makes a thin ring from start to the current angle rather than a filled wedge.
    arc.addPieSegment(-r, -r, r * 2.0f, r * 2.0f, start, angle, 0.9f);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    g.fillPath(arc, t);
    juce::Path pointer;
    pointer.addRectangle(-1.3f, -r, 2.6f, r);
    // The pointer is rotated about the origin first and then translated. The reverse order would
    // swing it around the page's origin instead of the knob's centre.
    g.fillPath(pointer, juce::AffineTransform::rotation(angle).followedBy(t));
    juce::Path track;
    track.addPieSegment(-r, -r, r * 2.0f, r * 2.0f, start, end, 0.9f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    // The full track is stroked thinly in translucent black over the filled value arc.
    g.strokePath(track, juce::PathStrokeType(1.2f), t);
}

// With light set, the box is white with a grey edge, as in the cabinet column's search field;
// otherwise it is dark with white text. The text is trimmed 14 on the right to keep clear of the
// drop-down triangle, which is 8 wide and sits 4 in from the right edge.
void comboBox(juce::Graphics& g, const Box& b, const juce::String& s, bool light = false)
{
    const auto area = panel::rect(b);
    g.setColour(light ? juce::Colours::white : juce::Colour(0xff1b1c1f));
    g.fillRect(area);
    g.setColour(light ? juce::Colours::grey : juce::Colours::white.withAlpha(0.6f));
    g.drawRect(area, 1.0f);
    text(g, s, area.reduced(5.0f, 0.0f).withTrimmedRight(14.0f), Face::sansRegular, 13.0f,
         light ? juce::Colour(0xff808080) : juce::Colours::white, juce::Justification::centredLeft);
    juce::Path arrow;
    arrow.addTriangle(area.getRight() - 12.0f, area.getCentreY() - 2.0f, area.getRight() - 4.0f, area.getCentreY() - 2.0f,
                      area.getRight() - 8.0f, area.getCentreY() + 3.0f);
    g.setColour(light ? juce::Colours::grey : juce::Colours::white);
    g.fillPath(arrow);
}

// Index 0 is the top LED, red; 1 to 4 are orange and the rest green. Lighting counts up from the
// bottom, so lit LEDs run from meterLeds − lit to the last one. Red shows only when lit reaches
// the full count, and orange only once lit is at least meterLeds − 4. Each LED is 28 by 33,
// stepped by ledSpacing.
void meterLeds(juce::Graphics& g, const Box& meter, int lit)
{
    for (int i = layout::meterLeds - lit; i < layout::meterLeds; ++i)
        put(g, i == 0 ? "led_red_on.png" : i <= 4 ? "led_orange_on.png" : "led_green_on.png",
            { meter.x, meter.y + i * layout::ledSpacing, 28, 33 });
}

// The tick square is 12 by 12, centred in the box's first 14 pixels, and the label starts 18 in.
// When on is set, a bold x is drawn in the square.
void toggle(juce::Graphics& g, const Box& b, const char* label, bool on)
{
    const auto area = panel::rect(b);
    const auto tick = area.withWidth(14.0f).withSizeKeepingCentre(12.0f, 12.0f);
    g.setColour(juce::Colours::white);
    g.fillRect(tick);
    g.setColour(juce::Colours::grey);
    g.drawRect(tick, 1.0f);
    if (on)
        text(g, "x", tick, Face::sansBold, 11.0f, juce::Colours::black);
    text(g, label, area.withTrimmedLeft(18.0f), Face::sansRegular, 13.0f, juce::Colours::black, juce::Justification::centredLeft);
}

// Draws the positioner scene inside pad. The clip keeps the room, cabinet and microphone from
// spilling out of the pad. setOrigin lets the scene use the same coordinates as the stand-alone
// positioner. ScopedSaveState restores both the clip and the origin on return, so later drawing is
// not clipped.
void padScene(juce::Graphics& g, const Box& pad, const char* room)
{
    juce::Graphics::ScopedSaveState s(g);
    g.reduceClipRegion(panel::rect(pad).toNearestInt());
    g.setOrigin(pad.x, pad.y);
    put(g, room, { 0, 0, 524, 405 });
    put(g, "trapeze.png", { 0, 0, 524, 405 });
    g.drawImage(embedded("cabimgdefault.png"), 256, 120, 220, 232, 0, 0, 341, 360);
    put(g, "mic_dyn2.png", { 241, 285, 60, 60 });
    put(g, "mic_stand.png", { 146, 254, 129, 109 });
}

// The type and location arrays hold three boxes each, matching the three names. The preview ticks
// the first type (i == 0) and the first two locations (i < 2).
void cabinetColumnControls(juce::Graphics& g, const Box& filterSearch, const Box& clear, const Box& separator,
                           const Box& typeLabel, const Box& locationLabel, const Box (&types)[3], const Box (&locations)[3])
{
    comboBox(g, filterSearch, "Search (Cmd + F)", true);
    fit(g, "loupe_grey.png", clear);
    put(g, "separator_simu.png", separator);
    text(g, "Type", panel::rect(typeLabel), Face::sansRegular, 13.0f, juce::Colours::black, juce::Justification::centredLeft);
    text(g, "Location", panel::rect(locationLabel), Face::sansRegular, 13.0f, juce::Colours::black, juce::Justification::centredLeft);
    const char* typeNames[] = { "Guitar", "Bass", "User" };
    const char* locationNames[] = { "Corvane", "Computer", "Online" };
    for (int i = 0; i < 3; ++i)
    {
        toggle(g, types[i], typeNames[i], i == 0);
        toggle(g, locations[i], locationNames[i], i < 2);
    }
}

// Composes the single-channel simulation page from the boxes in layout::pelka, section by section.
// The order is: header row with preset box and input meters, power amp, cabinet and microphone
// column, positioner with its header band and knobs, equaliser, then outputs. Later draws cover
// earlier ones.
void pelkaPage(juce::Graphics& g, const Frame&)
{
    namespace p = layout::pelka;
    put(g, "background_Pelka_Simu.png", { 0, 0, p::width, p::height });
    put(g, "corvane_pelka_label_xl.png", p::modelLabel);
    put(g, "marketta_off.png", p::storeButton);
    put(g, "online2.png", p::onlineIndicator);

    comboBox(g, p::presetBox, "S65 CLEAN BALLADE");
    put(g, "save_simu_up.png", p::saveButton);
    put(g, "arcade_2_off_up.png", p::convertButton);
    meterLeds(g, p::inputMeters[0], 6);
    meterLeds(g, p::inputMeters[1], 5);

    put(g, "on_on.png", p::powerAmpOnOff);
    g.setOpacity(1.0f);
    // drawImage with a rectangle scales the picture into the box, unlike put, which keeps the
    // picture's own size.
    g.drawImage(embedded("poweramp_2_el34.png"), panel::rect(p::powerAmpPicture));
    put(g, "button_left.png", p::powerAmpArrows[0]);
    put(g, "button_right.png", p::powerAmpArrows[1]);
    comboBox(g, p::powerAmpModels, "PP EL34");
    sliderOverlay(g, p::powerAmpKnobs[0].bounds, 0.33f);
    sliderOverlay(g, p::powerAmpKnobs[1].bounds, 0.5f);
    sliderOverlay(g, p::powerAmpKnobs[2].bounds, 0.7f);
    put(g, "switch_v_up3.png", p::pentodeSwitch);

    put(g, "on_on.png", p::mikingOnOff);
    cabinetColumnControls(g, p::searchField, p::clearButton, p::filterSeparator, p::filterTypeLabel, p::filterLocationLabel,
                          p::typeToggles, p::locationToggles);
    fit(g, "cabimgdefault_t.png", p::cabinetPicture);
    comboBox(g, p::cabinetBox, "VINTAGE 4X12");
    fit(g, "mic_dyn1.png", p::micPicture);
    comboBox(g, p::micBox, "DYNAMIC 57");
    // Each arrow array holds two boxes, the left arrow then the right.
    for (const auto* arrows : { p::cabinetArrows, p::micArrows })
    {
        put(g, "button_left.png", arrows[0]);
        put(g, "button_right.png", arrows[1]);
    }

    put(g, "fav_up.png", p::favouriteButton);
    put(g, "infos_up.png", p::infoButton);
    put(g, "cart_view_up.png", p::viewCartButton);
    put(g, "load_up.png", p::loadButton);
    padScene(g, p::positioner, "studio_a_simu.png");
    g.setOpacity(1.0f);
    // The header band comes after padScene so that it lies over the top of the room scene.
    g.drawImage(embedded("bandeau_screen.png"), panel::rect(p::header));
    text(g, "VINTAGE 4X12", panel::rect(p::cabinetName), Face::sansBold, 20.0f, juce::Colours::white, juce::Justification::topLeft);
    text(g, "Guitar 4x12", panel::rect(p::cabinetTypeAndSize), Face::sansBold, 16.0f, juce::Colours::white, juce::Justification::topLeft);
    put(g, "computer2_neg.png", p::cabinetIcon);
    sliderOverlay(g, p::micPositionKnobs[0].bounds, 0.5f);
    sliderOverlay(g, p::micPositionKnobs[1].bounds, 0.5f);
    put(g, "switch_h_left3.png", p::frontBackSwitch);
    put(g, "on_on.png", p::reverbOnOff);
    comboBox(g, p::reverbTypeBox, "Studio A");
    sliderOverlay(g, p::reverbKnob.bounds, 0.5f);

    put(g, "on_on.png", p::eqOnOff);
    put(g, "switch_h_left3.png", p::guitarBassSwitch);
    put(g, "guitar_eq_xl.png", p::eqVoicing);
    // These are the five equaliser knob positions, from the low band to the high. 0.6 puts the
    // first pointer at -0.8π + 0.96π = 0.16π, just right of top.
    const float eq[] = { 0.6f, 0.45f, 0.5f, 0.62f, 0.4f };
    for (int i = 0; i < 5; ++i)
        sliderOverlay(g, p::eqKnobs[i].bounds, eq[i]);

    meterLeds(g, p::outputMeters[0], 7);
    meterLeds(g, p::outputMeters[1], 7);
    sliderOverlay(g, p::levelKnob.bounds, 0.8f);
    put(g, "mute_off.png", p::muteButton);
    sliderOverlay(g, p::masterKnob.bounds, 0.85f);
}

// Composes the two-channel simulation page from layout::zt. Besides the sections the
// single-channel page has, it adds a compare button, an input knob, cabinet knobs, exciter and
// compressor blocks, and a per-channel strip drawn twice.
void ztPage(juce::Graphics& g, const Frame&)
{
    namespace z = layout::zt;
    put(g, "background_simu.png", { 0, 0, z::width, z::height });
    put(g, "marketta_off.png", z::storeButton);
    put(g, "online1.png", z::onlineIndicator);

    comboBox(g, z::presetBox, "00 WELCOME");
    put(g, "save1.png", z::saveButton);
    put(g, "compare_off.png", z::compareButton);
    put(g, "arcade_2_off_up.png", z::convertButton);
    meterLeds(g, z::inputMeters[0], 6);
    meterLeds(g, z::inputMeters[1], 6);
    sliderOverlay(g, z::inputKnob.bounds, 0.9f);

    put(g, "onofflnk_on.png", z::powerAmpOnOff);
    g.setOpacity(1.0f);
    g.drawImage(embedded("poweramp_kt88.png"), panel::rect(z::powerAmpPicture));
    put(g, "button_left.png", z::powerAmpArrows[0]);
    put(g, "button_right.png", z::powerAmpArrows[1]);
    comboBox(g, z::powerAmpModels, "SE KT88");
    for (const auto& k : z::powerAmpKnobs)
        sliderOverlay(g, k.bounds, 0.5f);
    put(g, "switch_v_down3.png", z::pentodeSwitch);

    put(g, "onofflnk_on.png", z::mikingOnOff);
    cabinetColumnControls(g, z::searchField, z::clearButton, z::filterSeparator, z::filterTypeLabel, z::filterLocationLabel,
                          z::typeToggles, z::locationToggles);
    fit(g, "tur_user4.png", z::cabinetPicture);
    comboBox(g, z::cabinetBox, "MY ROOM IR");
    fit(g, "mic_cond1.png", z::micPicture);
    comboBox(g, z::micBox, "CONDENSER 87");
    put(g, "fav_off_up.png", z::favouriteButton);
    put(g, "infos_up.png", z::infoButton);
    put(g, "cart_add_up.png", z::loadButton);
    padScene(g, z::positioner, "cathedral_simu.png");
    g.setOpacity(1.0f);
    g.drawImage(embedded("bandeau_screen.png"), panel::rect(z::header));
    text(g, "CATHEDRAL STACK", panel::rect(z::cabinetName), Face::sansBold, 20.0f, juce::Colours::white, juce::Justification::topLeft);
    text(g, "Guitar 4x12", panel::rect(z::cabinetTypeAndSize), Face::sansBold, 16.0f, juce::Colours::white, juce::Justification::topLeft);
    put(g, "marketta_on_up.png", z::previewCabinetIcon);
    for (const auto& k : z::micPositionKnobs)
        sliderOverlay(g, k.bounds, 0.4f);
    put(g, "switch_v_up3.png", z::frontBackSwitch);
    for (const auto& k : z::cabinetKnobs)
        sliderOverlay(g, k.bounds, 0.3f);

    put(g, "eq_bck_guitare.png", z::eqFace);
    put(g, "eq2_on.png", z::eqOnOff);
    put(g, "edit_go.png", z::eqExpand);
    put(g, "SWITCH_left.png", z::eqTypeSwitch);
    for (int row = 0; row < z::eqRows; ++row)
        sliderOverlay(g, layout::knob(z::eqKnobX, z::eqRowY[row]), 0.5f + 0.07f * float(row % 3));

    put(g, "exciter_off.png", z::exciterOnOff);
    for (const auto& k : z::exciterKnobs)
        sliderOverlay(g, k.bounds, 0.5f);
    put(g, "comp_on.png", z::compOnOff);
    for (const auto& k : z::compKnobs)
        sliderOverlay(g, k.bounds, 0.3f);
    // Three compressor LEDs are stacked down from the meter's top, at the same spacing as the
    // level meters.
    for (int i = 0; i < 3; ++i)
        put(g, "led_comp_on.png", { z::compMeter.x, z::compMeter.y + i * layout::ledSpacing, 28, 33 });
    put(g, "reverb_lnk.png", z::reverbOnOff);
    comboBox(g, z::reverbTypeBox, "Hall B");
    for (const auto& k : z::reverbKnobs)
        sliderOverlay(g, k.bounds, 0.5f);

    put(g, "spkrmic_on.png", z::spkrMicOnOff);
    put(g, "postfx_on.png", z::postFxOnOff);
    meterLeds(g, z::outputMeters[0], 5);
    meterLeds(g, z::outputMeters[1], 5);
    sliderOverlay(g, z::outputKnob.bounds, 0.88f);

    put(g, "halo_red.png", z::halo);
    // Channel B repeats channel A's strip shifted right by channelBOffset. B shows "Link", an
    // empty microphone label, and the link versions of the power-amp, miking and reverb buttons.
    for (int channel = 0; channel < 2; ++channel)
    {
        const int dx = channel * z::channelBOffset;
        const auto display = panel::rect(z::cabinetLabel).translated(float(dx), 0.0f);
        text(g, channel == 0 ? "CATHEDRAL STACK" : "Link", display, Face::display, 18.0f, juce::Colours::white, juce::Justification::centredLeft);
        text(g, channel == 0 ? "CONDENSER 87" : "", panel::rect(z::micLabel).translated(float(dx), 0.0f), Face::display, 18.0f,
             juce::Colours::white, juce::Justification::centredLeft);
        put(g, "reflet_lcd.png", z::display.translated(dx, 0));
        const char* top[] = { channel == 0 ? "poweramp_on.png" : "poweramp_lnk.png", channel == 0 ? "miking_on.png" : "miking_lnk.png", "solo_off.png" };
        const char* bottom[] = { "eq_on.png", "exc_off.png", "cmp_on.png", channel == 0 ? "rev_on.png" : "rev_lnk.png", "mutenew_off.png" };
        for (int i = 0; i < 3; ++i)
            put(g, top[i], z::stripButtonsTop[i].translated(dx, 0));
        for (int i = 0; i < 5; ++i)
            put(g, bottom[i], z::stripButtonsBottom[i].translated(dx, 0));
        sliderOverlay(g, z::stripKnobs[0].bounds.translated(dx, 0), 0.5f);
        sliderOverlay(g, z::stripKnobs[1].bounds.translated(dx, 0), 0.8f);
    }
}

// Shows only the equaliser and its expanded panel. Shifting the origin by the equaliser's top-left
// puts that corner at (0, 0), so the full-page background is cropped to the picture's frame. That
// frame is the equaliser's width plus eqExpanded's width plus 6.
void ztExpandedPage(juce::Graphics& g, const Frame&)
{
    namespace z = layout::zt;
    g.setOrigin(-z::equalizer.bounds.x, -z::equalizer.bounds.y);
    put(g, "background_simu.png", { 0, 0, z::width, z::height });
    put(g, "eq_bck_param.png", z::eqFace);
    put(g, "eq2_on.png", z::eqOnOff);
    put(g, "edit_back.png", z::eqExpand);
    put(g, "SWITCH_right.png", z::eqTypeSwitch);
    for (int row = 0; row < z::eqRows; ++row)
        sliderOverlay(g, layout::knob(z::eqKnobX, z::eqRowY[row]), 0.5f);
    put(g, "eq_bck_expanded.png", z::eqExpanded);
    for (int row = 0; row < z::eqRows; ++row)
    {
        const int y = z::eqRowY[row];
        // Each row's band switch and knobs sit relative to the row's y, and row 2's band switch is
        // drawn off. The frequency knob climbs 0.12 per row: 0.2, 0.32, 0.44 and so on.
        put(g, row == 2 ? "onofflnk_off.png" : "onofflnk_on.png", { z::eqBandButtonX, y + 28, 57, 28 });
        sliderOverlay(g, layout::knob(z::eqFreqKnobX, y), 0.2f + 0.12f * float(row));
        // Rows 0 and 5 get a three-position switch in place of the width knob.
        if (row == 0 || row == 5)
            put(g, "SWITCH_center.png", { z::eqBandTypeX, y + 24, 57, 31 });
        else
            sliderOverlay(g, layout::knob(z::eqWidthKnobX, y), 0.4f);
    }
}

// As in ztExpandedPage, the origin moves so that the details box's top-left lands at (0, 0), and
// the picture is exactly the details box.
void detailsView(juce::Graphics& g, const Frame&)
{
    namespace p = layout::pelka;
    g.setOrigin(-p::details.x, -p::details.y);
    put(g, "description_screen_v2_2.png", p::details);
    text(g, "VINTAGE 4X12", panel::rect(p::detailsTitle), Face::sansBold, 30.0f, juce::Colours::white);
    text(g, "by Studio Quorle", panel::rect(p::detailsStudio), Face::sansRegular, 18.0f, juce::Colours::white);
    g.setOpacity(1.0f);
    // xMid | yBottom scales the picture to fit while keeping its proportions, centres it across
    // the box and rests it on the box's bottom edge.
    g.drawImage(embedded("cabimgdefault.png"), panel::rect(p::detailsPicture), juce::RectanglePlacement::xMid | juce::RectanglePlacement::yBottom);
    g.setColour(juce::Colour(0xff909090));
    g.setFont(fontFor(Face::sansBold, 16.0f));
    // drawMultiLineText places the first line's baseline at the given y. Moving down 16, the
    // font's size, puts the top of the text near the box's top, and lines wrap at the box's width.
    g.drawMultiLineText("Four twelve-inch speakers in a closed back cabinet, recorded in a large room with two "
                        "microphones. Tight lows and a present top end.", p::detailsDescription.x, p::detailsDescription.y + 16,
                        p::detailsDescription.w);
}
} // namespace

// Most composites ignore the Frame and draw at fixed coordinates, so each size here must match the
// layout it draws; alert alone scales by the frame. The page previews use the layouts' own page
// sizes and show at 1:1.
PictureList compositionPreviews()
{
    return {
        picture("preview_dialog.png", 610, 453, dialog),
        picture("preview_alert.png", 500, 200, alert),
        picture("preview_save_panel.png", 180, 222, savePanel),
        picture("preview_positioner.png", 524, 405, positioner),
        picture("preview_pelka_page.png", layout::pelka::width, layout::pelka::height, pelkaPage),
        picture("preview_zt_page.png", layout::zt::width, layout::zt::height, ztPage),
        picture("preview_zt_expanded_eq.png", layout::zt::equalizer.bounds.w + layout::zt::eqExpanded.w + 6,
                layout::zt::equalizer.bounds.h, ztExpandedPage),
        picture("preview_details.png", layout::pelka::details.w, layout::pelka::details.h, detailsView),
    };
}
} // namespace zavori::artgen
