#pragma once

#include "usb/HidTransport.h"
#include "usb/UnitState.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zavori
{
/** A minimal stand-in for the reader's handling of the file-transfer statuses, for tests and
    benchmarks that run the writer without the reader: it reads its own connection to the unit
    and feeds [4, 112], [4, 113], [4, 13] and [4, 121] into UnitState::transfer exactly as the
    reader does. Every report it reads is kept for inspection.
    Threads: after start() the relay's own thread polls until stop(); poll may also be called
    from the test's thread, one read at a time under readLock. A poll touches only its own
    connection, the UnitState's transfer handshake (atomic) and the kept reports, which are
    behind lock, so getReports and hasFailed may be called from any thread. Destroying the relay
    stops and joins its thread. */
class AcknowledgementRelay
{
public:
    AcknowledgementRelay(UnitState& unitState, std::unique_ptr<HidConnection> connection, bool singleChannel);
    ~AcknowledgementRelay();

    /** Reads and applies every report waiting, waiting up to waitMs for the first. Returns the
        count, or -1 when the connection failed (the unit went away). */
    int poll(int waitMs = 0);

    /** Reads on a thread of its own, as the reader does, until stop(). */
    void start();
    void stop();

    std::vector<UsbReport> getReports() const;
    bool hasFailed() const noexcept { return failed.load(); }

private:
    UnitState& unitState;
    std::unique_ptr<HidConnection> connection;
    bool singleChannel;
    std::mutex readLock;      // one read of the connection at a time
    mutable std::mutex lock;  // the reports kept
    std::vector<UsbReport> reports;
    std::thread thread;
    std::atomic<bool> running { false };
    std::atomic<bool> failed { false };
};
} // namespace zavori
