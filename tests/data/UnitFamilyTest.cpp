#include <gtest/gtest.h>

#include "data/UnitFamily.h"

using namespace zavori;

// Every question the program asks about a device type, over every number it can meet: the six
// models, no unit, and numbers no model has.
TEST(UnitFamily, QuestionsAboutEveryDeviceType)
{
    const struct
    {
        int type;
        bool pages, two, single, edited, earlier;
        int firmwareFiles, cabinetSlots, impulseBanks;
    } cases[] = {
        { deviceTypeNone, false, false, false, false, false, 1, 0, 0 },
        { deviceTypeZT515, true, true, false, false, true, 2, 50, 1 },
        { deviceTypeKY626, false, false, false, false, true, 2, 0, 0 },
        { deviceTypePelka, true, false, true, true, false, 1, 32, 4 },
        { deviceTypeDRX, true, false, true, true, false, 1, 32, 4 },
        { deviceTypeTarvik, false, false, false, false, false, 1, 0, 0 },
        { deviceTypeHalvo, true, true, false, true, false, 2, 50, 1 },
        { 7, false, false, false, false, false, 1, 0, 0 },
        { 255, false, false, false, false, false, 1, 0, 0 },
        { -1, false, false, false, false, false, 1, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("device type " + std::to_string(c.type));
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

TEST(UnitFamily, EmulatedUnitNamesInAnySpelling)
{
    const struct { const char* text; int type; } cases[] = {
        { "zt515", deviceTypeZT515 }, { "ZT-515", deviceTypeZT515 }, { " Pelka ", deviceTypePelka },
        { "d.r.x.", deviceTypeDRX }, { "DRX", deviceTypeDRX }, { "HALVO", deviceTypeHalvo },
        { "tarvik", deviceTypeNone }, { "ky626", deviceTypeNone }, { "", deviceTypeNone },
    };
    for (const auto& c : cases)
    {
        const auto* family = UnitFamily::fromName(c.text);
        EXPECT_EQ(family != nullptr ? family->deviceKind : deviceTypeNone, c.type) << c.text;
    }
}

// The texts each model is named by where the user reads it, and how long its default cabinets
// take to load: the cabinet prompt and the migration window keep the spellings they always had.
TEST(UnitFamily, EachModelsTextsAndInstallMinutes)
{
    const struct
    {
        int type;
        const char *displayName, *promptName, *migrationName;
        int defaultCabinets, minutes;
    } cases[] = {
        { deviceTypeZT515, "ZT-515", "ZT-515", "", 50, 30 },
        { deviceTypePelka, "Pelka", "Pelka", "Corvane Pelka", 32, 10 },
        { deviceTypeDRX, "D.R.X.", "Drx", "Corvane DRX", 32, 10 },
        { deviceTypeHalvo, "Halvo", "Halvo", "", 50, 30 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("device type " + std::to_string(c.type));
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
    const struct { const char* product; int type; } cases[] = {
        { "Corvane ZT-515", deviceTypeZT515 }, { "Corvane ZT515 rev B", deviceTypeZT515 },
        { "Corvane Pelka", deviceTypePelka }, { "Corvane D.R.X.", deviceTypeDRX },
        { "Corvane Halvo 2", deviceTypeHalvo }, { "Corvane DRX", deviceTypeNone },
        { "Corvane Tarvik", deviceTypeNone }, { "Corvane KY-626", deviceTypeNone },
        { "corvane pelka", deviceTypeNone }, { "Corvane", deviceTypeNone }, { "", deviceTypeNone },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitFamily::deviceTypeForProduct(c.product), c.type) << c.product;
}
