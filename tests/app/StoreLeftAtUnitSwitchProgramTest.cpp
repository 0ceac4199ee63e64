// What a switch to another unit leaves of a unit's store cabinet: the store left as its own
// button leaves it, the unit's own cabinet back on it, and a cabinet whose sending the switch cut
// sent whole once the unit is picked again.

#include "StoreUnits.h"

#include "controller/CabinetConverter.h"
#include "data/ParameterTables.h"
#include "editors/ZTComponent.h"
#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zavori
{
using test::StoreUnits;
using test::UnitSwitch;

namespace
{
const juce::KeyPress pageDown(juce::KeyPress::pageDownKey), pageUp(juce::KeyPress::pageUpKey);

/** The unit's last file is the store cabinet called name, played whole on the channel. */
::testing::AssertionResult playsWhole(const EmulatedUnit& unit, const juce::String& name, int channel)
{
    const auto files = unit.getReceivedFiles();
    if (files.empty())
        return ::testing::AssertionFailure() << unit.getSerial() << " got no file";
    const auto& last = files.back();
    const bool twoChannel = unit.getFamily().twoChannel;
    const auto size = twoChannel ? CabinetConverter::twoChannelSelectionSize : CabinetConverter::singleChannelSelectionSize;
    if (test::cabinetNameOf(last) != name || last.bank != 7 || last.data.size() != size || (twoChannel && last.channel != channel))
        return ::testing::AssertionFailure() << unit.getSerial() << "'s last file is " << test::cabinetNameOf(last) << " (bank " << last.bank
                                             << ", " << (int) last.data.size() << " bytes, channel " << last.channel << ")";
    return ::testing::AssertionSuccess();
}

/** The names of the files a unit took, in order. */
juce::StringArray fileNames(const EmulatedUnit& unit)
{
    juce::StringArray names;
    for (const auto& f : unit.getReceivedFiles())
        names.add(test::cabinetNameOf(f));
    return names;
}
} // namespace

// The walk: a single-channel unit plays the store's "Foo Bar"; its store tries "Blue 212"
// (READY); the player goes to the Halvo and comes back. The switch leaves the unit's store as its
// close button does: the values it had before the store, and "Foo Bar" on the unit again. Back
// there, its page names "Foo Bar" and the unit plays it; nothing more is sent to it. The D.R.X.'s
// Arcade page with the Device menu then Page Up, the Pelka's editor with Page Down and Page Up.
TEST(StoreLeftAtUnitSwitch, TheUnitGetsItsValuesAndItsStoreCabinetBackBeforeTheSwitch)
{
    struct Case
    {
        const char* units;
        bool arcade;
        UnitSwitch toHalvo;
    };
    for (const auto& c : { Case { "drx:4A000001,halvo:6A000001", true, UnitSwitch::deviceMenu },
                           Case { "pelka:3A000001,halvo:6A000001", false, UnitSwitch::keys } })
    {
        SCOPED_TRACE(juce::String(c.units) + (c.arcade ? ", Arcade page" : ", editor"));
        StoreUnits units(c.units, c.arcade);
        auto& program = units.program;
        auto& first = units.unit(0);
        auto& halvo = units.unit(1);
        const auto editor = StoreUnits::editorOf(first, c.arcade);
        ASSERT_TRUE(units.signIn(editor));
        ASSERT_NE(units.settledPage<juce::Component>(editor), nullptr) << program.pageClass();
        ASSERT_TRUE(units.play("Foo Bar", first));
        ASSERT_TRUE(program.unitTookEverythingQueued(0));
        std::vector<int> values;
        for (int row = 0; row < 35; ++row)
            values.push_back(first.getParameter(row));

        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(units.tryInStore(*store, "Blue 212", first));
        ASSERT_EQ(fileNames(first), juce::StringArray({ "Foo Bar", "Blue 212" }));

        ASSERT_TRUE(test::selectUnit(program, halvo, c.toHalvo, pageDown));
        EXPECT_EQ(fileNames(first), juce::StringArray({ "Foo Bar", "Blue 212", "Foo Bar" }))
            << "the unit left did not get its cabinet back before the switch";
        EXPECT_TRUE(playsWhole(first, "Foo Bar", 0));
        for (int row = 0; row < 35; ++row)
            EXPECT_EQ(first.getParameter(row), values[(size_t) row]) << "row " << row;
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "ZTComponent")) << program.pageClass();

        ASSERT_TRUE(test::selectUnit(program, first, UnitSwitch::keys, pageUp));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, editor)) << program.pageClass();
        auto* page = units.settledPage<juce::Component>(editor);
        ASSERT_NE(page, nullptr) << program.pageClass();
        const auto named = [&] {
            if (auto* arcade = dynamic_cast<PelkaArcadeComponent*>(page))
                return arcade->cabComboBox->getText();
            return dynamic_cast<SimulationPage*>(page)->cabNameLabel->getText();
        };
        EXPECT_TRUE(program.waitFor([&] { return named() == "Foo Bar"; })) << named();
        ASSERT_TRUE(program.unitTookEverythingQueued(0));
        EXPECT_EQ(fileNames(first), juce::StringArray({ "Foo Bar", "Blue 212", "Foo Bar" }));
    }
}

// The switch comes while a store cabinet chosen in the editor is on its way to the unit: the
// unit hangs on one report of it (the second of the Pelka's four header reports; a data report of
// the Halvo's channel B) while the player picks the other unit in the Device menu, and the writer,
// back from that report, sends it no more. Picked again, the unit gets the whole cabinet, once.
TEST(StoreLeftAtUnitSwitch, ACabinetTheSwitchCutIsSentWholeWhenItsUnitIsPickedAgain)
{
    struct Case
    {
        // The emulator opens a unit by looking through its units in turn, each under its own
        // lock: the unit that hangs, holding its lock, comes after the other.
        const char* units;
        int channel;
        bool inHeader;
    };
    for (const auto& c : { Case { "halvo:6A000001,pelka:3A000001", 0, true }, Case { "pelka:3A000001,halvo:6A000001", 1, false } })
    {
        SCOPED_TRACE(juce::String(c.units) + (c.inHeader ? ", in the header" : ", in the data"));
        StoreUnits units(c.units);
        auto& program = units.program;
        auto& other = units.unit(0);
        auto& cut = units.unit(1);
        // Channel B on its preview source already: the values it reports again once shown never
        // turn its record back to a cabinet of the unit meanwhile.
        if (cut.getFamily().twoChannel)
            cut.setParameter(ZTParameter::simuMode + 67, cabinetSourceValue(ZTCabinetSource::preview), false);
        const auto otherEditor = StoreUnits::editorOf(other, false), editor = StoreUnits::editorOf(cut, false);
        ASSERT_TRUE(units.signIn(otherEditor));
        ASSERT_TRUE(test::selectUnit(program, cut, UnitSwitch::deviceMenu, pageDown));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, editor)) << program.pageClass();
        auto* page = units.settledPage<SimulationPage>(editor);
        ASSERT_NE(page, nullptr) << program.pageClass();
        if (auto* zt = dynamic_cast<ZTComponent*>(page))
        {
            const test::WindowPointer pointer(program.window());
            pointer.click(pointer.centreOf(*zt->mixerB.cabinetLabel));
            ASSERT_TRUE(program.waitFor([&] { return zt->currentChannel() == c.channel; }));
        }
        // Listing the units looks at each of them: the menu is built before the unit hangs.
        const int otherItem = test::deviceMenuItemOf(program, other.getSerial());
        ASSERT_GT(otherItem, 0);

        std::atomic<bool> hanging { false }, released { false };
        std::atomic<int> headers { 0 }, data { 0 };
        cut.setReceiveObserver([&](const LoggedReport& r) {
            const bool atCut = c.inHeader ? r.bytes[0] == 0x6E && ++headers == 2 : r.bytes[0] == 0x6F && ++data == 3;
            if (atCut && ! hanging.exchange(true))
                test::waitUntil([&] { return released.load(); }, 60000);
        });
        const auto files = cut.getReceivedFiles().size();
        const int position = test::onlineResultPosition("Blue 212");
        ASSERT_GE(position, 0);
        page->selectListCabinet(position);
        ASSERT_TRUE(program.waitFor([&] { return hanging.load(); }));

        test::ScopedLogCapture log;
        program.main().menuItemSelected(otherItem, MainComponent::deviceMenu);
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, otherEditor)) << program.pageClass();
        released = true;
        ASSERT_TRUE(program.waitFor([&] { return log.contains("USB unit " + cut.getSerial() + ": another unit was selected; its writer leaves"); }))
            << log.lines().joinIntoString(" | ");
        cut.setReceiveObserver({});
        ASSERT_EQ(cut.getReceivedFiles().size(), files) << "the cabinet was not cut";

        ASSERT_TRUE(test::selectUnit(program, cut, UnitSwitch::deviceMenu, pageUp));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, editor)) << program.pageClass();
        EXPECT_TRUE(program.waitFor([&] { return cut.getReceivedFiles().size() > files; }));
        EXPECT_TRUE(playsWhole(cut, "Blue 212", c.channel));
        page = units.settledPage<SimulationPage>(editor);
        ASSERT_NE(page, nullptr) << program.pageClass();
        EXPECT_EQ(page->cabNameLabel->getText(), "Blue 212");
        ASSERT_TRUE(program.unitTookEverythingQueued(1));
        EXPECT_EQ(cut.getReceivedFiles().size(), files + 1);
    }
}
} // namespace zavori
