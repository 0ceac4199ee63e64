#include "ArcadeDrawing.h"
#include "Catalogue.h"

#include <memory>

// The two racks of the two-channel arcade page, side by side in one road case: each channel's
// input module (boost knob, LED column, and on channel A the link switch), harmonics with its
// destroy switch, compressor with make-up, and output (mute, pan, level, needle meter); the tone,
// contour and distance modules are the single-channel rack's, laid out for these knobs. Every
// knob and lit scale is a film strip whose frame the page picks by the value. Modules are 352
// pixels wide like the single-channel rack's; the power amps standing on the case are its too.
namespace zavori::artgen
{
namespace
{
using namespace style;
using namespace arcade;

constexpr float moduleHeight = 114.0f;
const juce::Colour destroyRed { 0xffe8402c };

// ---- Input -------------------------------------------------------------------------------------

/** Where an input module's parts stand: channel A has its LED column right of the knob and the
    link switch at its right end, channel B the column left of the knob. */
struct InputLayout
{
    juce::Point<float> knob;
    float ledX;
    bool link;
    const char* title;
};

void inputModule(juce::Graphics& g, const Frame& f, const InputLayout& l)
{
    moduleFace(g, f.area(), l.link ? 41 : 42);
    knobSeat(g, l.knob, 38.0f);
    // Six LEDs 14 apart from the top (0 dB) down; the page lights them over these dark seats.
    const juce::Rectangle<float> window(l.ledX - 7.0f, 9.0f, 26.0f, 96.0f);
    well(g, window, 5.0f, juce::Colour(0xff0d0e10));
    const juce::Colour colours[] = { palette::signalRed, palette::amber, palette::amber,
                                     palette::signalGreen, palette::signalGreen, palette::signalGreen };
    const char* marks[] = { "0", "-6", "-12", "-18", "-24", "-36" };
    for (int k = 0; k < 6; ++k)
    {
        const float y = 15.0f + 14.0f * float(k) + 6.0f;
        lamp(g, { l.ledX + 6.0f, y }, 4.2f, colours[k], false);
        text(g, marks[k], { window.getRight() + 3.0f, y - 5.0f, 22.0f, 10.0f }, Face::sansBold, 7.0f, palette::labelMuted,
             juce::Justification::centredLeft);
    }
    // Beside the knob on A; under the nameplate on B, whose knob stands at the right.
    const float captionX = l.link ? l.knob.x + 38.0f : 36.0f;
    moduleTitle(g, l.title, { captionX, 52.0f, 64.0f, 14.0f });
    smallCaption(g, "BOOST", { captionX, 70.0f, 58.0f, 10.0f }, juce::Justification::centredLeft);
    smallCaption(g, "dB", { captionX, 84.0f, 58.0f, 10.0f }, juce::Justification::centredLeft);
    if (l.link)
    {
        // The link switch's seat (its pictures go at 258, 12) and its caption.
        well(g, { 256.0f, 9.0f, 54.0f, 78.0f }, 6.0f, juce::Colour(0xff101113));
        smallCaption(g, "LINK A+B", { 250.0f, 92.0f, 66.0f, 10.0f });
    }
    else
    {
        vents(g, { 302.0f, 18.0f, 28.0f, 78.0f }, 3);
    }
}

/** The channel's nameplate screwed on the input module, over the knob. */
void nameplate(juce::Graphics& g, const Frame& f, const char* channel)
{
    const juce::Rectangle<float> plaque(20.0f, 3.0f, 96.0f, 24.0f);
    plate(g, plaque, 3.0f, juce::Colour(0xff34373c), 43);
    for (float x : { plaque.getX() + 6.0f, plaque.getRight() - 6.0f })
        screw(g, { x, plaque.getCentreY() }, 2.6f, 0.8f);
    text(g, "CORVANE", { plaque.getX() + 12.0f, plaque.getY() + 2.0f, 72.0f, 11.0f }, Face::brand, 9.5f, palette::amber,
         juce::Justification::centred, 0.3f);
    smallCaption(g, juce::String("CHANNEL ") + channel, { plaque.getX() + 12.0f, plaque.getY() + 13.0f, 72.0f, 9.0f });
    juce::ignoreUnused(f);
}

// ---- Harmonics ---------------------------------------------------------------------------------

const juce::Point<float> harmonicsKnob { 254.0f, 57.0f };
const juce::Rectangle<float> harmonicsScreen { 102.0f, 28.0f, 100.0f, 62.0f };

void harmonicsBase(juce::Graphics& g, bool destroyed)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, moduleWidth, moduleHeight);
    moduleFace(g, area, destroyed ? 46 : 45);
    moduleTitle(g, "HARMONICS", { 26.0f, 8.0f, 80.0f, 14.0f });
    // The destroy switch's seat (its pictures go at 34, 46) and caption.
    well(g, { 31.0f, 43.0f, 50.0f, 50.0f }, 6.0f, juce::Colour(0xff101113));
    text(g, "DESTROY", { 22.0f, 96.0f, 68.0f, 10.0f }, Face::sansBold, 8.5f, destroyed ? destroyRed : palette::labelMuted,
         juce::Justification::centred, 0.18f);
    well(g, harmonicsScreen.expanded(3.0f), 4.0f, juce::Colour(0xff0b0d0c));
    g.setColour(destroyed ? juce::Colour(0xff1e1212) : juce::Colour(0xff141a16));
    g.fillRoundedRectangle(harmonicsScreen, 3.0f);
    knobSeat(g, harmonicsKnob, 38.0f);
    smallCaption(g, "CLEAN", { harmonicsKnob.x - 72.0f, 96.0f, 40.0f, 10.0f });
    smallCaption(g, destroyed ? "WRECKED" : "RICH", { harmonicsKnob.x + 28.0f, 96.0f, 48.0f, 10.0f });
}

/** The partials over the fundamental, rising with the knob; destroyed, they are clipped,
    uneven and red. */
void harmonicsFrame(juce::Graphics& g, const Frame& f, Cached& base, bool destroyed)
{
    base.drawAt(g);
    const float amount = f.position();
    const auto colour = destroyed ? destroyRed : palette::amber;
    const auto s = harmonicsScreen.reduced(6.0f, 6.0f);
    constexpr int bars = 10;
    const float w = s.getWidth() / float(bars);
    for (int k = 0; k < bars; ++k)
    {
        // The fundamental stands tall; each partial is weaker, and the knob lifts them.
        float h = k == 0 ? 0.9f : (0.75f / float(k + 1)) * (0.15f + 1.6f * amount);
        if (destroyed)
            h = juce::jmin(0.82f, h * (k % 2 == 0 ? 1.9f : 1.3f) + 0.05f * float((k * 7) % 3));
        h = juce::jlimit(0.02f, 0.9f, h);
        const juce::Rectangle<float> bar(s.getX() + w * float(k) + 1.5f, s.getBottom() - s.getHeight() * h, w - 3.0f,
                                         s.getHeight() * h);
        juce::Path p;
        p.addRectangle(bar);
        glow(g, p, colour.withAlpha(0.35f), 3);
        g.setColour(colour.withAlpha(k == 0 ? 0.95f : 0.8f));
        g.fillRect(bar);
    }
    if (destroyed)
    {
        // The clipping line the partials hit.
        g.setColour(destroyRed.withAlpha(0.6f));
        g.fillRect(s.getX(), s.getY() + s.getHeight() * 0.16f, s.getWidth(), 1.0f);
    }
    ledRing(g, harmonicsKnob, 47.0f, 17, amount, false);
}

/** The destroy switch: a square push button whose lamp burns red while on. */
void destroySwitch(juce::Graphics& g, const Frame& f, bool on)
{
    const auto area = f.area().reduced(2.0f);
    buttonBody(g, area, 6.0f, on);
    const auto face = buttonFace(area, on);
    lamp(g, face.getCentre(), 7.0f, destroyRed, on);
    if (on)
    {
        juce::Path p;
        p.addEllipse(juce::Rectangle<float>(14.0f, 14.0f).withCentre(face.getCentre()));
        glow(g, p, destroyRed.withAlpha(0.7f), 8);
    }
}

// ---- Compressor --------------------------------------------------------------------------------

const juce::Point<float> compressionKnob { 201.0f, 52.0f };
const juce::Point<float> makeupKnob { 288.0f, 64.0f };
const juce::Rectangle<float> reductionWindow { 30.0f, 34.0f, 118.0f, 30.0f };

void compressorBase(juce::Graphics& g)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, moduleWidth, moduleHeight);
    moduleFace(g, area, 47);
    moduleTitle(g, "COMPRESSOR", { 26.0f, 8.0f, 100.0f, 14.0f });
    well(g, reductionWindow, 5.0f, juce::Colour(0xff0d0e10));
    for (int k = 0; k < 8; ++k)
        lamp(g, { reductionWindow.getX() + 10.0f + 14.0f * float(k), reductionWindow.getCentreY() }, 4.0f, palette::amber, false);
    smallCaption(g, "GAIN REDUCTION", { reductionWindow.getX(), 70.0f, reductionWindow.getWidth(), 10.0f });
    knobSeat(g, compressionKnob, 40.0f);
    smallCaption(g, "COMP", { compressionKnob.x - 20.0f, 98.0f, 40.0f, 10.0f });
    knobSeat(g, makeupKnob, 42.0f);
    smallCaption(g, "MAKE-UP", { makeupKnob.x - 28.0f, 6.0f, 56.0f, 10.0f });
}

/** The gain reduction the compression's amount makes, lit from the left. */
void compressorFrame(juce::Graphics& g, const Frame& f, Cached& base)
{
    base.drawAt(g);
    const int lit = juce::roundToInt(f.position() * 8.0f);
    for (int k = 0; k < lit; ++k)
        lamp(g, { reductionWindow.getX() + 10.0f + 14.0f * float(k), reductionWindow.getCentreY() }, 4.0f,
             k < 6 ? palette::amber : palette::signalRed, true);
}

// ---- Output ------------------------------------------------------------------------------------

void outputModule(juce::Graphics& g, const Frame& f)
{
    moduleFace(g, f.area(), 48);
    // The mute switch's seat over the left ear (the switch goes at 2, 30).
    well(g, { 0.0f, 26.0f, 54.0f, 80.0f }, 6.0f, juce::Colour(0xff101113));
    smallCaption(g, "MUTE", { 0.0f, 108.0f, 54.0f, 10.0f });
    // Pan at 53, 20 and level at 53, 114, both 84 pixels square.
    knobSeat(g, { 95.0f, 62.0f }, 36.0f);
    knobSeat(g, { 95.0f, 156.0f }, 36.0f);
    smallCaption(g, "PAN", { 75.0f, 6.0f, 40.0f, 10.0f });
    smallCaption(g, "L", { 52.0f, 94.0f, 10.0f, 10.0f });
    smallCaption(g, "R", { 128.0f, 94.0f, 10.0f, 10.0f });
    smallCaption(g, "LEVEL", { 0.0f, 150.0f, 54.0f, 10.0f });
    // The needle meter's window (the meter goes at 135, 40).
    well(g, { 131.0f, 36.0f, 168.0f, 108.0f }, 6.0f, juce::Colour(0xff0a0a0b));
    moduleTitle(g, "OUTPUT", { 140.0f, 12.0f, 80.0f, 14.0f });
    smallCaption(g, "OUTPUT LEVEL", { 131.0f, 148.0f, 168.0f, 10.0f });
    vents(g, { 150.0f, 166.0f, 130.0f, 18.0f }, 10);
}
} // namespace

PictureList ztArcadeRackPictures()
{
    KnobLook rackKnob;
    rackKnob.ticks = 0;
    rackKnob.valueArc = false;
    KnobLook levelKnob;
    levelKnob.cap = juce::Colour(0xff2b2d31);
    KnobLook panKnob = levelKnob;
    panKnob.centreDetent = true;

    auto tone = std::make_shared<Cached>(toneBase, int(moduleWidth), int(moduleHeight));
    auto contour = std::make_shared<Cached>(contourBase, int(moduleWidth), int(moduleHeight));
    auto harmonics = std::make_shared<Cached>([](juce::Graphics& g) { harmonicsBase(g, false); }, int(moduleWidth), int(moduleHeight));
    auto destroyed = std::make_shared<Cached>([](juce::Graphics& g) { harmonicsBase(g, true); }, int(moduleWidth), int(moduleHeight));
    auto compressor = std::make_shared<Cached>(compressorBase, int(moduleWidth), int(moduleHeight));
    const InputLayout inputA { { 94.5f, 73.5f }, 204.0f, true, "INPUT" };
    const InputLayout inputB { { 262.5f, 73.5f }, 134.0f, false, "INPUT" };

    return {
        picture("input_a.png", int(moduleWidth), 115, [inputA](juce::Graphics& g, const Frame& f) { inputModule(g, f, inputA); }),
        picture("input_b.png", int(moduleWidth), 115, [inputB](juce::Graphics& g, const Frame& f) { inputModule(g, f, inputB); }),
        picture("screws_rack_a.png", 120, 30, [](juce::Graphics& g, const Frame& f) { nameplate(g, f, "A"); }),
        picture("screws_rack_b.png", 120, 30, [](juce::Graphics& g, const Frame& f) { nameplate(g, f, "B"); }),
        knobStrip("input.png", 67, 21, Layout::sideBySide, levelKnob),
        filmStrip("tone_rack_halvo.png", int(moduleWidth), int(moduleHeight), 45, Layout::sideBySide,
                  [tone](juce::Graphics& g, const Frame& f) { toneFrame(g, f, *tone); }),
        filmStrip("contour_halvo.png", int(moduleWidth), int(moduleHeight), 41, Layout::sideBySide,
                  [contour](juce::Graphics& g, const Frame& f) { contourFrame(g, f, *contour); }),
        filmStrip("harmonics.png", int(moduleWidth), int(moduleHeight), 45, Layout::sideBySide,
                  [harmonics](juce::Graphics& g, const Frame& f) { harmonicsFrame(g, f, *harmonics, false); }),
        filmStrip("harmonics_d.png", int(moduleWidth), int(moduleHeight), 45, Layout::sideBySide,
                  [destroyed](juce::Graphics& g, const Frame& f) { harmonicsFrame(g, f, *destroyed, true); }),
        knobStrip("harmonics_btn.png", 74, 45, Layout::sideBySide, rackKnob),
        picture("harmonics_switch_off.png", 44, 44, [](juce::Graphics& g, const Frame& f) { destroySwitch(g, f, false); }),
        picture("harmonics_switch_on.png", 44, 44, [](juce::Graphics& g, const Frame& f) { destroySwitch(g, f, true); }),
        filmStrip("comp_rack.png", int(moduleWidth), int(moduleHeight), 36, Layout::sideBySide,
                  [compressor](juce::Graphics& g, const Frame& f) { compressorFrame(g, f, *compressor); }),
        knobStrip("comp.png", 84, 36, Layout::sideBySide, rackKnob),
        knobStrip("comp_level.png", 90, 37, Layout::sideBySide, levelKnob),
        picture("distance_rack.png", int(moduleWidth), int(moduleHeight),
                [](juce::Graphics& g, const Frame& f) {
                    distanceModule(g, f.area(), { 88.0f, 56.0f }, 142.0f, { 150.0f, 101.0f, 90.0f, 12.0f });
                }),
        picture("level_rack.png", int(moduleWidth), 200, outputModule),
        knobStrip("level_pan.png", 84, 101, Layout::sideBySide, panKnob),
        picture("master_sw_on.png", 50, 72, [](juce::Graphics& g, const Frame& f) { muteSwitch(g, f, true); }),
        picture("master_sw_off.png", 50, 72, [](juce::Graphics& g, const Frame& f) { muteSwitch(g, f, false); }),
        picture("vu_on.png", 160, 100, [](juce::Graphics& g, const Frame& f) { vuDial(g, f, true); }),
        picture("vu_off.png", 160, 100, [](juce::Graphics& g, const Frame& f) { vuDial(g, f, false); }),
    };
}
} // namespace zavori::artgen
