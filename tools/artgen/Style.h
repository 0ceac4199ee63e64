#pragma once

#include "FontFaces.h"
#include "Picture.h"

#include <juce_graphics/juce_graphics.h>

// The look shared by every picture: the front panel of a studio rack unit. Dark anthracite
// surfaces with a light brushed grain, crisp bevels, amber and cool-white indicators. Light
// brushed aluminium is used where the program writes black text on the picture (dialogs and
// the save-preset panel). Change a colour or a primitive here and every family follows.
namespace zavori::artgen::style
{
namespace palette
{
inline const juce::Colour anthracite { 0xff2b2d31 };
inline const juce::Colour anthraciteDark { 0xff1c1d20 };
inline const juce::Colour anthraciteLight { 0xff3d4046 };
inline const juce::Colour aluminium { 0xffc9ccd1 };
inline const juce::Colour aluminiumDark { 0xff9ea3aa };
inline const juce::Colour amber { 0xffffb03b };
inline const juce::Colour amberDeep { 0xffd9781c };
inline const juce::Colour amberDim { 0xff5c3c14 };
inline const juce::Colour ice { 0xffe4eefc };
inline const juce::Colour iceDim { 0xff58616d };
inline const juce::Colour labelOnDark { 0xffd6dae0 };
inline const juce::Colour labelMuted { 0xff8b919a };
inline const juce::Colour labelOnLight { 0xff25272b };
inline const juce::Colour signalRed { 0xffe2483b };
inline const juce::Colour signalGreen { 0xff63d26f };
inline const juce::Colour lineDark { 0xff0e0f11 };
} // namespace palette

/** A brushed-metal surface: horizontal grain of the given strength over the base colour,
    lit a little from above. Draws inside the current clip, over area. */
void brushed(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, int seed, float strength = 0.04f);

/** The edge of a raised (or sunken) part: a light rim where the light comes from and a dark
    one opposite, with a crisp dark outline. */
void bevel(juce::Graphics& g, juce::Rectangle<float> area, float corner, bool raised, float strength = 1.0f);

/** A rack-panel plate: brushed surface, rounded corners, raised bevel. */
void plate(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour base, int seed);

/** A recess cut into a panel: dark, with an inner shadow at its top. */
void well(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour base = palette::anthraciteDark);

/** A countersunk panel screw. */
void screw(juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

/** A soft light around a shape. */
void glow(juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius);

/** A glowing arrow of the given shaft width from one point to another. */
void glowingArrow(juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width, juce::Colour colour);

/** The body of a rack push button; a pressed one sits 1 pixel lower, darker and unlit. */
void buttonBody(juce::Graphics& g, juce::Rectangle<float> area, float corner, bool pressed);

/** The face of a push button drawn by buttonBody: where its lettering goes. */
juce::Rectangle<float> buttonFace(juce::Rectangle<float> area, bool pressed);

/** A round indicator lamp, lit or dark. */
void lamp(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, bool lit);

/** Two chain links across a box: the sign of a channel linked to the other. */
void chainLinks(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour);

/** Lettering in our fonts. tracking widens the letter spacing (0.05 for small caps labels). */
void text(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, Face face, float height,
          juce::Colour colour, juce::Justification justification = juce::Justification::centred,
          float tracking = 0.0f);

/** Lettering pressed into a dark panel: the text with a faint light edge below it. */
void engraved(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, Face face, float height,
              juce::Colour colour, juce::Justification justification = juce::Justification::centred,
              float tracking = 0.06f);

/** Vertical vent slots across an area. */
void vents(juce::Graphics& g, juce::Rectangle<float> area, int count);

/** Deterministic pseudo-random numbers for textures. */
class Grain
{
public:
    explicit Grain(int seed) : random(seed) {}
    float next() { return random.nextFloat(); }               // 0 .. 1
    float signedNext() { return random.nextFloat() * 2.0f - 1.0f; }  // -1 .. 1
    int nextInt(int limit) { return random.nextInt(limit); }

private:
    juce::Random random;
};
} // namespace zavori::artgen::style
