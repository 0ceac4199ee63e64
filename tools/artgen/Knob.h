#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori::artgen
{
/** What a knob looks like; the knob family (KnobPictures.cpp) owns the drawing, other
    families (pictures of a unit's front panel) draw their knobs with it too. */
struct KnobLook
{
    float startAngle = -2.356f;            // pointer angle at position 0, radians from 12 o'clock
    float endAngle = 2.356f;               // at position 1
    int ticks = 11;                        // scale marks around the knob; 0 for none
    bool valueArc = true;                  // amber arc from the start to the pointer
    bool centreDetent = false;             // arc grows from 12 o'clock (pan, tone)
    juce::Colour cap { 0xff34373c };       // knob cap colour
    juce::Colour pointer { 0xffe4eefc };   // pointer line colour
};

/** The knob's body without pointer or scale: shadow, knurled skirt and cap. Page backgrounds
    draw it under sliders whose look-and-feel adds only the value arc and the pointer. */
void paintKnobCap(juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour cap);

/** One knob at a position between 0 and 1, filling area (square). */
void paintKnob(juce::Graphics& g, juce::Rectangle<float> area, float position, const KnobLook& look);
} // namespace zavori::artgen
