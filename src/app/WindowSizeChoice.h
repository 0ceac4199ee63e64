#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** The window scales of the View menu ("S", "M", "XL"), smallest first. */
inline constexpr float windowScales[] = { 0.5f, 0.75f, 1.0f };

/** The largest window scale at which a page of designSize (its size at scale 1.0), with
    `around` added on its sides (the window's frame, title bar and menu bar), lies within
    workArea; the smallest scale when none does. */
float largestFittingScale(juce::Rectangle<int> workArea, juce::BorderSize<int> around, juce::Point<int> designSize);
} // namespace zavori
