#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** What a one-line field is drawn as: with the standard text-editor frame, which shades the
    field's top three rows and its last one, or without a frame, on a picture's well that shows
    the same ground on every row of the field. */
enum class FieldFrame
{
    standard,
    none
};

/** Centres a one-line field's line, the hint it shows while empty and a typed text alike, in the
    rows that show the field's ground. Centred in the whole field a framed line stands above that
    ground; and the framework draws a hint from a top indent of 4, from where a small field's hint
    loses its bottom. The field keeps a border of one row at its top and its bottom.
    Message thread only. */
void centreFieldLine(juce::TextEditor& field, FieldFrame frame);
} // namespace zavori
