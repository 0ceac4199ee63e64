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
} // namespace zavori::test
