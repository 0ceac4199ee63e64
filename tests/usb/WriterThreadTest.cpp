#include "usb/EmulatedLink.h"

#include <algorithm>
#include <atomic>
#include <functional>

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

bool unitReceivedA(const EmulatedUnit& unit, std::uint8_t reportClass)
{
    for (auto& r : unit.getReceivedReports())
        if (r.bytes[0] == reportClass)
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

// The shell selects another unit while the old unit's writer is in a write in the middle of a
// pass (a unit slow to take a report: the controller may set the writer aside meanwhile and
// start the other unit's). The other unit's writer opens it and queues a file, and its reader
// asks for a reply. The old writer, back from its write, sends the old unit nothing more of the
// pass (values, a message, file data), each report being checked, and writes nothing more into
// the state: not the byte it sent as the table's value, not the reply request, nothing of the
// transfer's handshake. The other unit's writer then sends that unit its reply and its file.
TEST(WriterThread, AWriterDisownedInAWriteLeavesTheStateToTheOtherUnit)
{
    int dataReports = 0, headerParts = 0;
    const struct
    {
        const char* where;
        UnitModel model;
        std::function<void(EmulatedLink&)> underWay;
        std::function<bool(const UsbReport&)> switchIn; // the write the other unit is selected in
        long reportsFromTheSwitch;                       // that write's own included
    } cases[] = {
        { "between two values", UnitModel::pelka,
          [](EmulatedLink& l) {
              l.writer->setParameter(2, 17);
              l.writer->setParameter(3, 18);
              l.writer->sendMessage({ 2, 0x5A });
          },
          [](const UsbReport& r) { return r == reportOf({ 1, 2, 17 }); }, 1 },
        { "in a burst of file data", UnitModel::halvo,
          [](EmulatedLink& l) {
              ASSERT_TRUE(l.writer->sendFileData(5, cabinetImage(216 + 60 * 40, "OLD CAB"), 0, 6, "OLD CAB", -1));
              l.pass(); // the header, which the unit answers
              ASSERT_GT(l.relay->poll(), 0);
          },
          [&](const UsbReport& r) { return r[0] == 0x6F && ++dataReports == 2; }, 1 },
        // The header of a cabinet for the unit's memory goes in four parts, of which the unit
        // answers the last: the writer raises the handshake's busy flag just before that one. A
        // header begun goes out whole to its unit, the last part too, without the flag.
        { "before the header's part the unit answers", UnitModel::halvo,
          [](EmulatedLink& l) {
              ASSERT_TRUE(l.writer->sendFileData(5, cabinetImage(216 + 60 * 40, "OLD CAB"), 0, 6, "OLD CAB", -1));
          },
          [&](const UsbReport& r) { return r[0] == 0x6E && ++headerParts == 3; }, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        EmulatedLink link(c.model);
        auto other = link.backend->addUnit(UnitModel::pelka, "4A000001", EmulatorSettings::unpaced());
        link.connectQuietly();
        c.underWay(link);

        // The controller makes the other unit's writer once the old one is set aside.
        std::unique_ptr<USBThread> otherWriter;
        std::unique_ptr<HidConnection> otherConnection;
        int rowAtSwitch = -1;
        ActingConnection connection(*link.connection);
        connection.when = c.switchIn;
        connection.action = [&] {
            link.state.resetDeviceState();
            link.state.takeUnit(other->getSerial(), other->getFamily().deviceKind, "Other");
            otherWriter = std::make_unique<USBThread>(link.state, link.transport);
            otherConnection = otherWriter->openSelectedUnit();
            EXPECT_TRUE(otherWriter->sendFileData(5, cabinetImage(216 + 120, "NEW CAB"), 0, 5, "NEW CAB", -1));
            link.state.replyRequested = true;
            rowAtSwitch = link.state.getParameterEntryAt(2).value;
        };
        link.writer->runPass(connection);
        ASSERT_TRUE(connection.actedAfter.has_value());
        ASSERT_NE(otherConnection, nullptr);

        const auto sent = link.received();
        EXPECT_EQ(sent.end() - std::find(sent.begin(), sent.end(), *connection.actedAfter), c.reportsFromTheSwitch)
            << "reports to the old unit after the switch";
        EXPECT_EQ(link.state.getParameterEntryAt(2).value, rowAtSwitch) << "the old unit's value in the other's table";
        EXPECT_TRUE(link.state.replyRequested.load()) << "the other unit's reply request taken";
        const auto& t = link.state.transfer;
        EXPECT_TRUE(t.fileTransferRequested.load() && t.transferStarted.load() && ! t.busy.load())
            << "the other unit's transfer: requested " << t.fileTransferRequested.load() << ", started "
            << t.transferStarted.load() << ", busy " << t.busy.load();

        otherWriter->runPass(*otherConnection);
        EXPECT_EQ(other->getReplyCount(), 1);
        EXPECT_TRUE(unitReceivedA(*other, 0x6E)) << "the other unit's file header";
    }
}

// The shell selects another unit while the unit takes the second of a cabinet's four header
// reports. The rest of the header still goes to that unit, on the link it began on (a unit left
// with part of a header takes the next transfer's header for the rest of it), then nothing more of
// the transfer; the other unit's state is left alone. Selected again, the unit takes a whole
// cabinet from its next writer.
TEST(WriterThread, AHeaderBegunBeforeASwitchGoesOutWhole)
{
    EmulatedLink link(UnitModel::pelka);
    auto other = link.backend->addUnit(UnitModel::pelka, "4A000001", EmulatorSettings::unpaced());
    link.connectQuietly();
    ASSERT_TRUE(link.writer->sendFileData(5, cabinetImage(216 + 60 * 4, "OLD CAB"), 7, 0, "OLD CAB", -1));
    {
        int headers = 0;
        ActingConnection connection(*link.connection);
        connection.when = [&](const UsbReport& r) { return r[0] == 0x6E && ++headers == 2; };
        connection.action = [&] {
            link.state.resetDeviceState();
            link.state.takeUnit(other->getSerial(), other->getFamily().deviceKind, "Other");
        };
        link.writer->runPass(connection);
        ASSERT_TRUE(connection.actedAfter.has_value());
    }
    const auto sent = link.received();
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const UsbReport& r) { return r[0] == 0x6E; }), 4) << "header reports";
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const UsbReport& r) { return r[0] != 0x6E; }), 0) << "other reports";
    EXPECT_FALSE(link.state.transfer.busy.load()) << "the answer awaited in the other unit's state";
    link.writer->runPass(*link.connection);
    EXPECT_EQ(link.received().size(), sent.size()) << "more after the header";

    link.state.resetDeviceState();
    link.state.takeUnit(link.unit->getSerial(), link.unit->getFamily().deviceKind, "Unit");
    link.writer = std::make_unique<USBThread>(link.state, link.transport);
    link.connect();
    ASSERT_TRUE(link.writer->sendFileData(5, cabinetImage(216 + 60 * 4, "NEW CAB"), 7, 0, "NEW CAB", -1));
    for (int i = 0; i < 100 && link.writer->isFileTransferPending(); ++i)
    {
        ASSERT_TRUE(link.pass());
        link.relay->poll();
    }
    const auto files = link.unit->getReceivedFiles();
    ASSERT_EQ(files.size(), 1u) << link.unit->getLastRefusal();
    EXPECT_EQ(juce::String::fromUTF8((const char*) files[0].data.data() + 2), "NEW CAB");
}
} // namespace zavori::test
