/*
 * Checks the page table: which device types fall into which page family, which page class each
 * page number names and builds in each family, and that a unit of no family, or a number outside
 * the table, gets no page but the idle one. The row table drives both the name lookup and page
 * creation, so the two are checked against each other.
 */
#include "app/PageTable.h"
#include "data/DeviceType.h"
#include "widgets/IdleComponent.h"
#include "widgets/WidgetEnvironment.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(PageTable, FamiliesByDeviceType)
{
    EXPECT_EQ(pageFamilyOf(DeviceType::pelka), PageFamily::singleChannel);
    EXPECT_EQ(pageFamilyOf(DeviceType::drx), PageFamily::singleChannel);
    EXPECT_EQ(pageFamilyOf(DeviceType::zt515), PageFamily::twoChannel);
    EXPECT_EQ(pageFamilyOf(DeviceType::halvo), PageFamily::twoChannel);
    // Types with no editor family map to none; the type's number is printed so a failing case can
    // be told apart.
    for (DeviceType type : { DeviceType::none, DeviceType::ky626, DeviceType::tarvik })
        EXPECT_EQ(pageFamilyOf(type), PageFamily::none) << deviceTypeNumber(type);
}

TEST(PageTable, EveryPageOfEachFamily)
{
    // One page number with the class expected for the single-channel family and for the
    // two-channel family.
    struct Row { PageNumber number; const char* single; const char* two; };
    const Row rows[] = {
        { PageNumber::idle, "IdleComponent", "IdleComponent" },
        { PageNumber::editor, "PelkaComponent", "ZTComponent" },
        { PageNumber::memoryManager, "PelkaImpulseManager", "ZTImpulseManager" },
        { PageNumber::presetManager, "PelkaPresetManager", "ZTPresetManager" },
        { PageNumber::setup, "SetupComponent", "SetupComponent" },
        { PageNumber::firmwareUpdate, "CorvaneUpdateComponent", "CorvaneUpdateComponent" },
        { PageNumber::arcade, "PelkaArcadeComponent", "ZTArcadeComponent" },
        { PageNumber::store, "PelkaMarkettaComponent", "ZTMarkettaComponent" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(pageClassName(row.number, PageFamily::singleChannel), row.single) << static_cast<int>(row.number);
        EXPECT_EQ(pageClassName(row.number, PageFamily::twoChannel), row.two) << static_cast<int>(row.number);
        for (const auto family : { PageFamily::singleChannel, PageFamily::twoChannel })
        {
            auto page = createPage(row.number, family);
            ASSERT_NE(page, nullptr) << static_cast<int>(row.number);
            // Each built page carries its class name under pageClassProperty, and it must match
            // what pageClassName gives.
            EXPECT_EQ(page->getProperties()[pageClassProperty].toString(), pageClassName(row.number, family));
        }
    }
}

TEST(PageTable, UnknownUnitsAndNumbersGetOnlyTheIdlePage)
{
    auto idle = createPage(PageNumber::idle, PageFamily::none);
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(dynamic_cast<IdleComponent*>(idle.get()), nullptr);

    // With no family, every number from 1 to 7 builds nothing.
    for (int number = 1; number <= 7; ++number)
        EXPECT_EQ(createPage(static_cast<PageNumber>(number), PageFamily::none), nullptr) << number;
    // Numbers outside the table build nothing, even for a known family.
    for (int number : { -1, 8, 100 })
        EXPECT_EQ(createPage(static_cast<PageNumber>(number), PageFamily::singleChannel), nullptr) << number;
}
} // namespace zavori
