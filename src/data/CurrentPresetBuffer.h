#pragma once

#include "data/PresetSender.h"
#include "data/PresetUnitAccess.h"
#include "data/UnitFamily.h"

#include <juce_core/juce_core.h>

#include <array>

namespace zavori
{
/** The last one-instance preset (single-channel units) the editor loaded, kept to be sent to
    a preset slot or compared with one. The program keeps one (currentPresetBuffer); a load that
    fails changes nothing in it. Message thread only. */
struct CurrentPresetBuffer
{
    bool arcade = false;
    juce::String presetName;
    juce::String cabinetName;
    /** How many cabinet-name bytes a send fills: 0 until the first load, then 58. */
    int cabinetNameLength = 0;
    /** Parameters 0 to 34, within the single-channel preset limits. */
    std::array<int, singleChannelValueCount> values {};

    /** Loads a .top document, or else a binary preset of an earlier edition, telling the formats
        apart by the file's extension, or by formatExtension when given (a file named "Lead.TOP"
        is read in place as ".top"). Logs and answers false when the file is missing or neither. */
    bool loadFile(const juce::File& file, const juce::String& formatExtension = {});
    /** Loads .top text held in memory under the given name; false when it does not parse. */
    bool loadFromText(const juce::String& name, const juce::String& document);
    /** Queues the buffer for slot 0 to 127 (a stored preset) or 128 (the edit buffer): name,
        cabinet name, values, 10 ms apart. */
    void sendToUnit(int slot, PresetSender& sender) const;
};

CurrentPresetBuffer& currentPresetBuffer();

bool loadPresetFile(const juce::File& file, const juce::String& formatExtension = {});
bool loadPresetFromText(const juce::String& name, const juce::String& document);
void sendCurrentPresetToUnit(int slot, PresetSender& sender);

/** Writes a one-instance .top file from the unit's last preset dump (fromUnit true) or the
    editor's current values. The buffer is not touched. False (and a log line) when the file
    could not be written; an existing file is then left as it was. */
bool savePresetFile(const juce::File& file, bool fromUnit, const PresetUnitAccess& unit);
} // namespace zavori
