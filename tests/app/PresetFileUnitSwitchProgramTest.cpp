// The preset file a unit played is that unit's: after a switch (Page Down, the Device menu) the
// unit selected shows none of it, as a fresh opening on it would.

#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "UnitSwitching.h"

#include "data/ParameterTables.h"
#include "editors/PelkaComponent.h"
#include "store/MarkettaPage.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;
using test::UnitSwitch;

// The Pelka plays "pelka tone", a preset file chosen in its editor's preset menu; the D.R.X.
// plays its slot 05, which has no name. Going to the D.R.X. and opening its store, the store's
// preset box names no preset, as on a fresh opening: not the Pelka's file.
TEST(PresetFileUnitSwitch, TheUnitSelectedShowsNotThePresetFileTheOtherPlayed)
{
    for (const auto way : { UnitSwitch::keys, UnitSwitch::deviceMenu })
    {
        SCOPED_TRACE(way == UnitSwitch::keys ? "Page Down" : "Device menu");
        TestHttpServer server;
        AssembledProgram program({ "pelka:3A000001,drx:4A000001", test::serveTwoCabinets(server) });
        auto& pelka = program.unit(0);
        auto& drx = program.unit(1);
        pelka.playPreset(AssembledProgram::firstSimulationPreset);
        auto unnamed = drx.getPreset(4);
        unnamed.name = {};
        unnamed.values[(size_t) PelkaParameter::arcadeMode] = 0;
        drx.setPreset(4, unnamed);
        drx.playPreset(4);

        ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
        ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
        ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
        const auto file = program.controller().getSettings().presetFolder.getChildFile("pelka tone.top");
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(program.controller().getPresetFiles().writeEditorPresetFile(file));
        // Chosen in the preset menu's "Computer" list, as its popup reports it.
        auto& box = *program.page<PelkaComponent>()->presetComboBox;
        box.fileChosen = true;
        box.currentFile = file;
        selectIdWithChangeMessage(box, 1, juce::sendNotificationSync);
        ASSERT_TRUE(program.waitFor([&] { return box.getText() == "pelka tone"; })) << box.getText();

        ASSERT_TRUE(test::selectUnit(program, drx, way, juce::KeyPress(juce::KeyPress::pageDownKey)));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "PelkaComponent")) << program.pageClass();
        test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
        ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent")) << program.pageClass();
        auto* store = program.page<MarkettaPage>();
        if (auto* welcome = store->getWelcomeWindow())
            test::clickByTrigger(*welcome->mSingleButton);
        ASSERT_TRUE(test::deliverPostedMessages());
        EXPECT_EQ(store->presetComboBox->getText(), juce::String());
    }
}
} // namespace zavori
