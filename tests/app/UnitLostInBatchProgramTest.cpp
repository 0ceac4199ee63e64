// A Pelka and a Halvo; the Pelka is unplugged in the middle of its preset manager's batch, the
// unit having taken one request more than it answered. The notice of the stopped batch names the
// Pelka, as the notice of a batch stopped by another unit's choice names its unit, and first shows
// over the Halvo's page, which comes as after any unit's going: the window shows no page of the
// Pelka's in between and does not stand waiting for the Halvo's mode. The log counts the requests
// the Pelka answered.

#include "AssembledProgram.h"
#include "ManagerBatches.h"
#include "UnitSwitching.h"

#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::Manager;

TEST(UnitLostInBatch, TheNoticeNamesTheUnitLostOverThePageOfTheUnitLeft)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka,halvo"));
    auto& pelka = program.unit(0);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass();
    constexpr int rows = 8, answered = 4;
    test::ManagerOnScreen shown(program, Manager::presets, rows);
    ASSERT_TRUE(shown.ready);

    // The Pelka takes its fifth erase and says nothing of it.
    test::holdTheAnswerAfter(pelka, answered);
    test::ScopedLogCapture log;
    shown.eraseTheRows();
    ASSERT_TRUE(program.waitFor([&] {
        return shown.progress() == std::make_pair(answered, rows) && test::erasesTaken(pelka, Manager::presets) == answered + 1;
    })) << shown.progress().first << " of " << shown.progress().second;

    const auto named = "The connection with the Corvane Pelka - " + pelka.getSerial() + " was lost.\nThe transfer has been stopped.";
    ASSERT_EQ(test::connectionLostText(pelka), named);
    test::StoppedBatchNotice notice(program, "ZTPresetManager", named);
    test::PagesShownFirst pages(program);
    pelka.unplug();
    ASSERT_TRUE(program.waitFor([&] { return notice.closed; }, test::StoppedBatchNotice::giveUpMs + 5000))
        << notice.describe() << ", page " << program.pageClass() << " | " << log.lines().joinIntoString(" | ");
    EXPECT_TRUE(notice.cameWithLaterPage()) << notice.describe();
    EXPECT_EQ(program.controller().getUnitState().getUnitSerial(), program.unit(1).getSerial());
    EXPECT_EQ(pages.afterIdle(), juce::StringArray { "ZTPresetManager" }) << pages.shown.joinIntoString(", ");

    for (const auto& line : log.lines())
        EXPECT_FALSE(line.contains("the mode it plays has not come")) << line;
    EXPECT_TRUE(log.contains("Preset manager: batch of " + juce::String(rows) + " requests stopped at " + juce::String(answered)
                             + ", request " + juce::String(answered + 1) + " sent and not answered: "
                             + named.replaceCharacter('\n', ' ')))
        << log.lines().joinIntoString(" | ");
}
} // namespace zavori
