// A preset manager's batch resets the first presets of the unit, the one it plays among them, and
// stops before its end: another unit is chosen. The batch's end and the unit's names that the
// page waits for went out before the unit did: the log counts the batch's requests.

#include "AssembledProgram.h"
#include "ManagerBatches.h"
#include "UnitSwitching.h"

#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::Manager;

// The batch has run to its end, the unit told so, and waits for the unit's preset names, which the
// unit holds back; another unit is chosen meanwhile. The batch is over (no notice); its line
// counts its requests.
TEST(StoppedPresetBatch, OneOverButForTheUnitsNamesIsCountedWhole)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka,halvo"));
    auto& pelka = program.unit(0);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass();
    test::ManagerOnScreen shown(program, Manager::presets, 6);
    ASSERT_TRUE(shown.ready);
    pelka.addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::drop, 100000, UnitMessage::presetName });
    test::ScopedLogCapture log;
    shown.eraseTheRows();
    auto* page = program.page<PresetManagerPage>();
    ASSERT_TRUE(program.waitFor([&] {
        return test::erasesTaken(pelka, Manager::presets) == 6 && page->mTransferQueue.isEmpty() && page->isBatchUnderWay();
    })) << shown.progress().first << " of " << shown.progress().second;

    ASSERT_TRUE(test::selectUnit(program, program.unit(1), test::UnitSwitch::deviceMenu, {}));
    ASSERT_TRUE(program.waitForPage("ZTPresetManager")) << program.pageClass();
    EXPECT_TRUE(log.contains("Preset manager: batch of 6 requests finished: its end went out; the unit went before its names "
                             "came back"))
        << log.lines().joinIntoString(" | ");
}
} // namespace zavori
