#include "ShellTestSupport.h"

#include "editors/ZTComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::runMessageLoopUntil;
using test::RunningShell;

namespace
{
/** The last value the unit took for a row with [1, row, value]; -1 when none. */
int lastValue(const EmulatedUnit& unit, int row)
{
    int value = -1;
    for (const auto& report : unit.getReceivedReports())
        if (report.bytes[0] == 1 && report.bytes[1] == row)
            value = report.bytes[2];
    return value;
}

bool tookCommand(const EmulatedUnit& unit, int code)
{
    for (const auto& report : unit.getReceivedReports())
        if (report.bytes[0] == 4 && report.bytes[1] == code)
            return true;
    return false;
}
} // namespace

// The program itself, with an emulated Halvo: its editor page edits channel A, then channel B
// once its strip is clicked, and shows what is turned on the unit.
TEST(TwoChannelEditor, TheProgramEditsBothChannelsOfAHalvo)
{
    RunningShell shell;
    auto unit = shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(shell.waitForPage("ZTComponent")) << shell.pageClass() << " " << shell.idleText();
    auto* page = dynamic_cast<ZTComponent*>(shell.main().getPage());
    ASSERT_NE(page, nullptr);
    // The page's questions (channel, compare, solo, levels) have been answered.
    ASSERT_TRUE(runMessageLoopUntil([&] { return tookCommand(*unit, 26); }, 5000));
    auto& state = shell.controller().getUnitState();
    state.setStatusValue(0, -1);
    ASSERT_TRUE(runMessageLoopUntil([&] { return state.getStatusValue(0) != -1; }, 5000));

    page->powerAmpVolumeSlider->setValue(20.0, juce::sendNotificationSync);
    EXPECT_TRUE(runMessageLoopUntil([&] { return lastValue(*unit, 3) == 20; }, 5000));

    // A click on B's strip: the unit edits B, and the same knob now sends B's parameter.
    const auto at = juce::Point<float>(1500.0f, 850.0f) * page->scale;
    const auto now = juce::Time::getCurrentTime();
    page->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {},
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                     juce::MouseInputSource::defaultTiltY, page, page, now, at, now, 1, false));
    ASSERT_TRUE(runMessageLoopUntil([&] { return unit->getCurrentChannel() == 1; }, 5000));
    page->powerAmpVolumeSlider->setValue(25.0, juce::sendNotificationSync);
    EXPECT_TRUE(runMessageLoopUntil([&] { return lastValue(*unit, 67 + 3) == 25; }, 5000));
    EXPECT_EQ(lastValue(*unit, 3), 20);

    // A knob turned on the unit, on B, reaches the page.
    unit->setParameter(67 + 30, 13);
    EXPECT_TRUE(runMessageLoopUntil([&] { return page->compThresholdSlider->getValue() == -50.0; }, 5000));
    EXPECT_TRUE(page->showingChannelB);
}
} // namespace zavori
