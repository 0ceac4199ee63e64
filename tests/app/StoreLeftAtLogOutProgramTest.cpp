// What Log Out leaves of a unit's store: the store is the account's, and it closes as its own
// "MARKETTA" button closes it before the account goes.

#include "StoreUnits.h"

#include "editors/ArcadePage.h"
#include "support/SamePixels.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::fileNames;
using test::namesCabinet;
using test::playOwnCabinet;
using test::playsWhole;
using test::StoreUnits;
using test::valuesOf;

namespace
{
/** The page's account box (an editor's) or its store button's badge (an Arcade page's) says
    signed out. */
::testing::AssertionResult showsSignedOut(juce::Component& page)
{
    juce::Image shown, signedOut;
    if (auto* arcade = dynamic_cast<ArcadePage*>(&page))
    {
        auto* drawn = dynamic_cast<juce::DrawableImage*>(arcade->storeButton->getNormalImage());
        shown = drawn != nullptr ? drawn->getImage() : juce::Image();
        signedOut = loadResourceImage("marketta_off_up_png");
    }
    else if (auto* editor = dynamic_cast<CabinetBrowserParts*>(&page))
    {
        shown = editor->onlineIndicator->getImage();
        signedOut = loadResourceImage("online1_png");
    }
    if (! test::samePixels(shown, signedOut))
        return ::testing::AssertionFailure() << "the page does not say signed out";
    return ::testing::AssertionSuccess();
}
} // namespace

// A unit plays its own cabinet and its store, opened from the editor or the Arcade page, tries
// "Blue 212" (READY) on that channel. The player picks User > Log Out, answers Yes and closes the
// sign-in window that follows without signing in again. The store closes as with its own button:
// the unit has its values from before the store back, its preview mode off, the mode it played in
// and its own cabinet whole on that channel; the page it was opened from comes back (not the
// store) and names that cabinet, and the title and the page say signed out. The Pelka's editor
// and Arcade page, the D.R.X.'s Arcade page, the Halvo's editor with channel B as the store's
// and its Arcade page with channel A.
TEST(StoreLeftAtLogOut, TheUnitGetsItsValuesModeAndCabinetBackAndItsPageSaysSignedOut)
{
    struct Case
    {
        const char* units;
        bool arcade;
        int channel;
    };
    for (const auto& c : { Case { "pelka:3A000001", false, 0 }, Case { "pelka:3A000001", true, 0 }, Case { "drx:4A000001", true, 0 },
                           Case { "halvo:6A000001", false, 1 }, Case { "halvo:6A000001", true, 0 } })
    {
        SCOPED_TRACE(juce::String(c.units) + (c.arcade ? ", Arcade page" : ", editor") + ", channel " + juce::String(c.channel));
        StoreUnits units(c.units, c.arcade);
        auto& program = units.program;
        auto& unit = units.unit(0);
        const auto shown = playOwnCabinet(units, c.arcade, c.channel, "Foo Bar", false);
        ASSERT_NE(shown, "") << program.pageClass();
        const auto values = valuesOf(unit);
        const bool arcadeMode = program.controller().getUnitState().mbArcadeMode.load();
        ASSERT_EQ(arcadeMode, c.arcade);
        const auto signedInTitle = program.window().getName();
        ASSERT_TRUE(signedInTitle.endsWith(" - player@example.com")) << signedInTitle;

        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(units.tryInStore(*store, "Blue 212", unit));
        ASSERT_TRUE(unit.isInPreviewMode());

        ASSERT_TRUE(program.logOut());
        ASSERT_TRUE(program.waitForPage(shown)) << program.pageClass();
        EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());
        ASSERT_TRUE(program.waitFor([&] { return ! unit.isInPreviewMode() && fileNames(unit, c.channel).size() == 3; }))
            << fileNames(unit, c.channel).joinIntoString(", ");
        ASSERT_TRUE(program.unitTookEverythingQueued(0));
        EXPECT_EQ(valuesOf(unit), values);
        EXPECT_EQ(program.controller().getUnitState().mbArcadeMode.load(), arcadeMode);
        EXPECT_EQ(fileNames(unit, c.channel), juce::StringArray({ "Foo Bar", "Blue 212", "Foo Bar" }));
        EXPECT_TRUE(playsWhole(unit, "Foo Bar", c.channel));

        auto* page = program.main().getPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(program.waitFor([&] { return namesCabinet(*page, "Foo Bar", c.channel); }))
            << namesCabinet(*page, "Foo Bar", c.channel).message();
        EXPECT_TRUE(showsSignedOut(*page));
        EXPECT_EQ(program.window().getName(), signedInTitle.upToLastOccurrenceOf(" - player@example.com", false, false));
        // The page stays: the store does not come back over it.
        ASSERT_TRUE(test::deliverPostedMessages());
        EXPECT_EQ(program.pageClass(), shown);
    }
}
} // namespace zavori
