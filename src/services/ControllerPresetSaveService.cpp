/*
 * Adapts the save-preset panel's questions and actions to the controller. Unit facts come from the
 * unit state, the current preset file from the settings, and parameter values from the
 * controller's parameter entries. The saves go to the preset backup. setPresetListChanged raises
 * the flag that ControllerEditorSession::takePresetSaved later clears.
 */
#include "services/ControllerPresetSaveService.h"

#include "controller/MainTraitement.h"
#include "data/UnitFamily.h"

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
    // A unit without a row lists as many names as a two-channel one, as it always has.
    const int slots = UnitFamily::presetNumbersOf(! unit.isSingleChannelDevice()).count;
    // One name per slot, in slot order, so a name's position in the array is its slot number.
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
    // Stays raised until the editor session takes it, so several saves before the next check show
    // as one refresh.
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
