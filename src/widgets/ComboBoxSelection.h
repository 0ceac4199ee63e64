#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The id a combo box holds, also one that names no item (getSelectedId answers 0 for those, and
    for an item whose text the label no longer shows). */
int getRawSelectedId(juce::ComboBox& box);

/** Selects the id and always sends the change message, also when the id is already selected
    (the framework then stays silent, yet a page must hear about a second choice of the same
    entry, such as a second file picked from a folder menu). */
void selectIdWithChangeMessage(juce::ComboBox& box, int id, juce::NotificationType notification);

/** The same for an item index; an index out of range selects id 0. */
void selectIndexWithChangeMessage(juce::ComboBox& box, int index, juce::NotificationType notification);

/** The keys a page's combo box leaves to the page even while it has the keyboard focus (a click
    and a menu choice leave it there): the arrow keys, which the framework's box would use to step
    its selection (on a preset menu, dropping the edits behind the user's back) where the page
    has its own use for them, and every key with Command, Ctrl or Alt held (the page's shortcuts).
    The box keeps Return (its menu) and its own typing. */
bool isPageKey(const juce::KeyPress& key);
} // namespace zavori
