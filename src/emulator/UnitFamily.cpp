/*
 * Holds one fixed row of properties for each unit model and finds a row either by model or by a
 * name as a user may spell it.
 */
#include "emulator/UnitFamily.h"

namespace zavori
{
static const UnitFamily families[] = {
    { UnitModel::zt515, 1, "Corvane ZT-515", "zt515", true, 67, 100, 100, 13, 50, 1, 21, 134, 152, 149, 3, 99, 0x1A000001 },
    { UnitModel::pelka, 3, "Corvane Pelka", "pelka", false, 35, 128, 128, 32, 32, 4, 6, 35, 49, 38, 3, 14, 0x3A000001 },
    { UnitModel::drx, 4, "Corvane D.R.X.", "drx", false, 35, 128, 128, 32, 32, 4, 6, 35, 49, 38, 3, 14, 0x4A000001 },
    { UnitModel::halvo, 6, "Corvane Halvo", "halvo", true, 67, 100, 100, 13, 50, 1, 21, 134, 152, 149, 4, 2, 0x6A000001 },
};

const UnitFamily& UnitFamily::get(UnitModel model)
{
    for (auto& f : families)
        if (f.model == model)
            return f;
    // A model without a row falls back to the Pelka row.
    return families[1];
}

const UnitFamily* UnitFamily::fromName(const juce::String& name)
{
    // The name is trimmed, lowercased and stripped of '-', '.', '_' and spaces, so "D.R.X." and
    // "ZT-515" match "drx" and "zt515"; a name with no match gives null.
    const auto n = name.trim().toLowerCase().removeCharacters("-._ ");
    for (auto& f : families)
        if (n == f.name)
            return &f;
    return nullptr;
}
} // namespace zavori
