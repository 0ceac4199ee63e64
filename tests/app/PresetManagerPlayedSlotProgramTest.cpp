// The preset manager changes the slot the unit plays, in the running program: a preset copied or
// moved onto it, a file loaded into it, the slot reset. Back from the manager, the unit plays what
// the slot now holds, and the page that shows (the arcade page or the simulation editor) and the
// preset box's letter ("A" or "S") are those of that preset, from the first page shown on.

#include "AssembledProgram.h"
#include "ShownPreset.h"

#include "data/DualPreset.h"
#include "data/SinglePreset.h"
#include "editors/FlowTestSupport.h"
#include "editors/PelkaArcadeComponent.h"
#include "managers/FolderTree.h"
#include "managers/PresetManagerPage.h"
#include "support/UnitFamilies.h"
#include "widgets/CorvaneListBox.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::presetBoxText;

namespace
{
enum class Gesture { copy, move, load, reset };

struct Step
{
    const char* what;
    Gesture gesture;
    /** The unit row (slot) copied or moved onto row 01; a loaded file's mode. */
    int sourceSlot;
    bool arcade;
};

struct Family
{
    const char* units;
    UnitModel model;
    const char* editor;
    const char* arcadePage;
    const char* manager;
    /** The row of the unit's arcade mode: the single-channel "Arcade Mode", the Halvo's channel A. */
    int modeRow;
    std::vector<Step> steps;
};

juce::File writePresetFile(const juce::File& file, UnitModel model, bool arcade)
{
    if (test::isTwoChannel(model))
    {
        DualPresetSource source;
        source.values[0][ZTParameter::arcadeMode] = arcade ? 1 : 0;
        DualPresetWriteSettings settings;
        settings.unit.deviceType = DeviceType::halvo;
        settings.unit.firmwareMajor = 4;
        settings.arcadePreset = arcade;
        EXPECT_TRUE(writeDualPresetXml(file, source, settings));
        return file;
    }
    SinglePreset preset;
    PresetUnitInfo pelka;
    pelka.deviceType = DeviceType::pelka;
    pelka.firmwareMajor = 3;
    pelka.firmwareMinor = 11;
    preset.initFromUnit(pelka, arcade ? 1 : 0);
    preset.setValue(PelkaParameter::arcadeMode, arcade ? 1 : 0);
    EXPECT_TRUE(preset.writeFile(file));
    return file;
}

/** Opens the preset manager, runs the gesture onto unit row 01 (slot 0), waits until the batch is
    over as the player sees it (the list names the new preset, the wait overlay has gone) and,
    unless told otherwise, closes the manager. */
::testing::AssertionResult runInPresetManager(AssembledProgram& program, const Family& family, const Step& step,
                                              bool closeAfter = true)
{
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    if (! program.waitForPage(family.manager))
        return ::testing::AssertionFailure() << "no preset manager: " << program.pageClass();
    auto& page = *program.page<PresetManagerPage>();
    auto& list = *page.mUnitList;
    if (! program.waitFor([&] { return list.items.size() > step.sourceSlot && list.isEnabled(); }))
        return ::testing::AssertionFailure() << "the unit list never came";

    auto& unit = program.unit();
    const auto fileName = step.arcade ? "ARC SOUND" : "SIM SOUND";
    const auto expectedName = step.gesture == Gesture::load ? juce::String(fileName)
                              : step.gesture == Gesture::reset ? juce::String()
                                                               : unit.getPreset(step.sourceSlot).name;
    test::AlertAnswers yes("Yes");
    list.deselectAllRows();
    switch (step.gesture)
    {
        case Gesture::copy:
        case Gesture::move:
            list.selectRow(step.sourceSlot);
            list.dropRow = 0;
            list.insertMode = step.gesture == Gesture::move;
            list.itemDropped({ "rows", &list, { 10, 10 } });
            break;
        case Gesture::load:
        {
            const auto file = writePresetFile(program.controller().getSettings().presetFolder.getChildFile(juce::String(fileName) + ".top"),
                                              family.model, step.arcade);
            page.mFileBrowser->refresh();
            auto* tree = page.getFileTree();
            if (! program.waitFor([&] { return tree->getNumRowsInTree() > 0; }))
                return ::testing::AssertionFailure() << "the folder tree stayed empty";
            tree->setSelectedFile(file);
            if (! program.waitFor([&] { return page.mSelectedItems.size() == 1; }))
                return ::testing::AssertionFailure() << "the file was not selected";
            list.dropRow = 0;
            list.insertMode = false;
            list.dragFromSelf = false;
            list.dropped = true;
            break;
        }
        case Gesture::reset:
            list.selectRow(0);
            page.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &list);
            break;
    }

    // The batch is over once the unit's slot 0 holds the new preset, the list names it and the
    // wait overlay has gone.
    if (! program.waitFor([&] {
            return unit.getPreset(0).name == expectedName && list.items[0].name.trim() == expectedName.trim()
                   && page.mTransferQueue.isEmpty() && list.isEnabled() && ! program.main().getWaitOverlay()->isVisible();
        }))
        return ::testing::AssertionFailure() << "the batch did not end: row 01 \"" << list.items[0].name << "\", the unit's \""
                                             << unit.getPreset(0).name << "\", expected \"" << expectedName << "\", answered "
                                             << yes.titles.joinIntoString(", ");
    if (unit.getPreset(0).arcade() != step.arcade)
        return ::testing::AssertionFailure() << "the unit's slot 0 holds the wrong preset for the step";
    if (closeAfter)
        page.mCloseButton->triggerClick();
    return ::testing::AssertionSuccess();
}

/** The walk over one family: each step one gesture onto row 01 in the preset manager, then back
    to the unit's page. */
void walk(const Family& family)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows(family.units));
    auto& unit = program.unit();
    const bool singleChannel = ! test::isTwoChannel(family.model);
    if (! singleChannel)
    {
        auto preset = unit.getPreset(2);
        preset.values[ZTParameter::arcadeMode] = 1;
        unit.setPreset(2, preset);
    }

    test::NextDialog warning([](QuorleMessageWindow& window) { window.mRightButton->triggerClick(); });
    if (singleChannel)
    {
        // The factory's preset 01 is an arcade preset: converted, it plays as a simulation one.
        ASSERT_TRUE(program.waitForPage(family.arcadePage)) << program.pageClass();
        program.page<PelkaArcadeComponent>()->convertButton->triggerClick();
    }
    ASSERT_TRUE(program.waitForPage(family.editor)) << program.pageClass();
    ASSERT_TRUE(program.waitFor([&] { return presetBoxText(program).startsWith("S01 "); })) << presetBoxText(program);

    for (const auto& step : family.steps)
    {
        SCOPED_TRACE(step.what);
        test::PagesShown shown(program);
        ASSERT_TRUE(runInPresetManager(program, family, step));
        const juce::String expected = step.arcade ? family.arcadePage : family.editor;
        ASSERT_TRUE(program.waitForPage(expected)) << shown.pages.joinIntoString(", ");
        // The unit plays slot 0 as it holds it now, and everything it reports has come.
        EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(family.modeRow) == (step.arcade ? 1 : 0); }))
            << unit.getParameter(family.modeRow);
        ASSERT_TRUE(program.unitTookEverythingQueued());
        ASSERT_TRUE(program.waitFor([&] { return program.main().isStateTimerResting(); }));
        EXPECT_TRUE(program.tableHoldsPlayingPreset());

        EXPECT_EQ(shown.pages.joinIntoString(", "), juce::String(family.manager) + ", " + expected);
        EXPECT_EQ(program.pageClass(), expected);
        const auto name = program.controller().getUnitState().getUnitPresetName(0);
        EXPECT_EQ(presetBoxText(program).trimEnd(), ((step.arcade ? "A01 " : "S01 ") + name).trimEnd());
        EXPECT_EQ(program.controller().getUnitState().mbArcadeMode.load(), step.arcade);
    }
}
} // namespace

// A reset slot has no name. The Pelka plays its reset slot 01; Page Down goes to the Halvo, Page
// Up back: the Pelka opens again as for a named preset, on the preset manager still asked for,
// and once the manager is closed on the editor of the slot's simulation mode.
TEST(PresetManagerPlayedSlotInProgram, APelkaPlayingItsResetSlotOpensAgainAfterAnotherUnit)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka,halvo"));
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    const Family pelka { "pelka,halvo", UnitModel::pelka, "PelkaComponent", "PelkaArcadeComponent", "PelkaPresetManager",
                         PelkaParameter::arcadeMode, {} };
    ASSERT_TRUE(runInPresetManager(program, pelka, { "the slot reset", Gesture::reset, 0, false }, false));

    const auto press = [&](int key) { program.main().keyPressed(juce::KeyPress(key), &program.main()); };
    press(juce::KeyPress::pageDownKey);
    ASSERT_TRUE(program.waitForPage("ZTPresetManager")) << program.pageClass();
    press(juce::KeyPress::pageUpKey);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass() << ", \"" << program.idleText() << "\"";
    auto& list = *program.page<PresetManagerPage>()->mUnitList;
    ASSERT_TRUE(program.waitFor([&] { return list.items.size() == 128 && list.isEnabled(); }));
    EXPECT_EQ(list.items[0].name.trim(), "");

    test::PagesShown shown(program);
    program.page<PresetManagerPage>()->mCloseButton->triggerClick();
    ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
    EXPECT_TRUE(program.waitFor([&] { return presetBoxText(program).trimEnd() == "S01"; })) << presetBoxText(program);
    EXPECT_EQ(shown.pages.joinIntoString(", "), "PelkaComponent");
    EXPECT_FALSE(program.controller().getUnitState().mbArcadeMode.load());
}

// Preset 01, an arcade preset, converted to a simulation preset; then one gesture after another
// onto row 01, each turning the played preset's mode.
TEST(PresetManagerPlayedSlotInProgram, APelkaShowsThePageOfThePresetItPlays)
{
    walk({ "pelka", UnitModel::pelka, "PelkaComponent", "PelkaArcadeComponent", "PelkaPresetManager", PelkaParameter::arcadeMode,
           {
               { "an arcade preset copied", Gesture::copy, 2, true },
               { "a simulation preset copied", Gesture::copy, AssembledProgram::firstSimulationPreset, false },
               { "an arcade file loaded", Gesture::load, 0, true },
               { "the slot reset", Gesture::reset, 0, false },
               { "an arcade preset moved", Gesture::move, 1, true },
           } });
}

// A Halvo plays in arcade mode through channel A's parameter 66; slot 2 holds an arcade preset.
TEST(PresetManagerPlayedSlotInProgram, AHalvoShowsThePageOfThePresetItPlays)
{
    walk({ "halvo", UnitModel::halvo, "ZTComponent", "ZTArcadeComponent", "ZTPresetManager", ZTParameter::arcadeMode,
           {
               { "an arcade preset copied", Gesture::copy, 2, true },
               { "a simulation preset moved", Gesture::move, 5, false },
               { "an arcade file loaded", Gesture::load, 0, true },
               { "the slot reset", Gesture::reset, 0, false },
           } });
}
} // namespace zavori
