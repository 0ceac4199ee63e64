/*
 * Looks up rows of the `unitFamilies` table by model, by USB product prefix, or by a loosely
 * spelled name.
 */
#include "data/UnitFamily.h"

namespace zavori
{
const UnitFamily& UnitFamily::get(UnitModel model)
{
    for (auto& f : unitFamilies)
        if (f.model == model)
            return f;
    // Index 1 is the Pelka row, the fallback for a model that has no row.
    return unitFamilies[1];
}

DeviceType UnitFamily::deviceTypeForProduct(const juce::String& product)
{
    for (auto& f : unitFamilies)
        if (product.startsWith(f.productText) || (f.productTextAlias != nullptr && product.startsWith(f.productTextAlias)))
            return f.deviceKind;
    return DeviceType::none;
}

const UnitFamily* UnitFamily::fromName(const juce::String& name)
{
    // Lower-cases the name and strips '-', '.', '_' and spaces, so "D.R.X." becomes "drx".
    const auto n = name.trim().toLowerCase().removeCharacters("-._ ");
    for (auto& f : unitFamilies)
        if (n == f.name)
            return &f;
    return nullptr;
}
} // namespace zavori
