/*
 * Checks how the window picks its scale: largestFittingScale must return the biggest of the scales
 * seen here at which the largest page and its surrounding border fit the work area, and 0.5 when
 * none fits. A second test builds every page of both families and checks that none exceeds the
 * largest page size and that some page reaches each of its sides.
 */
#include "app/PageTable.h"
#include "app/WindowSizeChoice.h"
#include "widgets/WidgetEnvironment.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(WindowSizeChoice, TheLargestScaleWhosePageAndFrameFitTheWorkArea)
{
    const juce::Point<int> largest { largestPageDesignWidth, largestPageDesignHeight };
    // Openbox's frame and title bar with the program's menu bar above the page.
    const juce::BorderSize<int> around { 44, 1, 1, 1 };
    struct Case
    {
        const char* name;
        juce::Rectangle<int> workArea;
        // With { 44, 1, 1, 1 } (top, left, bottom, right), the page needs 45 more rows and 2 more
        // columns.
        juce::BorderSize<int> around;
        float scale;
    };
    // The two XL cases pin scale 1.0: it fits 1305 rows but not 1304. The 800x600 case shows that
    // 0.5 comes back even when nothing fits.
    const Case cases[] = {
        { "a 1280x800 laptop", { 0, 0, 1280, 800 }, around, 0.5f },
        { "1920x1200", { 0, 0, 1920, 1200 }, around, 0.75f },
        { "2560x1440 with a panel", { 0, 32, 2560, 1408 }, around, 1.0f },
        { "exactly XL with its frame", { 0, 0, 2201, 1305 }, around, 1.0f },
        { "one pixel short of XL", { 0, 0, 2201, 1304 }, around, 0.75f },
        { "1920x1080 less a panel: M's 990 rows fit in 1040", { 0, 0, 1920, 1040 }, around, 0.75f },
        { "a screen too small for any size", { 0, 0, 800, 600 }, around, 0.5f },
        { "no frame known: the menu bar alone", { 0, 0, 1650, 970 }, { 24, 0, 0, 0 }, 0.75f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(largestFittingScale(c.workArea, c.around, largest), c.scale) << c.name;
}

// The shell fits the window to the screen by the largest page: every page of both families, at
// scale 1.0, lies within that size, and the two-channel arcade page has it.
TEST(WindowSizeChoice, TheLargestPageSizeHoldsEveryPage)
{
    juce::Point<int> reached;
    for (const auto family : { PageFamily::singleChannel, PageFamily::twoChannel })
    {
        FixedWidgetEnvironment env;
        env.deviceType = family == PageFamily::singleChannel ? DeviceType::pelka : DeviceType::halvo;
        // The environment stays in force only while this family's pages are built.
        const ScopedWidgetEnvironment scoped(env);
        // Each integer from idle to store is cast to a PageNumber.
        for (int n = static_cast<int>(PageNumber::idle); n <= static_cast<int>(PageNumber::store); ++n)
        {
            const auto number = static_cast<PageNumber>(n);
            auto page = createPage(number, family);
            ASSERT_NE(page, nullptr) << n;
            EXPECT_LE(page->getWidth(), largestPageDesignWidth) << pageClassName(number, family);
            EXPECT_LE(page->getHeight(), largestPageDesignHeight) << pageClassName(number, family);
            // Width and height are tracked separately and may come from different pages.
            reached = { juce::jmax(reached.x, page->getWidth()), juce::jmax(reached.y, page->getHeight()) };
        }
    }
    // Equality checks that the constants are reached, not only that they bound the pages.
    EXPECT_EQ(reached, juce::Point<int>(largestPageDesignWidth, largestPageDesignHeight));
}
} // namespace zavori
