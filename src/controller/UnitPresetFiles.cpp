#include "controller/UnitPresetFiles.h"

#include "data/CurrentPresetBuffer.h"
#include "data/DualPreset.h"
#include "data/UnitFamily.h"

namespace zavori
{
bool UnitPresetFiles::write(const juce::File& file, bool fromUnit) const
{
    const DeviceType type = unit.getUnitInfo().deviceType;
    if (UnitFamily::isSingleChannel(type))
        return savePresetFile(file, fromUnit, unit);
    // The editor's settings of a ZT-515 are saved like a Halvo's; the backup of its presets is
    // not kept in files.
    if (type == DeviceType::halvo || (type == DeviceType::zt515 && ! fromUnit))
        return saveDualPresetFile(file, fromUnit, unit);
    return false;
}

bool UnitPresetFiles::loadPresetFileValues(const juce::File& file, std::vector<int>& values) const
{
    const DeviceType type = unit.getUnitInfo().deviceType;
    if (UnitFamily::isSingleChannel(type))
    {
        CurrentPresetBuffer buffer;
        if (! buffer.loadFile(file))
            return false;
        values.assign(buffer.values.begin(), buffer.values.end());
        return true;
    }
    if (type == DeviceType::halvo)
    {
        DualPreset preset;
        if (! preset.loadFile(file, type))
            return false;
        values.clear();
        for (const auto& instance : preset.values)
            values.insert(values.end(), instance.begin(), instance.end());
        return true;
    }
    return false;
}
} // namespace zavori
