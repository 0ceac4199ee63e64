#pragma once

#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** Stands in for a page that this version does not have yet: it shows the page's title and says
    in plain words that the page is not available for this unit, and takes a page's size at the
    current window scale, so the page switch, the window size and the View menu behave as they
    will with the real page. The component carries the name of the class that will replace it. */
class PlaceholderPage : public juce::Component, public ResizableEditor
{
public:
    static constexpr int designWidth = 1200;
    static constexpr int designHeight = 800;
    static constexpr const char* notAvailableText = "This page is not available yet for this unit.";

    PlaceholderPage(const juce::String& className, const juce::String& description);

    juce::String getClassName() const { return getName(); }
    juce::String getDescription() const { return title.getText(); }

    void paint(juce::Graphics& g) override;
    /** Takes the window scale again and the page size that goes with it (the View menu). */
    void resized() override;

private:
    void updatePageSize();

    juce::Label title, message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlaceholderPage)
};
} // namespace zavori
