// A preset manager's batch resets the first presets of the unit, the one it plays among them, and
// stops before its end: another unit is chosen, or the unit is unplugged. The unit had reset the
// slot it plays and went on playing the slot's old values, as it does until it is told to play
// the slot again, which the batch does at its end. Back again, it is told so before anything is
// read of it: it plays what the slot now holds, and the pages show that (the editor, "S01"), as
// after the batch run to its end. The batch's end and the unit's names that the page waits for
// went out before the unit did: the log counts the batch's requests.

#include "AssembledProgram.h"
#include "ManagerBatches.h"
#include "ShownPreset.h"
#include "UnitSwitching.h"

#include "data/ParameterTables.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::Manager;
using test::presetBoxText;

namespace
{
enum class Road
{
    /** The Device menu to the other unit, the notice closed over its page, then back. */
    pickedAgain,
    /** Unplugged, the notice closed, plugged back in. */
    unplugged
};

struct PlayedSlotCase
{
    const char* units;
    Road road;
};

std::string playedSlotCaseName(const ::testing::TestParamInfo<PlayedSlotCase>& info)
{
    const auto first = juce::String(info.param.units).upToFirstOccurrenceOf(",", false, false);
    return (first + (info.param.road == Road::pickedAgain ? "_PickedAgain" : "_Unplugged")).toStdString();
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

/** Closes, as the player does, the first notice with that text, whatever loop runs it. */
struct NoticeCloser : private juce::Timer
{
    explicit NoticeCloser(juce::String noticeText) : text(std::move(noticeText)) { startTimer(10); }
    void timerCallback() override
    {
        auto* alert = dynamic_cast<CorvaneAlertWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
        if (alert == nullptr || ! alert->isShowing() || ! alert->getMessageLabel().getText().contains(text))
            return;
        if (auto* ok = alert->getButton("Ok"))
        {
            stopTimer();
            ok->triggerClick();
            closed = true;
        }
    }
    juce::String text;
    bool closed = false;
};

/** Watches the pages the window shows, one after the other. */
struct PagesShown : private juce::Timer
{
    explicit PagesShown(AssembledProgram& p) : program(p) { startTimer(5); }
    void timerCallback() override
    {
        const auto shown = program.pageClass();
        if (classes.isEmpty() || classes[classes.size() - 1] != shown)
            classes.add(shown);
    }
    AssembledProgram& program;
    juce::StringArray classes;
};

class StoppedResetOfThePlayedSlot : public ::testing::TestWithParam<PlayedSlotCase>
{
};
} // namespace

TEST_P(StoppedResetOfThePlayedSlot, TheUnitPlaysTheSlotAgainWhenItIsBack)
{
    const auto c = GetParam();
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows(c.units));
    auto& first = program.unit(0);
    const auto model = first.getFamily().model;
    const bool twoChannel = test::isTwoChannel(model);
    const int modeRow = twoChannel ? ZTParameter::arcadeMode : PelkaParameter::arcadeMode;
    const auto editor = test::pageClassName(model, "Component");
    const auto arcade = test::pageClassName(model, "ArcadeComponent");
    const auto manager = test::pageClassName(model, "PresetManager");
    // The unit plays its first preset, an Arcade one.
    auto played = first.getPreset(0);
    played.values[(size_t) modeRow] = 1;
    first.setPreset(0, played);
    first.playPreset(0);
    ASSERT_TRUE(program.waitForPage(arcade)) << program.pageClass();

    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage(manager)) << program.pageClass();
    test::ManagerOnScreen shown(program, Manager::presets, 6);
    ASSERT_TRUE(shown.ready);
    test::holdTheAnswerAfter(first, 2);
    shown.eraseTheRows();
    ASSERT_TRUE(program.waitFor([&] { return test::erasesTaken(first, Manager::presets) == 3; }));
    // The slot is empty; the unit plays what it held.
    ASSERT_EQ(first.getParameter(modeRow), 1);

    const auto before = first.getReceivedReports().size();
    if (c.road == Road::pickedAgain)
    {
        auto& second = program.unit(1);
        test::StoppedBatchNotice notice(program, test::pageClassName(second.getFamily().model, "PresetManager"),
                                        "Another Corvane device was selected.");
        ASSERT_TRUE(test::selectUnit(program, second, test::UnitSwitch::deviceMenu, {}));
        ASSERT_TRUE(program.waitFor([&] { return notice.closed; }, test::StoppedBatchNotice::giveUpMs + 5000)) << notice.describe();
        ASSERT_TRUE(test::selectUnit(program, first, test::UnitSwitch::deviceMenu, {}));
    }
    else
    {
        NoticeCloser notice(test::connectionLostText);
        first.unplug();
        ASSERT_TRUE(program.waitFor([&] { return notice.closed && program.pageClass() == "IdleComponent"; })) << program.pageClass();
        first.replug();
    }

    // Back: the manager the player asked for shows again; the player closes it.
    PagesShown pages(program);
    ASSERT_TRUE(test::waitForPageOfUnitSelected(program, manager)) << program.pageClass();
    ASSERT_TRUE(program.waitFor([&] { return program.page<PresetManagerPage>()->mCloseButton->isEnabled(); }));
    test::clickByTrigger(*program.page<PresetManagerPage>()->mCloseButton);
    ASSERT_TRUE(program.waitFor([&] { return program.pageClass() == editor && presetBoxText(program).startsWith("S01"); }))
        << program.pageClass() << " \"" << presetBoxText(program) << "\"";
    EXPECT_FALSE(pages.classes.contains(arcade)) << pages.classes.joinIntoString(", ");
    EXPECT_EQ(first.getParameter(modeRow), 0);
    EXPECT_EQ(slotChoicesTaken(first, 0, before), 1);
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, StoppedResetOfThePlayedSlot,
                         ::testing::Values(PlayedSlotCase { "pelka,halvo", Road::pickedAgain },
                                           PlayedSlotCase { "halvo,pelka", Road::pickedAgain },
                                           PlayedSlotCase { "drx", Road::unplugged }),
                         playedSlotCaseName);

// The same batch stopped by an unplugging, and the unit turned by hand to its preset 08, an Arcade
// one, while away: on its return it plays another preset than the slot it was owed, which is
// dropped with a line in the log. It is not told to play slot 01; it goes on with preset 08, and
// the pages show that ("A08" on the Arcade page once the manager is closed). The Halvo is plugged
// back in the same way.
TEST(StoppedResetOfThePlayedSlotTurnedAway, TheUnitBackOnAnotherPresetIsNotToldToPlayTheSlot)
{
    for (const char* units : { "drx", "halvo" })
    {
        SCOPED_TRACE(units);
        AssembledProgram program(AssembledProgram::withoutWelcomeWindows(units));
        auto& unit = program.unit(0);
        const auto model = unit.getFamily().model;
        const bool twoChannel = test::isTwoChannel(model);
        const int modeRow = twoChannel ? ZTParameter::arcadeMode : PelkaParameter::arcadeMode;
        const auto arcade = test::pageClassName(model, "ArcadeComponent");
        const auto manager = test::pageClassName(model, "PresetManager");
        auto played = unit.getPreset(0);
        played.values[(size_t) modeRow] = 1;
        unit.setPreset(0, played);
        auto turnedTo = unit.getPreset(7);
        turnedTo.values[(size_t) modeRow] = 1;
        if (twoChannel)
            turnedTo.values[(size_t) (ZTParameter::arcadeLink + twoChannelStride)] = 0;
        unit.setPreset(7, turnedTo);
        unit.playPreset(0);
        ASSERT_TRUE(program.waitForPage(arcade)) << program.pageClass();

        program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
        ASSERT_TRUE(program.waitForPage(manager)) << program.pageClass();
        test::ManagerOnScreen shown(program, Manager::presets, 6);
        ASSERT_TRUE(shown.ready);
        test::holdTheAnswerAfter(unit, 2);
        shown.eraseTheRows();
        ASSERT_TRUE(program.waitFor([&] { return test::erasesTaken(unit, Manager::presets) == 3; }));

        test::ScopedLogCapture log;
        const auto before = unit.getReceivedReports().size();
        {
            NoticeCloser notice(test::connectionLostText);
            unit.unplug();
            ASSERT_TRUE(program.waitFor([&] { return notice.closed && program.pageClass() == "IdleComponent"; })) << program.pageClass();
        }
        unit.playPreset(7);
        unit.replug();

        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, manager)) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return program.page<PresetManagerPage>()->mCloseButton->isEnabled(); }));
        test::clickByTrigger(*program.page<PresetManagerPage>()->mCloseButton);
        ASSERT_TRUE(program.waitFor([&] { return program.pageClass() == arcade && presetBoxText(program).startsWith("A08"); }))
            << program.pageClass() << " \"" << presetBoxText(program) << "\"";
        ASSERT_TRUE(program.unitTookEverythingQueued(0));
        EXPECT_EQ(slotChoicesTaken(unit, 0, before), 0);
        EXPECT_EQ(unit.getParameter(twoChannel ? ZTParameter::setupPreset : PelkaParameter::setupPreset), 7);
        EXPECT_EQ(unit.getParameter(modeRow), 1);
        EXPECT_TRUE(log.contains("The unit " + unit.getSerial()
                                 + " plays its preset 8, not its preset 1 as when it came to be owed to play its preset 1 again: "
                                   "that is dropped"))
            << log.lines().joinIntoString(" | ");
    }
}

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
