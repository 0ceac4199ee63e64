#include "usb/EmulatedLink.h"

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
    bool readerUp = false;
    link.writer->setReaderConnectedCheck([&] { return readerUp; });
    link.writer->startThread();

    // Not enabled, then waiting for the reader: no connection.
    link.writer->enabled = true;
    juce::Thread::sleep(30);
    EXPECT_FALSE(link.writer->isConnected());
    readerUp = true;

    ASSERT_TRUE(waitFor([&] { return link.writer->isConnected(); }));
    ASSERT_TRUE(waitFor([&] { return unitReceived(*link.unit, reportOf({ 4, 1 })); }));

    link.writer->setParameter(2, 17);
    ASSERT_TRUE(waitFor([&] { return unitReceived(*link.unit, reportOf({ 1, 2, 17 })); }));

    link.unit->unplug();
    ASSERT_TRUE(waitFor([&] { return ! link.writer->isConnected(); }));

    // Plugged in again, the writer opens it by itself.
    link.unit->replug();
    ASSERT_TRUE(waitFor([&] { return link.writer->isConnected(); }));
    link.writer->stopThread(2000);
}
} // namespace zavori::test
