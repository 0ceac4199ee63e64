#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
enum class UnitModel { zt515, pelka, drx, halvo };

/** What differs between the unit models, in one row each. */
struct UnitFamily
{
    UnitModel model;
    int deviceKind;          // 1 ZT-515, 3 Pelka, 4 D.R.X., 6 Halvo
    const char* productText; // USB product string
    const char* name;        // as ZAVORI_EMULATED_UNITS spells it
    bool twoChannel;
    int valuesPerChannel;    // 35 or 67
    int presetCount;         // 128 or 100
    int editBufferPreset;    // 128 (single-channel edit buffer) or 100 (two-channel current preset)
    int presetNameLength;    // 32 or 13
    int cabinetSlots;        // 32 or 50
    int impulseBanks;        // 4 or 1
    int statusValueCount;    // 6 (single-channel report bytes 1..6) or 21
    int firstUnitWideRow;    // 35 or 134
    int lastUnitWideRow;     // 49 or 152
    int currentPresetRow;    // 38 or 149
    int firmwareMajor, firmwareMinor;
    int serialBase;          // default serials count up from here

    /** Values of one preset: 35, or 134 (channel A then channel B). */
    int presetValueCount() const noexcept { return twoChannel ? 2 * valuesPerChannel : valuesPerChannel; }

    static const UnitFamily& get(UnitModel model);
    /** "zt515" / "zt-515", "pelka", "drx" / "d.r.x.", "halvo", any case; null when unknown. */
    static const UnitFamily* fromName(const juce::String& name);
};
} // namespace zavori
