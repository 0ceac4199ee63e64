// What a unit unplugged while its store is open is given when it is plugged back: it leaves the
// store as with the store's button, so that it and its page agree.

#include "ShownPreset.h"
#include "StoreUnits.h"

#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::fileNames;
using test::namesCabinet;
using test::playOwnCabinet;
using test::playsWhole;
using test::StoreUnits;
using test::valuesOf;

// A unit plays its own cabinet and its store tries "Blue 212" on that channel; the unit is
// unplugged there and plugged back, still in the store's state (preview mode on, the store's
// values, the try-out played). It gets back what the store's button gives: preview mode off, the
// values it had before the store and its own cabinet whole on that channel, which its page names.
// The unit reports the store's state as it comes back (Arcade mode off): the page is still that
// of the mode the store gives back. The Pelka's editor, the D.R.X.'s editor and Arcade page, and
// the Halvo's on channel B.
TEST(StoreLeftAtUnplug, AUnitPluggedBackInItsStoresStateGetsItsValuesAndCabinetBack)
{
    struct Case
    {
        const char* units;
        bool arcade;
        int channel;
    };
    for (const auto& c : { Case { "pelka:3A000001", false, 0 }, Case { "drx:4A000001", false, 0 }, Case { "drx:4A000001", true, 0 },
                           Case { "halvo:6A000001", false, 1 }, Case { "halvo:6A000001", true, 1 } })
    {
        SCOPED_TRACE(juce::String(c.units) + (c.arcade ? ", Arcade page" : ", editor") + ", channel " + juce::String(c.channel));
        StoreUnits units(c.units, c.arcade);
        auto& program = units.program;
        auto& unit = units.unit(0);
        const auto shown = playOwnCabinet(units, c.arcade, c.channel, "Foo Bar", false);
        ASSERT_NE(shown, "") << program.pageClass();
        const auto values = valuesOf(unit);
        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(units.tryInStore(*store, "Blue 212", unit));

        test::ScopedLogCapture log;
        unit.unplug();
        ASSERT_TRUE(program.waitFor([&] { return ! program.controller().getCabinetSender().isMarkettaMode(); }));
        ASSERT_TRUE(unit.isInPreviewMode());
        unit.replug();

        ASSERT_TRUE(program.waitFor([&] { return ! unit.isInPreviewMode() && fileNames(unit, c.channel).size() == 3; }, 30000))
            << log.lines().joinIntoString(" | ");
        auto* page = units.settledPage<juce::Component>(shown, "Foo Bar");
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.unitTookEverythingQueued(0));
        EXPECT_EQ(valuesOf(unit), values);
        EXPECT_EQ(fileNames(unit, c.channel), juce::StringArray({ "Foo Bar", "Blue 212", "Foo Bar" }));
        EXPECT_TRUE(playsWhole(unit, "Foo Bar", c.channel));
        EXPECT_TRUE(program.waitFor([&] { return namesCabinet(*page, "Foo Bar", c.channel); }))
            << namesCabinet(*page, "Foo Bar", c.channel).message();
    }
}

// A Pelka on preset 65 plays its own cabinet and its store tries "Blue 212"; it is unplugged there,
// turned to preset 66 by hand while away, and plugged back. What leaving the store would give back
// is preset 65's (its values, its cabinet): the unit plays another preset now, so that is dropped
// with a line in the log. It only leaves the store's preview; no value and no cabinet go to it, and
// its page is that of preset 66.
TEST(StoreLeftAtUnplug, AUnitPluggedBackOnAnotherPresetKeepsWhatThatPresetHolds)
{
    StoreUnits units("pelka:3A000001");
    auto& program = units.program;
    auto& unit = units.unit(0);
    const auto shown = playOwnCabinet(units, false, 0, "Foo Bar", false);
    ASSERT_NE(shown, "") << program.pageClass();
    const auto beforeStore = valuesOf(unit);
    auto* store = units.openStore();
    ASSERT_NE(store, nullptr) << program.pageClass();
    ASSERT_TRUE(units.tryInStore(*store, "Blue 212", unit));

    test::ScopedLogCapture log;
    unit.unplug();
    ASSERT_TRUE(program.waitFor([&] { return ! program.controller().getCabinetSender().isMarkettaMode(); }));
    unit.playPreset(test::AssembledProgram::firstSimulationPreset + 1);
    const auto values = valuesOf(unit);
    ASSERT_NE(values, beforeStore);
    const auto before = unit.getReceivedReports().size();
    unit.replug();

    ASSERT_TRUE(program.waitFor([&] { return ! unit.isInPreviewMode(); }, 30000)) << log.lines().joinIntoString(" | ");
    ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
    ASSERT_TRUE(program.unitTookEverythingQueued(0));
    EXPECT_TRUE(log.contains("The unit 3A000001 plays its preset 66, not its preset 65 as when it came to be owed what it had before "
                             "its store (its values and its cabinet): that is dropped"))
        << log.lines().joinIntoString(" | ");
    EXPECT_FALSE(log.contains("The unit 3A000001 is back after it was lost in its store: it leaves the store"));
    EXPECT_EQ(valuesOf(unit), values);
    int rowsWritten = 0;
    const auto reports = unit.getReceivedReports();
    for (size_t i = before; i < reports.size(); ++i)
        rowsWritten += reports[i].bytes[0] == HostReportKind::parameter && reports[i].bytes[1] < singleChannelValueCount ? 1 : 0;
    EXPECT_EQ(rowsWritten, 0);
    EXPECT_EQ(fileNames(unit), juce::StringArray({ "Foo Bar", "Blue 212" }));
    EXPECT_TRUE(program.waitFor([&] { return test::presetBoxText(program).startsWith("S66"); })) << test::presetBoxText(program);
}
} // namespace zavori
