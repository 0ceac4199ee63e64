#include "usb/EmulatedLink.h"

#include <atomic>

namespace zavori::test
{
namespace
{
bool unitReceived(const EmulatedUnit& unit, const UsbReport& report)
{
    for (auto& r : unit.getReceivedReports())
        if (r.bytes == report)
            return true;
    return false;
}
} // namespace

TEST(WriterThread, ConnectsSendsAndNoticesTheUnitGoing)
{
    EmulatedLink link(UnitModel::pelka);
    std::atomic<bool> readerUp { false };
    std::atomic<int> readerAsked { 0 };
    link.writer->setReaderConnectedCheck([&] {
        ++readerAsked;
        return readerUp.load();
    });
    link.writer->startThread();

    // Not enabled, then waiting for the reader: no connection. Asked twice, the writer has gone
    // round its loop once with the reader away.
    link.writer->enabled = true;
    ASSERT_TRUE(waitUntil([&] { return readerAsked.load() >= 2; }));
    EXPECT_FALSE(link.writer->isConnected());
    readerUp = true;

    ASSERT_TRUE(waitUntil([&] { return link.writer->isConnected(); }));
    ASSERT_TRUE(waitUntil([&] { return unitReceived(*link.unit, reportOf({ 4, 1 })); }));

    link.writer->setParameter(2, 17);
    ASSERT_TRUE(waitUntil([&] { return unitReceived(*link.unit, reportOf({ 1, 2, 17 })); }));

    link.unit->unplug();
    ASSERT_TRUE(waitUntil([&] { return ! link.writer->isConnected(); }));

    // Plugged in again, the writer opens it by itself.
    link.unit->replug();
    ASSERT_TRUE(waitUntil([&] { return link.writer->isConnected(); }));
    link.writer->stopThread(2000);
}

// A caller that closes the link next (leaving the store as another unit is selected) waits for
// the writer to be idle: a pass takes everything queued at once, and waiting ends only once the
// last of it has gone out, not when the queue is empty.
TEST(WriterThread, WaitingUntilIdleEndsOnceEverythingQueuedHasGoneOut)
{
    EmulatedLink link(UnitModel::pelka, [] {
        auto paced = EmulatorSettings::unpaced();
        paced.paced = true; // a millisecond a report, as over USB
        return paced;
    }());
    link.writer->setReaderConnectedCheck([] { return true; });
    link.writer->enabled = true;
    link.writer->startThread();
    ASSERT_TRUE(waitUntil([&] { return unitReceived(*link.unit, reportOf({ 4, 1 })); }));
    ASSERT_TRUE(link.writer->waitUntilIdle(5000));

    constexpr int count = 30;
    for (int index = 0; index < count; ++index)
        link.writer->setParameter(index, 40 + index);
    ASSERT_TRUE(link.writer->waitUntilIdle(5000));
    int missing = 0;
    for (int index = 0; index < count; ++index)
        missing += unitReceived(*link.unit, reportOf({ 1, index, 40 + index })) ? 0 : 1;
    EXPECT_EQ(missing, 0) << "of " << count << " values queued";
    link.writer->stopThread(2000);
}
} // namespace zavori::test
