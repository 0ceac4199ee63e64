#pragma once

#include "data/UnitFamily.h"

#include <vector>

namespace zavori::test
{
/** The models this version edits whole (lists, factory reset, firmware restart: Pelka, D.R.X.,
    Halvo), from the family table: the checks that hold for every family run over each. */
inline std::vector<UnitModel> editedModels()
{
    std::vector<UnitModel> models;
    for (const auto& family : unitFamilies)
        if (family.editedByThisVersion)
            models.push_back(family.model);
    return models;
}
} // namespace zavori::test
