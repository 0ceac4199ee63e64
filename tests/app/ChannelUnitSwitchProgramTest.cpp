// The channel a two-channel editor edits is the unit's own: after a switch from one Halvo to
// another (Page Down, the Device menu) the new unit's editor opens on channel A, as a fresh
// opening does, until the unit tells the channel it is on.

#include "AssembledProgram.h"
#include "UnitSwitching.h"

#include "editors/ZTComponent.h"
#include "usb/UnitProtocol.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::UnitSwitch;
using test::WindowPointer;

namespace
{
/** A point of channel B's mixer strip (design x 1082 to 1810, y 798 to 878) where the page
    itself takes the click. */
juce::Point<int> freeSpotOfStripB(ZTComponent& page)
{
    for (int y = 800; y < 878; y += 4)
        for (int x = 1090; x < 1810; x += 10)
        {
            const auto p = (juce::Point<float>((float) x, (float) y) * page.scale).toInt();
            if (page.getComponentAt(p) == &page)
                return p;
        }
    ADD_FAILURE() << "channel B's strip is covered";
    return {};
}
} // namespace

// The first Halvo's editor edits channel B. The second Halvo is on channel A and answers the
// question of its channel late: until then its editor edits channel A, not the first one's B,
// and sends nothing that moves it.
TEST(ChannelUnitSwitch, TheOtherHalvosEditorOpensOnChannelANotOnTheChannelTheFirstWasOn)
{
    for (const auto way : { UnitSwitch::keys, UnitSwitch::deviceMenu })
    {
        SCOPED_TRACE(way == UnitSwitch::keys ? "Page Down" : "Device menu");
        AssembledProgram program({ "halvo:6A000001,halvo:6A000002" });
        auto& first = program.unit(0);
        auto& second = program.unit(1);
        second.addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::delay, 4, UnitMessage::status,
                          UnitStatus::channel, 0, 4000 });

        ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
        auto* page = program.page<ZTComponent>();
        // The page's questions (channel, compare, solo, then the levels) have been answered.
        auto& state = program.controller().getUnitState();
        ASSERT_TRUE(program.waitFor([&] { return test::timesCommanded(first, UnitCommand::askStatusValues) > 0; }));
        state.setStatusValue(0, -1);
        ASSERT_TRUE(program.waitFor([&] { return state.getStatusValue(0) != -1; }));
        // A click on channel B's mixer strip, where none of its displays or knobs lies.
        const WindowPointer pointer(program.window());
        pointer.click(pointer.at(*page, freeSpotOfStripB(*page)));
        ASSERT_TRUE(program.waitFor([&] { return first.getCurrentChannel() == 1 && page->showingChannelB; }));

        ASSERT_TRUE(test::selectUnit(program, second, way, juce::KeyPress(juce::KeyPress::pageDownKey)));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "ZTComponent")) << program.pageClass();
        page = program.page<ZTComponent>();
        EXPECT_FALSE(page->showingChannelB);
        ASSERT_TRUE(program.unitTookEverythingQueued(1));
        EXPECT_EQ(second.getCurrentChannel(), 0);
        EXPECT_FALSE(page->showingChannelB);
    }
}
} // namespace zavori
