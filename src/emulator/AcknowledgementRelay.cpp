/*
 * Drains reports from the relay's own unit connection, keeps every one of them, and turns four
 * status sub-codes into calls on UnitState::transfer. poll may be called directly, or from the
 * loop that start() runs in its own thread. A read error sets the failed flag, and that ends the
 * loop.
 */
#include "emulator/AcknowledgementRelay.h"
#include "usb/UnitProtocol.h"

namespace zavori
{
AcknowledgementRelay::AcknowledgementRelay(UnitState& s, std::unique_ptr<HidConnection> c, bool single)
    : unitState(s), connection(std::move(c)), singleChannel(single)
{
}

AcknowledgementRelay::~AcknowledgementRelay()
{
    // Joining here, before the members go, keeps the thread from reading a connection that has
    // already been destroyed.
    stop();
}

int AcknowledgementRelay::poll(int waitMs)
{
    std::lock_guard<std::mutex> guard(readLock);
    if (connection == nullptr)
        return -1;
    int count = 0;
    for (;;)
    {
        UsbReport r;
        // Only the first read waits; later reads use a zero timeout, so one call empties what is
        // queued without blocking again.
        const auto result = connection->readReport(r, count == 0 ? waitMs : 0);
        if (result.status == HidReadResult::Status::none)
            return count;
        if (result.status == HidReadResult::Status::error)
        {
            failed.store(true);
            return -1;
        }
        ++count;
        {
            std::lock_guard<std::mutex> kept(lock);
            reports.push_back(r);
        }
        if (r[0] != UnitMessage::status)
            continue;
        auto& t = unitState.transfer;
        switch (r[1])
        {
            case UnitStatus::fileAcknowledged: t.acknowledge(juce::Time::currentTimeMillis()); break;
            case UnitStatus::fileEnded: t.endedByUnit(singleChannel); break;
            case UnitStatus::operationFinished: t.operationFinished(); break;
            case UnitStatus::transferHold: t.requestHold(); break;
            default: break;
        }
    }
}

void AcknowledgementRelay::start()
{
    // exchange makes a second start() a no-op while a thread is running.
    if (running.exchange(true))
        return;
    thread = std::thread([this] {
        // Each poll waits at most 20 ms, so stop() is noticed within about that long.
        while (running.load())
            if (poll(20) < 0)
                break;
    });
}

void AcknowledgementRelay::stop()
{
    running.store(false);
    if (thread.joinable())
        thread.join();
}

std::vector<UsbReport> AcknowledgementRelay::getReports() const
{
    std::lock_guard<std::mutex> guard(lock);
    return reports;
}
} // namespace zavori
