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
