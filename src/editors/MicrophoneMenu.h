#pragma once

#include "services/EditorSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zavori
{
/** Fills a page's microphone menu from a cabinet's microphones (item id i + 1 for microphone i,
    unnamed microphones left out) and selects the one the unit plays. A unit or computer
    cabinet's menu that holds its eight items already is only renamed, keeping its selection,
    unless rebuild is set; a store preview's is always made anew. Returns the kind (0..3) of the
    microphone the unit plays, the last one for a value past the table, or nothing while the unit
    has reported none. Message thread only. */
std::optional<int> fillMicrophoneMenu(juce::ComboBox& box, const MicrophoneTable& microphones, int microphone,
                                      bool preview, bool rebuild);
} // namespace zavori
