#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The user manual "EN_MANUAL_Corvane_Vadare.pdf", installed for every user of the computer in
    "Quorle Audio Engineering/Docs" under one of the system data folders ($XDG_DATA_DIRS, by
    default /usr/local/share and /usr/share). The first that exists; else the path in the first
    folder (which does not exist). */
juce::File findUserManual();
} // namespace zavori
