#include <gtest/gtest.h>

#include "controller/EmulatedUnitLink.h"
#include "controller/UnitPresence.h"
#include "emulator/EmulatorBackend.h"
#include "support/MessageLoop.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"
#include "usb/UnitProtocol.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace zavori;

namespace
{
/** The presence timers over emulated units, ticked by hand; the presence rules read a clock the
    test moves, the threads run for real. */
struct Presence
{
    Presence()
    {
        transport.addBackend(backend);
        presence.setDeviceLostCallback([this] { ++deviceLostCalls; });
        presence.setUnitSelectedCallback([this] { ++selections; });
        unit.setParameterSink(&presence.getWriterSink());
    }

    ~Presence()
    {
        presence.shutdown();
        unit.setParameterSink(nullptr);
    }

    std::shared_ptr<EmulatedUnit> add(UnitModel model, const juce::String& serial)
    {
        return backend->addUnit(model, serial, EmulatorSettings::unpaced());
    }

    void arrival() { presence.timerCallback(UnitPresence::arrivalTimer); }
    void connection() { presence.timerCallback(UnitPresence::connectionTimer); }

    bool open()
    {
        auto* writer = presence.getUSBThread(false);
        auto* reader = presence.getUSBThreadR(false);
        return writer->isConnected() && reader->isConnected();
    }

    /** Selects the first listed unit and opens it; true once its names and lists are in. */
    bool connectFirstUnit()
    {
        now += 5000;
        arrival();
        if (! unit.linkLost.load())
            return false;
        connection();
        // Timer 0 waits up to 2 s; on a loaded machine the threads finish opening on their own.
        if (! test::waitUntil([this] { return open(); }))
            return false;
        connection(); // the unit is seen open
        return test::waitUntil([this] { return unit.presetNamesComplete.load() && unit.cabinetLists.isListCommitted(0); });
    }

    std::atomic<juce::int64> now { 1000000 };
    HidTransport transport;
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    DeviceList devices;
    UnitState unit;
    UnitPresence presence { unit, transport, devices, [this] { return now.load(); } };
    int deviceLostCalls = 0, selections = 0;
};
} // namespace

TEST(UnitPresence, SerialsAreEightHexadecimalDigits)
{
    for (const char* good : { "0A1B2C3D", "FFFFFFFF", "deadbeef" })
        EXPECT_TRUE(UnitPresence::isValidSerial(good)) << good;
    for (const char* bad : { "", "0A1B2C3", "0A1B2C3D4", "0A1B2C3G", "../a/b/c", "0A1B 2C3" })
        EXPECT_FALSE(UnitPresence::isValidSerial(bad)) << bad;
}

TEST(UnitPresence, FirstTickSelectsTheFirstUnitAndTimerZeroOpensIt)
{
    Presence p;
    auto pelka = p.add(UnitModel::pelka, "0A1B2C3D");
    auto halvo = p.add(UnitModel::halvo, "0B000001");
    pelka->setDisplayName("Stage Left");

    // Right after start-up the first tick of timer 1 already looks for units.
    p.arrival();
    EXPECT_TRUE(p.unit.linkLost.load());
    EXPECT_EQ(p.unit.deviceType.load(), DeviceType::pelka);
    EXPECT_EQ(p.unit.getUnitSerial(), "0A1B2C3D");
    EXPECT_EQ(p.unit.getUnitDisplayName(), "Stage Left");
    EXPECT_EQ(p.selections, 1);

    p.connection();
    EXPECT_FALSE(p.unit.linkLost.load());
    EXPECT_EQ(p.deviceLostCalls, 1);
    EXPECT_TRUE(test::waitUntil([&] { return p.open(); }));
    EXPECT_TRUE(test::waitUntil([&] { return p.unit.presetNamesComplete.load(); }));

    p.now += 500;
    p.connection();
    EXPECT_EQ(p.presence.lastSeenTime.load(), p.now.load());
    EXPECT_TRUE(halvo->getReceivedReports().empty()); // the second unit is never opened

    // The pages' sets reach the unit through the current writer.
    p.unit.setParameter(14, 50);
    EXPECT_TRUE(test::waitUntil([&] { return pelka->getParameter(14) == 64; }));
}

TEST(UnitPresence, StartLooksForUnitsAtTheFirstTurnOfTheMessageLoop)
{
    Presence p;
    auto pelka = p.add(UnitModel::pelka, "0A1B2C3D");

    // Nothing is opened before the message loop runs, and the first look does not wait for a
    // full interval of timer 1: it chooses the unit and sets the threads that open it going.
    p.presence.start();
    EXPECT_EQ(p.presence.getCurrentWriter(), nullptr);
    EXPECT_LT(p.presence.getTimerInterval(UnitPresence::arrivalTimer), p.presence.getTimerInterval(UnitPresence::connectionTimer));
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return p.presence.getCurrentWriter() != nullptr && p.presence.getCurrentReader() != nullptr; }, 5000));
    EXPECT_EQ(p.unit.deviceType.load(), DeviceType::pelka);
    EXPECT_EQ(p.unit.getUnitSerial(), "0A1B2C3D");
    EXPECT_FALSE(p.unit.linkLost.load());
    EXPECT_EQ(p.deviceLostCalls, 1);
    EXPECT_TRUE(test::waitUntil([&] { return p.open(); }));
    EXPECT_EQ(p.presence.getTimerInterval(UnitPresence::arrivalTimer), 1000);
    EXPECT_TRUE(p.presence.isTimerRunning(UnitPresence::connectionTimer));

    // Without a unit the first look only finds none.
    Presence empty;
    empty.presence.start();
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return empty.presence.getTimerInterval(UnitPresence::arrivalTimer) == 1000; }, 5000));
    EXPECT_EQ(empty.unit.deviceType.load(), DeviceType::none);
    EXPECT_EQ(empty.presence.getCurrentWriter(), nullptr);
}

TEST(UnitPresence, UnitWithAnUnusableSerialIsPassedOver)
{
    Presence p;
    test::ScopedLogCapture log;
    p.add(UnitModel::pelka, "PELKA-01");
    p.add(UnitModel::zt515, "0C000001");
    p.arrival();
    EXPECT_EQ(p.unit.getUnitSerial(), "0C000001");
    EXPECT_EQ(p.unit.deviceType.load(), DeviceType::zt515);
    EXPECT_TRUE(log.lines().contains("USB unit with serial PELKA-01 and kind 3 ignored"));
}

TEST(UnitPresence, NoUnitMeansNoDevice)
{
    Presence p;
    p.unit.deviceType = DeviceType::pelka;
    p.arrival();
    EXPECT_EQ(p.unit.deviceType.load(), DeviceType::none);
    EXPECT_FALSE(p.unit.linkLost.load());

    // Within four seconds of the last sight the next tick does not look again.
    p.presence.lastSeenTime = p.now.load();
    p.add(UnitModel::pelka, "0A1B2C3D");
    p.now += 4000;
    p.arrival();
    EXPECT_FALSE(p.unit.linkLost.load());
    p.now += 1;
    p.arrival();
    EXPECT_TRUE(p.unit.linkLost.load());
}

TEST(UnitPresence, TwoChannelSilenceIsReconnectedButASingleChannelUnitStays)
{
    for (auto model : test::modelsWithPages())
    {
        SCOPED_TRACE(UnitFamily::get(model).name);
        Presence p;
        auto emulated = p.add(model, "0A1B2C3D");
        ASSERT_TRUE(p.connectFirstUnit());
        emulated->setSilent(true);
        p.now += 5001;
        p.connection();
        const bool twoChannel = emulated->getFamily().twoChannel;
        if (twoChannel)
        {
            // The reader's own watchdog may see it first; either way a reconnection is due. A
            // report the unit sent before it fell silent can still be in the host's queue, or in
            // the reader's hands, and counts as traffic when it is decoded, at the clock's time
            // then: time goes on, as it would, until the silence has lasted from the last of them.
            EXPECT_TRUE(test::waitUntil([&] {
                if (! p.unit.linkLost.load())
                {
                    p.now += 5001;
                    p.connection();
                }
                return p.unit.linkLost.load();
            }, 20000));
        }
        else
        {
            // The unit speaks again: once its knob is in, the reader has looked at the silence
            // with the clock past the limit.
            emulated->setSilent(false);
            emulated->setParameter(2, 23);
            ASSERT_TRUE(test::waitUntil([&] { return p.unit.getParameterEntryAt(2).value == 23; }));
            EXPECT_FALSE(p.unit.linkLost.load());
            EXPECT_TRUE(p.open());
        }
    }
}

// A unit pulled out and plugged back in within the missing window: the threads reopen it on
// their own, and the ticks that follow keep the link they opened. Replaced after it had come
// back, the link opened again: the unit's start-up ran twice, and between the two every value a
// page read was the writer's opening zero.
TEST(UnitPresence, AUnitBackWhileMissingKeepsTheLinkItsThreadsOpened)
{
    Presence p;
    auto pelka = p.add(UnitModel::pelka, "0A1B2C3D");
    ASSERT_TRUE(p.connectFirstUnit());

    pelka->unplug();
    ASSERT_TRUE(test::waitUntil([&] { return p.unit.linkLost.load(); }));
    p.connection();
    ASSERT_FALSE(p.open());
    // Missing past the grace period: this tick has the threads replaced.
    p.now += 2500;
    p.connection();
    const int lossesWhileMissing = p.deviceLostCalls;

    pelka->replug();
    // The writer lowers the names' flag as it opens; the names are the start-up's last answer.
    ASSERT_TRUE(test::waitUntil([&] { return p.open() && p.unit.presetNamesComplete.load(); }));
    const int replacements = p.unit.linkReplacements.load();
    pelka->clearLogs();

    p.now += 500;
    p.connection();
    EXPECT_FALSE(p.unit.linkLost.load());
    EXPECT_EQ(p.unit.linkReplacements.load(), replacements);
    EXPECT_EQ(p.deviceLostCalls, lossesWhileMissing);
    EXPECT_EQ(p.presence.lastSeenTime.load(), p.now.load());
    // Nothing opened the unit again: up to a marker sent now, it was not asked who it is.
    p.presence.getCurrentWriter()->sendMessage({ test::roundTripMarker });
    ASSERT_TRUE(test::waitUntil([&] { return test::timesCommanded(*pelka, test::roundTripMarker) == 1; }));
    EXPECT_EQ(test::timesCommanded(*pelka, UnitCommand::askIdentity), 0);
}

// A unit unplugged until the presence timers give it up, then plugged back: timer 1 finds it
// and selects it, and timer 0 opens it, once. The reader and the writer that were still trying to
// open it leave it to those timer 0 makes: opened by them between the two ticks, the unit was
// opened twice, and its page, built over the first opening, fell back to waiting when timer 0
// opened it again.
TEST(UnitPresence, AUnitPluggedBackAfterItWasGivenUpIsOpenedOnce)
{
    for (const auto model : test::modelsWithPages())
    {
        test::ScopedLogCapture log;
        Presence p;
        auto emulated = p.add(model, "0A1B2C3D");
        SCOPED_TRACE(emulated->getFamily().name);
        ASSERT_TRUE(p.connectFirstUnit());

        emulated->unplug();
        ASSERT_TRUE(test::waitUntil([&] { return p.unit.linkLost.load(); }));
        p.connection();
        p.now += 5000;
        p.arrival();
        ASSERT_EQ(p.unit.deviceType.load(), DeviceType::none);

        emulated->replug();
        emulated->clearLogs();
        log.clear();
        auto* reader = p.presence.getCurrentReader();
        auto* writer = p.presence.getCurrentWriter();
        ASSERT_TRUE(reader != nullptr && writer != nullptr);
        p.arrival();
        ASSERT_TRUE(p.unit.linkLost.load());
        ASSERT_EQ(p.unit.getUnitSerial(), "0A1B2C3D");
        // Until timer 0 ticks, the threads that were trying see the unit selected.
        ASSERT_TRUE(test::waitUntil([&] { return reader->isConnected() || ! reader->isThreadRunning(); }));
        EXPECT_FALSE(reader->isConnected());
        EXPECT_FALSE(writer->isConnected());

        p.connection();
        ASSERT_TRUE(test::waitUntil([&] { return p.open() && p.unit.presetNamesComplete.load(); }));
        const int replacements = p.unit.linkReplacements.load();
        p.now += 500;
        p.connection();
        EXPECT_EQ(p.unit.linkReplacements.load(), replacements);
        p.presence.getCurrentWriter()->sendMessage({ test::roundTripMarker });
        ASSERT_TRUE(test::waitUntil([&] { return test::timesCommanded(*emulated, test::roundTripMarker) == 1; }));
        EXPECT_EQ(test::timesCommanded(*emulated, UnitCommand::askIdentity), 1);
        int identitiesLogged = 0;
        for (const auto& line : log.lines())
            identitiesLogged += line.startsWith("Corvane Device serial 0A1B2C3D version") ? 1 : 0;
        EXPECT_EQ(identitiesLogged, 1) << log.lines().joinIntoString(" | ");
    }
}

TEST(UnitPresence, QuittingStopsTheThreadsAndStartsNoNewOnes)
{
    Presence p;
    p.add(UnitModel::pelka, "0A1B2C3D");
    ASSERT_TRUE(p.connectFirstUnit());
    auto* writer = p.presence.getUSBThread(false);
    auto* reader = p.presence.getUSBThreadR(false);
    std::atomic<bool> quitting { true };
    p.presence.setQuittingCheck([&] { return quitting.load(); });

    // A reconnection that was due is not made: the threads are told to stop instead.
    p.unit.linkLost = true;
    p.connection();
    EXPECT_EQ(p.presence.getUSBThread(false), writer);
    EXPECT_EQ(p.presence.getUSBThreadR(false), reader);
    EXPECT_TRUE(test::waitUntil([&] { return ! writer->isThreadRunning() && ! reader->isThreadRunning(); }));

    // The getters still hand out a thread, but never a running one.
    EXPECT_FALSE(p.presence.getUSBThread(true)->isThreadRunning());
    EXPECT_FALSE(p.presence.getUSBThreadR(true)->isThreadRunning());
}

// The program's way out keeps the link of a unit in its store open until the store has gone back
// to it: quitting then ends neither thread, what is queued still reaches the unit, and the
// threads end once the link is let go.
TEST(UnitPresence, ALinkKeptThroughTheWayOutCarriesWhatIsQueuedUntilLetGo)
{
    Presence p;
    auto pelka = p.add(UnitModel::pelka, "0A1B2C3D");
    ASSERT_TRUE(p.connectFirstUnit());
    auto* writer = p.presence.getUSBThread(false);
    auto* reader = p.presence.getUSBThreadR(false);
    p.presence.keepLinkWhileLeaving();
    std::atomic<bool> quitting { true };
    p.presence.setQuittingCheck([&] { return quitting.load(); });

    p.connection();
    writer->sendMessage({ test::roundTripMarker });
    ASSERT_TRUE(test::waitUntil([&] { return test::timesCommanded(*pelka, test::roundTripMarker) == 1; }));
    EXPECT_TRUE(writer->isConnected() && reader->isConnected());

    p.presence.releaseKeptLink();
    EXPECT_TRUE(test::waitUntil([&] { return ! writer->isThreadRunning() && ! reader->isThreadRunning(); }));
}

// The acceptance run: two emulated units named the way a user names them, each found, opened
// and read in turn, and a unit that vanishes and comes back is taken up again.
TEST(UnitPresence, EmulatedUnitsFromTheEnvironmentSurviveVanishingAndComingBack)
{
    ::setenv("ZAVORI_EMULATED_UNITS", "pelka,halvo", 1);
    Presence p;
    p.transport.removeBackend(p.backend);
    auto backend = registerEmulatedUnits(p.transport, std::getenv("ZAVORI_EMULATED_UNITS"), EmulatorSettings::unpaced());
    ::unsetenv("ZAVORI_EMULATED_UNITS");
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->getUnits().size(), 2u);
    auto pelka = backend->getUnits()[0];
    auto halvo = backend->getUnits()[1];

    const auto expectUnitRead = [&](const std::shared_ptr<EmulatedUnit>& emulated) {
        const auto& family = emulated->getFamily();
        SCOPED_TRACE(family.name);
        EXPECT_EQ(p.unit.deviceType.load(), family.deviceKind);
        EXPECT_EQ(p.unit.getUnitSerial(), emulated->getSerial());
        EXPECT_EQ(p.unit.firmwareMajor.load(), emulated->getFirmwareVersion().first);
        EXPECT_EQ(p.unit.getUnitPresetName(0), emulated->getPreset(0).name);
        EXPECT_EQ(p.unit.cabinetLists.getUnitCabinetCount(), emulated->cabinetsInUse());
        EXPECT_EQ(p.unit.cabinetLists.getUnitCabinetName(3), family.twoChannel ? "1x12 Blue" : "1x12 Open");
        EXPECT_TRUE(test::waitUntil([&] { return p.unit.getParameterEntryAt(0).value == emulated->getParameter(0); }));
    };

    ASSERT_TRUE(p.connectFirstUnit());
    expectUnitRead(pelka);

    // The Pelka goes: the reader notices, timer 0 keeps trying for four seconds, then timer 1
    // finds only the Halvo and takes it.
    pelka->unplug();
    ASSERT_TRUE(test::waitUntil([&] { return p.unit.linkLost.load(); }));
    p.connection();
    EXPECT_FALSE(p.open());
    p.now += 2500;
    p.connection(); // missing past the grace period: the tick replaces the threads itself
    EXPECT_FALSE(p.unit.linkLost.load());
    EXPECT_EQ(p.deviceLostCalls, 3); // told at every reconnection, not once
    ASSERT_TRUE(p.connectFirstUnit());
    expectUnitRead(halvo);

    // The Halvo goes and comes back: with no unit listed the device type is cleared, and the
    // returning unit is selected and read again.
    halvo->unplug();
    ASSERT_TRUE(test::waitUntil([&] { return p.unit.linkLost.load(); }));
    p.connection();
    p.now += 5000;
    p.arrival();
    EXPECT_EQ(p.unit.deviceType.load(), DeviceType::none);
    halvo->replug();
    p.unit.presetNamesComplete = false;
    ASSERT_TRUE(p.connectFirstUnit());
    expectUnitRead(halvo);
}
