#pragma once

#include "data/UnitFamily.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zavori
{
/** A family in GoogleTest's messages: its display name ("D.R.X."). */
inline void PrintTo(UnitModel model, std::ostream* os)
{
    *os << UnitFamily::get(model).displayName;
}
} // namespace zavori

namespace zavori::test
{
/** The rows of the family table that pass a test, in the table's order. */
template <typename Keep>
std::vector<UnitModel> modelsWhere(Keep keep)
{
    std::vector<UnitModel> models;
    for (const auto& family : unitFamilies)
        if (keep(family))
            models.push_back(family.model);
    return models;
}

/** Every model the program has pages for (ZT-515, Pelka, D.R.X., Halvo). */
inline std::vector<UnitModel> modelsWithPages()
{
    return modelsWhere([](const UnitFamily&) { return true; });
}

/** The models this version edits whole (lists, factory reset, firmware restart: Pelka, D.R.X.,
    Halvo), from the family table: the checks that hold for every family run over each. */
inline std::vector<UnitModel> editedModels()
{
    return modelsWhere([](const UnitFamily& family) { return family.editedByThisVersion; });
}

/** The single-channel models (Pelka, D.R.X.): one instance, the single-channel twin pages. */
inline std::vector<UnitModel> singleChannelModels()
{
    return modelsWhere([](const UnitFamily& family) { return ! family.twoChannel; });
}

/** The two-channel models with pages (ZT-515, Halvo): the two-channel twin pages. */
inline std::vector<UnitModel> twoChannelModels()
{
    return modelsWhere([](const UnitFamily& family) { return family.twoChannel; });
}

/** Which twin page a model gets: the table's channel column, never a comparison with one model. */
inline bool isTwoChannel(UnitModel model)
{
    return UnitFamily::get(model).twoChannel;
}

/** The class of the twin page a unit of the model gets, as AssembledProgram::waitForPage takes
    it: "Component" gives "PelkaComponent" or "ZTComponent", "PresetManager" "PelkaPresetManager"
    or "ZTPresetManager". */
inline juce::String pageClassName(UnitModel model, const juce::String& page)
{
    return (isTwoChannel(model) ? "ZT" : "Pelka") + page;
}

/** A parameterised test's name for a family, as ZAVORI_EMULATED_UNITS spells it ("drx"), so
    that logs read e.g. "Families/SimulationPages.Connects/drx". */
inline std::string familyTestName(const testing::TestParamInfo<UnitModel>& info)
{
    return UnitFamily::get(info.param).name;
}
} // namespace zavori::test
