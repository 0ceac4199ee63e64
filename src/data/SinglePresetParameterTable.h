#pragma once

#include <array>

namespace zavori
{
/** How a one-instance .top file carries a single-channel parameter: its key (null for the
    parameters not stored), the value reading starts from, and the limits a read-out value is
    held to. */
struct SinglePresetParameter
{
    int number;
    const char* key;
    int defaultValue;
    int minimum;
    int maximum;
};

static constexpr int singlePresetParameterCount = 35;

/** Parameter 24 travels as the level pair "TOP_LEVEL_OUT_L_DB" and "TOP_LEVEL_OUT_L", and
    parameter 34 as the header's arcade flag; their keys here name the first of each. The
    limits make the cabinet and the four waves (8 to 12) read out as 0 whatever is stored. */
inline constexpr std::array<SinglePresetParameter, singlePresetParameterCount> singlePresetParameterTable { {
    { 0, "TOP_AMP_BYPASS", 0, 0, 1 },
    { 1, "TOP_AMP_MODEL", 4, 0, 7 },
    { 2, "TOP_AMP_GAIN", 10, 0, 30 },
    { 3, "TOP_AMP_PRESENCE", 64, 0, 127 },
    { 4, "TOP_AMP_DEPTH", 64, 0, 127 },
    { 5, "TOP_AMP_CHARACTER", 1, 0, 1 },
    { 6, "TOP_SIMU_BYPASS", 1, 0, 1 },
    { 7, "TOP_MODESIMU", 0, 0, 4 },
    { 8, nullptr, 0, 0, 0 },
    { 9, nullptr, 0, 0, 0 },
    { 10, nullptr, 0, 0, 0 },
    { 11, nullptr, 0, 0, 0 },
    { 12, nullptr, 0, 0, 0 },
    { 13, "TOP_MIC", 5, 0, 7 },
    { 14, "TOP_DISTANCE", 0, 0, 127 },
    { 15, "TOP_CENTER", 0, 0, 127 },
    { 16, "TOP_FRONTBACK", 1, 0, 1 },
    { 17, "TOP_EQ_BYPASS", 0, 0, 1 },
    { 18, "TOP_EQ_MODE", 0, 0, 1 },
    { 19, "TOP_EQ_F0", 20, 0, 40 },
    { 20, "TOP_EQ_F1", 20, 0, 40 },
    { 21, "TOP_EQ_F2", 20, 0, 40 },
    { 22, "TOP_EQ_F3", 20, 0, 40 },
    { 23, "TOP_EQ_F4", 20, 0, 40 },
    { 24, "TOP_LEVEL_OUT_L_DB", 89, 0, 95 },
    { 25, "TOP_REVERB_ON_OFF", 0, 0, 1 },
    { 26, "TOP_REVERB_ROOM", 0, 0, 7 },
    { 27, "TOP_REVERB_DRY_WET", 63, 0, 127 },
    { 28, "TOP_ARCADE_GUITARBASS", 0, 0, 1 },
    { 29, "TOP_ARCADE_POWERAMP", 10, 0, 30 },
    { 30, "TOP_ARCADE_DISTANCE", 22, 0, 44 },
    { 31, "TOP_ARCADE_TONE", 22, 0, 44 },
    { 32, "TOP_ARCADE_CONTOUR", 20, 0, 40 },
    { 33, "TOP_ARCADE_LEVEL", 89, 0, 95 },
    { 34, "TOP_IS_ARCADE_PRESET", 0, 0, 1 },
} };

/** The parameter limited to the table's range; parameters outside 0 to 34 give 0. */
constexpr int clampSinglePresetValue(int parameter, int value) noexcept
{
    if (parameter < 0 || parameter >= singlePresetParameterCount)
        return 0;
    const auto& row = singlePresetParameterTable[static_cast<std::size_t>(parameter)];
    return value > row.maximum ? row.maximum : value < row.minimum ? row.minimum : value;
}
} // namespace zavori
