#pragma once

// Stand-in for the shared name tables of the device data model, which are being written in
// src/data. Replace these with the data tables once they are there; the texts are the same.

#include <juce_core/juce_core.h>

#include <array>

namespace zavori::cabinettables
{
inline constexpr int speakerConfigCount = 22;

/** Speaker-configuration names by index 0..21; index 22 means none and shows speakerConfigNone. */
inline constexpr std::array<const char*, speakerConfigCount> speakerConfigNames {
    "2x10", "4x10", "6x10", "8x10", "1x12", "2x12", "4x12", "1x15", "ERR", "1x18", "Mixed",
    "4x6", "2x15", "9x10", "2x18", "1x6", "2x6", "1x8", "2x8", "4x8", "1x10", "4x15"
};
inline constexpr const char* speakerConfigNone = " -- ";

inline constexpr std::array<const char*, 3> cabinetTypeNames { "Guitar", "Bass", "User" };
inline constexpr std::array<const char*, 3> cabinetLocationNames { "Corvane", "Computer", "Exchange" };
inline constexpr std::array<const char*, 4> userBankNames { "Bank 0", "Bank 1", "Bank 2", "Bank 3" };

inline constexpr const char* userSettingsFileName = "Activation Infos.xfg";

/** The name of speaker configuration `index`: " -- " for 22 and anything outside 0..21. */
inline juce::String speakerConfigName(int index)
{
    return index >= 0 && index < speakerConfigCount ? juce::String(speakerConfigNames[static_cast<size_t>(index)])
                                                    : juce::String(speakerConfigNone);
}

/** Entry `index` of a table, or the empty text outside it. */
template <size_t N>
juce::String nameAt(const std::array<const char*, N>& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? juce::String(table[static_cast<size_t>(index)]) : juce::String();
}
} // namespace zavori::cabinettables
