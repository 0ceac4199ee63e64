#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The drop-down lists of the simulation pages as the panel is drawn for them: a dark recess
    with white text and arrows, the text a little smaller than the box so that a preset or
    cabinet name fits the drawn field. Both pages style their menu boxes with it. Message thread
    only. */
void styleSimulationMenuBox(juce::ComboBox& box);

/** The font of a menu box of the simulation pages, for a box of that height. */
juce::Font simulationMenuFont(int boxHeight);
} // namespace zavori
