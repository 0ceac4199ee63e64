// A preset without a name (an empty slot, or one a preset manager reset) plays as any other, in
// the running program: the page it opens on and the page it goes to when the unit itself changes
// preset are those of the slot's mode, as for a named preset.

#include "AssembledProgram.h"

#include "editors/ArcadePage.h"
#include "editors/SimulationPage.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

namespace
{
/** Slot `slot` of the unit with that name (empty: none) in arcade mode or not. */
void putPreset(EmulatedUnit& unit, int slot, const juce::String& name, bool arcade)
{
    auto preset = unit.getPreset(slot);
    preset.name = name;
    preset.values[(size_t) (unit.getFamily().twoChannel ? ZTParameter::arcadeMode : PelkaParameter::arcadeMode)] = arcade ? 1 : 0;
    unit.setPreset(slot, preset);
}

juce::String pageOf(UnitModel model, bool arcade)
{
    return test::pageClassName(model, arcade ? "ArcadeComponent" : "Component");
}

juce::String describe(const AssembledProgram& program)
{
    return program.pageClass() + " \"" + program.idleText() + "\"";
}
} // namespace

// The unit plays slot 05, which has no name, when the program comes to it.
TEST(UnnamedPresetInProgram, AUnitPlayingAPresetWithoutANameOpensThePageOfItsMode)
{
    struct Case
    {
        UnitModel model;
        bool arcade;
    };
    const Case cases[] = { { UnitModel::drx, false }, { UnitModel::pelka, true }, { UnitModel::halvo, true } };
    for (const auto& c : cases)
    {
        const auto& family = UnitFamily::get(c.model);
        SCOPED_TRACE(juce::String(family.name) + (c.arcade ? ", arcade" : ", simulation"));
        AssembledProgram program({ family.name });
        putPreset(program.unit(), 4, {}, c.arcade);
        program.unit().playPreset(4);
        test::PagesShown shown(program);

        ASSERT_TRUE(program.waitForPage(pageOf(c.model, c.arcade))) << describe(program);
        shown.pages.removeString("IdleComponent");
        EXPECT_EQ(shown.pages.joinIntoString(", "), pageOf(c.model, c.arcade));
        EXPECT_EQ(program.controller().getUnitState().mbArcadeMode.load(), c.arcade);
    }
}

// The unit changes preset itself (a footswitch) and tells the program the new number: a Pelka
// ([1, 38, 10]) to an arcade preset from its simulation preset 65, a Halvo ([4, 101, 10]) to a
// simulation preset. The single-channel page takes the mode of the slot, and the preset box names
// slot 11, with or without a name.
TEST(UnnamedPresetInProgram, ThePageFollowsTheUnitToAPresetWithoutAName)
{
    struct Case
    {
        UnitModel model;
        const char* name;
    };
    const Case cases[] = { { UnitModel::pelka, "LEAD" }, { UnitModel::pelka, "" }, { UnitModel::halvo, "" } };
    for (const auto& c : cases)
    {
        const auto& family = UnitFamily::get(c.model);
        SCOPED_TRACE(juce::String(family.name) + " to \"" + c.name + "\"");
        const bool arcade = ! family.twoChannel;
        AssembledProgram program({ family.name });
        auto& unit = program.unit();
        if (! family.twoChannel)
            unit.playPreset(AssembledProgram::firstSimulationPreset);
        putPreset(unit, 10, c.name, arcade);
        ASSERT_TRUE(program.waitForPage(pageOf(c.model, false))) << describe(program);
        ASSERT_TRUE(program.waitFor([&] { return program.main().isStateTimerResting(); }));

        test::PagesShown shown(program);
        unit.playPreset(10);
        if (family.twoChannel)
        {
            UsbReport selected {};
            selected[0] = UnitMessage::status;
            selected[1] = UnitStatus::presetSelected;
            selected[2] = 10;
            unit.sendReport(selected);
        }
        else
            unit.setParameter(PelkaParameter::setupPreset, 10);

        ASSERT_TRUE(program.waitForPage(pageOf(c.model, arcade))) << describe(program);
        const juce::String expectedBox = (arcade ? "A11 " : "S11 ") + juce::String(c.name);
        juce::String box;
        EXPECT_TRUE(program.waitFor([&] {
            if (auto* editor = program.page<SimulationPage>())
                box = editor->presetComboBox->getText();
            else if (auto* arcadePage = program.page<ArcadePage>())
                box = arcadePage->presetComboBox->getText();
            return box.trimEnd() == expectedBox.trimEnd();
        })) << box;
        EXPECT_EQ(program.controller().getUnitState().mbArcadeMode.load(), arcade);
        if (arcade)
        {
            EXPECT_EQ(shown.pages.joinIntoString(", "), pageOf(c.model, true));
        }
    }
}
} // namespace zavori
