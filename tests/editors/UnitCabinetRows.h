#pragma once

#include "emulator/EmulatedUnit.h"

#include <utility>
#include <vector>

namespace zavori::test
{
/** The single-channel cabinet rows (7 the source, 8 the slot) the unit received, in their order. */
inline std::vector<std::pair<int, int>> cabinetRowsTaken(const EmulatedUnit& unit)
{
    std::vector<std::pair<int, int>> taken;
    for (const auto& r : unit.getReceivedReports())
        if (r.bytes[0] == 1 && (r.bytes[1] == 7 || r.bytes[1] == 8))
            taken.emplace_back(r.bytes[1], r.bytes[2]);
    return taken;
}
} // namespace zavori::test
