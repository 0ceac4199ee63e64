// What a unit whose store is open is left with when the program ends: the program leaves the
// store on it as the store's button does before the unit is let go, in the program as the player
// ends it and in the real program ended by its window's close button, a kill or a logout.

#include "ProgramInAHome.h"
#include "StoreUnits.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace zavori
{
using test::fileNames;
using test::playOwnCabinet;
using test::playsWhole;
using test::StoreUnits;
using test::valuesOf;


// A unit plays its own cabinet (of the store or of the computer) and its store tries "Blue 212"
// on that channel; the player ends the program with File > Exit or the window's close button.
// Before the unit is let go it leaves the store as with the store's button: preview mode off,
// the values it had before the store, and its own cabinet whole on that channel again. Nothing
// reached the unit after the click before. The Pelka's and the Halvo's editor (channel B), the
// D.R.X.'s and the Halvo's Arcade page (channel A).
TEST(StoreLeftAtExit, TheUnitGetsItsValuesItsModeAndItsCabinetBackAsTheProgramEnds)
{
    struct Case
    {
        const char* units;
        bool arcade;
        int channel;
        const char* own;
        bool fromComputer;
        bool exitMenu; // File > Exit, else the close button
    };
    const Case cases[] = {
        { "pelka:3A000001", false, 0, "Foo Bar", false, true },
        { "drx:4A000001", true, 0, "Foo Bar", false, false },
        { "halvo:6A000001", false, 1, "Foo Bar", false, true },
        { "halvo:6A000001", true, 0, "Tweed 410", true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.units) + (c.arcade ? ", Arcade page" : ", editor") + ", channel " + juce::String(c.channel) + ", "
                     + c.own + (c.exitMenu ? ", File > Exit" : ", the close button"));
        StoreUnits units(c.units, c.arcade, c.fromComputer ? juce::StringArray { c.own } : juce::StringArray {});
        auto& program = units.program;
        // The unit outlives the program.
        const auto emulated = program.controller().getEmulatedUnits();
        auto& unit = units.unit(0);
        ASSERT_NE(playOwnCabinet(units, c.arcade, c.channel, c.own, c.fromComputer), "") << program.pageClass();
        const auto values = valuesOf(unit);
        auto* store = units.openStore();
        ASSERT_NE(store, nullptr) << program.pageClass();
        ASSERT_TRUE(units.tryInStore(*store, "Blue 212", unit));
        ASSERT_TRUE(unit.isInPreviewMode());

        if (c.exitMenu)
            program.chooseMenuItem(MainComponent::fileMenu, MainComponent::exitItem);
        else
            program.window().closeButtonPressed();
        ASSERT_EQ(program.quitRequests(), 1);
        const auto log = program.controller().getLogFile();
        // As the framework ends the program once its message loop has ended.
        program.getLifetime().shutdown();

        EXPECT_FALSE(unit.isInPreviewMode());
        EXPECT_EQ(valuesOf(unit), values);
        EXPECT_EQ(fileNames(unit, c.channel), juce::StringArray({ c.own, "Blue 212", c.own }));
        EXPECT_TRUE(playsWhole(unit, c.own, c.channel, c.fromComputer ? CabinetSender::computerCabinetBank : CabinetSender::previewCabinetBank));
        EXPECT_TRUE(log.loadFileAsString().contains("The unit " + unit.getSerial() + " left its store as the program ended"))
            << log.loadFileAsString();
    }
}

namespace
{
// The program, which opens its unit's store and tries "Foo Bar" there (tests/probes/app/store_open.cpp).
const juce::File storeOpenProgram = test::probeProgram("store_open");
} // namespace

// The real program, its unit's store open after a try of "Foo Bar" (the unit's own cabinet is one
// of its own), ended by its window's close button, a kill or a logout's hangup: it ends as File >
// Exit does, and before it lets the unit go the unit leaves the store (preview mode off, the
// values it had before the store). A Halvo's try still on its way in a burst the unit never
// pauses when the kill comes: the program waits for it and still leaves the store, where it was
// ended by force in the burst ("FATAL: exception not rethrown").
TEST(StoreLeftAtExit, TheRealProgramLeavesTheStoreOnItsUnitAsItEnds)
{
    ASSERT_TRUE(storeOpenProgram.existsAsFile()) << storeOpenProgram.getFullPathName();
    const std::unique_ptr<void, void (*)(test::XDisplay)> display(
        test::openDisplay(juce::SystemStats::getEnvironmentVariable("DISPLAY", {})), test::closeDisplay);
    ASSERT_NE(display, nullptr);

    struct Case
    {
        const char* model;
        int signal; // 0: the window's close button
        bool tryOnItsWay;
    };
    for (const auto& c : { Case { "pelka", 0, false }, Case { "pelka", SIGTERM, false }, Case { "pelka", SIGHUP, false },
                           Case { "halvo", SIGTERM, true } })
    {
        SCOPED_TRACE(juce::String(c.model) + ", signal " + juce::String(c.signal) + (c.tryOnItsWay ? ", the try on its way" : ""));
        test::TestHttpServer server;
        const auto root = test::serveTwoCabinets(server);
        test::TemporaryFolder scratch;
        const auto unitFile = scratch.file("unit");
        juce::StringPairArray environment;
        environment.set("ZAVORI_PROBE_UNIT_FILE", unitFile.getFullPathName());
        if (c.tryOnItsWay)
            environment.set("ZAVORI_PROBE_TRY_CUT", "1");
        test::ProgramInAHome program(storeOpenProgram, environment, root, c.model);
        ASSERT_TRUE(program.ready);
        ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the store is open") || program.child->waitFor(0).has_value(); }, 60000, 20))
            << program.log.loadFileAsString();
        ASSERT_TRUE(program.logged("Test: the store is open")) << program.log.loadFileAsString();

        if (c.signal != 0)
            program.child->sendSignal(c.signal);
        else
        {
            const auto title = juce::String("Corvane ") + (juce::String(c.model) == "halvo" ? "Halvo" : "Pelka") + " - " + program.serial;
            const auto window = test::findWindowTitled(display.get(), title);
            ASSERT_NE(window, 0UL) << title;
            test::askToClose(display.get(), window);
        }
        const auto ending = program.child->waitFor(60000);
        ASSERT_TRUE(ending.has_value()) << "still running\n" << program.log.loadFileAsString();
        EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal << "\n" << program.log.loadFileAsString();
        EXPECT_EQ(ending->exitCode, 0);
        EXPECT_TRUE(program.logged("The unit " + program.serial + " left its store as the program ended")) << program.log.loadFileAsString();

        juce::StringPairArray left;
        juce::StringArray lines;
        lines.addLines(unitFile.loadFileAsString());
        for (const auto& line : lines)
            left.set(line.upToFirstOccurrenceOf(" ", false, false), line.fromFirstOccurrenceOf(" ", false, false));
        ASSERT_TRUE(left["before"].isNotEmpty()) << unitFile.loadFileAsString();
        EXPECT_EQ(left["after"], left["before"]);
        EXPECT_EQ(left["preview"], "0");
        EXPECT_EQ(left["files"], "Foo Bar");
    }
}
} // namespace zavori
