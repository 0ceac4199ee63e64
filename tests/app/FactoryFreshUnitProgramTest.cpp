// A newcomer's first page, in the running program: an emulated unit comes as from the factory,
// with its family's factory presets and the first one playing.

#include "AssembledProgram.h"

#include "editors/PelkaArcadeComponent.h"
#include "editors/ZTComponent.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

TEST(FactoryFreshUnit, AnEmulatedUnitStartsWithItsFamilysFactoryPresetsAndPlaysTheFirst)
{
    for (const auto model : test::editedModels())
    {
        const auto& family = UnitFamily::get(model);
        SCOPED_TRACE(family.name);
        // Preset 1 of the single-channel factory sets is an arcade preset.
        const juce::String page = test::pageClassName(model, family.twoChannel ? "Component" : "ArcadeComponent");
        const int slots = family.presetCount;
        AssembledProgram program({ family.name });
        ASSERT_TRUE(program.waitForPage(page)) << program.pageClass();
        const auto factory = program.controller().getFactoryPresets();
        ASSERT_EQ(factory.size(), (size_t) slots);
        for (int slot = 0; slot < slots; ++slot)
            EXPECT_EQ(program.unit().getPreset(slot).name, factory[(size_t) slot].name) << slot;
        EXPECT_EQ(program.unit().getParameter(program.unit().getFamily().currentPresetRow), 0);
        EXPECT_TRUE(program.waitFor([&] { return program.tableHoldsPlayingPreset(); }, 10000));

        if (auto* zt = program.page<ZTComponent>())
        {
            // Both masters on: no column is covered and the knobs turn.
            EXPECT_TRUE(program.waitFor([&] { return zt->spkrMicOnOffButton->getToggleState() && zt->postFxOnOffButton->getToggleState(); }));
            EXPECT_FALSE(zt->cabinetColumnCover->isVisible());
            EXPECT_FALSE(zt->powerAmpCover->isVisible());
        }
        else
        {
            auto* arcade = program.page<PelkaArcadeComponent>();
            ASSERT_NE(arcade, nullptr);
            EXPECT_TRUE(program.waitFor([&] { return arcade->presetComboBox->getText().contains(factory[0].name); }))
                << arcade->presetComboBox->getText();
            EXPECT_EQ((int) arcade->powerAmpSlider->getValue(), program.unit().getPreset(0).values[29]);
        }
    }
}

} // namespace zavori
