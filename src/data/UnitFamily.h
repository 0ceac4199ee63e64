#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace zavori
{
enum class UnitModel { zt515, pelka, drx, halvo };

/** Values of one instance: the single-channel units have one, the two-channel units one a
    channel (channel B's parameter n is row n + twoChannelValuesPerChannel). */
inline constexpr int singleChannelValueCount = 35;
inline constexpr int twoChannelValuesPerChannel = 67;

/** A single-channel unit on a firmware before 2.29 kept 100 presets of 12-character names; the
    table's rows hold today's firmware. */
inline constexpr int singleChannelPresetsBeforeFirmware229 = 100;
inline constexpr int singleChannelNameLengthBeforeFirmware229 = 12;

/** What differs between the unit models, in one row each: the models with pages (ZT-515,
    Pelka, D.R.X. and Halvo). The program asks its questions about a device type through the queries
    below, never by comparing the number; the emulator builds its units from the rows. A row is
    written with UnitFamilyRow, which names every value at the row. */
struct UnitFamily
{
    UnitModel model = UnitModel::pelka;
    DeviceType deviceKind = DeviceType::none; // ZT-515, Pelka, D.R.X. or Halvo
    const char* displayName = ""; // the model in titles, menus and messages: "ZT-515", "D.R.X."
    const char* productText = ""; // USB product string
    const char* productTextAlias = nullptr; // an older USB product string of the model; null: none
    const char* name = "";        // as ZAVORI_EMULATED_UNITS spells it
    bool twoChannel = false;
    bool editedByThisVersion = false; // false: the program asks for its earlier version (the ZT-515)
    bool arcadeParameters = false; // the unit has the arcade parameters and plays in Arcade mode:
                                   // the ZT-515's arcade page stands still
    int valuesPerChannel = 0;    // 35 or 67
    int presetCount = 0;         // stored presets 0..count - 1: 128 or 100
    int editBufferPreset = 0;    // the number the preset commands give the unit's edit buffer (its
                                 // current settings): 128, or 100 on the two-channel units
    int editBufferMark = 0;      // what the current-preset row reads while the unit plays its edit
                                 // buffer (the preset-source row names where it came from): the
                                 // edit buffer's own 128, or 99 on the two-channel units
    int presetNameLength = 0;    // 32 or 13
    int inputBoostMaximum = 0;   // the Halvo's input volume is a gain of 0..20 dB, stored as it
                                 // reads, and its .top files also keep it as TOP_BOOST_IN; 0: the
                                 // parameter table's range (-95..12 dB on the other two-channel unit)
    int cabinetSlots = 0;        // 32 or 50
    int impulseBanks = 0;        // 4 or 1
    int firmwareFiles = 0;       // 1, or 2 for the two-channel units (.tfa and .tfb)
    const char* firmwareFilePrefix = ""; // a two-channel firmware file's name before its version
                                         // ("Corvane_Halvo_v3_99"); empty: the file's header says
    bool twoDigitFirmwareMinor = false;  // the maker's firmware versions read 3.05, not 3.5
    const char* updateListEntry = "";    // the model's firmware entry on the update list ("PelkaV3")
    const char* updateListId = "";       // and the "id" text that entry must hold ("Pelka")
    bool unknownFirmwareIsOlder = false; // a unit reporting firmware major 255 has forgotten its
                                         // firmware: any version on the update list is newer
    int statusValueCount = 0;    // 6 (single-channel report bytes 1..6) or 21
    int firstUnitWideRow = 0;    // 35 or 134
    int lastUnitWideRow = 0;     // 49 or 152
    int currentPresetRow = 0;    // 38 or 149
    int firmwareMajor = 0, firmwareMinor = 0; // the emulated unit's firmware
    int serialBase = 0;          // default serials count up from here
    int installMinutes = 0;      // about how long its default cabinets (one a slot) take to load
    const char* cabinetPromptName = ""; // the model in the cabinet-installation prompt ("Drx")
    const char* migrationName = "";     // the unit in the firmware-migration window; empty: none
    int topProductCode = 0;      // TOP_PRODUCT of the .top files written for the unit
    const char* factoryPresetPrefix = ""; // the embedded factory presets' names begin "<prefix>_";
                                          // empty: the model has none
    int factoryPresetDigits = 0;          // the length of the number after "<prefix>_"
    bool factoryPresetsCountFromOne = false; // "01" is preset 0
    const char* labelPicture = "";        // the model's label: the picture names begin with it,
                                          // "corvane_drx_label_" + "xl_png"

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
    /** The Halvo: a two-channel unit with the arcade parameters (57 to 66 of channel A), which
        the two-channel arcade page follows and whose Arcade mode chooses that page. */
    static constexpr bool hasTwoChannelArcade(DeviceType deviceType) noexcept;
    /** The first part of the model's label pictures ("corvane_drx_label_"); a type without a
        row gets the Pelka's, which the single-channel pages show while no unit is known. */
    static constexpr const char* labelPictureOf(DeviceType deviceType) noexcept;
    /** Files of one firmware update: 2 for the ZT-515, the KY-626 and the Halvo, else 1. */
    static constexpr int firmwareFileCount(DeviceType deviceType) noexcept;
    /** Cabinet slots of the unit: 32 or 50; 0 without pages. */
    static constexpr int cabinetSlotCount(DeviceType deviceType) noexcept;
    /** User-impulse banks of the unit: 4 or 1; 0 without pages. */
    static constexpr int impulseBankCount(DeviceType deviceType) noexcept;
    /** The top of the unit's input volume when it is a gain of 0..n dB (the Halvo's 20); 0 when
        the input volume has the parameter table's range, or the unit has none. */
    static constexpr int inputBoostMaximumOf(DeviceType deviceType) noexcept;

    /** The preset numbers of a family of twins: every model of the single-channel family, and
        every model of the two-channel family, has the same (checked below), so the twin pages
        and the save dialog take them by family. */
    struct PresetNumbers
    {
        int count = 0;          // presetCount
        int editBuffer = 0;     // editBufferPreset
        int editBufferMark = 0; // editBufferMark
        int nameLength = 0;     // presetNameLength
    };
    static constexpr PresetNumbers presetNumbersOf(bool twoChannel) noexcept;
    /** Preset numbers 0..n - 1 that some model names, edit buffers included (129): the size of
        a table kept by preset number. */
    static constexpr int presetNumberCount() noexcept;
    /** The cabinet slots and user-impulse banks of a family of twins, which its models share
        (checked below): 32 and 4, or 50 and 1. */
    static constexpr int cabinetSlotsOf(bool twoChannel) noexcept;
    static constexpr int impulseBanksOf(bool twoChannel) noexcept;

private:
    friend class UnitFamilyRow;
    // Rows come from UnitFamilyRow only, so that no row is written as a list of bare numbers.
    constexpr UnitFamily() noexcept {}
};

/** Reached only while a row is built at compile time: the build stops here when a row leaves a
    value out or gives one twice. */
inline void unitFamilyRowIsIncomplete() noexcept { jassertfalse; }

/** One row of the family table, every value given by its name:
        UnitFamilyRow (UnitModel::pelka, DeviceType::pelka).displayName ("Pelka") ... .row()
    row() stops the build when a value is missing or given twice, so a new field reaches every row. */
class UnitFamilyRow
{
public:
    constexpr UnitFamilyRow(UnitModel model, DeviceType deviceKind) noexcept
    {
        family.model = model;
        family.deviceKind = deviceKind;
    }

    constexpr UnitFamilyRow displayName(const char* v) const noexcept { return with(&UnitFamily::displayName, v, Field::displayName); }
    constexpr UnitFamilyRow productText(const char* v) const noexcept { return with(&UnitFamily::productText, v, Field::productText); }
    constexpr UnitFamilyRow productTextAlias(const char* v) const noexcept { return with(&UnitFamily::productTextAlias, v, Field::productTextAlias); }
    constexpr UnitFamilyRow name(const char* v) const noexcept { return with(&UnitFamily::name, v, Field::name); }
    constexpr UnitFamilyRow twoChannel(bool v) const noexcept { return with(&UnitFamily::twoChannel, v, Field::twoChannel); }
    constexpr UnitFamilyRow editedByThisVersion(bool v) const noexcept { return with(&UnitFamily::editedByThisVersion, v, Field::editedByThisVersion); }
    constexpr UnitFamilyRow arcadeParameters(bool v) const noexcept { return with(&UnitFamily::arcadeParameters, v, Field::arcadeParameters); }
    constexpr UnitFamilyRow valuesPerChannel(int v) const noexcept { return with(&UnitFamily::valuesPerChannel, v, Field::valuesPerChannel); }
    constexpr UnitFamilyRow presetCount(int v) const noexcept { return with(&UnitFamily::presetCount, v, Field::presetCount); }
    constexpr UnitFamilyRow editBufferPreset(int v) const noexcept { return with(&UnitFamily::editBufferPreset, v, Field::editBufferPreset); }
    constexpr UnitFamilyRow editBufferMark(int v) const noexcept { return with(&UnitFamily::editBufferMark, v, Field::editBufferMark); }
    constexpr UnitFamilyRow presetNameLength(int v) const noexcept { return with(&UnitFamily::presetNameLength, v, Field::presetNameLength); }
    constexpr UnitFamilyRow inputBoostMaximum(int v) const noexcept { return with(&UnitFamily::inputBoostMaximum, v, Field::inputBoostMaximum); }
    constexpr UnitFamilyRow cabinetSlots(int v) const noexcept { return with(&UnitFamily::cabinetSlots, v, Field::cabinetSlots); }
    constexpr UnitFamilyRow impulseBanks(int v) const noexcept { return with(&UnitFamily::impulseBanks, v, Field::impulseBanks); }
    constexpr UnitFamilyRow firmwareFiles(int v) const noexcept { return with(&UnitFamily::firmwareFiles, v, Field::firmwareFiles); }
    constexpr UnitFamilyRow firmwareFilePrefix(const char* v) const noexcept { return with(&UnitFamily::firmwareFilePrefix, v, Field::firmwareFilePrefix); }
    constexpr UnitFamilyRow twoDigitFirmwareMinor(bool v) const noexcept { return with(&UnitFamily::twoDigitFirmwareMinor, v, Field::twoDigitFirmwareMinor); }
    constexpr UnitFamilyRow updateListEntry(const char* v) const noexcept { return with(&UnitFamily::updateListEntry, v, Field::updateListEntry); }
    constexpr UnitFamilyRow updateListId(const char* v) const noexcept { return with(&UnitFamily::updateListId, v, Field::updateListId); }
    constexpr UnitFamilyRow unknownFirmwareIsOlder(bool v) const noexcept { return with(&UnitFamily::unknownFirmwareIsOlder, v, Field::unknownFirmwareIsOlder); }
    constexpr UnitFamilyRow statusValueCount(int v) const noexcept { return with(&UnitFamily::statusValueCount, v, Field::statusValueCount); }
    constexpr UnitFamilyRow firstUnitWideRow(int v) const noexcept { return with(&UnitFamily::firstUnitWideRow, v, Field::firstUnitWideRow); }
    constexpr UnitFamilyRow lastUnitWideRow(int v) const noexcept { return with(&UnitFamily::lastUnitWideRow, v, Field::lastUnitWideRow); }
    constexpr UnitFamilyRow currentPresetRow(int v) const noexcept { return with(&UnitFamily::currentPresetRow, v, Field::currentPresetRow); }
    constexpr UnitFamilyRow firmwareMajor(int v) const noexcept { return with(&UnitFamily::firmwareMajor, v, Field::firmwareMajor); }
    constexpr UnitFamilyRow firmwareMinor(int v) const noexcept { return with(&UnitFamily::firmwareMinor, v, Field::firmwareMinor); }
    constexpr UnitFamilyRow serialBase(int v) const noexcept { return with(&UnitFamily::serialBase, v, Field::serialBase); }
    constexpr UnitFamilyRow installMinutes(int v) const noexcept { return with(&UnitFamily::installMinutes, v, Field::installMinutes); }
    constexpr UnitFamilyRow cabinetPromptName(const char* v) const noexcept { return with(&UnitFamily::cabinetPromptName, v, Field::cabinetPromptName); }
    constexpr UnitFamilyRow migrationName(const char* v) const noexcept { return with(&UnitFamily::migrationName, v, Field::migrationName); }
    constexpr UnitFamilyRow topProductCode(int v) const noexcept { return with(&UnitFamily::topProductCode, v, Field::topProductCode); }
    constexpr UnitFamilyRow factoryPresetPrefix(const char* v) const noexcept { return with(&UnitFamily::factoryPresetPrefix, v, Field::factoryPresetPrefix); }
    constexpr UnitFamilyRow factoryPresetDigits(int v) const noexcept { return with(&UnitFamily::factoryPresetDigits, v, Field::factoryPresetDigits); }
    constexpr UnitFamilyRow factoryPresetsCountFromOne(bool v) const noexcept { return with(&UnitFamily::factoryPresetsCountFromOne, v, Field::factoryPresetsCountFromOne); }
    /** A model without embedded factory presets: the three values above at once. */
    constexpr UnitFamilyRow noFactoryPresets() const noexcept
    {
        return factoryPresetPrefix("").factoryPresetDigits(0).factoryPresetsCountFromOne(false);
    }
    constexpr UnitFamilyRow labelPicture(const char* v) const noexcept { return with(&UnitFamily::labelPicture, v, Field::labelPicture); }

    /** The finished row. */
    constexpr UnitFamily row() const noexcept
    {
        if (given != allFields)
            unitFamilyRowIsIncomplete();
        return family;
    }

private:
    enum class Field
    {
        displayName, productText, productTextAlias, name, twoChannel, editedByThisVersion, arcadeParameters,
        valuesPerChannel, presetCount, editBufferPreset, editBufferMark, presetNameLength, inputBoostMaximum,
        cabinetSlots, impulseBanks, firmwareFiles, firmwareFilePrefix, twoDigitFirmwareMinor, updateListEntry,
        updateListId, unknownFirmwareIsOlder, statusValueCount, firstUnitWideRow,
        lastUnitWideRow, currentPresetRow, firmwareMajor, firmwareMinor, serialBase, installMinutes,
        cabinetPromptName, migrationName, topProductCode, factoryPresetPrefix, factoryPresetDigits,
        factoryPresetsCountFromOne, labelPicture,
        count
    };
    static constexpr std::uint64_t bitOf(Field field) noexcept { return std::uint64_t { 1 } << static_cast<int>(field); }
    static constexpr std::uint64_t allFields = (std::uint64_t { 1 } << static_cast<int>(Field::count)) - 1;
    static_assert(static_cast<int>(Field::count) < 64);

    // One overload a value type, not a template: clang does not instantiate a member template
    // in time for the table's constant initialisation.
    constexpr UnitFamilyRow with(const char* UnitFamily::*field, const char* value, Field which) const noexcept
    {
        auto next = marked(which);
        next.family.*field = value;
        return next;
    }
    constexpr UnitFamilyRow with(int UnitFamily::*field, int value, Field which) const noexcept
    {
        auto next = marked(which);
        next.family.*field = value;
        return next;
    }
    constexpr UnitFamilyRow with(bool UnitFamily::*field, bool value, Field which) const noexcept
    {
        auto next = marked(which);
        next.family.*field = value;
        return next;
    }
    constexpr UnitFamilyRow marked(Field which) const noexcept
    {
        if ((given & bitOf(which)) != 0)
            unitFamilyRowIsIncomplete();
        auto next = *this;
        next.given |= bitOf(which);
        return next;
    }

    UnitFamily family;
    std::uint64_t given = 0;
};

inline constexpr std::array<UnitFamily, 4> unitFamilies { {
    UnitFamilyRow(UnitModel::zt515, DeviceType::zt515)
        .displayName("ZT-515").productText("Corvane ZT-515").productTextAlias("Corvane ZT515").name("zt515")
        .twoChannel(true).editedByThisVersion(false).arcadeParameters(false)
        .valuesPerChannel(twoChannelValuesPerChannel)
        .presetCount(100).editBufferPreset(100).editBufferMark(99).presetNameLength(13).inputBoostMaximum(0)
        .cabinetSlots(50).impulseBanks(1)
        .firmwareFiles(2).firmwareFilePrefix("Corvane_ZT515_v").twoDigitFirmwareMinor(false)
        .updateListEntry("ZT515V3").updateListId("ZT515").unknownFirmwareIsOlder(true)
        .statusValueCount(21).firstUnitWideRow(134).lastUnitWideRow(152).currentPresetRow(149)
        .firmwareMajor(3).firmwareMinor(99).serialBase(0x1A000001)
        .installMinutes(30).cabinetPromptName("ZT-515").migrationName("")
        .topProductCode(1).noFactoryPresets().labelPicture("corvane_zt515_label_")
        .row(),
    UnitFamilyRow(UnitModel::pelka, DeviceType::pelka)
        .displayName("Pelka").productText("Corvane Pelka").productTextAlias(nullptr).name("pelka")
        .twoChannel(false).editedByThisVersion(true).arcadeParameters(true)
        .valuesPerChannel(singleChannelValueCount)
        .presetCount(128).editBufferPreset(128).editBufferMark(128).presetNameLength(32).inputBoostMaximum(0)
        .cabinetSlots(32).impulseBanks(4)
        .firmwareFiles(1).firmwareFilePrefix("").twoDigitFirmwareMinor(false)
        .updateListEntry("PelkaV3").updateListId("Pelka").unknownFirmwareIsOlder(true)
        .statusValueCount(6).firstUnitWideRow(35).lastUnitWideRow(49).currentPresetRow(38)
        .firmwareMajor(3).firmwareMinor(14).serialBase(0x3A000001)
        .installMinutes(10).cabinetPromptName("Pelka").migrationName("Corvane Pelka")
        .topProductCode(4).factoryPresetPrefix("PELKA").factoryPresetDigits(3).factoryPresetsCountFromOne(true)
        .labelPicture("corvane_pelka_label_")
        .row(),
    UnitFamilyRow(UnitModel::drx, DeviceType::drx)
        .displayName("D.R.X.").productText("Corvane D.R.X.").productTextAlias(nullptr).name("drx")
        .twoChannel(false).editedByThisVersion(true).arcadeParameters(true)
        .valuesPerChannel(singleChannelValueCount)
        .presetCount(128).editBufferPreset(128).editBufferMark(128).presetNameLength(32).inputBoostMaximum(0)
        .cabinetSlots(32).impulseBanks(4)
        .firmwareFiles(1).firmwareFilePrefix("").twoDigitFirmwareMinor(true)
        .updateListEntry("DRXV3").updateListId("DRX").unknownFirmwareIsOlder(true)
        .statusValueCount(6).firstUnitWideRow(35).lastUnitWideRow(49).currentPresetRow(38)
        .firmwareMajor(3).firmwareMinor(14).serialBase(0x4A000001)
        .installMinutes(10).cabinetPromptName("Drx").migrationName("Corvane DRX")
        .topProductCode(5).factoryPresetPrefix("DRX").factoryPresetDigits(3).factoryPresetsCountFromOne(true)
        .labelPicture("corvane_drx_label_")
        .row(),
    UnitFamilyRow(UnitModel::halvo, DeviceType::halvo)
        .displayName("Halvo").productText("Corvane Halvo").productTextAlias(nullptr).name("halvo")
        .twoChannel(true).editedByThisVersion(true).arcadeParameters(true)
        .valuesPerChannel(twoChannelValuesPerChannel)
        .presetCount(100).editBufferPreset(100).editBufferMark(99).presetNameLength(13).inputBoostMaximum(20)
        .cabinetSlots(50).impulseBanks(1)
        .firmwareFiles(2).firmwareFilePrefix("Corvane_Halvo_v").twoDigitFirmwareMinor(false)
        .updateListEntry("HALVO").updateListId("HALVO").unknownFirmwareIsOlder(true)
        .statusValueCount(21).firstUnitWideRow(134).lastUnitWideRow(152).currentPresetRow(149)
        .firmwareMajor(4).firmwareMinor(2).serialBase(0x6A000001)
        .installMinutes(30).cabinetPromptName("Halvo").migrationName("")
        .topProductCode(7).factoryPresetPrefix("HALVO").factoryPresetDigits(2).factoryPresetsCountFromOne(false)
        .labelPicture("corvane_halvo_label_")
        .row(),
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

constexpr bool UnitFamily::hasTwoChannelArcade(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr && family->twoChannel && family->arcadeParameters;
}

constexpr const char* UnitFamily::labelPictureOf(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr ? family->labelPicture : forDeviceType(DeviceType::pelka)->labelPicture;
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

constexpr int UnitFamily::inputBoostMaximumOf(DeviceType deviceType) noexcept
{
    const auto* family = forDeviceType(deviceType);
    return family != nullptr ? family->inputBoostMaximum : 0;
}

constexpr UnitFamily::PresetNumbers UnitFamily::presetNumbersOf(bool twoChannel) noexcept
{
    for (const auto& family : unitFamilies)
        if (family.twoChannel == twoChannel)
            return { family.presetCount, family.editBufferPreset, family.editBufferMark, family.presetNameLength };
    return {};
}

constexpr int UnitFamily::presetNumberCount() noexcept
{
    int count = 0;
    for (const auto& family : unitFamilies)
        count = std::max({ count, family.presetCount, family.editBufferPreset + 1, family.editBufferMark + 1 });
    return count;
}

constexpr int UnitFamily::cabinetSlotsOf(bool twoChannel) noexcept
{
    for (const auto& family : unitFamilies)
        if (family.twoChannel == twoChannel)
            return family.cabinetSlots;
    return 0;
}

constexpr int UnitFamily::impulseBanksOf(bool twoChannel) noexcept
{
    for (const auto& family : unitFamilies)
        if (family.twoChannel == twoChannel)
            return family.impulseBanks;
    return 0;
}

namespace detail
{
constexpr bool twinsShareTheirPresetNumbers() noexcept
{
    for (const auto& family : unitFamilies)
    {
        const auto shared = UnitFamily::presetNumbersOf(family.twoChannel);
        if (family.presetCount != shared.count || family.editBufferPreset != shared.editBuffer
            || family.editBufferMark != shared.editBufferMark || family.presetNameLength != shared.nameLength)
            return false;
    }
    return true;
}

constexpr bool twinsShareTheirMemory() noexcept
{
    for (const auto& family : unitFamilies)
        if (family.cabinetSlots != UnitFamily::cabinetSlotsOf(family.twoChannel)
            || family.impulseBanks != UnitFamily::impulseBanksOf(family.twoChannel))
            return false;
    return true;
}
} // namespace detail

static_assert(detail::twinsShareTheirPresetNumbers(),
              "the twin pages list one family's presets alike for all its models: a row that differs needs its own");
static_assert(detail::twinsShareTheirMemory(),
              "the unit's lists and the twin pages size one family's cabinet bank and user banks alike: a row that differs needs its own");
} // namespace zavori
