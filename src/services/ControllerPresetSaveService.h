#pragma once

#include "widgets/PresetSaveService.h"

namespace zavori
{
class MainTraitement;

/** The save-preset panel's service over the controller: the unit's preset names and its current
    preset number from the unit state, the current preset file from the settings, and the saves
    of the controller's preset operations (a unit slot, or a .top file through the system's save
    dialog). Message thread only. */
class ControllerPresetSaveService final : public PresetSaveService
{
public:
    explicit ControllerPresetSaveService(MainTraitement& controller) : controller(controller) {}

    bool isCurrentPresetOnUnit() const override;
    juce::File getCurrentPresetFile() const override;
    juce::StringArray getUnitPresetNames() const override;
    int getParameterValue(int index) const override;
    void setPresetListChanged() override;
    void savePresetToUnit(int slot, const juce::String& name) override;
    void savePresetToFile(const juce::String& name) override;

private:
    MainTraitement& controller;
};
} // namespace zavori
