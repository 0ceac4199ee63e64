#pragma once

#include "data/ParameterTables.h"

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
    { PelkaParameter::pwAmpOnOff, "TOP_AMP_BYPASS", 0, 0, 1 },
    { PelkaParameter::pwAmpModel, "TOP_AMP_MODEL", 4, 0, 7 },
    { PelkaParameter::pwAmpVolume, "TOP_AMP_GAIN", 10, 0, 30 },
    { PelkaParameter::pwAmpPresence, "TOP_AMP_PRESENCE", 64, 0, 127 },
    { PelkaParameter::pwAmpDepth, "TOP_AMP_DEPTH", 64, 0, 127 },
    { PelkaParameter::pwAmpCharacter, "TOP_AMP_CHARACTER", 1, 0, 1 },
    { PelkaParameter::simuOnOff, "TOP_SIMU_BYPASS", 1, 0, 1 },
    { PelkaParameter::simuMode, "TOP_MODESIMU", 0, 0, 4 },
    { PelkaParameter::cabinet, nullptr, 0, 0, 0 },
    { PelkaParameter::wave0, nullptr, 0, 0, 0 },
    { PelkaParameter::wave1, nullptr, 0, 0, 0 },
    { PelkaParameter::wave2, nullptr, 0, 0, 0 },
    { PelkaParameter::wave3, nullptr, 0, 0, 0 },
    { PelkaParameter::microphone, "TOP_MIC", 5, 0, 7 },
    { PelkaParameter::distance, "TOP_DISTANCE", 0, 0, 127 },
    { PelkaParameter::center, "TOP_CENTER", 0, 0, 127 },
    { PelkaParameter::frontBack, "TOP_FRONTBACK", 1, 0, 1 },
    { PelkaParameter::eqOnOff, "TOP_EQ_BYPASS", 0, 0, 1 },
    { PelkaParameter::eqMode, "TOP_EQ_MODE", 0, 0, 1 },
    { PelkaParameter::eqGain1, "TOP_EQ_F0", 20, 0, 40 },
    { PelkaParameter::eqGain2, "TOP_EQ_F1", 20, 0, 40 },
    { PelkaParameter::eqGain3, "TOP_EQ_F2", 20, 0, 40 },
    { PelkaParameter::eqGain4, "TOP_EQ_F3", 20, 0, 40 },
    { PelkaParameter::eqGain5, "TOP_EQ_F4", 20, 0, 40 },
    { PelkaParameter::outVolume, "TOP_LEVEL_OUT_L_DB", 89, 0, 95 },
    { PelkaParameter::reverbOnOff, "TOP_REVERB_ON_OFF", 0, 0, 1 },
    { PelkaParameter::reverbRoom, "TOP_REVERB_ROOM", 0, 0, 7 },
    { PelkaParameter::reverbDryWet, "TOP_REVERB_DRY_WET", 63, 0, 127 },
    { PelkaParameter::arcadeGuitarBass, "TOP_ARCADE_GUITARBASS", 0, 0, 1 },
    { PelkaParameter::arcadePowerAmp, "TOP_ARCADE_POWERAMP", 10, 0, 30 },
    { PelkaParameter::arcadeDistance, "TOP_ARCADE_DISTANCE", 22, 0, 44 },
    { PelkaParameter::arcadeTone, "TOP_ARCADE_TONE", 22, 0, 44 },
    { PelkaParameter::arcadeContour, "TOP_ARCADE_CONTOUR", 20, 0, 40 },
    { PelkaParameter::arcadeLevel, "TOP_ARCADE_LEVEL", 89, 0, 95 },
    { PelkaParameter::arcadeMode, "TOP_IS_ARCADE_PRESET", 0, 0, 1 },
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
