#pragma once

#include "emulator/AcknowledgementRelay.h"
#include "emulator/EmulatorBackend.h"
#include "usb/USBThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace zavori::test
{
/** Waits (bounded) until the condition holds. */
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

/** The writer thread running against one emulated unit, with the acknowledgement relay on a
    thread of its own standing in for the reader's handling of the file statuses. */
struct EmulatedWriter
{
    explicit EmulatedWriter(UnitModel model, const EmulatorSettings& settings = EmulatorSettings::unpaced())
    {
        transport.addBackend(backend);
        unit = backend->addUnit(model, "0A1B2C3D", settings);
        state.deviceType.store(unit->getFamily().deviceKind);
        state.setUnitSerial(unit->getSerial());
        writer = std::make_unique<USBThread>(state, transport);
        writer->enabled = true;
        writer->startThread();
        connected = waitUntil([this] { return writer->isConnected(); });
        relay = std::make_unique<AcknowledgementRelay>(
            state, transport.open(corvaneVendorId, corvaneProductId, unit->getSerial()), ! unit->getFamily().twoChannel);
        relay->start();
        // The writer's opening requests, then a clean log.
        waitUntil([this] { return unit->getReceivedReports().size() >= 1; });
        unit->clearLogs();
    }

    ~EmulatedWriter()
    {
        relay->stop();
        writer->stopThread(2000);
    }

    /** Waits until the unit completed `count` files in all. */
    bool waitForFiles(size_t count, int timeoutMs = 10000)
    {
        return waitUntil([&] { return unit->getReceivedFiles().size() >= count && ! writer->isFileTransferPending(); },
                         timeoutMs);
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

    HidTransport transport;
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> unit;
    UnitState state;
    std::unique_ptr<USBThread> writer;
    std::unique_ptr<AcknowledgementRelay> relay;
    bool connected = false;
};
} // namespace zavori::test
