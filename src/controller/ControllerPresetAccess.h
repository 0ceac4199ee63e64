#pragma once

#include "data/PresetUnitAccess.h"

namespace zavori
{
class MainTraitement;
class ReaderState;

/** What the preset files read of the controller: the selected unit's kind and versions, the
    value table, the unit's cabinet and user-impulse entries, the current cabinet, the current
    reader's last preset dump; a loaded two-instance file becomes the settings' last preset file.
    Stateless over the controller, which must outlive it. Message thread only. */
class ControllerPresetAccess : public PresetUnitAccess
{
public:
    explicit ControllerPresetAccess(MainTraitement& controller) : controller(controller) {}

    PresetUnitInfo getUnitInfo() const override;
    bool getArcadeMode() const override;
    int getParameterValue(int number, int channel) const override;
    int getUnitCabinetEntryByte(int index, int offset) const override;
    int getUserImpulseByte(int bank, int index, int offset) const override;
    juce::String getCurrentCabinetName() const override;
    int getPresetDumpValue(int index) const override;
    int getChannelDumpValue(int channel, int index) const override;
    juce::String getPresetDumpCabinetName(int channel) const override;
    void presetFileLoaded(const juce::File& file) override;

private:
    const ReaderState* reader() const;

    MainTraitement& controller;
};
} // namespace zavori
