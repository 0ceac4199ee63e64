// A unit plays a store cabinet chosen in its cabinet menu; the player goes to the other unit,
// whose store tries a cabinet there, and comes back. The unit picked again shows its own store
// cabinet whole, as before it was left: its picture, the cabinet in the room, its microphones in
// the box, and a microphone arrow that reaches the unit; on a two-channel unit each channel shows
// its own.

#include "StoreUnits.h"

#include "data/ParameterTables.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::showChannel;
using test::showsWhole;
using test::StoreUnits;
using test::UnitSwitch;
using test::WindowPointer;

namespace
{
const juce::KeyPress pageDown(juce::KeyPress::pageDownKey), pageUp(juce::KeyPress::pageUpKey);

/** The next-microphone arrow of the page shown, clicked, reaches the unit on that channel. */
::testing::AssertionResult arrowReachesTheUnit(test::AssembledProgram& program, const EmulatedUnit& unit, int channel)
{
    auto* page = program.main().getPage();
    CorvaneDrawableButton* arrow = nullptr;
    if (auto* arcade = dynamic_cast<PelkaArcadeComponent*>(page))
        arrow = arcade->arrowButtons[5];
    else if (auto* editor = dynamic_cast<CabinetBrowserParts*>(page))
        arrow = editor->arrowButtons[5];
    if (arrow == nullptr || ! arrow->isShowing())
        return ::testing::AssertionFailure() << "no microphone arrow shows";
    const int row = unit.getFamily().twoChannel ? ZTParameter::microphone + 67 * channel : PelkaParameter::microphone;
    const int before = unit.getParameter(row);
    const WindowPointer pointer(program.window());
    pointer.click(pointer.centreOf(*arrow));
    if (! program.waitFor([&] { return unit.getParameter(row) != before; }))
    {
        juce::ComboBox* box = nullptr;
        if (auto* arcade = dynamic_cast<PelkaArcadeComponent*>(page))
            box = arcade->micComboBox;
        else if (auto* editor = dynamic_cast<SimulationPage*>(page))
            box = editor->micComboBox;
        auto failure = ::testing::AssertionFailure() << "the unit's microphone stayed " << before;
        if (box != nullptr)
            failure << " (the menu showed item " << box->getSelectedId() << " of " << box->getNumItems()
                    << (box->isEnabled() ? "" : ", disabled") << (box->isVisible() ? "" : ", hidden") << ")";
        return failure;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

// A single-channel unit's simulation or Arcade page plays "Blue 212"; on the Halvo, the store
// tries "Foo Bar"; back on the first unit its page shows "Blue 212" whole and its microphone arrow
// plays on. Page Down and Page Up, or the Device menu.
TEST(StoreCabinetUnitSwitch, ASingleChannelUnitPickedAgainShowsItsStoreCabinetWhole)
{
    struct Case
    {
        const char* units;
        bool arcade;
        UnitSwitch way;
    };
    for (const auto& c : { Case { "pelka:3A000001,halvo:6A000001", false, UnitSwitch::keys },
                           Case { "drx:4A000001,halvo:6A000001", true, UnitSwitch::deviceMenu } })
    {
        SCOPED_TRACE(juce::String(c.units) + (c.arcade ? ", Arcade page" : ", editor")
                     + (c.way == UnitSwitch::keys ? ", Page Down and Page Up" : ", Device menu"));
        StoreUnits units(c.units, c.arcade);
        auto& program = units.program;
        auto& first = units.unit(0);
        auto& halvo = units.unit(1);
        const auto editor = StoreUnits::editorOf(first, c.arcade);
        ASSERT_TRUE(units.signIn(editor));
        auto* page = units.settledPage<juce::Component>(editor);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(units.play("Blue 212", first));
        ASSERT_TRUE(program.waitFor([&] { return showsWhole(*page, "Blue 212"); })) << showsWhole(*page, "Blue 212").message();

        ASSERT_TRUE(test::selectUnit(program, halvo, c.way, pageDown));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "ZTComponent")) << program.pageClass();
        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(units.tryInStore(*store, "Foo Bar", halvo));

        ASSERT_TRUE(test::selectUnit(program, first, c.way, pageUp));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, editor)) << program.pageClass();
        page = units.settledPage<juce::Component>(editor);
        ASSERT_NE(page, nullptr) << program.pageClass();
        EXPECT_TRUE(program.waitFor([&] { return showsWhole(*page, "Blue 212"); })) << showsWhole(*page, "Blue 212").message();
        const auto links = program.controller().getUnitState().linkReplacements.load();
        const auto arrow = arrowReachesTheUnit(program, first, 0);
        // What the program held when the arrow did not reach the unit, for a failure under load.
        const auto& state = program.controller().getUnitState();
        auto* writer = program.controller().getUSBThread(false);
        EXPECT_TRUE(arrow) << "; the program's value " << state.getParameterEntryAt(PelkaParameter::microphone).value
                           << ", writer connected " << (writer != nullptr && writer->isConnected()) << ", links opened since the page "
                           << state.linkReplacements.load() - links << ", transfer requested "
                           << state.transfer.fileTransferRequested.load() << ", busy " << state.transfer.busy.load() << "; "
                           << program.describeDialogs();
    }
}

// The Halvo's editor plays "Blue 212" on channel A and "Foo Bar" on channel B; on the Pelka, the
// store tries "Foo Bar". Back on the Halvo, each channel shows its own cabinet whole, its mixer
// strip names its own microphone, and showing B then A again brings A's back, not B's.
TEST(StoreCabinetUnitSwitch, EachChannelOfATwoChannelUnitShowsItsOwnStoreCabinet)
{
    for (const auto way : { UnitSwitch::keys, UnitSwitch::deviceMenu })
    {
        SCOPED_TRACE(way == UnitSwitch::keys ? "Page Down and Page Up" : "Device menu");
        StoreUnits units("halvo:6A000001,pelka:3A000001");
        auto& program = units.program;
        auto& halvo = units.unit(0);
        auto& pelka = units.unit(1);
        // Both channels on their preview source already: the values a channel shown reports
        // again never turn its record back to a cabinet of the unit meanwhile.
        for (int c = 0; c < 2; ++c)
            halvo.setParameter(ZTParameter::simuMode + 67 * c, cabinetSourceValue(ZTCabinetSource::preview), false);
        ASSERT_TRUE(units.signIn("ZTComponent"));
        auto* page = units.settledPage<ZTComponent>("ZTComponent");
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(units.play("Blue 212", halvo));
        ASSERT_TRUE(showChannel(program, *page, 1));
        ASSERT_TRUE(units.play("Foo Bar", halvo));
        ASSERT_TRUE(showChannel(program, *page, 0));

        ASSERT_TRUE(test::selectUnit(program, pelka, way, pageDown));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "PelkaComponent")) << program.pageClass();
        ASSERT_NE(units.settledPage<PelkaComponent>("PelkaComponent"), nullptr) << program.pageClass();
        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(units.tryInStore(*store, "Foo Bar", pelka));

        ASSERT_TRUE(test::selectUnit(program, halvo, way, pageUp));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "ZTComponent")) << program.pageClass();
        page = units.settledPage<ZTComponent>("ZTComponent");
        ASSERT_NE(page, nullptr) << program.pageClass();
        // The microphone the unit plays on the channel, among its cabinet's.
        const auto microphoneOf = [&](const juce::String& name, int c) {
            return test::previewMicrophonesOf(name)[juce::jlimit(0, 7, halvo.getParameter(ZTParameter::microphone + 67 * c))];
        };
        struct Shown
        {
            int channel;
            const char* cabinet;
        };
        for (const auto& shown : { Shown { 0, "Blue 212" }, Shown { 1, "Foo Bar" }, Shown { 0, "Blue 212" } })
        {
            SCOPED_TRACE("channel " + juce::String(shown.channel));
            ASSERT_TRUE(showChannel(program, *page, shown.channel));
            EXPECT_TRUE(program.waitFor([&] { return showsWhole(*page, shown.cabinet); }))
                << showsWhole(*page, shown.cabinet).message();
        }
        // Each strip names its channel's cabinet and microphone.
        const auto stripNames = [&](int c) {
            return page->strip(c).cabinetLabel->getText() + " / " + page->strip(c).microphoneLabel->getText();
        };
        EXPECT_TRUE(program.waitFor([&] { return stripNames(0) == "Blue 212 / " + microphoneOf("Blue 212", 0); })) << stripNames(0);
        EXPECT_TRUE(program.waitFor([&] { return stripNames(1) == "Foo Bar / " + microphoneOf("Foo Bar", 1); })) << stripNames(1);
        EXPECT_TRUE(arrowReachesTheUnit(program, halvo, 0));
    }
}
} // namespace zavori
