#pragma once

#include "controller/UnitPresence.h"
#include "emulator/EmulatorBackend.h"
#include "support/MessageLoop.h"
#include "usb/USBThread.h"
#include "usb/USBThreadR.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zavori::test
{
/** The command a round trip through the unit queues: one the unit ignores. */
constexpr std::uint8_t roundTripMarker = 2;

/** How many [4, code] commands the unit has taken. */
inline int timesCommanded(const EmulatedUnit& unit, int code)
{
    int n = 0;
    for (const auto& r : unit.getReceivedReports())
        n += r.bytes[0] == 4 && r.bytes[1] == code ? 1 : 0;
    return n;
}

/** One emulated unit opened the way the controller opens a unit: the presence timers select it
    and start the writer and the reader, which then run for real. */
struct EmulatedUnitLink
{
    explicit EmulatedUnitLink(UnitModel model, const EmulatorSettings& settings = EmulatorSettings::unpaced())
    {
        transport.addBackend(backend);
        unit = backend->addUnit(model, "0A1B2C3D", settings);
        state.setParameterSink(&presence.getWriterSink());
    }

    ~EmulatedUnitLink()
    {
        presence.shutdown();
        state.setParameterSink(nullptr);
    }

    /** Selects and opens the unit; true once its preset names and lists are in. */
    bool connect()
    {
        now += 5000;
        presence.timerCallback(UnitPresence::arrivalTimer);
        presence.timerCallback(UnitPresence::connectionTimer);
        if (! waitUntil([this] { return writer()->isConnected() && reader()->isConnected(); }))
            return false;
        presence.timerCallback(UnitPresence::connectionTimer);
        const bool ready = waitUntil([this] {
            return state.presetNamesComplete.load() && state.cabinetLists.isListCommitted(0);
        });
        // What the opening asked and answered is of no interest to the tests.
        runMessageLoopUntil([] { return false; }, 20);
        unit->clearLogs();
        return ready;
    }

    USBThread* writer() { return presence.getUSBThread(false); }
    USBThreadR* reader() { return presence.getUSBThreadR(false); }

    /** Waits until the unit completed `count` files in all and the writer is free. */
    bool waitForFiles(size_t count, int timeoutMs = 10000)
    {
        return waitUntil([&] { return unit->getReceivedFiles().size() >= count && ! writer()->isFileTransferPending(); },
                         timeoutMs);
    }

    /** The unit's round trip: queues a command the unit ignores and waits until the unit
        has taken it, so that the writer has sent everything queued before it. A file transfer
        queued before it is under way or done by then: isFileTransferPending() and the received
        files tell whether one was. */
    bool unitTookEverythingQueued()
    {
        const int before = timesCommanded(*unit, roundTripMarker);
        writer()->sendMessage({ roundTripMarker });
        return waitUntil([&] { return timesCommanded(*unit, roundTripMarker) > before; });
    }

    /** After the round trip: no file was queued since the unit completed `count` in all. */
    ::testing::AssertionResult sentNoMoreFilesThan(size_t count)
    {
        if (! unitTookEverythingQueued())
            return ::testing::AssertionFailure() << "the unit did not take the marker";
        if (writer()->isFileTransferPending())
            return ::testing::AssertionFailure() << "a file transfer is queued";
        if (unit->getReceivedFiles().size() != count)
            return ::testing::AssertionFailure() << "the unit took " << unit->getReceivedFiles().size() << " files";
        return ::testing::AssertionSuccess();
    }

    /** The reports [1, row, value] the unit took, in order. */
    std::vector<std::pair<int, int>> parameterReports() const
    {
        std::vector<std::pair<int, int>> result;
        for (const auto& r : unit->getReceivedReports())
            if (r.bytes[0] == 1)
                result.emplace_back(r.bytes[1], r.bytes[2]);
        return result;
    }

    std::atomic<juce::int64> now { 1000000 };
    HidTransport transport;
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> unit;
    DeviceList devices;
    UnitState state;
    UnitPresence presence { state, transport, devices, [this] { return now.load(); } };
};
} // namespace zavori::test
