#pragma once

#include "data/PresetUnitAccess.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zavori
{
/** The .top files of the connected unit's kind as the preset backup, its check and the saves
    write and read them: one-instance files for single-channel units (types 3 and 4), two-instance
    files for the Halvo (type 6), and for the ZT-515 (type 1) the editor's settings only. Other
    unit kinds have no such files here.

    Files read for a comparison go into objects of their own, so the editor's current-preset
    buffer and two-instance store, and the last preset file, stay as they are. Message thread
    only, as the preset files are. */
class UnitPresetFiles
{
public:
    explicit UnitPresetFiles(PresetUnitAccess& unit) : unit(unit) {}

    /** The preset the unit sent last (its dump). */
    bool writeUnitPresetFile(const juce::File& file) const { return write(file, true); }
    /** The editor's current settings. */
    bool writeEditorPresetFile(const juce::File& file) const { return write(file, false); }

    /** The values of a file laid out as the check compares them with the unit's dump: 35 values,
        or channel A's 67 then channel B's 67. */
    bool loadPresetFileValues(const juce::File& file, std::vector<int>& values) const;

private:
    bool write(const juce::File& file, bool fromUnit) const;

    PresetUnitAccess& unit;
};
} // namespace zavori
