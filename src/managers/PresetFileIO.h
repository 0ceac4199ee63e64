#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
class PresetSender;
class PresetUnitAccess;

/** How a preset manager reads, sends and writes its preset files: one-instance presets on the
    single-channel units, two-instance presets on the two-channel units. Both go through the data
    layer's preset files and their one store each (the current-preset buffer, the two-instance
    store). Message thread only. */
class PresetFileIO
{
public:
    virtual ~PresetFileIO() = default;

    /** Reads a computer preset file into the store; false (the data layer logs why) when it
        cannot. The extension is matched without regard to case. */
    virtual bool load(const juce::File& file) = 0;
    /** Queues what load read last for a unit slot. */
    virtual void sendLoaded(int slot) = 0;
    /** Writes the preset the unit sent last as a .top file; false (logged) when it could not. */
    virtual bool saveUnitPreset(const juce::File& file) = 0;

    /** The files of one family over the unit and the writer's sends. Both must outlive it. */
    static std::unique_ptr<PresetFileIO> create(bool twoInstances, PresetUnitAccess& unit, PresetSender& sender);
};
} // namespace zavori
