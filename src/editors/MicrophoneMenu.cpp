/*
 * Either renames the combo's eight items in place or rebuilds it, then selects the played
 * microphone and returns its kind.
 */
#include "editors/MicrophoneMenu.h"

namespace zavori
{
std::optional<int> fillMicrophoneMenu(juce::ComboBox& box, const MicrophoneTable& microphones, int microphone,
                                      bool preview, bool rebuild)
{
    // Renames only for a non-preview menu, without rebuild, that already holds eight items; a box
    // with 5 items is rebuilt.
    const bool rename = ! preview && box.getNumItems() >= 8 && ! rebuild;
    if (rename)
    {
        const int selected = box.getSelectedId();
        for (int i = 0; i < 8; ++i)
            if (box.getItemText(i) != microphones[(size_t) i].name)
                box.changeItemText(i + 1, microphones[(size_t) i].name);
        box.setSelectedId(selected, juce::dontSendNotification);
    }
    else
    {
        box.clear(juce::dontSendNotification);
        for (int i = 0; i < 8; ++i)
            if (microphones[(size_t) i].name.isNotEmpty())
                box.addItem(microphones[(size_t) i].name, i + 1);
    }
    if (microphone < 0)
        return std::nullopt;
    // Past the table is clamped to the last entry: microphone 9 selects id 8 and reads entry 7's
    // kind, which is itself limited to 0..3 (kind 5 gives 3).
    const int m = juce::jmin(microphone, 7);
    if (! rename)
        box.setSelectedId(m + 1, juce::dontSendNotification);
    return juce::jlimit(0, 3, microphones[(size_t) m].kind);
}
} // namespace zavori
