#pragma once

#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** Stands in for a page whose class has not been written yet: it names the page and the class
    that will replace it, and takes a page's size at the current window scale, so the page switch,
    the window size and the View menu behave as they will with the real page. */
class PlaceholderPage : public juce::Component, public ResizableEditor
{
public:
    static constexpr int designWidth = 1200;
    static constexpr int designHeight = 800;

    PlaceholderPage(const juce::String& className, const juce::String& description);

    juce::String getClassName() const { return getName(); }
    juce::String getDescription() const { return description; }

    void paint(juce::Graphics& g) override;
    /** Takes the window scale again and the page size that goes with it (the View menu). */
    void resized() override;

private:
    void updatePageSize();

    juce::String description;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlaceholderPage)
};
} // namespace zavori
