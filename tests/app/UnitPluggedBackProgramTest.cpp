// A unit unplugged until the program gives it up, then plugged back: the program opens it once,
// and the window goes from the waiting page to the unit's page once, never back.

#include "AssembledProgram.h"
#include "UnitSwitching.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"

#include "app/ShellStateMachine.h"
#include "controller/EmulatedUnitLink.h"
#include "usb/UnitProtocol.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

namespace
{
/** What the window shows, looked at each time a wait turns: the page's class, and on the idle
    page its text. A sight like the one before is not added again. */
struct WindowSights
{
    explicit WindowSights(AssembledProgram& p) : program(p) {}

    void look()
    {
        auto sight = program.pageClass();
        if (sight == "IdleComponent")
            sight << " \"" << program.idleText() << "\"";
        if (seen.isEmpty() || seen[seen.size() - 1] != sight)
            seen.add(sight);
    }

    AssembledProgram& program;
    juce::StringArray seen;
};
} // namespace

// The reader and the writer that went on trying to open the unit while it was away took it up
// as soon as it was selected again, and the presence timer then opened it a second time: its
// identity came twice, and its page fell back to waiting for a moment before it came again. The
// message loop stands still from the plugging back to the tick that selects it, so that the
// threads have their chance before the presence timer's next tick, as they have whenever the
// tick that selects the unit is not the one that opens it. The ZT-515's page is the waiting page
// with the text that refuses it.
TEST(UnitPluggedBack, AUnitGivenUpAndPluggedBackIsOpenedOnceAndItsPageComesOnce)
{
    for (const auto model : test::modelsWithPages())
    {
        const auto& family = UnitFamily::get(model);
        SCOPED_TRACE(family.name);
        AssembledProgram program({ family.name });
        auto& unit = program.unit();
        auto& state = program.controller().getUnitState();
        auto& presence = program.controller().getUnitPresence();
        const auto refusal = "This version of Corvane Zavori is not compatible\n with your " + juce::String(family.productText)
                             + "\nPlease use Corvane Zavori Version 3.1.15.";
        const auto unitsPageShown = [&] {
            return family.editedByThisVersion ? program.pageClass() != "IdleComponent" && state.presetNamesComplete.load()
                                              : program.idleText() == refusal;
        };
        ASSERT_TRUE(program.waitFor(unitsPageShown, 30000)) << program.pageClass() << ", " << program.idleText();
        const auto page = program.pageClass();

        unit.unplug();
        ASSERT_TRUE(program.waitFor([&] { return state.deviceType.load() == DeviceType::none; }, 30000));
        ASSERT_TRUE(program.waitForIdleText(ShellStateMachine::waitingText));

        test::ScopedLogCapture log;
        test::PagesShownFirst pages(program);
        WindowSights sights(program);
        sights.look();
        unit.replug();
        unit.clearLogs();
        auto* reader = presence.getCurrentReader();
        ASSERT_NE(reader, nullptr);
        presence.timerCallback(UnitPresence::arrivalTimer);
        ASSERT_EQ(state.getUnitSerial(), unit.getSerial());
        ASSERT_TRUE(test::waitUntil([&] { return reader->isConnected() || ! reader->isThreadRunning(); }));

        ASSERT_TRUE(program.waitFor([&] {
            sights.look();
            return unitsPageShown();
        }, 30000)) << program.pageClass() << ", " << program.idleText();
        // The presence timer has seen the unit open since its page came, and opened nothing again.
        const auto pageCame = juce::Time::currentTimeMillis();
        ASSERT_TRUE(program.waitFor([&] {
            sights.look();
            return presence.lastSeenTime.load() > pageCame;
        }));
        ASSERT_TRUE(program.unitTookEverythingQueued());
        sights.look();

        EXPECT_EQ(test::timesCommanded(unit, UnitCommand::askIdentity), 1);
        int identitiesLogged = 0;
        for (const auto& line : log.lines())
            identitiesLogged += line.startsWith("Corvane Device serial " + unit.getSerial() + " version") ? 1 : 0;
        EXPECT_EQ(identitiesLogged, 1) << log.lines().joinIntoString(" | ");

        juce::StringArray classes;
        for (const auto& shown : pages.shown)
            classes.add(shown.upToFirstOccurrenceOf(" ", false, false));
        const auto waiting = juce::String("IdleComponent \"") + ShellStateMachine::waitingText + "\"";
        if (family.editedByThisVersion)
        {
            EXPECT_EQ(classes, juce::StringArray("IdleComponent", page)) << pages.shown.joinIntoString(" / ");
            EXPECT_EQ(sights.seen, juce::StringArray(waiting, page)) << sights.seen.joinIntoString(" / ");
        }
        else
        {
            EXPECT_EQ(classes, juce::StringArray("IdleComponent")) << pages.shown.joinIntoString(" / ");
            EXPECT_EQ(sights.seen, juce::StringArray(waiting, "IdleComponent \"" + refusal + "\""))
                << sights.seen.joinIntoString(" / ");
        }
    }
}
} // namespace zavori
