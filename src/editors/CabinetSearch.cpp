/*
 * Configures a page's search field and passes its text to the filter thread, starting a filter
 * pass.
 */
#include "editors/CabinetSearch.h"

#include "web/FilterThread.h"

namespace zavori::cabinetSearch
{
void setUpField(juce::TextEditor& field)
{
    field.setMultiLine(false, true);
    field.setReturnKeyStartsNewLine(false);
    field.setReadOnly(false);
    field.setScrollbarsShown(true);
    field.setPopupMenuEnabled(true);
}

bool searchFor(FilterThread& filter, const juce::TextEditor& field)
{
    // The text is set before the pass starts, so the pass runs over it.
    filter.setSearchText(field.getText());
    filter.startFiltering(FilterThread::filterPass);
    return field.getText().isNotEmpty();
}
} // namespace zavori::cabinetSearch
