#pragma once

#include "SimulationLayout.h"
#include "Style.h"

// The parts a page background is built from: the rack faceplate, titled section plates, and
// the seats that controls placed by the page sit on (knob caps with their scale, meter wells
// with their dark LEDs, recesses for combo boxes and pictures). Each seat is drawn from the
// same box the page gives its control (SimulationLayout.h).
namespace zavori::artgen::panel
{
juce::Rectangle<float> rect(const layout::Box& b);

/** The whole page: brushed dark base, rack ears left and right, a bevel around the front. */
void faceplate(juce::Graphics& g, juce::Rectangle<float> page, int seed);

/** A raised section plate; the title, when given, is engraved centred along its top. */
void section(juce::Graphics& g, const layout::Section& s, int seed);

/** Small engraved lettering on the dark panel. */
void caption(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float height = 10.0f,
             juce::Justification justification = juce::Justification::centred, juce::Colour colour = style::palette::labelMuted);

/** The seat of a slider knob: scale ticks, the groove under the value arc, the cap, and the
    caption where the value box shows while the knob is touched. */
void knobSeat(juce::Graphics& g, const layout::Knob& k);

enum class MeterKind { signal, reduction };

/** A meter's recess with its ten LEDs dark; the LED pictures light over them. scaleSide is
    -1 for a dB scale left of the meter, 1 right of it, 0 for none. */
void meterWell(juce::Graphics& g, const layout::Box& meter, MeterKind kind, int scaleSide);

/** A left and right meter with their dB scale in the gap between them and L / R below. */
void meterPair(juce::Graphics& g, const layout::Box& left, const layout::Box& right);

/** The colour of LED i of a meter. */
juce::Colour ledColour(MeterKind kind, int led);

/** A recess behind a combo box, a display or a picture. */
void recess(juce::Graphics& g, const layout::Box& b, float corner = 4.0f);

/** A light aluminium inset for controls that the page writes black text on. */
void lightInset(juce::Graphics& g, const layout::Box& b, int seed);
} // namespace zavori::artgen::panel
