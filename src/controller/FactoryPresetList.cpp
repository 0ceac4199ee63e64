#include "controller/FactoryPresetList.h"

#include "platform/LogWriter.h"
#include "platform/NumberText.h"

namespace zavori
{
namespace
{
struct FamilyPrefix
{
    const char* prefix;
    DeviceType deviceType;
    int digits;         // the length of the number text after "<prefix>_"
    bool countsFromOne; // "01" is preset 0
};

constexpr FamilyPrefix familyPrefixes[] = {
    { "DRX", DeviceType::drx, 3, true },
    { "PELKA", DeviceType::pelka, 3, true },
    { "HALVO", DeviceType::halvo, 2, false },
};
} // namespace

std::vector<FactoryPreset> buildFactoryPresetList(DeviceType deviceType, const EmbeddedResources& resources)
{
    std::vector<FactoryPreset> presets;
    if (! resources.names || ! resources.text)
        return presets;

    for (const auto& name : resources.names())
    {
        for (const auto& family : familyPrefixes)
        {
            if (family.deviceType != deviceType || ! name.startsWith(family.prefix))
                continue;
            const int p = (int) std::strlen(family.prefix);
            const auto numberText = name.substring(p + 1, p + 1 + family.digits);
            const auto digits = numberText.initialSectionContainingOnly("0123456789");
            if (digits.isEmpty())
            {
                programLog.logPrintf("Factory preset %s: no number", name.substring(0, 64));
                continue;
            }
            const int value = NumberText::readInt(digits, 0);
            const int start = family.countsFromOne && value >= 100 ? p + 5 : p + 4;
            const auto displayName = name.substring(start).upToLastOccurrenceOf("_", false, false).replaceCharacter('_', ' ');
            const auto content = resources.text(name);
            if (content.isEmpty())
            {
                programLog.logPrintf("Factory preset %s: no content", name.substring(0, 64));
                continue;
            }
            presets.push_back({ displayName, content, family.countsFromOne ? value - 1 : value });
        }
    }
    return presets;
}
} // namespace zavori
