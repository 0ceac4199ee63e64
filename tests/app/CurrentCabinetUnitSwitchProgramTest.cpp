// The cabinet an editor shows as current belongs to the unit it was shown for. After a switch
// (Page Down or Page Up, the Device menu) the unit selected shows and gets nothing of what the
// other unit played, as a fresh opening on it would; a unit selected again shows what it played.

#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "UnitSwitching.h"

#include "data/ParameterTables.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;
using test::UnitSwitch;

namespace
{
const juce::KeyPress pageDown(juce::KeyPress::pageDownKey), pageUp(juce::KeyPress::pageUpKey);

bool singleChannel(const EmulatedUnit& unit) { return UnitFamily::isSingleChannel(unit.getFamily().deviceKind); }

const char* wayName(UnitSwitch way) { return way == UnitSwitch::keys ? "Page Down and Page Up" : "Device menu"; }

/** The editor shown once the filter's pass over its unit's lists has ended: the page has taken
    whatever it takes of its current cabinet. */
SimulationPage* settledEditor(AssembledProgram& program, const juce::String& editorClass)
{
    if (! program.waitForPage(editorClass))
        return nullptr;
    auto& filter = globalFilterThread();
    if (! program.waitFor([&] { return filter.unitCabinetsReceived.load() && filter.passState.load() == FilterThread::passEnded; })
        || ! test::deliverPostedMessages())
        return nullptr;
    return dynamic_cast<SimulationPage*>(program.main().getPage());
}

/** The cabinet's name as the editor shows it: the room's title, the cabinet menu's text and, on
    a two-channel page, channel A's mixer display. */
juce::String shownCabinet(SimulationPage& page)
{
    auto shown = page.cabNameLabel->getText() + " | " + page.cabComboBox->getText();
    if (auto* zt = dynamic_cast<ZTComponent*>(&page))
        shown << " | " << zt->mixerA.cabinetLabel->getText();
    return shown;
}
} // namespace

// The first unit's editor plays the store's "Foo Bar"; the second unit plays a store cabinet on
// its preview source too, one that was never sent to it in this run. Its editor shows what a
// fresh opening shows, no cabinet ("Impulse not found!"), not the first unit's. Back on the first
// unit, its editor shows "Foo Bar" again. Both families, both ways.
TEST(CurrentCabinetUnitSwitch, TheUnitSelectedShowsNoneOfTheStoreCabinetTheOtherPlays)
{
    struct Case
    {
        const char* units;
        const char* firstEditor;
        const char* secondEditor;
    };
    for (const auto& c : { Case { "pelka:3A000001,halvo:6A000001", "PelkaComponent", "ZTComponent" },
                           Case { "halvo:6A000001,pelka:3A000001", "ZTComponent", "PelkaComponent" } })
        for (const auto way : { UnitSwitch::keys, UnitSwitch::deviceMenu })
        {
            SCOPED_TRACE(juce::String(c.units) + ", " + wayName(way));
            TestHttpServer server;
            AssembledProgram program({ c.units, test::serveTwoCabinets(server) });
            test::installTwoCabinetDescriptions(program);
            auto& first = program.unit(0);
            auto& second = program.unit(1);
            for (auto* unit : { &first, &second })
                if (singleChannel(*unit))
                    unit->playPreset(AssembledProgram::firstSimulationPreset);
            if (singleChannel(second))
                second.setParameter(PelkaParameter::simuMode, cabinetSourceValue(PelkaCabinetSource::preview), false);
            else
                second.setParameter(ZTParameter::simuMode, cabinetSourceValue(ZTCabinetSource::preview), false);

            ASSERT_TRUE(program.waitForPage(c.firstEditor)) << program.pageClass();
            ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
            ASSERT_TRUE(program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }));
            auto* editor = settledEditor(program, c.firstEditor);
            ASSERT_NE(editor, nullptr) << program.pageClass();
            int fooBar = -1;
            ASSERT_TRUE(program.waitFor([&] { return (fooBar = test::onlineResultPosition("Foo Bar")) >= 0; }));
            editor->selectListCabinet(fooBar);
            ASSERT_TRUE(program.waitFor([&] { return ! first.getReceivedFiles().empty() && editor->cabNameLabel->getText() == "Foo Bar"; }));
            ASSERT_EQ(first.getReceivedFiles().back().bank, 7);

            ASSERT_TRUE(test::selectUnit(program, second, way, pageDown));
            ASSERT_TRUE(test::waitForPageOfUnitSelected(program, c.secondEditor)) << program.pageClass();
            editor = settledEditor(program, c.secondEditor);
            ASSERT_NE(editor, nullptr) << program.pageClass();
            const juce::String none = singleChannel(second) ? " | Impulse not found!" : " | Impulse not found! | ";
            EXPECT_EQ(shownCabinet(*editor), none);

            ASSERT_TRUE(test::selectUnit(program, first, way, pageUp));
            ASSERT_TRUE(test::waitForPageOfUnitSelected(program, c.firstEditor)) << program.pageClass();
            editor = settledEditor(program, c.firstEditor);
            ASSERT_NE(editor, nullptr) << program.pageClass();
            EXPECT_TRUE(shownCabinet(*editor).startsWith("Foo Bar | Foo Bar")) << shownCabinet(*editor);
        }
}

// The D.R.X. plays a cabinet from the computer (its cabinet source), while the Pelka, selected
// first, plays one of the factory cabinets both units hold. Going to the D.R.X. leaves it playing
// what it played: its simulation or Arcade page neither shows the Pelka's cabinet as its own nor
// turns the D.R.X. to that cabinet of its memory.
TEST(CurrentCabinetUnitSwitch, TheUnitSelectedIsNotTurnedToTheCabinetTheOtherPlays)
{
    struct Case
    {
        bool arcade;
        const char* editor;
    };
    for (const auto& c : { Case { false, "PelkaComponent" }, Case { true, "PelkaArcadeComponent" } })
        for (const auto way : { UnitSwitch::keys, UnitSwitch::deviceMenu })
        {
            SCOPED_TRACE(juce::String(c.editor) + ", " + wayName(way));
            AssembledProgram program({ "pelka:3A000001,drx:4A000001" });
            auto& pelka = program.unit(0);
            auto& drx = program.unit(1);
            // Fresh from the factory both play preset 01, an Arcade preset.
            if (! c.arcade)
                for (auto* unit : { &pelka, &drx })
                    unit->playPreset(AssembledProgram::firstSimulationPreset);
            const int computerCabinet = cabinetSourceValue(PelkaCabinetSource::computerCabinet);
            drx.setParameter(PelkaParameter::simuMode, computerCabinet, false);
            const int drxSlot = drx.getParameter(PelkaParameter::cabinet);

            ASSERT_TRUE(program.waitForPage(c.editor)) << program.pageClass();
            auto& filter = globalFilterThread();
            ASSERT_TRUE(program.waitFor([&] { return filter.unitCabinetsReceived.load() && filter.passState.load() == FilterThread::passEnded; }));
            const auto pelkaCabinet = program.controller().getCurrentCabinet(-1);
            ASSERT_TRUE(pelkaCabinet.isCabinet && pelkaCabinet.location == locationUnit && pelkaCabinet.name.isNotEmpty())
                << pelkaCabinet.name;

            ASSERT_TRUE(test::selectUnit(program, drx, way, pageDown));
            ASSERT_TRUE(test::waitForPageOfUnitSelected(program, c.editor)) << program.pageClass();
            ASSERT_TRUE(program.waitFor([&] { return filter.unitCabinetsReceived.load() && filter.passState.load() == FilterThread::passEnded; }));
            ASSERT_TRUE(test::deliverPostedMessages());
            ASSERT_TRUE(program.unitTookEverythingQueued(1));
            EXPECT_EQ(drx.getParameter(PelkaParameter::simuMode), computerCabinet);
            EXPECT_EQ(drx.getParameter(PelkaParameter::cabinet), drxSlot);
            EXPECT_NE(program.controller().getCurrentCabinet(-1).name, pelkaCabinet.name);
        }
}
} // namespace zavori
