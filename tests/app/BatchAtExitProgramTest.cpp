// The program's way out in the middle of a manager's batch that changed what the unit plays: the
// preset manager erasing the slot the unit plays, the memory manager erasing the user impulse the
// unit's preset plays. The unit goes on with what it played until it is told to play its slot
// again, which the batch does at its end: the way out tells it once, before the unit is let go,
// or the log says it could not.

#include "AssembledProgram.h"
#include "ManagerBatches.h"

#include "data/ParameterTables.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::Manager;

namespace
{
struct ExitCase
{
    const char* units;
    Manager manager;
    /** File > Exit, else the window's close button. */
    bool exitMenu;
};

std::string exitCaseName(const ::testing::TestParamInfo<ExitCase>& info)
{
    return juce::String(info.param.units).toStdString() + (info.param.manager == Manager::presets ? "_PresetManager" : "_MemoryManager")
           + (info.param.exitMenu ? "_Exit" : "_CloseButton");
}

/** The unit told to play its preset `slot` since report `from`: a single-channel unit by its
    preset row, a two-channel unit by [101, slot]. */
int slotChoicesTaken(const EmulatedUnit& unit, int slot, size_t from)
{
    const auto reports = unit.getReceivedReports();
    int n = 0;
    for (size_t i = from; i < reports.size(); ++i)
    {
        const auto& r = reports[i].bytes;
        n += unit.getFamily().twoChannel ? r[0] == HostReportKind::command && r[1] == UnitCommand::selectPreset && r[2] == slot
                                         : r[0] == HostReportKind::parameter && r[1] == PelkaParameter::setupPreset && r[2] == slot;
    }
    return n;
}

/** The program on the unit's manager, its batch of 6 erases held at the third, which has reached
    the unit: the unit plays its first preset, whose slot the preset manager's batch erases first
    (an Arcade preset there); the memory manager's erases the first user impulse of the first
    bank, which that preset plays. */
struct HeldBatch
{
    explicit HeldBatch(const ExitCase& c) : program(AssembledProgram::withoutWelcomeWindows(c.units)), manager(c.manager)
    {
        auto& unit = program.unit();
        const auto model = unit.getFamily().model;
        const bool twoChannel = test::isTwoChannel(model);
        modeRow = twoChannel ? ZTParameter::arcadeMode : PelkaParameter::arcadeMode;
        auto played = unit.getPreset(0);
        // A single-channel Arcade page plays no user impulse: the memory manager's case plays it
        // on the editor.
        played.values[(size_t) modeRow] = manager == Manager::presets ? 1 : 0;
        if (manager == Manager::memory)
        {
            played.values[(size_t) (twoChannel ? ZTParameter::simuMode : PelkaParameter::simuMode)] =
                twoChannel ? cabinetSourceValue(ZTCabinetSource::unitImpulse) : cabinetSourceValue(PelkaCabinetSource::unitImpulseBank0);
            played.values[(size_t) (twoChannel ? ZTParameter::wave : PelkaParameter::wave0)] = 0;
            for (int slot = 0; slot < 8; ++slot)
                unit.setUserImpulse(0, slot, "Impulse " + juce::String(slot + 1));
        }
        unit.setPreset(0, played);
        unit.playPreset(0);
        const auto& table = program.controller().getUnitState();
        const auto tableHolds = [&](int row) { return table.isRowGiven(row) && table.getParameterEntryAt(row).value == played.values[(size_t) row]; };
        const int sourceRow = twoChannel ? ZTParameter::simuMode : PelkaParameter::simuMode;
        const int slotRow = twoChannel ? ZTParameter::wave : PelkaParameter::wave0;
        if (! program.waitForPage(test::pageClassName(model, manager == Manager::presets ? "ArcadeComponent" : "Component"))
            || ! program.waitFor([&] { return tableHolds(modeRow) && tableHolds(sourceRow) && tableHolds(slotRow); }))
        {
            why = "no page with the preset's values: " + program.pageClass();
            for (const int row : { modeRow, sourceRow, slotRow })
                why << ", row " << row << " " << (table.isRowGiven(row) ? "" : "not given ") << table.getParameterEntryAt(row).value
                    << " for " << played.values[(size_t) row];
            return;
        }
        program.chooseMenuItem(MainComponent::managersMenu,
                               manager == Manager::memory ? MainComponent::memoryManagerItem : MainComponent::presetManagerItem);
        if (! program.waitForPage(test::pageClassName(model, manager == Manager::memory ? "ImpulseManager" : "PresetManager")))
        {
            why = "no manager: " + program.pageClass();
            return;
        }
        test::ManagerOnScreen shown(program, manager, 6);
        if (! shown.ready)
        {
            why = "the manager's list is not ready";
            return;
        }
        test::holdTheAnswerAfter(unit, 2);
        shown.eraseTheRows();
        ready = program.waitFor([&] { return test::erasesTaken(unit, manager) == 3 && shown.progress() == std::make_pair(2, 6); });
        if (! ready)
            why = "the batch is at " + juce::String(shown.progress().first) + " of " + juce::String(shown.progress().second) + ", "
                  + juce::String(test::erasesTaken(unit, manager)) + " erases taken";
    }

    AssembledProgram program;
    Manager manager;
    int modeRow = 0;
    bool ready = false;
    juce::String why;
};

class BatchAtExit : public ::testing::TestWithParam<ExitCase>
{
};
} // namespace

// File > Exit or the close button while the batch waits: the batch stops with its line, and the
// unit is told once to play its preset 01 again (now empty, or playing the bank's new first
// impulse) before the program lets it go; the log says so.
TEST_P(BatchAtExit, TheUnitIsToldOnceToPlayItsPresetAgainBeforeItIsLetGo)
{
    const auto c = GetParam();
    HeldBatch batch(c);
    ASSERT_TRUE(batch.ready) << batch.why;
    auto& program = batch.program;
    // The unit outlives the program.
    const auto emulated = program.controller().getEmulatedUnits();
    auto& unit = program.unit();
    const auto before = unit.getReceivedReports().size();

    test::ScopedLogCapture log;
    if (c.exitMenu)
        program.chooseMenuItem(MainComponent::fileMenu, MainComponent::exitItem);
    else
        program.window().closeButtonPressed();
    ASSERT_EQ(program.quitRequests(), 1);
    program.getLifetime().shutdown();

    EXPECT_EQ(slotChoicesTaken(unit, 0, before), 1);
    const juce::String manager = c.manager == Manager::memory ? "Memory manager" : "Preset manager";
    EXPECT_TRUE(log.contains(manager + ": batch of 6 requests stopped at 3: the program is leaving")) << log.lines().joinIntoString(" | ");
    EXPECT_TRUE(log.contains("The unit " + unit.getSerial() + " was told to play its preset 1 again as the program ended"))
        << log.lines().joinIntoString(" | ");
    // The erased slot holds nothing of the Arcade preset it held.
    if (c.manager == Manager::presets)
    {
        EXPECT_EQ(unit.getParameter(batch.modeRow), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothManagers, BatchAtExit,
                         ::testing::Values(ExitCase { "pelka", Manager::presets, true }, ExitCase { "halvo", Manager::presets, false },
                                           ExitCase { "drx", Manager::memory, false }, ExitCase { "halvo", Manager::memory, true }),
                         exitCaseName);

// The unit is unplugged as the program leaves: it cannot be told, and the log says so.
TEST(BatchAtExitUnplugged, TheLogSaysTheUnitWasNotTold)
{
    HeldBatch batch({ "pelka", Manager::presets, true });
    ASSERT_TRUE(batch.ready) << batch.why;
    auto& program = batch.program;
    const auto emulated = program.controller().getEmulatedUnits();
    auto& unit = program.unit();
    const auto before = unit.getReceivedReports().size();

    test::ScopedLogCapture log;
    program.chooseMenuItem(MainComponent::fileMenu, MainComponent::exitItem);
    unit.unplug();
    program.getLifetime().shutdown();

    EXPECT_EQ(slotChoicesTaken(unit, 0, before), 0);
    EXPECT_TRUE(log.contains("The unit " + unit.getSerial() + " was not told to play its preset 1 again before the program ended"))
        << log.lines().joinIntoString(" | ");
}
} // namespace zavori
