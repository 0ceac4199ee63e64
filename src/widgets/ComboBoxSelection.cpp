/*
 * Helpers for the program's combo boxes: reading the raw id, selecting so that a change message is
 * always sent by detouring through an id no item carries, and the key filter pages use.
 */
#include "widgets/ComboBoxSelection.h"

#include <limits>

namespace zavori
{
int getRawSelectedId(juce::ComboBox& box)
{
    return (int) box.getSelectedIdAsValue().getValue();
}

void selectIdWithChangeMessage(juce::ComboBox& box, int id, juce::NotificationType notification)
{
    // Passing through an id no item can carry makes the framework see a change.
    const int unused = id == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                             : std::numeric_limits<int>::min();
    // This call is silent, so only the second call reports, and the second call always sees a
    // different id from the one just set.
    box.setSelectedId(unused, juce::dontSendNotification);
    box.setSelectedId(id, notification);
}

void selectIndexWithChangeMessage(juce::ComboBox& box, int index, juce::NotificationType notification)
{
    selectIdWithChangeMessage(box, box.getItemId(index), notification);
}

bool isPageKey(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const auto mods = key.getModifiers();
    // Shift alone leaves a key to the box.
    return code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey
           || code == juce::KeyPress::downKey || mods.isCommandDown() || mods.isCtrlDown() || mods.isAltDown();
}
} // namespace zavori
