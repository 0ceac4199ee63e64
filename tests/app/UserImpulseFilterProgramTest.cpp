#include "AssembledProgram.h"
#include "UnitSwitching.h"

#include "editors/ArcadePage.h"
#include "editors/FlowTestSupport.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

namespace
{
/** The unit's two user impulses ("EMULATED IR 1" and "2") among what the program's filter
    passes. */
int userImpulsesListed()
{
    int found = 0;
    for (const auto& entry : globalFilterThread().getResults())
        found += entry.name.startsWith("EMULATED IR") ? 1 : 0;
    return found;
}

/** The simulation page's cabinet browser has "User" ticked, and counts the unit's two user
    impulses among its items. */
template <typename Page>
::testing::AssertionResult listsTheUserImpulses(AssembledProgram& program)
{
    auto* page = program.page<Page>();
    if (page == nullptr)
        return ::testing::AssertionFailure() << "the page is " << program.pageClass();
    if (! page->typeFilterButtons[cabinetTypeUserImpulse]->getToggleState())
        return ::testing::AssertionFailure() << "\"User\" is not ticked";
    const auto count = [] { return juce::String(globalFilterThread().getResults().size()) + " available items"; };
    if (! program.waitFor([&] { return userImpulsesListed() == 2 && page->searchLabel->getText() == count(); }))
        return ::testing::AssertionFailure() << userImpulsesListed() << " user impulses listed, the browser says "
                                             << page->searchLabel->getText();
    return ::testing::AssertionSuccess();
}
} // namespace

// The Arcade pages browse cabinets only. The Halvo's cabinet browser shown after a Pelka's Arcade
// page lists the user impulses and as many items as on a fresh start, its "User" filter ticked:
// it showed "User" unticked and two items fewer.
TEST(UserImpulseFilterProgram, AHalvosBrowserAfterAPelkasArcadePageListsTheUserImpulses)
{
    juce::String freshStart;
    {
        AssembledProgram program({ "halvo" });
        ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
        ASSERT_TRUE(listsTheUserImpulses<ZTComponent>(program));
        freshStart = program.page<ZTComponent>()->searchLabel->getText();
    }

    AssembledProgram program({ "pelka,halvo" });
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    ASSERT_TRUE(program.waitFor([] { return globalFilterThread().passState.load() == FilterThread::passEnded; }));
    EXPECT_EQ(userImpulsesListed(), 0);

    ASSERT_TRUE(test::selectUnit(program, program.unit(1), test::UnitSwitch::keys,
                                 juce::KeyPress(juce::KeyPress::pageDownKey)));
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    EXPECT_TRUE(listsTheUserImpulses<ZTComponent>(program));
    EXPECT_EQ(program.page<ZTComponent>()->searchLabel->getText(), freshStart);
}

// The Pelka's own editor, shown once SIMULATION converted its Arcade preset, lists them too.
TEST(UserImpulseFilterProgram, TheEditorAfterTheArcadePageOfTheSameUnitListsTheUserImpulses)
{
    AssembledProgram program({ "pelka" });
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    ASSERT_TRUE(program.waitFor([] { return globalFilterThread().passState.load() == FilterThread::passEnded; }));
    EXPECT_EQ(userImpulsesListed(), 0);

    test::NextDialog warning([](QuorleMessageWindow& window) { window.mRightButton->triggerClick(); });
    program.page<ArcadePage>()->convertButton->triggerClick();
    ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
    EXPECT_TRUE(listsTheUserImpulses<PelkaComponent>(program));
}
} // namespace zavori
