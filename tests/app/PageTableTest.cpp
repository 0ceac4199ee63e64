#include "app/PageTable.h"
#include "data/DeviceType.h"
#include "widgets/IdleComponent.h"
#include "widgets/WidgetEnvironment.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(PageTable, FamiliesByDeviceType)
{
    EXPECT_EQ(pageFamilyOf(deviceTypePelka), PageFamily::singleChannel);
    EXPECT_EQ(pageFamilyOf(deviceTypeDRX), PageFamily::singleChannel);
    EXPECT_EQ(pageFamilyOf(deviceTypeZT515), PageFamily::twoChannel);
    EXPECT_EQ(pageFamilyOf(deviceTypeHalvo), PageFamily::twoChannel);
    for (int type : { 0, 2, 5, 7, -1 })
        EXPECT_EQ(pageFamilyOf(type), PageFamily::none) << type;
}

TEST(PageTable, EveryPageOfEachFamily)
{
    struct Row { int number; const char* single; const char* two; };
    const Row rows[] = {
        { 0, "IdleComponent", "IdleComponent" },
        { 1, "PelkaComponent", "ZTComponent" },
        { 2, "PelkaImpulseManager", "ZTImpulseManager" },
        { 3, "PelkaPresetManager", "ZTPresetManager" },
        { 4, "SetupComponent", "SetupComponent" },
        { 5, "CorvaneUpdateComponent", "CorvaneUpdateComponent" },
        { 6, "PelkaArcadeComponent", "ZTArcadeComponent" },
        { 7, "PelkaMarkettaComponent", "ZTMarkettaComponent" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(pageClassName(row.number, PageFamily::singleChannel), row.single) << row.number;
        EXPECT_EQ(pageClassName(row.number, PageFamily::twoChannel), row.two) << row.number;
        for (const auto family : { PageFamily::singleChannel, PageFamily::twoChannel })
        {
            auto page = createPage(row.number, family);
            ASSERT_NE(page, nullptr) << row.number;
            EXPECT_EQ(page->getProperties()[pageClassProperty].toString(), pageClassName(row.number, family));
        }
    }
}

TEST(PageTable, UnknownUnitsAndNumbersGetOnlyTheIdlePage)
{
    auto idle = createPage(0, PageFamily::none);
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(dynamic_cast<IdleComponent*>(idle.get()), nullptr);

    for (int number = 1; number <= 7; ++number)
        EXPECT_EQ(createPage(number, PageFamily::none), nullptr) << number;
    for (int number : { -1, 8, 100 })
        EXPECT_EQ(createPage(number, PageFamily::singleChannel), nullptr) << number;
}
} // namespace zavori
