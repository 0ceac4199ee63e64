#pragma once

#include "widgets/QuietTextEditor.h"

namespace zavori
{
/** A read-only, multi-line text display on a transparent background with a dark scroll bar (the
    cabinet and information descriptions). Dragging never selects text. */
class CorvaneTextLabel : public QuietTextEditor
{
public:
    explicit CorvaneTextLabel(const juce::String& name);

    void mouseDrag(const juce::MouseEvent&) override {}

    /** Shows text unless the label shows it already: setting a text lays all of it out anew, and
        the pages show a cabinet's description again whenever their lists are filled again. */
    void showText(const juce::String& text);
    /** How many times showText has set a text. */
    int getTextsSet() const noexcept { return textsSet; }

private:
    juce::String shown;
    int textsSet = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneTextLabel)
};
} // namespace zavori
