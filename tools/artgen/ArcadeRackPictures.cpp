#include "ArcadeDrawing.h"
#include "Catalogue.h"

#include <memory>

// The rack of the single-channel arcade page: a tube power amp standing on the fly case, and the
// modules screwed into the case (input meter, tone, contour, distance, output with its needle
// meter). Module pictures are 352 pixels wide, the width of the case's opening; every knob and
// lit scale is a film strip whose frame the page picks by the value.
namespace zavori::artgen
{
namespace
{
using namespace style;
using namespace arcade;

const juce::Colour tubeGlow { 0xffff8a2a };

// ---- Power amp --------------------------------------------------------------------------------

constexpr int tubeCount = 4;
constexpr float tubeFrameWidth = 246.0f;
constexpr float tubeFrameHeight = 147.0f;

float tubeX(int i)
{
    return tubeFrameWidth * (float(i) + 0.5f) / float(tubeCount);
}

juce::Path tubeGlass(float x, float baseY, float height, float width)
{
    juce::Path p;
    p.addRoundedRectangle(x - width * 0.5f, baseY - height, width, height, width * 0.5f, width * 0.5f, true, true, false, false);
    return p;
}

/** Four output tubes on their sockets, heaters and plates glowing with heat (0 cold, 1 hot). */
void tubes(juce::Graphics& g, const Frame& f)
{
    const float heat = f.position();
    const float baseY = tubeFrameHeight - 12.0f;
    const float height = 118.0f;
    const float width = 40.0f;
    for (int i = 0; i < tubeCount; ++i)
    {
        const float x = tubeX(i);
        // Socket and base.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3a302a), x - 22.0f, 0.0f, juce::Colour(0xff0e0c0b), x + 22.0f, 0.0f, false));
        g.fillRoundedRectangle(x - 21.0f, baseY - 4.0f, 42.0f, 16.0f, 3.0f);
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        g.fillRect(x - 19.0f, baseY - 3.0f, 38.0f, 1.5f);

        const auto glass = tubeGlass(x, baseY, height, width);
        const auto box = glass.getBounds();
        {
            juce::Graphics::ScopedSaveState s(g);
            g.reduceClipRegion(glass);
            // Glass tinted by the glow inside it.
            g.setColour(juce::Colour(0x40a8b4c0).interpolatedWith(tubeGlow.withAlpha(0.35f), heat * 0.7f));
            g.fillRect(box);
            // Plates: dark grey boxes with a seam, mica spacers above and below.
            const auto plates = juce::Rectangle<float>(width * 0.56f, height * 0.42f).withCentre({ x, baseY - height * 0.45f });
            g.setColour(juce::Colour(0xff2a2b2e));
            g.fillRect(plates);
            g.setColour(juce::Colour(0xff4a4c52));
            g.fillRect(plates.withWidth(3.0f).withX(x - 1.5f));
            g.setColour(juce::Colour(0xffd8d2c4).withAlpha(0.6f));
            g.fillRect(plates.getX() - 3.0f, plates.getY() - 6.0f, plates.getWidth() + 6.0f, 3.0f);
            g.fillRect(plates.getX() - 3.0f, plates.getBottom() + 3.0f, plates.getWidth() + 6.0f, 3.0f);
            // The heater's glow through the plates' slit and at the top.
            if (heat > 0.0f)
            {
                const auto core = juce::Rectangle<float>(5.0f, plates.getHeight() * 0.9f).withCentre(plates.getCentre());
                juce::Path slit;
                slit.addRoundedRectangle(core, 2.0f);
                glow(g, slit, tubeGlow.withAlpha(0.9f * heat), 10);
                g.setColour(juce::Colour(0xffffd9a0).withAlpha(heat));
                g.fillRoundedRectangle(core.reduced(1.0f, 0.0f), 1.5f);
                juce::ColourGradient warm(tubeGlow.withAlpha(0.45f * heat), x, plates.getCentreY(), tubeGlow.withAlpha(0.0f),
                                          x + width * 0.8f, plates.getCentreY(), true);
                g.setGradientFill(warm);
                g.fillRect(box);
            }
            // The silver getter at the top, and the glass's highlights.
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc0c6cc).withAlpha(0.9f), x, box.getY(),
                                                   juce::Colour(0xff5c6066).withAlpha(0.0f), x, box.getY() + 22.0f, false));
            g.fillRect(box.withHeight(22.0f));
            g.setColour(juce::Colours::white.withAlpha(0.35f));
            g.fillRoundedRectangle(box.getX() + 5.0f, box.getY() + 14.0f, 4.0f, height * 0.75f, 2.0f);
            g.setColour(juce::Colours::white.withAlpha(0.12f));
            g.fillRoundedRectangle(box.getRight() - 9.0f, box.getY() + 20.0f, 3.0f, height * 0.6f, 1.5f);
        }
        g.setColour(juce::Colours::white.withAlpha(0.25f));
        g.strokePath(glass, juce::PathStrokeType(1.0f));
    }
}

/** The warm light around the tubes for an input level (0.2 to 1) and a heat (frame). */
void tubeHalo(juce::Graphics& g, const Frame& f, float level)
{
    const float heat = float(f.index + 1) / float(f.count);
    const float strength = level * heat;
    for (int i = 0; i < tubeCount; ++i)
    {
        const juce::Point<float> c(tubeX(i), tubeFrameHeight * 0.48f);
        const float r = 30.0f + 26.0f * strength;
        juce::ColourGradient halo(tubeGlow.withAlpha(0.75f * strength), c.x, c.y, tubeGlow.withAlpha(0.0f), c.x + r, c.y, true);
        halo.addColour(0.45, tubeGlow.withAlpha(0.35f * strength));
        g.setGradientFill(halo);
        g.fillEllipse(juce::Rectangle<float>(r * 2.0f, r * 2.4f).withCentre(c));
    }
}

/** The amp's chassis the tubes stand on, with the drive knob's scale and the pilot jewel's seat. */
void chassis(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    // Top surface in a little perspective, with the tube sockets' holes.
    juce::Path top;
    top.startNewSubPath(8.0f, 0.0f);
    top.lineTo(area.getWidth() - 8.0f, 0.0f);
    top.lineTo(area.getWidth(), 10.0f);
    top.lineTo(0.0f, 10.0f);
    top.closeSubPath();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff8d939b), 0.0f, 0.0f, juce::Colour(0xff4b4f56), 0.0f, 10.0f, false));
    g.fillPath(top);

    // Front: black tolex with a brushed control strip.
    const auto front = area.withTrimmedTop(10.0f);
    g.setColour(juce::Colour(0xff121214));
    g.fillRoundedRectangle(front, 4.0f);
    Grain grain(77);
    for (int i = 0; i < 1600; ++i)
    {
        g.setColour(juce::Colours::white.withAlpha(0.025f + grain.next() * 0.03f));
        g.fillRect(front.getX() + grain.next() * front.getWidth(), front.getY() + grain.next() * front.getHeight(), 1.0f, 1.0f);
    }
    const auto strip = front.reduced(8.0f, 6.0f);
    plate(g, strip, 4.0f, juce::Colour(0xff2e3035), 78);

    // Pilot jewel seat (its lit picture goes at 39, 12) and the captions.
    const juce::Point<float> jewel(51.0f, 24.0f);
    g.setColour(juce::Colour(0xff0b0b0c));
    g.fillEllipse(juce::Rectangle<float>(24.0f, 24.0f).withCentre(jewel));
    lamp(g, jewel, 7.5f, juce::Colour(0xffe2483b), false);
    smallCaption(g, "POWER", { 26.0f, 42.0f, 50.0f, 12.0f });

    // The drive knob's scale, 0 to 10 around its seat (centre 186, 48).
    const juce::Point<float> knob(186.0f, 48.0f);
    knobSeat(g, knob, 40.0f);
    for (int i = 0; i <= 10; ++i)
    {
        const float a = -2.356f + 4.712f * float(i) / 10.0f;
        const auto p = knob + juce::Point<float>(std::sin(a), -std::cos(a)) * 48.0f;
        if (i % 2 == 0)
            text(g, juce::String(i), juce::Rectangle<float>(14.0f, 10.0f).withCentre(p), Face::sansBold, 8.0f, palette::labelOnDark);
        else
            lamp(g, p, 1.2f, palette::labelMuted, false);
    }
    engraved(g, "POWER AMP", { 250.0f, 22.0f, 100.0f, 16.0f }, Face::brand, 14.0f, palette::labelOnDark, juce::Justification::centredLeft, 0.12f);
    smallCaption(g, "TUBE DRIVE", { 250.0f, 40.0f, 100.0f, 12.0f }, juce::Justification::centredLeft);
    vents(g, { 252.0f, 62.0f, 96.0f, 26.0f }, 9);
    smallCaption(g, "ARCADE", { 30.0f, 70.0f, 90.0f, 12.0f }, juce::Justification::centredLeft);
}

// ---- Modules ----------------------------------------------------------------------------------

void inputModule(juce::Graphics& g, const Frame& f)
{
    moduleFace(g, f.area(), 31);
    // The meter's window: six LEDs, 14 apart, the loudest at the right.
    const juce::Rectangle<float> window(206.0f, 10.0f, 96.0f, 23.0f);
    well(g, window, 4.0f, juce::Colour(0xff0d0e10));
    const juce::Colour colours[] = { palette::signalGreen, palette::signalGreen, palette::signalGreen, palette::amber,
                                     palette::amber, palette::signalRed };
    for (int k = 0; k < 6; ++k)
        lamp(g, { 212.0f + 14.0f * float(k) + 6.0f, 21.0f }, 4.2f, colours[k], false);
    const char* marks[] = { "-36", "-24", "-18", "-12", "-6", "0" };
    for (int k = 0; k < 6; ++k)
        text(g, marks[k], { 212.0f + 14.0f * float(k) - 2.0f, 36.0f, 16.0f, 9.0f }, Face::sansBold, 6.5f, palette::labelMuted);
    moduleTitle(g, "INPUT", { 150.0f, 10.0f, 50.0f, 24.0f });
    smallCaption(g, "dB", { 302.0f, 34.0f, 20.0f, 11.0f });
}

/** The arcade nameplate screwed on the input module's left ear. */
void nameplate(juce::Graphics& g, const Frame& f)
{
    const auto plaque = f.area().withTrimmedLeft(20.0f).reduced(0.0f, 3.0f).withWidth(104.0f);
    plate(g, plaque, 3.0f, juce::Colour(0xff34373c), 41);
    text(g, "CORVANE", plaque.withTrimmedTop(2.0f).removeFromTop(12.0f), Face::brand, 10.5f, palette::amber, juce::Justification::centred, 0.3f);
    smallCaption(g, "ARCADE RACK", plaque.withTrimmedTop(13.0f));
}

/** The distance display: the microphone moves away from the speaker as distance grows (the
    strip is read backwards, so frame 0 is the farthest). */
void distanceDisplay(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    const float distance = 1.0f - f.position();
    g.setColour(juce::Colour(0xff141a16));
    g.fillRoundedRectangle(area, 3.0f);
    // The speaker: a cone seen from the side at the left.
    const float cx = 18.0f, cy = area.getCentreY();
    juce::Path cone;
    cone.startNewSubPath(cx - 8.0f, cy - 10.0f);
    cone.lineTo(cx + 6.0f, cy - 26.0f);
    cone.lineTo(cx + 6.0f, cy + 26.0f);
    cone.lineTo(cx - 8.0f, cy + 10.0f);
    cone.closeSubPath();
    g.setColour(palette::amber.withAlpha(0.25f));
    g.fillPath(cone);
    g.setColour(palette::amber);
    g.strokePath(cone, juce::PathStrokeType(1.5f));
    // Distance scale and the microphone on it.
    g.setColour(palette::amber.withAlpha(0.3f));
    for (int i = 0; i <= 10; ++i)
        g.fillRect(32.0f + 9.5f * float(i), area.getBottom() - 12.0f - (i % 5 == 0 ? 4.0f : 0.0f), 1.0f, i % 5 == 0 ? 8.0f : 4.0f);
    const float mx = 34.0f + distance * 90.0f;
    juce::Path beam;
    beam.startNewSubPath(cx + 8.0f, cy);
    beam.lineTo(mx, cy);
    g.setColour(palette::amber.withAlpha(0.35f));
    const float dashes[] = { 3.0f, 3.0f };
    juce::PathStrokeType(1.0f).createDashedStroke(beam, beam, dashes, 2);
    g.fillPath(beam);
    juce::Path mic;
    mic.addRoundedRectangle(mx, cy - 4.0f, 20.0f, 8.0f, 4.0f);
    mic.addEllipse(mx - 3.0f, cy - 6.0f, 10.0f, 12.0f);
    glow(g, mic, palette::amber.withAlpha(0.6f), 4);
    g.setColour(palette::amber);
    g.fillPath(mic);
    text(g, juce::String(juce::roundToInt(2.0f + distance * 98.0f)) + " cm", { 70.0f, 6.0f, 64.0f, 14.0f }, Face::displayBold, 11.0f,
         palette::amber, juce::Justification::centredRight);
}

void outputModule(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    moduleFace(g, area, 35);
    moduleTitle(g, "OUTPUT", { 30.0f, 8.0f, 80.0f, 14.0f });
    // Knob seats (the knobs sit at 93, 14 and 93, 112, 84 pixels square).
    for (float y : { 14.0f, 112.0f })
        knobSeat(g, { 135.0f, y + 42.0f }, 36.0f);
    smallCaption(g, "LEVEL", { 110.0f, 2.0f, 50.0f, 11.0f });
    smallCaption(g, "MASTER", { 110.0f, 190.0f, 50.0f, 10.0f });
    // The mute switch's seat and caption.
    well(g, { 30.0f, 66.0f, 58.0f, 72.0f }, 6.0f, juce::Colour(0xff101113));
    smallCaption(g, "MUTE", { 30.0f, 142.0f, 58.0f, 11.0f });
    // The meter window.
    well(g, { 168.0f, 43.0f, 170.0f, 110.0f }, 6.0f, juce::Colour(0xff0a0a0b));
    smallCaption(g, "OUTPUT LEVEL", { 168.0f, 156.0f, 170.0f, 11.0f });
    vents(g, { 190.0f, 172.0f, 130.0f, 18.0f }, 10);
}

PictureRecipe led(const char* file, juce::Colour colour)
{
    return picture(file, 12, 12, [colour](juce::Graphics& g, const Frame& f) { lamp(g, f.area().getCentre(), 4.2f, colour, true); });
}

PictureRecipe halo(const char* file, float level)
{
    return filmStrip(file, int(tubeFrameWidth), int(tubeFrameHeight), 15, Layout::stacked,
                     [level](juce::Graphics& g, const Frame& f) { tubeHalo(g, f, level); });
}
} // namespace

PictureList arcadeRackPictures()
{
    KnobLook ampKnob;
    ampKnob.ticks = 0;
    ampKnob.valueArc = false;
    ampKnob.cap = juce::Colour(0xff1b1b1d);
    ampKnob.pointer = palette::amber;
    KnobLook rackKnob;
    rackKnob.ticks = 0;
    rackKnob.valueArc = false;
    KnobLook levelKnob;
    levelKnob.cap = juce::Colour(0xff2b2d31);
    KnobLook centreKnob = rackKnob;
    centreKnob.centreDetent = true;

    auto tone = std::make_shared<Cached>(toneBase, int(moduleWidth), 114);
    auto contour = std::make_shared<Cached>(contourBase, int(moduleWidth), 114);
    return {
        picture("socle.png", 372, 107, chassis),
        picture("led_p_amp_on.png", 24, 24, [](juce::Graphics& g, const Frame&) { lamp(g, { 12.0f, 12.0f }, 7.5f, juce::Colour(0xffe2483b), true); }),
        knobStrip("p_amp.png", 96, 31, Layout::stacked, ampKnob),
        filmStrip("tubes_cold_hot_16.png", int(tubeFrameWidth), int(tubeFrameHeight), 16, Layout::stacked, tubes),
        halo("halo_20.png", 0.2f),
        halo("halo_40.png", 0.4f),
        halo("halo_60.png", 0.6f),
        halo("halo_80.png", 0.8f),
        halo("halo_100.png", 1.0f),
        picture("rack_input.png", int(moduleWidth), 63, inputModule),
        led("led_input_red.png", palette::signalRed),
        led("led_input_yellow.png", palette::amber),
        led("led_input_green.png", palette::signalGreen),
        picture("screws.png", 128, 30, nameplate),
        filmStrip("rack_tone.png", int(moduleWidth), 114, 45, Layout::sideBySide,
                  [tone](juce::Graphics& g, const Frame& f) { toneFrame(g, f, *tone); }),
        knobStrip("tone.png", 74, 45, Layout::sideBySide, centreKnob),
        filmStrip("rack_contour.png", int(moduleWidth), 114, 41, Layout::sideBySide,
                  [contour](juce::Graphics& g, const Frame& f) { contourFrame(g, f, *contour); }),
        knobStrip("contour.png", 100, 41, Layout::sideBySide, rackKnob),
        picture("rack_distance.png", int(moduleWidth), 114,
                [](juce::Graphics& g, const Frame& f) {
                    distanceModule(g, f.area(), { 131.0f, 57.0f }, 185.0f, { 26.0f, 8.0f, 70.0f, 14.0f });
                }),
        knobStrip("distance.png", 100, 45, Layout::sideBySide, rackKnob),
        filmStrip("distance2.png", 140, 80, 45, Layout::sideBySide, distanceDisplay),
        picture("rack_level.png", int(moduleWidth), 200, outputModule),
        picture("ecran_on.png", 160, 100, [](juce::Graphics& g, const Frame& f) { vuDial(g, f, true); }),
        picture("ecran_off.png", 160, 100, [](juce::Graphics& g, const Frame& f) { vuDial(g, f, false); }),
        filmStrip("vu.png", 160, 100, 50, Layout::stacked, vuNeedle),
        knobStrip("level_output.png", 84, 108, Layout::sideBySide, levelKnob),
        picture("switch_led_level_on.png", 58, 72, [](juce::Graphics& g, const Frame& f) { muteSwitch(g, f, true); }),
        picture("switch_led_level_off.png", 58, 72, [](juce::Graphics& g, const Frame& f) { muteSwitch(g, f, false); }),
    };
}
} // namespace zavori::artgen
