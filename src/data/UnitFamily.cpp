#include "data/UnitFamily.h"

namespace zavori
{
const UnitFamily& UnitFamily::get(UnitModel model)
{
    for (auto& f : unitFamilies)
        if (f.model == model)
            return f;
    return unitFamilies[1];
}

const UnitFamily* UnitFamily::fromName(const juce::String& name)
{
    const auto n = name.trim().toLowerCase().removeCharacters("-._ ");
    for (auto& f : unitFamilies)
        if (n == f.name)
            return &f;
    return nullptr;
}
} // namespace zavori
