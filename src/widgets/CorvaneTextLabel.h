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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneTextLabel)
};
} // namespace zavori
