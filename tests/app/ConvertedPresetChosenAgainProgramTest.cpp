#include "AssembledProgram.h"
#include "ShownPreset.h"
#include "support/UnitFamilies.h"

#include "data/ParameterTables.h"
#include "editors/FlowTestSupport.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

#include <optional>

namespace zavori
{
using test::AssembledProgram;

namespace
{
/** How often the unit was told to play preset `slot`. */
int timesToldToPlay(const EmulatedUnit& unit, int slot)
{
    int told = 0;
    for (const auto& r : unit.getReceivedReports())
        told += (r.bytes[0] == 1 && r.bytes[1] == PelkaParameter::setupPreset && r.bytes[2] == slot) ? 1 : 0;
    return told;
}

/** The text of the unit's slot `id` in the list of the preset box shown. */
juce::String listedText(SubMenuComboBox& box, int id)
{
    return box.getItemText(box.indexOfItemId(id));
}

/** A unit fresh from the factory, its Arcade preset 01 converted by SIMULATION and not saved: the
    editor shows, and calls the slot "S01" as the unit plays it. Gives the preset's name, or
    nothing (the failure said) when the program did not get there. */
std::optional<juce::String> convertSlotOne(AssembledProgram& program, UnitModel model)
{
    auto& unit = program.unit();
    if (! unit.getPreset(0).arcade())
    {
        ADD_FAILURE() << "slot 01 holds no Arcade preset";
        return std::nullopt;
    }
    if (! program.waitForPage(test::pageClassName(model, "ArcadeComponent")))
    {
        ADD_FAILURE() << "no Arcade page: " << program.pageClass();
        return std::nullopt;
    }
    if (! program.waitFor([&] { return test::presetBoxText(program).startsWith("A01 "); }))
    {
        ADD_FAILURE() << "a fresh start reads " << test::presetBoxText(program);
        return std::nullopt;
    }
    const auto name = test::presetBoxText(program).fromFirstOccurrenceOf(" ", false, false);

    test::NextDialog warning([](QuorleMessageWindow& window) { window.mRightButton->triggerClick(); });
    program.page<ArcadePage>()->convertButton->triggerClick();
    if (! program.waitForPage(test::pageClassName(model, "Component")))
    {
        ADD_FAILURE() << "no editor after the conversion: " << program.pageClass();
        return std::nullopt;
    }
    if (! program.waitFor([&] { return unit.getParameter(PelkaParameter::arcadeMode) == 0; }))
    {
        ADD_FAILURE() << "the unit was not put in simulation mode";
        return std::nullopt;
    }
    if (! program.waitFor([&] { return test::presetBoxText(program) == "S01 " + name; }))
    {
        ADD_FAILURE() << "the converted slot reads " << test::presetBoxText(program);
        return std::nullopt;
    }
    return name;
}
} // namespace

// Chosen again from the editor's preset box, the converted slot 01 plays as it is stored: the unit
// loads it again (also the player's changes not saved go), in Arcade mode, and the Arcade page's
// box and its list read "A01", as on a fresh start.
TEST(ConvertedPresetChosenAgainProgram, PlaysTheStoredPresetInItsModeWithItsLetter)
{
    for (const auto model : test::singleChannelModels())
    {
        const juce::String arcadePage = test::pageClassName(model, "ArcadeComponent");
        SCOPED_TRACE(arcadePage);
        AssembledProgram program({ UnitFamily::get(model).name });
        auto& unit = program.unit();
        const auto stored = unit.getPreset(0);
        const auto converted = convertSlotOne(program, model);
        ASSERT_TRUE(converted.has_value());
        const auto name = *converted;
        auto* editor = program.page<SimulationPage>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(listedText(*editor->presetComboBox, 1), "S01 " + name);

        // The player's change, not saved: chosen again, the slot drops it.
        unit.setParameter(PelkaParameter::reverbRoom, (stored.values[PelkaParameter::reverbRoom] + 1) % 8);
        ASSERT_TRUE(program.unitTookEverythingQueued());
        unit.clearLogs();

        auto& box = *editor->presetComboBox;
        box.fileChosen = false;
        selectIdWithChangeMessage(box, 1, juce::sendNotificationSync);
        ASSERT_TRUE(program.waitForPage(arcadePage)) << program.pageClass();
        EXPECT_TRUE(program.waitFor([&] { return test::presetBoxText(program) == "A01 " + name; }))
            << test::presetBoxText(program);
        EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(PelkaParameter::arcadeMode) == 1; }));
        ASSERT_TRUE(program.unitTookEverythingQueued());
        ASSERT_TRUE(test::deliverPostedMessages());
        EXPECT_EQ(timesToldToPlay(unit, 0), 1);
        EXPECT_EQ(unit.getParameter(PelkaParameter::reverbRoom), stored.values[PelkaParameter::reverbRoom]);
        EXPECT_EQ(program.pageClass(), arcadePage);
        EXPECT_EQ(test::presetBoxText(program), "A01 " + name);
        auto* arcade = program.page<ArcadePage>();
        ASSERT_NE(arcade, nullptr);
        EXPECT_EQ(listedText(*arcade->presetComboBox, 1), "A01 " + name);
    }
}

// The Arcade page shows (slot 02 chosen after the conversion) when the unit goes back to slot 01
// of itself, as its own preset knob does: it tells the slot, then the Arcade mode the stored
// preset plays in. The page's box and its list read "A01" again, whichever tick each report
// lands in.
TEST(ConvertedPresetChosenAgainProgram, ArcadePageShowsTheLetterOfTheModeTheUnitReports)
{
    for (const auto model : test::singleChannelModels())
    {
        const juce::String arcadePage = test::pageClassName(model, "ArcadeComponent");
        SCOPED_TRACE(arcadePage);
        AssembledProgram program({ UnitFamily::get(model).name });
        auto& unit = program.unit();
        ASSERT_TRUE(unit.getPreset(1).arcade());
        const auto converted = convertSlotOne(program, model);
        ASSERT_TRUE(converted.has_value());
        const auto name = *converted;

        auto& box = *program.page<SimulationPage>()->presetComboBox;
        box.fileChosen = false;
        selectIdWithChangeMessage(box, 2, juce::sendNotificationSync);
        ASSERT_TRUE(program.waitForPage(arcadePage)) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return test::presetBoxText(program).startsWith("A02 "); }))
            << test::presetBoxText(program);
        ASSERT_TRUE(program.unitTookEverythingQueued());
        ASSERT_TRUE(test::deliverPostedMessages());
        auto* arcade = program.page<ArcadePage>();
        ASSERT_NE(arcade, nullptr);
        EXPECT_EQ(listedText(*arcade->presetComboBox, 1), "S01 " + name);

        unit.playPreset(0);
        unit.setParameter(PelkaParameter::setupPreset, 0);
        unit.setParameter(PelkaParameter::arcadeMode, 1);
        ASSERT_TRUE(program.unitTookEverythingQueued());
        // A tick between the two reports takes the slot's old letter first: the editor may show
        // before the Arcade mode brings the Arcade page back.
        EXPECT_TRUE(program.waitFor([&] { return program.pageClass() == arcadePage && test::presetBoxText(program) == "A01 " + name; }))
            << program.pageClass() << " \"" << test::presetBoxText(program) << "\"";
        arcade = program.page<ArcadePage>();
        ASSERT_NE(arcade, nullptr);
        EXPECT_EQ(listedText(*arcade->presetComboBox, 1), "A01 " + name);
    }
}
} // namespace zavori
