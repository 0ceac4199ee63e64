// What leaving a unit's store leaves of the unit's cabinet: the store left by a switch to another
// unit as by its own button, the unit's own cabinet back on the channel the store tried its
// cabinets on, and a cabinet whose sending the switch cut sent whole once the unit is picked
// again.

#include "StoreUnits.h"

#include "controller/CabinetConverter.h"
#include "controller/CabinetSender.h"
#include "controller/PreviewCabinet.h"
#include "data/ParameterTables.h"
#include "editors/ZTArcadeComponent.h"
#include "editors/ZTComponent.h"
#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zavori
{
using test::fileNames;
using test::namesCabinet;
using test::playsWhole;
using test::StoreUnits;
using test::UnitSwitch;
using test::valuesOf;

namespace
{
const juce::KeyPress pageDown(juce::KeyPress::pageDownKey), pageUp(juce::KeyPress::pageUpKey);

/** The file that plays the store's preview of the cabinet called name on a unit of that kind,
    built for the microphone and side given. */
std::vector<std::uint8_t> previewSelection(const juce::String& name, bool twoChannel, int microphone, int side)
{
    CabinetListEntry entry;
    juce::MemoryBlock image, selection;
    if (! decodePreviewCabinet(test::storePreviewOf(name), name, entry) || entry.header == nullptr
        || ! CabinetConverter::appendCabinetImage(*entry.header, entry.data.getData(), entry.data.getSize(), image))
        return {};
    const bool built = twoChannel ? CabinetConverter::buildTwoChannelSelection(image, selection, microphone, side)
                                  : CabinetConverter::buildSingleChannelSelection(image, selection, microphone, side);
    if (! built)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(selection.getData());
    return { bytes, bytes + selection.getSize() };
}
} // namespace

// A unit plays its own cabinet; its store tries "Blue 212" (READY) on that channel, and the
// player leaves the store: with its "MARKETTA" button, or by going to the other unit (Page Down,
// or the Device menu) and coming back with Page Up. The store's tries took the channel's place on
// the unit: leaving gives the unit the values it had before the store and its own cabinet again,
// whole, on that channel (a store cabinet from memory, a computer cabinet from its file), and
// before the switch when a switch leaves it. Nothing more goes to the unit afterwards, and its
// page shows that cabinet whole: a store cabinet's picture, in the room, and its microphones.
// The D.R.X.'s Arcade page, the Pelka's editor, and the Halvo's editor and Arcade page with
// channel A or B as the store's.
TEST(StoreLeftAtUnitSwitch, TheUnitGetsItsValuesAndItsOwnCabinetBackAsItsStoreIsLeft)
{
    enum class Leave
    {
        storeButton,
        keys,
        deviceMenu
    };
    struct Case
    {
        const char* units;
        bool arcade;
        int channel;
        const char* own;
        bool fromComputer;
        Leave leave;
    };
    const Case cases[] = {
        { "drx:4A000001,halvo:6A000001", true, 0, "Foo Bar", false, Leave::deviceMenu },
        { "pelka:3A000001,halvo:6A000001", false, 0, "Foo Bar", false, Leave::keys },
        { "halvo:6A000001,pelka:3A000001", false, 0, "Foo Bar", false, Leave::storeButton },
        { "halvo:6A000001,pelka:3A000001", false, 1, "Foo Bar", false, Leave::keys },
        { "halvo:6A000001,pelka:3A000001", true, 0, "Foo Bar", false, Leave::deviceMenu },
        { "halvo:6A000001,pelka:3A000001", true, 1, "Foo Bar", false, Leave::storeButton },
        { "halvo:6A000001,pelka:3A000001", false, 0, "Tweed 410", true, Leave::storeButton },
        { "halvo:6A000001,pelka:3A000001", false, 1, "Tweed 410", true, Leave::deviceMenu },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.units) + (c.arcade ? ", Arcade page" : ", editor") + ", channel " + juce::String(c.channel) + ", "
                     + c.own + (c.leave == Leave::storeButton ? ", the store's button" : c.leave == Leave::keys ? ", Page Down" : ", the Device menu"));
        StoreUnits units(c.units, c.arcade, c.fromComputer ? juce::StringArray { c.own } : juce::StringArray {});
        auto& program = units.program;
        auto& first = units.unit(0);
        auto& other = units.unit(1);
        const bool twoChannel = first.getFamily().twoChannel;
        // The channel on its cabinet's source already: the values it reports again once shown
        // never turn its record back to a cabinet of the unit meanwhile.
        if (twoChannel)
            first.setParameter(ZTParameter::simuMode + 67 * c.channel,
                               cabinetSourceValue(c.fromComputer ? ZTCabinetSource::computerCabinet : ZTCabinetSource::preview), false);
        const auto editor = StoreUnits::editorOf(first, c.arcade);
        ASSERT_TRUE(units.signIn(editor));
        ASSERT_NE(units.settledPage<juce::Component>(editor, c.own), nullptr) << program.pageClass();
        auto shown = editor;
        if (twoChannel)
        {
            // The channel under edit is the store's: the editor's strip, before the Arcade page.
            ASSERT_TRUE(test::showChannel(program, *program.page<ZTComponent>(), c.channel));
            if (c.arcade)
            {
                shown = "ZTArcadeComponent";
                first.setParameter(ZTParameter::arcadeLink + 67, 0, true);
                first.setParameter(ZTParameter::arcadeMode, 1, true);
                ASSERT_NE(units.settledPage<juce::Component>(shown, c.own), nullptr) << program.pageClass();
            }
        }
        ASSERT_TRUE(units.play(c.own, first, c.channel));
        ASSERT_TRUE(program.unitTookEverythingQueued(0));
        const auto values = valuesOf(first);

        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(units.tryInStore(*store, "Blue 212", first));
        ASSERT_EQ(fileNames(first, c.channel), juce::StringArray({ c.own, "Blue 212" }));

        const juce::StringArray ownBack { c.own, "Blue 212", c.own };
        if (c.leave == Leave::storeButton)
        {
            const test::WindowPointer pointer(program.window());
            pointer.click(pointer.centreOf(*store->markettaButton));
            ASSERT_TRUE(program.waitForPage(shown)) << program.pageClass();
            EXPECT_TRUE(program.waitFor([&] { return fileNames(first, c.channel).size() >= ownBack.size(); }));
        }
        else
        {
            ASSERT_TRUE(test::selectUnit(program, other, c.leave == Leave::keys ? UnitSwitch::keys : UnitSwitch::deviceMenu, pageDown));
        }
        EXPECT_EQ(fileNames(first, c.channel), ownBack) << "the unit did not get its cabinet back as the store was left";
        EXPECT_TRUE(playsWhole(first, c.own, c.channel, c.fromComputer ? CabinetSender::computerCabinetBank : CabinetSender::previewCabinetBank));
        EXPECT_EQ(valuesOf(first), values);
        if (c.leave != Leave::storeButton)
        {
            ASSERT_TRUE(test::waitForPageOfUnitSelected(program, StoreUnits::editorOf(other, c.arcade))) << program.pageClass();
            ASSERT_TRUE(test::selectUnit(program, first, UnitSwitch::keys, pageUp));
            ASSERT_TRUE(test::waitForPageOfUnitSelected(program, shown)) << program.pageClass();
        }
        auto* page = units.settledPage<juce::Component>(shown, c.own);
        ASSERT_NE(page, nullptr) << program.pageClass();
        const auto showsOwn = [&] {
            return c.fromComputer ? namesCabinet(*page, c.own, c.channel) : test::showsWhole(*page, c.own, c.channel);
        };
        EXPECT_TRUE(program.waitFor([&] { return showsOwn(); })) << showsOwn().message();
        ASSERT_TRUE(program.unitTookEverythingQueued(0));
        EXPECT_EQ(fileNames(first, c.channel), ownBack);
    }
}

// The switch comes while a store cabinet chosen in the editor is on its way to the unit: the
// unit hangs on one report of it (the second of the Pelka's four header reports; a data report of
// the Halvo's channel B) while the player picks the other unit in the Device menu, and the writer,
// back from that report, sends it no more. Meanwhile the player turns the unit to another
// microphone and side, and picked again it holds back its report of them (and everything after):
// the cabinet waits for them rather than going for the writer's stand-ins (the first microphone,
// side 0). Once they come, the unit gets the whole cabinet built for them, once.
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
        ASSERT_NE(previewSelection("Blue 212", units.unit(1).getFamily().twoChannel, 3, 1),
                  previewSelection("Blue 212", units.unit(1).getFamily().twoChannel, 0, 0));
        auto& program = units.program;
        auto& other = units.unit(0);
        auto& cut = units.unit(1);
        const bool twoChannel = cut.getFamily().twoChannel;
        // Channel B on its preview source already: the values it reports again once shown never
        // turn its record back to a cabinet of the unit meanwhile.
        if (twoChannel)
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

        // The player's microphone and side, which the unit reports after the rest of the
        // channel's values: a single-channel unit row by row, a two-channel unit in the half of
        // channel B's values after channel A's two.
        const int microphoneRow = twoChannel ? ZTParameter::microphone + 67 : PelkaParameter::microphone;
        const int sideRow = twoChannel ? ZTParameter::frontBack + 67 : PelkaParameter::frontBack;
        cut.setParameter(microphoneRow, 3, false);
        cut.setParameter(sideRow, 1, false);
        if (twoChannel)
            cut.addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::hold, 1, UnitMessage::presetDump, -1, 0, 0, 2 });
        else
            cut.addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::hold, 1, UnitMessage::parameter, microphoneRow });

        ASSERT_TRUE(test::selectUnit(program, cut, UnitSwitch::deviceMenu, pageUp));
        const auto waits = "Blue 212 waits for the unit " + cut.getSerial() + " to tell its microphone and side";
        const auto goes = "Blue 212 goes again to the unit " + cut.getSerial();
        ASSERT_TRUE(program.waitFor([&] { return log.contains(waits) || log.contains(goes); })) << log.lines().joinIntoString(" | ");
        ASSERT_TRUE(program.waitFor([&] { return cut.isHoldingReports(); }));
        EXPECT_FALSE(log.contains(goes)) << "the cabinet went before the unit told its microphone and side";
        cut.releaseHeldReports();

        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, editor)) << program.pageClass();
        EXPECT_TRUE(program.waitFor([&] { return cut.getReceivedFiles().size() > files; }));
        EXPECT_TRUE(playsWhole(cut, "Blue 212", c.channel));
        EXPECT_TRUE(program.waitFor([&] { return ! program.controller().getCabinetSender().owesSelectedUnit(); }))
            << "the unit is still owed the cabinet";
        page = units.settledPage<SimulationPage>(editor);
        ASSERT_NE(page, nullptr) << program.pageClass();
        EXPECT_EQ(page->cabNameLabel->getText(), "Blue 212");
        ASSERT_TRUE(program.unitTookEverythingQueued(1));
        ASSERT_EQ(cut.getReceivedFiles().size(), files + 1);
        EXPECT_TRUE(cut.getReceivedFiles().back().data == previewSelection("Blue 212", twoChannel, 3, 1))
            << "the cabinet did not go built for the unit's microphone and side";
    }
}
} // namespace zavori
