#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
class FilterThread;

/** The search field over a page's cabinet browser, the same on the simulation and arcade pages. */
namespace cabinetSearch
{
/** One line that scrolls sideways, with the copy-and-paste menu. The caret is the field's own
    (a QuietTextEditor shows it while it has the keyboard focus). */
void setUpField(juce::TextEditor& field);

/** The field's text becomes the filter's search and a pass starts over it; true while the field
    holds text (the page then shows its clear button). */
bool searchFor(FilterThread& filter, const juce::TextEditor& field);
} // namespace cabinetSearch
} // namespace zavori
