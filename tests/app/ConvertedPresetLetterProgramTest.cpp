#include "AssembledProgram.h"
#include "ShownPreset.h"
#include "support/UnitFamilies.h"

#include "data/ParameterTables.h"
#include "editors/FlowTestSupport.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

namespace
{
/** What the preset box's list says of the unit's slot 01. */
juce::String slotOneItem(AssembledProgram& program)
{
    if (auto* editor = program.page<SimulationPage>())
        return editor->presetComboBox->getItemText(editor->presetComboBox->indexOfItemId(1));
    if (auto* arcade = program.page<ArcadePage>())
        return arcade->presetComboBox->getItemText(arcade->presetComboBox->indexOfItemId(1));
    return {};
}
} // namespace

// A Pelka or D.R.X. fresh from the factory plays its Arcade preset 01. SIMULATION converts it and
// the editor follows, but slot 01 still holds the Arcade preset: the unit's list keeps calling it
// "A01". Chosen again from the list, the slot plays as stored, on the Arcade page, whose box
// reads "A01" as on a fresh start.
TEST(ConvertedPresetLetterProgram, TheListNamesTheModeASlotHoldsNotTheModeItWasConvertedTo)
{
    for (const auto model : test::singleChannelModels())
    {
        const juce::String arcadePage = test::pageClassName(model, "ArcadeComponent"),
                           editorPage = test::pageClassName(model, "Component");
        SCOPED_TRACE(editorPage);
        AssembledProgram program({ UnitFamily::get(model).name });
        auto& unit = program.unit();
        ASSERT_TRUE(program.waitForPage(arcadePage)) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return test::presetBoxText(program).startsWith("A01 "); }))
            << test::presetBoxText(program);
        const auto name = test::presetBoxText(program).fromFirstOccurrenceOf(" ", false, false);

        test::NextDialog warning([](QuorleMessageWindow& window) { window.mRightButton->triggerClick(); });
        program.page<ArcadePage>()->convertButton->triggerClick();
        ASSERT_TRUE(program.waitForPage(editorPage)) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return unit.getParameter(PelkaParameter::arcadeMode) == 0; }));
        ASSERT_TRUE(program.unitTookEverythingQueued());
        ASSERT_TRUE(test::deliverPostedMessages());
        EXPECT_TRUE(unit.getPreset(0).arcade());
        EXPECT_EQ(slotOneItem(program), "A01 " + name);

        auto& box = *program.page<SimulationPage>()->presetComboBox;
        box.fileChosen = false;
        selectIdWithChangeMessage(box, 1, juce::sendNotificationSync);
        ASSERT_TRUE(program.waitForPage(arcadePage)) << program.pageClass();
        EXPECT_TRUE(program.waitFor([&] { return test::presetBoxText(program) == "A01 " + name; }))
            << test::presetBoxText(program);
        EXPECT_EQ(slotOneItem(program), "A01 " + name);
        EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(PelkaParameter::arcadeMode) == 1; }));
        // It stays there: the unit plays what its box says.
        ASSERT_TRUE(program.unitTookEverythingQueued());
        ASSERT_TRUE(test::deliverPostedMessages());
        EXPECT_EQ(program.pageClass(), arcadePage);
    }
}
} // namespace zavori
