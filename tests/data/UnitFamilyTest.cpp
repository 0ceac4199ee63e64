#include <gtest/gtest.h>

#include "data/FirmwareFile.h"
#include "data/TopConversions.h"
#include "data/UnitFamily.h"

#include <optional>

using namespace zavori;

// Every question the program asks about a device type, over every type: the six models and no
// unit.
TEST(UnitFamily, QuestionsAboutEveryDeviceType)
{
    const struct
    {
        DeviceType type;
        bool pages, two, single, edited, earlier;
        int firmwareFiles, cabinetSlots, impulseBanks;
    } cases[] = {
        { DeviceType::none, false, false, false, false, false, 1, 0, 0 },
        { DeviceType::zt515, true, true, false, false, true, 2, 50, 1 },
        { DeviceType::ky626, false, false, false, false, true, 2, 0, 0 },
        { DeviceType::pelka, true, false, true, true, false, 1, 32, 4 },
        { DeviceType::drx, true, false, true, true, false, 1, 32, 4 },
        { DeviceType::tarvik, false, false, false, false, false, 1, 0, 0 },
        { DeviceType::halvo, true, true, false, true, false, 2, 50, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("device type " + std::to_string(deviceTypeNumber(c.type)));
        EXPECT_EQ(UnitFamily::hasPages(c.type), c.pages);
        EXPECT_EQ(UnitFamily::isTwoChannel(c.type), c.two);
        EXPECT_EQ(UnitFamily::isSingleChannel(c.type), c.single);
        EXPECT_EQ(UnitFamily::isEditedByThisVersion(c.type), c.edited);
        EXPECT_EQ(UnitFamily::needsEarlierVersion(c.type), c.earlier);
        EXPECT_EQ(UnitFamily::firmwareFileCount(c.type), c.firmwareFiles);
        EXPECT_EQ(UnitFamily::cabinetSlotCount(c.type), c.cabinetSlots);
        EXPECT_EQ(UnitFamily::impulseBankCount(c.type), c.impulseBanks);
        const auto* family = UnitFamily::forDeviceType(c.type);
        ASSERT_EQ(family != nullptr, c.pages);
        if (family != nullptr)
        {
            EXPECT_EQ(&UnitFamily::get(family->model), family);
        }
    }
}

// The number a unit, the command line or a firmware file gives: the six models keep their
// numbers, and a number no model has is no unit.
TEST(UnitFamily, DeviceTypeOfANumber)
{
    const struct { int number; DeviceType type; } cases[] = {
        { 0, DeviceType::none }, { 1, DeviceType::zt515 }, { 2, DeviceType::ky626 }, { 3, DeviceType::pelka },
        { 4, DeviceType::drx }, { 5, DeviceType::tarvik }, { 6, DeviceType::halvo }, { 7, DeviceType::none },
        { 255, DeviceType::none }, { -1, DeviceType::none },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(deviceTypeFromNumber(c.number), c.type) << c.number;
        if (c.type != DeviceType::none)
        {
            EXPECT_EQ(deviceTypeNumber(c.type), c.number);
        }
    }
}

TEST(UnitFamily, EmulatedUnitNamesInAnySpelling)
{
    const struct { const char* text; DeviceType type; } cases[] = {
        { "zt515", DeviceType::zt515 }, { "ZT-515", DeviceType::zt515 }, { " Pelka ", DeviceType::pelka },
        { "d.r.x.", DeviceType::drx }, { "DRX", DeviceType::drx }, { "HALVO", DeviceType::halvo },
        { "tarvik", DeviceType::none }, { "ky626", DeviceType::none }, { "", DeviceType::none },
    };
    for (const auto& c : cases)
    {
        const auto* family = UnitFamily::fromName(c.text);
        EXPECT_EQ(family != nullptr ? family->deviceKind : DeviceType::none, c.type) << c.text;
    }
}

// The texts each model is named by where the user reads it, and how long its default cabinets
// take to load: the cabinet prompt and the migration window keep the spellings they always had.
TEST(UnitFamily, EachModelsTextsAndInstallMinutes)
{
    const struct
    {
        DeviceType type;
        const char *displayName, *promptName, *migrationName;
        int defaultCabinets, minutes;
    } cases[] = {
        { DeviceType::zt515, "ZT-515", "ZT-515", "", 50, 30 },
        { DeviceType::pelka, "Pelka", "Pelka", "Corvane Pelka", 32, 10 },
        { DeviceType::drx, "D.R.X.", "Drx", "Corvane DRX", 32, 10 },
        { DeviceType::halvo, "Halvo", "Halvo", "", 50, 30 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("device type " + std::to_string(deviceTypeNumber(c.type)));
        const auto* family = UnitFamily::forDeviceType(c.type);
        ASSERT_NE(family, nullptr);
        EXPECT_STREQ(family->displayName, c.displayName);
        EXPECT_STREQ(family->cabinetPromptName, c.promptName);
        EXPECT_STREQ(family->migrationName, c.migrationName);
        EXPECT_EQ(family->cabinetSlots, c.defaultCabinets);
        EXPECT_EQ(family->installMinutes, c.minutes);
    }
}

// The USB list knows a unit by the beginning of its product text, the ZT-515's older spelling
// included; the models without pages and anything else are no unit of ours.
TEST(UnitFamily, DeviceTypeOfAUsbProductText)
{
    const struct { const char* product; DeviceType type; } cases[] = {
        { "Corvane ZT-515", DeviceType::zt515 }, { "Corvane ZT515 rev B", DeviceType::zt515 },
        { "Corvane Pelka", DeviceType::pelka }, { "Corvane D.R.X.", DeviceType::drx },
        { "Corvane Halvo 2", DeviceType::halvo }, { "Corvane DRX", DeviceType::none },
        { "Corvane Tarvik", DeviceType::none }, { "Corvane KY-626", DeviceType::none },
        { "corvane pelka", DeviceType::none }, { "Corvane", DeviceType::none }, { "", DeviceType::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitFamily::deviceTypeForProduct(c.product), c.type) << c.product;
}

// The names and numbers each model's files and pictures carry, its preset numbers, input range and
// update-list entry, as the program has always written and looked for them; the types without a
// row keep what they had (the KY-626 its .top code).
TEST(UnitFamily, EachModelsFileNamesCodesAndPictures)
{
    const struct
    {
        DeviceType type;
        std::optional<int> topProduct;
        const char *firmwarePrefix, *presetPrefix;
        int presetDigits;
        bool presetsCountFromOne;
        const char* label;
        bool twoDigitMinor, twoChannelArcade;
        int inputBoost;
        // The preset numbers: count, edit buffer, the current-preset row's mark of the edit
        // buffer, name length; then the update list's entry and id.
        int presets, editBuffer, editBufferMark, nameLength;
        const char *updateEntry, *updateId;
    } cases[] = {
        { DeviceType::none, std::nullopt, "", nullptr, 0, false, "corvane_pelka_label_", false, false, 0,
          0, 0, 0, 0, "", "" },
        { DeviceType::zt515, 1, "Corvane_ZT515_v", "", 0, false, "corvane_zt515_label_", false, false, 0,
          100, 100, 99, 13, "ZT515V3", "ZT515" },
        { DeviceType::ky626, 2, "", nullptr, 0, false, "corvane_pelka_label_", false, false, 0,
          0, 0, 0, 0, "", "" },
        { DeviceType::pelka, 4, "", "PELKA", 3, true, "corvane_pelka_label_", false, false, 0,
          128, 128, 128, 32, "PelkaV3", "Pelka" },
        { DeviceType::drx, 5, "", "DRX", 3, true, "corvane_drx_label_", true, false, 0,
          128, 128, 128, 32, "DRXV3", "DRX" },
        { DeviceType::tarvik, std::nullopt, "", nullptr, 0, false, "corvane_pelka_label_", false, false, 0,
          0, 0, 0, 0, "", "" },
        { DeviceType::halvo, 7, "Corvane_Halvo_v", "HALVO", 2, false, "corvane_halvo_label_", false, true, 20,
          100, 100, 99, 13, "HALVO", "HALVO" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("device type " + std::to_string(deviceTypeNumber(c.type)));
        EXPECT_EQ(productCodeForDeviceType(c.type), c.topProduct);
        EXPECT_EQ(TwoChannelFirmwareName::prefixFor(c.type), juce::String(c.firmwarePrefix));
        EXPECT_STREQ(UnitFamily::labelPictureOf(c.type), c.label);
        EXPECT_EQ(UnitFamily::hasTwoChannelArcade(c.type), c.twoChannelArcade);
        EXPECT_EQ(UnitFamily::inputBoostMaximumOf(c.type), c.inputBoost);
        const auto* family = UnitFamily::forDeviceType(c.type);
        ASSERT_EQ(family != nullptr, c.presetPrefix != nullptr);
        if (family == nullptr)
            continue;
        EXPECT_STREQ(family->factoryPresetPrefix, c.presetPrefix);
        EXPECT_EQ(family->factoryPresetDigits, c.presetDigits);
        EXPECT_EQ(family->factoryPresetsCountFromOne, c.presetsCountFromOne);
        EXPECT_EQ(family->twoDigitFirmwareMinor, c.twoDigitMinor);
        EXPECT_EQ(family->presetCount, c.presets);
        EXPECT_EQ(family->editBufferPreset, c.editBuffer);
        EXPECT_EQ(family->editBufferMark, c.editBufferMark);
        EXPECT_EQ(family->presetNameLength, c.nameLength);
        EXPECT_STREQ(family->updateListEntry, c.updateEntry);
        EXPECT_STREQ(family->updateListId, c.updateId);
        EXPECT_TRUE(family->unknownFirmwareIsOlder);
    }
}

// The rows are built at compile time, so the questions answer there too.
static_assert(UnitFamily::forDeviceType(DeviceType::drx)->topProductCode == 5);
static_assert(UnitFamily::hasTwoChannelArcade(DeviceType::halvo) && ! UnitFamily::hasTwoChannelArcade(DeviceType::zt515));
static_assert(UnitFamily::impulseBankCount(DeviceType::pelka) == 4);
// The twin pages' preset numbers, as they spelled them before they came from the rows; a table
// kept by preset number holds the single-channel edit buffer.
constexpr auto singleChannelPresets = UnitFamily::presetNumbersOf(false);
constexpr auto twoChannelPresets = UnitFamily::presetNumbersOf(true);
static_assert(singleChannelPresets.count == 128 && singleChannelPresets.editBuffer == 128
              && singleChannelPresets.editBufferMark == 128 && singleChannelPresets.nameLength == 32);
static_assert(twoChannelPresets.count == 100 && twoChannelPresets.editBuffer == 100 && twoChannelPresets.editBufferMark == 99
              && twoChannelPresets.nameLength == 13);
static_assert(UnitFamily::presetNumberCount() == 129);
