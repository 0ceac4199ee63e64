#include "controller/UnitPresetFiles.h"

#include "data/CurrentPresetBuffer.h"
#include "data/DualPreset.h"
#include "data/UnitFamily.h"

namespace zavori
{
namespace
{
/** The Halvo: the two-channel units whose presets this version keeps in files. */
bool isEditedTwoChannel(DeviceType type) noexcept
{
    return UnitFamily::isTwoChannel(type) && UnitFamily::isEditedByThisVersion(type);
}
} // namespace

bool UnitPresetFiles::write(const juce::File& file, bool fromUnit) const
{
    const DeviceType type = unit.getUnitInfo().deviceType;
    if (UnitFamily::isSingleChannel(type))
        return savePresetFile(file, fromUnit, unit);
    // The ZT-515's quirk: its editor settings are saved like a Halvo's, its presets are not kept.
    if (isEditedTwoChannel(type) || (type == DeviceType::zt515 && ! fromUnit))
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
    if (isEditedTwoChannel(type))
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
