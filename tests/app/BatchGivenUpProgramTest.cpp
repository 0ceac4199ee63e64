// A single Pelka on its Arcade preset 01; a manager erases the first rows of its list (the
// preset manager its presets, the played one among them; the memory manager its first user
// bank). The unit takes the fifth erase and stops answering altogether: after its time the batch
// gives up and says so. Then the unit answers again. It is told the end of the batch that gave up
// on it and asked for its lists, values and preset names, as its opening asks: the manager's list
// shows what the unit holds, and after QUIT the page is that of what the unit plays now (the
// preset manager: the editor over the empty slot 01, no longer the Arcade page "A01").

#include "AssembledProgram.h"
#include "ManagerBatches.h"
#include "ShownPreset.h"

#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::Manager;
using test::presetBoxText;

namespace
{
/** The unit's requests [code, argument] taken from report `from` on, in order. */
std::vector<std::pair<int, int>> requestsTaken(const EmulatedUnit& unit, size_t from)
{
    std::vector<std::pair<int, int>> taken;
    const auto reports = unit.getReceivedReports();
    for (size_t i = from; i < reports.size(); ++i)
        if (reports[i].bytes[0] == HostReportKind::command)
            taken.emplace_back(reports[i].bytes[1], reports[i].bytes[2]);
    return taken;
}

/** Where the request [code, argument] (argument -1: any) comes in the requests; -1 when it does not. */
int placeOf(const std::vector<std::pair<int, int>>& requests, int code, int argument = -1)
{
    for (size_t i = 0; i < requests.size(); ++i)
        if (requests[i].first == code && (argument < 0 || requests[i].second == argument))
            return (int) i;
    return -1;
}

class BatchGivenUp : public ::testing::TestWithParam<Manager>
{
};
} // namespace

TEST_P(BatchGivenUp, TheUnitAnsweringAgainIsAskedWhatItHolds)
{
    const auto manager = GetParam();
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka"));
    auto& pelka = program.unit();
    constexpr int rows = 8, answered = 4;
    if (manager == Manager::memory)
        for (int slot = 0; slot < rows; ++slot)
            pelka.setUserImpulse(0, slot, "Impulse " + juce::String(slot + 1));
    ASSERT_TRUE(program.waitFor([&] {
        return program.pageClass() == "PelkaArcadeComponent" && presetBoxText(program).startsWith("A01");
    })) << program.pageClass() << " \"" << presetBoxText(program) << "\"";
    program.chooseMenuItem(MainComponent::managersMenu,
                           manager == Manager::memory ? MainComponent::memoryManagerItem : MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage(manager == Manager::memory ? "PelkaImpulseManager" : "PelkaPresetManager"));
    test::ManagerOnScreen shown(program, manager, rows);
    ASSERT_TRUE(shown.ready);

    // The fifth erase is taken, and from then on the unit says nothing.
    test::holdTheAnswerAfter(pelka, answered);
    shown.eraseTheRows();
    ASSERT_TRUE(program.waitFor([&] {
        return shown.progress() == std::make_pair(answered, rows) && test::erasesTaken(pelka, manager) == answered + 1;
    })) << shown.progress().first << " of " << shown.progress().second;
    pelka.setSilent(true);
    ASSERT_NE(test::namesOnTheUnit(pelka, manager), shown.rowNames());

    test::ScopedLogCapture log;
    {
        test::AlertAnswers ok("Ok");
        ASSERT_TRUE(program.waitFor([&] { return ! ok.messages.isEmpty() && ! shown.isBatchUnderWay(); }, 40000))
            << shown.progress().first << " of " << shown.progress().second;
        EXPECT_EQ(ok.messages, juce::StringArray { "Your Corvane device did not answer.\nThe transfer has been stopped." });
    }
    ASSERT_TRUE(program.waitFor([&] { return shown.closeButton()->isEnabled(); }));
    const auto before = pelka.getReceivedReports().size();

    pelka.setSilent(false);
    ASSERT_TRUE(program.waitFor([&] { return shown.rowNames() == test::namesOnTheUnit(pelka, manager); }))
        << shown.rowNames().joinIntoString(", ") << " | the unit: " << test::namesOnTheUnit(pelka, manager).joinIntoString(", ")
        << " | " << log.lines().joinIntoString(" | ");
    // The batch's end first, then, once the unit has answered it, what the unit's opening asks.
    const auto asked = requestsTaken(pelka, before);
    const int end = placeOf(asked, UnitCommand::reinitialise);
    ASSERT_GE(end, 0);
    for (const auto& [code, argument] : std::vector<std::pair<int, int>> { { UnitCommand::askList, UnitList::all },
                                                                            { UnitCommand::askPresetNames, -1 },
                                                                            { UnitCommand::askPresetValues, -1 },
                                                                            { UnitCommand::askUnitWideValues, -1 } })
        EXPECT_GT(placeOf(asked, code, argument), end) << "[" << code << "]";
    EXPECT_TRUE(log.contains("Corvane Device serial " + pelka.getSerial() + " answers again: asked for its lists, values and "
                             "preset names"))
        << log.lines().joinIntoString(" | ");

    test::clickByTrigger(*shown.closeButton());
    if (manager == Manager::presets)
    {
        ASSERT_TRUE(program.waitFor([&] {
            return program.pageClass() == "PelkaComponent" && presetBoxText(program).startsWith("S01");
        })) << program.pageClass() << " \"" << presetBoxText(program) << "\"";
        EXPECT_EQ(pelka.getParameter(PelkaParameter::arcadeMode), 0);
    }
    else
    {
        ASSERT_TRUE(program.waitFor([&] {
            return program.pageClass() == "PelkaArcadeComponent" && presetBoxText(program).startsWith("A01");
        })) << program.pageClass() << " \"" << presetBoxText(program) << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(BothManagers, BatchGivenUp, ::testing::Values(Manager::presets, Manager::memory),
                         [](const ::testing::TestParamInfo<Manager>& info) {
                             return std::string(info.param == Manager::memory ? "MemoryManager" : "PresetManager");
                         });
} // namespace zavori
