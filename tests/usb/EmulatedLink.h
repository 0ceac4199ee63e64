#pragma once

#include "emulator/AcknowledgementRelay.h"
#include "emulator/EmulatorBackend.h"
#include "emulator/ImageChecksums.h"
#include "support/MessageLoop.h"
#include "usb/USBThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <thread>
#include <utility>

namespace zavori::test
{
/** A report from its leading bytes, the rest 0. */
inline UsbReport reportOf(std::initializer_list<int> bytes)
{
    UsbReport r {};
    size_t i = 0;
    for (int b : bytes)
        r[i++] = static_cast<std::uint8_t>(b);
    return r;
}

/** The writer's connection with something of the test's done in a write, once the report has
    gone out and before the write returns: what a unit that is slow to take a report lets happen
    meanwhile (a gesture, another unit selected). It acts once, in the first write whose report
    `when` takes (any report when there is no `when`). */
struct ActingConnection : HidConnection
{
    explicit ActingConnection(HidConnection& c) : inner(c) {}

    bool writeReport(const UsbReport& report) override
    {
        const bool ok = inner.writeReport(report);
        if (action && (! when || when(report)))
        {
            actedAfter = report;
            std::exchange(action, nullptr)();
        }
        return ok;
    }
    HidReadResult readReport(UsbReport& report, int timeoutMs) override { return inner.readReport(report, timeoutMs); }

    HidConnection& inner;
    std::function<bool(const UsbReport&)> when;
    std::function<void()> action;
    std::optional<UsbReport> actedAfter; // the report it acted in the write of
};

/** The writer against one emulated unit, driven pass by pass; the relay stands in for the
    reader's handling of the file statuses. */
struct EmulatedLink
{
    explicit EmulatedLink(UnitModel model, const EmulatorSettings& settings = EmulatorSettings::unpaced())
    {
        transport.addBackend(backend);
        unit = backend->addUnit(model, "0A1B2C3D", settings);
        state.deviceType.store(unit->getFamily().deviceKind);
        state.setUnitSerial(unit->getSerial());
        writer = std::make_unique<USBThread>(state, transport);
    }

    /** Opens the unit for the writer and the relay. */
    void connect()
    {
        connection = writer->openSelectedUnit();
        ASSERT_NE(connection, nullptr);
        relay = std::make_unique<AcknowledgementRelay>(state, transport.open(corvaneVendorId, corvaneProductId, unit->getSerial()),
                                                      ! unit->getFamily().twoChannel);
    }

    /** Connects, sends the start-up requests and forgets them. */
    void connectQuietly()
    {
        connect();
        pass();
        relay->poll();
        unit->clearLogs();
    }

    bool pass() { return writer->runPass(*connection); }

    /** The writer's own thread at work on the unit, the relay running beside it as the reader's
        part does; true once the writer has the unit open. */
    bool startRunning()
    {
        writer->setReaderConnectedCheck([] { return true; });
        writer->enabled = true;
        writer->startThread();
        if (! waitUntil([this] { return writer->isConnected(); }))
            return false;
        relay = std::make_unique<AcknowledgementRelay>(state, transport.open(corvaneVendorId, corvaneProductId, unit->getSerial()),
                                                      ! unit->getFamily().twoChannel);
        relay->start();
        return true;
    }

    std::vector<UsbReport> received() const
    {
        std::vector<UsbReport> bytes;
        for (auto& r : unit->getReceivedReports())
            bytes.push_back(r.bytes);
        return bytes;
    }

    HidTransport transport;
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> unit;
    UnitState state;
    std::unique_ptr<USBThread> writer;
    std::unique_ptr<HidConnection> connection;
    std::unique_ptr<AcknowledgementRelay> relay;
};

/** A cabinet image of `size` bytes (header 216) named `name`, with valid checksums. */
inline std::vector<std::uint8_t> cabinetImage(int size, const juce::String& name)
{
    std::vector<std::uint8_t> image(static_cast<size_t>(size));
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    image[0] = 8;
    for (int i = 0; i < 58; ++i)
        image[static_cast<size_t>(2 + i)] = i < name.length() ? static_cast<std::uint8_t>(name[i]) : 0;
    ImageChecksums::sealCabinetImage(image);
    return image;
}

inline std::vector<std::uint8_t> userImpulseImage(int size, const juce::String& name)
{
    std::vector<std::uint8_t> image(static_cast<size_t>(size));
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 5 + 1);
    image[0] = 2;
    image[1] = 95;
    for (int i = 0; i < 58; ++i)
        image[static_cast<size_t>(2 + i)] = i < name.length() ? static_cast<std::uint8_t>(name[i]) : 0;
    ImageChecksums::sealUserImpulseImage(image);
    return image;
}
} // namespace zavori::test
