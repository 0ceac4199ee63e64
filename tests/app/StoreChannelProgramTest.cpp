#include "StoreUnits.h"

#include "usb/UnitState.h"
#include "widgets/CorvaneImagesButton.h"

#include <gtest/gtest.h>

#include <functional>

// The Halvo's store on the channel the player edits: the store tries its cabinets there, its
// whole strip edits and shows that channel, the other channel is muted meanwhile, and leaving
// gives both channels back what they had.
namespace zavori
{
using test::StoreUnits;

namespace
{
namespace P = ZTParameter;

/** The unit's own value of a row for what the page shows and sends (percent rows as 0..100). */
int unitValueOf(int number, int pageValue)
{
    return ztParameterTable[(size_t) number].scale == ValueScale::percent ? UnitState::percentToUnit(pageValue) : pageValue;
}

/** One control of the store's strip: the values its channel (the store's) and the other channel
    have before the store opens, and the value the player gives it in the store. */
struct StripControl
{
    const char* name;
    int number;
    int storeValue, otherValue, newValue;
    /** What the control shows, as the page's value. */
    std::function<int(MarkettaPage&)> shown;
    /** The player gives it newValue. */
    std::function<void(MarkettaPage&, const test::WindowPointer&)> act;
};

std::function<int(MarkettaPage&)> knobShows(int number)
{
    return [number](MarkettaPage& page) {
        auto* knob = dynamic_cast<juce::Slider*>(page.parameterControls.get(number));
        return knob != nullptr ? juce::roundToInt(knob->getValue() - knob->getMinimum()) : -1;
    };
}

/** A knob turned to the value: what a drag of it does. */
std::function<void(MarkettaPage&, const test::WindowPointer&)> turnKnob(int number, int value)
{
    return [number, value](MarkettaPage& page, const test::WindowPointer&) {
        if (auto* knob = dynamic_cast<juce::Slider*>(page.parameterControls.get(number)))
            knob->setValue(knob->getMinimum() + value, juce::sendNotificationSync);
    };
}

int statesShown(juce::Button* button)
{
    auto* states = dynamic_cast<CorvaneImagesButton*>(button);
    return states != nullptr ? (int) states->getValue() : -1;
}

/** The strip's controls in the order the player uses them: the microphone's once a cabinet is
    tried (its microphones fill the box), the power amp switched off last (it hides the model
    choice). */
std::vector<StripControl> stripControls()
{
    std::vector<StripControl> c;
    const auto knob = [&c](const char* name, int number, int store, int other, int next) {
        c.push_back({ name, number, store, other, next, knobShows(number), turnKnob(number, next) });
    };
    c.push_back({ "Power Amp Models", P::pwAmpModel, 5, 1, 6, [](MarkettaPage& p) { return p.powerAmpModels->getSelectedId() - 1; },
                  [](MarkettaPage& p, const test::WindowPointer& pointer) { pointer.click(pointer.centreOf(*p.arrows[1])); } });
    knob("power amp volume", P::pwAmpVolume, 12, 25, 20);
    knob("Power Amp Presence", P::pwAmpPresence, 40, 80, 55);
    knob("Power Amp Depth", P::pwAmpDepth, 60, 10, 35);
    c.push_back({ "Power Amp Pentode Switch", P::pwAmpCharacter, 1, 0, 0,
                  [](MarkettaPage& p) { return p.pentodeSwitch->getToggleState() ? 1 : 0; },
                  [](MarkettaPage& p, const test::WindowPointer& pointer) { pointer.click(pointer.centreOf(*p.pentodeSwitch)); } });
    knob("Distance Slider", P::distance, 30, 90, 45);
    knob("Center Slider", P::center, 70, 10, 25);
    c.push_back({ "FrontBack Switch", P::frontBack, 1, 0, 0, [](MarkettaPage& p) { return p.frontBackSwitch->getToggleState() ? 1 : 0; },
                  [](MarkettaPage& p, const test::WindowPointer& pointer) { pointer.click(pointer.centreOf(*p.frontBackSwitch)); } });
    knob("Quavel Slider", P::quavel, 50, 100, 77);
    knob("Overload Slider", P::overload, 20, 110, 66);
    knob("DryWet Slider", P::dryWet, 90, 5, 33);
    knob("input volume", P::inputVol, 7, 15, 12);
    knob("output volume", P::outputVol, 80, 30, 60);
    // The store plays its tries there: its entry turns the channel to the store's source, which
    // reads as the preview; the switch steps to 1 from it.
    c.push_back({ "Miking OnOff", P::simuMode, cabinetSourceValue(ZTCabinetSource::unitCabinet), cabinetSourceValue(ZTCabinetSource::off),
                  cabinetSourceValue(ZTCabinetSource::unitCabinet), [](MarkettaPage& p) { return statesShown(p.mikingOnOff); },
                  [](MarkettaPage& p, const test::WindowPointer& pointer) { pointer.click(pointer.centreOf(*p.mikingOnOff)); } });
    c.push_back({ "Mic Box", P::microphone, 2, 6, 3, [](MarkettaPage& p) { return p.micBox->getSelectedId() - 1; },
                  [](MarkettaPage& p, const test::WindowPointer& pointer) { pointer.click(pointer.centreOf(*p.arrows[3])); } });
    c.push_back({ "Power Amp OnOff", P::pwAmpOnOff, 1, 0, 0, [](MarkettaPage& p) { return statesShown(p.powerAmpOnOff); },
                  [](MarkettaPage& p, const test::WindowPointer& pointer) { pointer.click(pointer.centreOf(*p.powerAmpOnOff)); } });
    return c;
}

/** The strip's rows and the rows the store's entry sets, on a channel. */
std::vector<int> rowsOfChannel(int channel)
{
    std::vector<int> rows;
    for (const auto& control : stripControls())
        rows.push_back(control.number + twoChannelStride * channel);
    for (const int number : { P::fxOnOff, P::pan, P::mute })
        rows.push_back(number + twoChannelStride * channel);
    return rows;
}

/** The rows of the unit's values that differ from before, with both values. */
juce::String differences(const std::vector<int>& before, const std::vector<int>& after)
{
    juce::StringArray rows;
    for (size_t row = 0; row < before.size() && row < after.size(); ++row)
        if (before[row] != after[row])
            rows.add("row " + juce::String((int) row) + ": " + juce::String(before[row]) + " -> " + juce::String(after[row]));
    return rows.joinIntoString(", ");
}

/** How often the unit was sent each of these rows. */
std::map<int, int> timesSent(const EmulatedUnit& unit, const std::vector<int>& rows, size_t fromReport = 0)
{
    std::map<int, int> times;
    for (int row : rows)
        times[row] = 0;
    const auto reports = unit.getReceivedReports();
    for (size_t i = fromReport; i < reports.size(); ++i)
        if (reports[i].bytes[0] == HostReportKind::parameter && times.count(reports[i].bytes[1]) > 0)
            ++times[reports[i].bytes[1]];
    return times;
}

/** The Halvo's editor showing the channel, every strip row of both channels on its own value
    (the unit told them), signed in: the unit's values then. */
::testing::AssertionResult prepareChannels(StoreUnits& units, int channel)
{
    auto& program = units.program;
    auto& unit = units.unit(0);
    if (auto signedIn = units.signIn("ZTComponent"); ! signedIn)
        return signedIn;
    if (auto shown = test::showChannel(program, *program.page<ZTComponent>(), channel); ! shown)
        return shown;
    const int other = 1 - channel;
    std::vector<std::pair<int, int>> rows;
    for (const auto& control : stripControls())
    {
        rows.push_back({ control.number + twoChannelStride * channel, unitValueOf(control.number, control.storeValue) });
        rows.push_back({ control.number + twoChannelStride * other, unitValueOf(control.number, control.otherValue) });
    }
    // The other channel's own effects and place, which the store's entry must leave alone.
    rows.push_back({ P::fxOnOff + twoChannelStride * other, 1 });
    rows.push_back({ P::pan + twoChannelStride * other, 20 });
    rows.push_back({ P::mute, 0 });
    rows.push_back({ P::mute + twoChannelStride, 0 });
    for (const auto& [row, value] : rows)
        unit.setParameter(row, value, true);
    if (! program.waitFor([&] {
            for (const auto& [row, value] : rows)
                if (program.controller().getUnitState().getParameterEntryAt(row).value != value)
                    return false;
            return true;
        }))
        return ::testing::AssertionFailure() << "the program does not hold the unit's values";
    return ::testing::AssertionSuccess();
}
} // namespace

// A player picks a channel on the Halvo's editor and opens the store: the store mutes the other
// channel alone, and sets its source, effects and place on the picked one only. Its strip shows
// the picked channel's values. Every control of the strip sets the picked channel's row and none
// of the other's; the store's tries play there. Leaving the store gives both channels back every
// value they had. Channel B and channel A alike.
TEST(StoreChannelProgram, TheWholeStoreActsOnTheChannelItWasOpenedFromAndLeavingGivesBothBack)
{
    for (const int channel : { 1, 0 })
    {
        SCOPED_TRACE(channel == 1 ? "channel B" : "channel A");
        const int other = 1 - channel;
        const auto rowOf = [](int number, int c) { return number + twoChannelStride * c; };
        StoreUnits units("halvo");
        auto& program = units.program;
        auto& unit = units.unit(0);
        ASSERT_TRUE(prepareChannels(units, channel));
        const auto before = test::valuesOf(unit);
        const auto sentBefore = unit.getReceivedReports().size();
        const auto filesBefore = unit.getReceivedFiles().size();

        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(program.unitTookEverythingQueued());
        EXPECT_EQ(program.controller().getCabinetSender().getStoreChannel(), channel);

        // The entry: the other channel muted, the picked one playing the store's tries.
        EXPECT_EQ(unit.getParameter(rowOf(P::mute, other)), 1) << "the other channel is not muted";
        EXPECT_EQ(unit.getParameter(rowOf(P::mute, channel)), 0) << "the store's channel is muted";
        EXPECT_EQ(timesSent(unit, { rowOf(P::mute, channel) }, sentBefore)[rowOf(P::mute, channel)], 0);
        EXPECT_EQ(unit.getParameter(rowOf(P::simuMode, channel)), cabinetSourceValue(ZTCabinetSource::store));
        EXPECT_EQ(unit.getParameter(rowOf(P::fxOnOff, channel)), 0);
        EXPECT_EQ(unit.getParameter(rowOf(P::pan, channel)), 64);
        for (const int number : { P::simuMode, P::fxOnOff, P::pan })
            EXPECT_EQ(unit.getParameter(rowOf(number, other)), before[(size_t) rowOf(number, other)]) << "row " << rowOf(number, other);

        // The strip shows the picked channel (the microphone once a cabinet is tried).
        const auto controls = stripControls();
        for (const auto& control : controls)
        {
            if (control.number == P::microphone)
                continue;
            const int expected = control.number == P::simuMode ? cabinetSourceValue(ZTCabinetSource::preview) : control.storeValue;
            EXPECT_TRUE(program.waitFor([&] { return control.shown(*store) == expected; }, 5000))
                << control.name << " shows " << control.shown(*store) << ", not " << expected;
        }

        // Every control sets the picked channel's row.
        const auto otherSent = timesSent(unit, rowsOfChannel(other));
        const test::WindowPointer pointer(program.window());
        for (const auto& control : controls)
        {
            SCOPED_TRACE(control.name);
            if (control.number == P::microphone)
            {
                ASSERT_TRUE(units.tryInStore(*store, "Foo Bar", unit));
                EXPECT_TRUE(test::playsWhole(unit, "Foo Bar", channel));
                ASSERT_TRUE(program.waitFor([&] { return store->micBox->isVisible() && store->micBox->getNumItems() == 8; }));
                EXPECT_TRUE(program.waitFor([&] { return control.shown(*store) == control.storeValue; }))
                    << "the microphone box shows " << control.shown(*store);
            }
            control.act(*store, pointer);
            const int row = rowOf(control.number, channel), expected = unitValueOf(control.number, control.newValue);
            EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(row) == expected; }, 5000))
                << "row " << row << " holds " << unit.getParameter(row) << ", not " << expected;
            EXPECT_TRUE(program.waitFor([&] { return control.shown(*store) == control.newValue; }, 5000))
                << "shows " << control.shown(*store);
        }

        // The microphone pad places the picked channel's microphone.
        const int distanceRow = rowOf(P::distance, channel), centreRow = rowOf(P::center, channel);
        const int distance = unit.getParameter(distanceRow), centre = unit.getParameter(centreRow);
        ASSERT_TRUE(store->micPad->isShowing());
        const auto grab = store->micPad->getGrabCentre();
        pointer.drag(pointer.at(*store->micPad, grab), pointer.at(*store->micPad, grab + juce::Point<int>(-40, 30)));
        EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(distanceRow) != distance && unit.getParameter(centreRow) != centre; }))
            << "the pad left the distance at " << unit.getParameter(distanceRow) << " and the centre at " << unit.getParameter(centreRow);

        ASSERT_TRUE(program.unitTookEverythingQueued());
        EXPECT_EQ(timesSent(unit, rowsOfChannel(other)), otherSent) << "the other channel was sent strip values";
        for (const auto& control : controls)
            EXPECT_EQ(unit.getParameter(rowOf(control.number, other)), before[(size_t) rowOf(control.number, other)]) << control.name;
        const auto files = unit.getReceivedFiles();
        for (size_t i = filesBefore; i < files.size(); ++i)
            EXPECT_EQ(files[i].channel, channel) << test::cabinetNameOf(files[i]);
        test::writePageSnapshot(*store, juce::String("store_halvo_channel_") + (channel == 1 ? "b" : "a") + ".png");

        // Leaving gives both channels back what they had.
        pointer.click(pointer.centreOf(*store->markettaButton));
        ASSERT_TRUE(program.waitFor([&] { return ! program.controller().getCabinetSender().isMarkettaMode(); }));
        ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
        ASSERT_TRUE(program.unitTookEverythingQueued());
        EXPECT_EQ(test::valuesOf(unit), before) << differences(before, test::valuesOf(unit));
    }
}
} // namespace zavori
