#pragma once

#include "widgets/QuietTextEditor.h"

namespace zavori
{
/** What a one-line field is drawn as: with the standard text-editor frame, a shading along the
    field's top and an outline round it, or without a frame, on a picture's well that shows the
    same ground on every row of the field. */
enum class FieldFrame
{
    standard,
    none
};

/** The pages' one-line search field, named "Search Field" (the name gives it the standard
    frame, see CorvaneLookAndFeel), with its line centred in the rows that show the field's
    ground at every window size, the hint it shows while empty and a typed text alike.

    The framework draws a hint from a top indent of 4, from where a small field's hint loses its
    bottom, and a line centred in the whole field stands above the ground a frame leaves. The
    field keeps a border of one row at its top and its bottom.

    Below 10 pixels a hint is drawn in the bold face: the regular face's strokes are thinner than
    a pixel there, and a grey drawn in half-covered pixels pales to little more than the ground.

    Message thread only. */
class SearchField : public QuietTextEditor
{
public:
    explicit SearchField(FieldFrame frame);

    /** The rows the standard frame shades along the top of a field this high: the framework's
        three on the design's 22-row field, fewer on the smaller window sizes' fields, so that
        their ground keeps room for a line. */
    static int frameShade(int fieldHeight) noexcept;

    /** The text shown while the field is empty and has no keyboard focus. */
    void setHint(const juce::String& text, juce::Colour colour);

    void resized() override;
    void paintOverChildren(juce::Graphics& g) override;

private:
    const FieldFrame frame;
    juce::Colour hintColour;
};
} // namespace zavori
