#pragma once

#include "controller/ProgramFolders.h"

namespace zavori
{
/** Clears what writes stopped by a kill or a power cut left in the program's folders, known by
    the exact names the program's own writes use: the temporary file ".<name>.tmp" of the
    settings, the account file, downloads, unpacked cabinets and presets (in the user's preset
    folder only beside ".top" files), and the ".<day>.partial" and ".<day>.previous" folders of
    a unit's preset backup that was being replaced (finished or rolled back, so that each day
    keeps one complete backup), and the copy ".<name>.qlcab.kept" a cabinet's download keeps of
    the container it replaces (put back when no container stands in its place, removed
    otherwise). A user's file or folder that only looks like one stays.
    Logs what it removed. Called once at start-up, before anything is written. */
void cleanUpInterruptedWrites(const ProgramFolders& folders, const juce::File& binariesFolder,
                              const juce::File& presetFolder);
} // namespace zavori
