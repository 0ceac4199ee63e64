#include "services/ControllerPresetSaveService.h"

#include "controller/MainTraitement.h"

namespace zavori
{
bool ControllerPresetSaveService::isCurrentPresetOnUnit() const
{
    return controller.getUnitState().unitPresetMode.load();
}

juce::File ControllerPresetSaveService::getCurrentPresetFile() const
{
    return controller.getSettings().lastPresetFile;
}

juce::StringArray ControllerPresetSaveService::getUnitPresetNames() const
{
    const auto& unit = controller.getUnitState();
    const int slots = unit.isSingleChannelDevice() ? 128 : 100;
    juce::StringArray names;
    for (int slot = 0; slot < slots; ++slot)
        names.add(unit.getUnitPresetName(slot));
    return names;
}

int ControllerPresetSaveService::getParameterValue(int index) const
{
    return controller.getParameterEntryAt(index).value;
}

void ControllerPresetSaveService::setPresetListChanged()
{
    controller.getPresetBackup().presetMenuRefresh = true;
}

void ControllerPresetSaveService::savePresetToUnit(int slot, const juce::String& name)
{
    controller.getPresetBackup().savePresetToUnit(slot, name);
}

void ControllerPresetSaveService::savePresetToFile(const juce::String& name)
{
    controller.getPresetBackup().savePresetToFile(name);
}
} // namespace zavori
