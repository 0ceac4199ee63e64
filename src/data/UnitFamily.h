#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

#include <array>

namespace zavori
{
enum class UnitModel { zt515, pelka, drx, halvo };

/** Values of one instance: the single-channel units have one, the two-channel units one a
    channel (channel B's parameter n is row n + twoChannelValuesPerChannel). */
inline constexpr int singleChannelValueCount = 35;
inline constexpr int twoChannelValuesPerChannel = 67;

/** What differs between the unit models, in one row each: the models with pages (ZT-515,
    Pelka, D.R.X. and Halvo). The program asks its questions about a device type through the queries
    below, never by comparing the number; the emulator builds its units from the rows. */
struct UnitFamily
{
    UnitModel model;
    DeviceType deviceKind;   // ZT-515, Pelka, D.R.X. or Halvo
    const char* displayName; // the model in titles, menus and messages: "ZT-515", "D.R.X."
    const char* productText; // USB product string
    const char* productTextAlias; // an older USB product string of the model; null: none
    const char* name;        // as ZAVORI_EMULATED_UNITS spells it
    bool twoChannel;
    bool editedByThisVersion; // false: the program asks for its earlier version (the ZT-515)
    int valuesPerChannel;    // 35 or 67
    int presetCount;         // 128 or 100
    int editBufferPreset;    // 128 (single-channel edit buffer) or 100 (two-channel current preset)
    int presetNameLength;    // 32 or 13
    int cabinetSlots;        // 32 or 50
    int impulseBanks;        // 4 or 1
    int firmwareFiles;       // 1, or 2 for the two-channel units (.tfa and .tfb)
    int statusValueCount;    // 6 (single-channel report bytes 1..6) or 21
    int firstUnitWideRow;    // 35 or 134
    int lastUnitWideRow;     // 49 or 152
    int currentPresetRow;    // 38 or 149
    int firmwareMajor, firmwareMinor;
    int serialBase;          // default serials count up from here
    int installMinutes;      // about how long its default cabinets (one a slot) take to load
    const char* cabinetPromptName; // the model in the cabinet-installation prompt ("Drx")
    const char* migrationName;     // the unit in the firmware-migration window; empty: none

    /** Values of one preset: 35, or 134 (channel A then channel B). */
    constexpr int presetValueCount() const noexcept { return twoChannel ? 2 * valuesPerChannel : valuesPerChannel; }

    static const UnitFamily& get(UnitModel model);
    /** "zt515" / "zt-515", "pelka", "drx" / "d.r.x.", "halvo", any case; null when unknown. */
    static const UnitFamily* fromName(const juce::String& name);

    //==============================================================================
    // Questions about a device type. Types without a row (none, the KY-626, the Tarvik) answer
    // false, or 0 for a count.

    /** The row of a device type; null when the type has no pages. */
    static constexpr const UnitFamily* forDeviceType(DeviceType deviceType) noexcept;
    /** The device type of a USB product string: a row's product text or its alias begins it;
        DeviceType::none for any other. */
    static DeviceType deviceTypeForProduct(const juce::String& product);

    /** A model the program has pages for: ZT-515, Pelka, D.R.X., Halvo. */
    static constexpr bool hasPages(DeviceType deviceType) noexcept { return forDeviceType(deviceType) != nullptr; }
    /** ZT-515 and Halvo: channels A and B of 67 parameters each. */
    static constexpr bool isTwoChannel(DeviceType deviceType) noexcept;
    /** Pelka and D.R.X.: one instance of 35 parameters. */
    static constexpr bool isSingleChannel(DeviceType deviceType) noexcept;
    /** Pelka, D.R.X. and Halvo: the models this version edits whole (lists, factory reset,
        firmware restart). */
    static constexpr bool isEditedByThisVersion(DeviceType deviceType) noexcept;
    /** ZT-515 and KY-626: the program only asks the user for its earlier version. */
    static constexpr bool needsEarlierVersion(DeviceType deviceType) noexcept
    {
        return deviceType == DeviceType::zt515 || deviceType == DeviceType::ky626;
    }
    /** Files of one firmware update: 2 for the ZT-515, the KY-626 and the Halvo, else 1. */
    static constexpr int firmwareFileCount(DeviceType deviceType) noexcept;
    /** Cabinet slots of the unit: 32 or 50; 0 without pages. */
    static constexpr int cabinetSlotCount(DeviceType deviceType) noexcept;
    /** User-impulse banks of the unit: 4 or 1; 0 without pages. */
    static constexpr int impulseBankCount(DeviceType deviceType) noexcept;
};

inline constexpr std::array<UnitFamily, 4> unitFamilies { {
    { UnitModel::zt515, DeviceType::zt515, "ZT-515", "Corvane ZT-515", "Corvane ZT515", "zt515", true, false, twoChannelValuesPerChannel, 100, 100, 13, 50, 1, 2, 21, 134, 152, 149, 3, 99, 0x1A000001, 30, "ZT-515", "" },
    { UnitModel::pelka, DeviceType::pelka, "Pelka", "Corvane Pelka", nullptr, "pelka", false, true, singleChannelValueCount, 128, 128, 32, 32, 4, 1, 6, 35, 49, 38, 3, 14, 0x3A000001, 10, "Pelka", "Corvane Pelka" },
    { UnitModel::drx, DeviceType::drx, "D.R.X.", "Corvane D.R.X.", nullptr, "drx", false, true, singleChannelValueCount, 128, 128, 32, 32, 4, 1, 6, 35, 49, 38, 3, 14, 0x4A000001, 10, "Drx", "Corvane DRX" },
    { UnitModel::halvo, DeviceType::halvo, "Halvo", "Corvane Halvo", nullptr, "halvo", true, true, twoChannelValuesPerChannel, 100, 100, 13, 50, 1, 2, 21, 134, 152, 149, 4, 2, 0x6A000001, 30, "Halvo", "" },
} };

constexpr const UnitFamily* UnitFamily::forDeviceType(DeviceType deviceType) noexcept
{
    for (const auto& family : unitFamilies)
        if (family.deviceKind == deviceType)
            return &family;
    return nullptr;
}

constexpr bool UnitFamily::isTwoChannel(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr && family->twoChannel;
}

constexpr bool UnitFamily::isSingleChannel(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr && ! family->twoChannel;
}

constexpr bool UnitFamily::isEditedByThisVersion(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr && family->editedByThisVersion;
}

constexpr int UnitFamily::firmwareFileCount(DeviceType deviceType) noexcept
{
    if (deviceType == DeviceType::ky626)
        return 2;
    const auto* family = forDeviceType(deviceType);
    return family != nullptr ? family->firmwareFiles : 1;
}

constexpr int UnitFamily::cabinetSlotCount(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr ? family->cabinetSlots : 0;
}

constexpr int UnitFamily::impulseBankCount(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr ? family->impulseBanks : 0;
}
} // namespace zavori
