/*
 * Builds a device type's factory preset list by scanning the embedded resource names for the
 * family's prefix. For each match it reads the number and display name from the name and pairs
 * them with the resource text. A family without a prefix, or resources missing either function,
 * gives an empty list.
 */
#include "controller/FactoryPresetList.h"

#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"

namespace zavori
{
std::vector<FactoryPreset> buildFactoryPresetList(DeviceType deviceType, const EmbeddedResources& resources)
{
    std::vector<FactoryPreset> presets;
    const auto* family = UnitFamily::forDeviceType(deviceType);
    if (family == nullptr || *family->factoryPresetPrefix == 0 || ! resources.names || ! resources.text)
        return presets;

    const juce::String prefix(family->factoryPresetPrefix);
    const bool countsFromOne = family->factoryPresetsCountFromOne;
    for (const auto& name : resources.names())
    {
        if (! name.startsWith(prefix))
            continue;
        const int p = prefix.length();
        // The number starts one character past the prefix, skipping the separator, and is at most
        // factoryPresetDigits long.
        const auto numberText = name.substring(p + 1, p + 1 + family->factoryPresetDigits);
        const auto digits = numberText.initialSectionContainingOnly("0123456789");
        if (digits.isEmpty())
        {
            programLog.logPrintf("Factory preset %s: no number", name.substring(0, 64));
            continue;
        }
        const int value = NumberText::readInt(digits, 0);
        // The name starts after the prefix, the separator, two digits and another separator. A
        // three-digit number shifts it by one, but only for families counting from one. For
        // example, with prefix PELKA (length 5), "PELKA_01_CLEAN_BALLADE_top" starts at 9.
        const int start = countsFromOne && value >= 100 ? p + 5 : p + 4;
        const auto displayName = name.substring(start).upToLastOccurrenceOf("_", false, false).replaceCharacter('_', ' ');
        const auto content = resources.text(name);
        if (content.isEmpty())
        {
            programLog.logPrintf("Factory preset %s: no content", name.substring(0, 64));
            continue;
        }
        presets.push_back({ displayName, content, countsFromOne ? value - 1 : value });
    }
    return presets;
}
} // namespace zavori
