#pragma once

#include <array>

namespace zavori
{
/** The microphones every factory cabinet was recorded with, in the order of the cabinet's
    header: a picture kind (0 condenser, 1 dynamic, 2 ribbon, 3 other) and a name. A factory
    preset's microphone is an index into this list; the cabinets name no microphone past it. */
struct FactoryCabinetMicrophone
{
    int kind;
    const char* name;
};
inline constexpr std::array<FactoryCabinetMicrophone, 6> factoryCabinetMicrophones { {
    { 1, "DYNAMIC 57" }, { 0, "CONDENSER 87" }, { 2, "RIBBON 121" }, { 1, "DYNAMIC 421" }, { 0, "TUBE 47" }, { 3, "ROOM PAIR" }
} };
} // namespace zavori
