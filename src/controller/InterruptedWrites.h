#pragma once

#include "controller/ProgramFolders.h"

namespace zavori
{
/** Clears what writes stopped by a kill or a power cut left in the program's folders: the
    temporary files of the settings, the account file, downloads, unpacked cabinets and presets
    (those of the user's preset folder only for ".top" files), and the preset backups that were
    being replaced (finished or rolled back, so that each day keeps one complete backup).
    Logs what it removed. Called once at start-up, before anything is written. */
void cleanUpInterruptedWrites(const ProgramFolders& folders, const juce::File& binariesFolder,
                              const juce::File& presetFolder);
} // namespace zavori
