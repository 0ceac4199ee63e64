#pragma once

#include "data/PresetUnitInfo.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** What the preset store and the current-preset buffer read of the controller and of the USB
    reader when they load and save presets. The controller implements it; the data layer knows
    neither of them. Every call is made on the message thread. */
class PresetUnitAccess
{
public:
    virtual ~PresetUnitAccess() = default;

    /** The connected unit's device type and firmware version, and the editor's version. */
    virtual PresetUnitInfo getUnitInfo() const = 0;

    /** The controller's arcade-mode flag (written as a two-instance preset's arcade header). */
    virtual bool getArcadeMode() const = 0;

    /** The value part of the controller's parameter entry of number on channel 0 or 1. */
    virtual int getParameterValue(int number, int channel) const = 0;

    /** A byte of the committed unit cabinet entry index (entries of 217 bytes; the name is in
        bytes 3 to 60). */
    virtual int getUnitCabinetEntryByte(int index, int offset) const = 0;

    /** A byte (0 to 255) of user-impulse entry index of a bank (entries of 96 bytes; the name
        is in bytes 3 to 60). */
    virtual int getUserImpulseByte(int bank, int index, int offset) const = 0;

    /** The name of the current cabinet of the current channel. */
    virtual juce::String getCurrentCabinetName() const = 0;

    /** Value index (0 to 34) of the single-channel preset dump the unit sent last. */
    virtual int getPresetDumpValue(int index) const = 0;

    /** Value index (0 to 66) of channel 0 or 1 of the two-channel preset dump the unit sent
        last. */
    virtual int getChannelDumpValue(int channel, int index) const = 0;

    /** The cabinet name the unit sent with its last preset dump: channel 0 for a
        single-channel unit, 0 or 1 for a two-channel one. */
    virtual juce::String getPresetDumpCabinetName(int channel) const = 0;

    /** A two-instance preset file was loaded: it becomes the last preset file and its folder
        the folder the preset choosers start in. */
    virtual void presetFileLoaded(const juce::File& file) = 0;
};
} // namespace zavori
