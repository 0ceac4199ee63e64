/*
 * Tests of the writer's file transfers, each against one emulated unit through EmulatedLink. Most
 * tests step by hand: pass() lets the writer send what it may, and relay->poll() passes the unit's
 * file statuses back to it. That way each report can be checked as it goes out. A transfer sends a
 * header report and its continuations, then one chunk report after each acknowledgement, then an
 * end report. The tests also cover refused requests, units that vanish part way, the log line of a
 * cut transfer, and the writer's own thread sending in bursts and stopping in the middle of one.
 */
#include "usb/EmulatedLink.h"

#include "support/ScopedLogCapture.h"

#include <atomic>

namespace zavori::test
{
namespace
{
/** Passes and polls until the writer stops changing anything or a bound is reached. */
void runUntilDone(EmulatedLink& link, int maxSteps = 2000)
{
    // The loop ends on whichever comes first: nothing pending, a failed pass (the connection is
    // gone), or maxSteps rounds.
    for (int i = 0; i < maxSteps && link.writer->isFileTransferPending(); ++i)
    {
        if (! link.pass())
            return;
        link.relay->poll();
    }
}
} // namespace

TEST(FileTransfer, CabinetGoesAsHeaderContinuationsChunksAndEndEachAfterItsAcknowledgement)
{
    EmulatedLink link(UnitModel::pelka);
    link.connectQuietly();
    link.unit->clearMemory();
    // The image is 336 bytes: a 216-byte header followed by two 60-byte chunks.
    const auto image = cabinetImage(216 + 120, "TEST CAB");
    ASSERT_TRUE(link.writer->sendFileData(5, image, 0, 5, "TEST CAB", -1));

    // One pass: the header and its three continuations.
    link.pass();
    auto got = link.received();
    // The header report carries image bytes 0 to 55 from offset 9. The first two continuations
    // carry bytes 55 to 177 between them, and the last carries bytes 177 to 216 from offset 3, so
    // all four go out in a single pass.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], (UsbReport { [&] {
        auto r = reportOf({ 0x6E, 0, 5, 0, 0, 1, 0x50, 0, 5 });
        std::copy(image.begin(), image.begin() + 55, r.begin() + 9);
        return r;
    }() }));
    auto lastContinuation = reportOf({ 0x6E, 0, 5 });
    std::copy(image.begin() + 177, image.begin() + 216, lastContinuation.begin() + 3);
    EXPECT_EQ(got[3], lastContinuation);
    EXPECT_TRUE(link.state.transfer.busy.load());

    // Nothing moves until the unit's acknowledgement is seen.
    link.pass();
    // A second pass sends nothing, because the writer is waiting for the unit's acknowledgement of
    // the header.
    EXPECT_EQ(link.received().size(), 4u);

    const std::vector<UsbReport> steps {
        [&] { auto r = reportOf({ 0x6F }); std::copy(image.begin() + 216, image.begin() + 276, r.begin() + 1); return r; }(),
        [&] { auto r = reportOf({ 0x6F }); std::copy(image.begin() + 276, image.begin() + 336, r.begin() + 1); return r; }(),
        reportOf({ 0x70 }),
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        // Each poll must relay an acknowledgement. The pass after it then sends exactly one
        // report: chunk 216–276, then chunk 276–336, then the end report.
        ASSERT_GT(link.relay->poll(), 0);
        link.pass();
        got = link.received();
        ASSERT_EQ(got.size(), 5 + i);
        EXPECT_EQ(got.back(), steps[i]) << "step " << i;
    }

    link.relay->poll();
    EXPECT_FALSE(link.writer->isFileTransferPending());
    const auto entry = link.unit->getCabinetEntry(5);
    EXPECT_EQ(entry[0], 1);
    // The stored cabinet entry starts with 1, followed by the 216 header bytes of the image.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 216, entry.begin() + 1));
}

TEST(FileTransfer, SingleChannelFirmwareHeldWhollyByTheHeaderEndsAtTheFirstAcknowledgement)
{
    EmulatedLink link(UnitModel::drx);
    link.connectQuietly();
    // All 19 bytes fit in the header, so the first acknowledgement leads straight to the end
    // report, with no chunk in between.
    ASSERT_TRUE(link.writer->sendFileData(4, std::vector<std::uint8_t>(19, 7), 0, 0, "fw", -1));
    link.pass();
    link.relay->poll();
    link.pass();
    EXPECT_EQ(link.received().back(), reportOf({ 0x70 }));
    link.relay->poll();
    EXPECT_FALSE(link.writer->isFileTransferPending());
    EXPECT_EQ(link.unit->getReceivedFiles().size(), 1u);
}

TEST(FileTransfer, TwoChannelFirmwareOfWholeChunksEndsWithoutStalling)
{
    EmulatedLink link(UnitModel::zt515);
    link.connectQuietly();
    // 120 bytes make exactly two 60-byte chunks and no short last one, so the expected classes are
    // header, two chunks, end.
    ASSERT_TRUE(link.writer->sendFileData(1, std::vector<std::uint8_t>(120, 3), 0, 0, "Corvane_ZT515_v3_99.tfa", -1));
    runUntilDone(link);

    std::vector<int> classes;
    for (auto& r : link.received())
        classes.push_back(r[0]);
    EXPECT_EQ(classes, (std::vector<int> { 0x6E, 0x6F, 0x6F, 0x70 }));
    EXPECT_FALSE(link.writer->isFileTransferPending());
    EXPECT_DOUBLE_EQ(link.writer->getProgress(), 1.0);
}

TEST(FileTransfer, RequestsAreRefusedWhileTheLastReportAwaitsTheUnitOrWhenTooShort)
{
    EmulatedLink link(UnitModel::pelka);
    link.connectQuietly();
    // A 100-byte cabinet is shorter than the 216-byte header, so it is refused and nothing is left
    // pending.
    EXPECT_FALSE(link.writer->sendFileData(5, std::vector<std::uint8_t>(100, 0), 0, 1, "short", -1));
    EXPECT_FALSE(link.writer->isFileTransferPending());

    ASSERT_TRUE(link.writer->sendFileData(5, cabinetImage(400, "A"), 0, 1, "A", -1));
    link.pass();
    // Once the header has gone out, the writer is waiting for the unit, and a second request made
    // in the meantime is refused.
    EXPECT_FALSE(link.writer->sendFileData(5, cabinetImage(400, "B"), 0, 2, "B", -1));
}

TEST(FileTransfer, UnitVanishingMidTransferEndsTheTransferInAClearState)
{
    EmulatedLink link(UnitModel::pelka);
    link.connectQuietly();
    link.unit->clearMemory();
    link.unit->vanishAtTransferBlock(3);
    // 600 bytes after the header make ten chunks, so the unit vanishes part way through the file.
    const auto image = cabinetImage(216 + 600, "GONE");
    ASSERT_TRUE(link.writer->sendFileData(5, image, 0, 10, "GONE", -1));

    bool failed = false;
    for (int i = 0; i < 100 && ! failed; ++i)
    {
        failed = ! link.pass();
        link.relay->poll();
    }
    ASSERT_TRUE(failed);
    EXPECT_TRUE(link.writer->stopRequested.load());
    EXPECT_FALSE(link.writer->isFileTransferPending());
    EXPECT_FALSE(link.state.transfer.busy.load());
    EXPECT_FALSE(link.state.transfer.maySend.load());
    EXPECT_FALSE(link.state.transfer.transferStarted.load());
    // Slot 10 was never marked as written.
    EXPECT_EQ(link.unit->getCabinetEntry(10)[0], 0);

    // Back on the bus, a new connection sends the same file whole.
    link.unit->replug();
    // connectQuietly opens a new connection and a new relay, replacing the ones the failure ended.
    link.connectQuietly();
    ASSERT_TRUE(link.writer->sendFileData(5, image, 0, 10, "GONE", -1));
    runUntilDone(link);
    EXPECT_FALSE(link.writer->isFileTransferPending());
    EXPECT_EQ(link.unit->getCabinetEntry(10)[0], 1);
}

// The link ends in the middle of a cabinet of three chunks (two whole, a short one), and once
// all of it went but the unit has yet to confirm the end: the log says how much of it went, in
// chunks counted from one.
TEST(FileTransfer, ATransferCutShortSaysHowMuchOfItWent)
{
    // Each acknowledgement lets one more report go. With 0 to 2 acknowledgements, that many chunks
    // (60, 60, then 30 bytes) have gone. With 3, all the chunks have gone. With 4, the end report
    // has also gone, so 3 and 4 give the same line.
    const struct
    {
        int acknowledgements; // taken before the link ends
        const char* line;
    } cases[] = {
        { 0, "USB: the transfer of CUT stopped after 0 of its 3 chunks: the connection to the unit ended" },
        { 2, "USB: the transfer of CUT stopped after 2 of its 3 chunks: the connection to the unit ended" },
        { 3, "USB: the transfer of CUT stopped once its 3 chunks were all sent, before the unit confirmed its end: "
             "the connection to the unit ended" },
        { 4, "USB: the transfer of CUT stopped once its 3 chunks were all sent, before the unit confirmed its end: "
             "the connection to the unit ended" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.acknowledgements);
        EmulatedLink link(UnitModel::pelka);
        link.connectQuietly();
        ScopedLogCapture log;
        ASSERT_TRUE(link.writer->sendFileData(5, cabinetImage(216 + 150, "CUT"), 0, 5, "CUT", -1));
        link.pass();
        for (int i = 0; i < c.acknowledgements; ++i)
        {
            ASSERT_GT(link.relay->poll(), 0);
            link.pass();
        }
        // The transfer must still be pending here, or unplugging the unit would test nothing.
        ASSERT_TRUE(link.writer->isFileTransferPending());
        link.unit->unplug();
        EXPECT_FALSE(link.pass());
        EXPECT_TRUE(log.contains(c.line)) << log.lines().joinIntoString(" | ").toStdString();
    }
}

// A two-channel unit that never pauses a burst takes the rest of a file in one burst, seconds
// long at its pace. A writer told to end meanwhile (its thread asked to exit, or the program
// quitting) leaves the burst between two reports: it ran the burst out, the program's release
// of the unit, which gives it a second, ended it by force, and the program aborted ("FATAL:
// exception not rethrown").
TEST(FileTransfer, AWriterToldToEndLeavesABurstBetweenTwoReports)
{
    for (const bool quitting : { false, true })
    {
        SCOPED_TRACE(quitting ? "the program quitting" : "its thread asked to exit");
        auto settings = EmulatorSettings();
        settings.statusIntervalMs = 0;
        // With holdEveryReports at 0 the unit never pauses, so the writer's only chance to stop is
        // between two reports of the burst.
        settings.holdEveryReports = 0;
        settings.frameMicros = 5000;
        EmulatedLink link(UnitModel::halvo, settings);
        std::atomic<bool> quit { false };
        link.writer->setQuittingCheck([&quit] { return quit.load(); });
        ASSERT_TRUE(link.startRunning());

        std::atomic<int> data { 0 };
        link.unit->setReceiveObserver([&data](const LoggedReport& r) { data += r.bytes[0] == 0x6F ? 1 : 0; });
        constexpr int chunks = 600;
        const auto image = userImpulseImage(95 + 60 * chunks, "LONG IR");
        // sendFileData is retried until the running writer accepts the request.
        ASSERT_TRUE(waitUntil([&] { return link.writer->sendFileData(6, image, 1, 4, "LONG IR", 0); }));
        // The writer is stopped only after at least ten chunks have arrived, so it is stopped in
        // the middle of a burst.
        ASSERT_TRUE(waitUntil([&] { return data.load() >= 10; }, 30000));

        if (quitting)
            quit = true;
        else
        {
            link.writer->exitRequested = true;
            link.writer->signalThreadShouldExit();
        }
        ASSERT_TRUE(link.writer->waitForThreadToExit(60000));
        link.relay->stop();
        // The observer captures data, which is destroyed before link, so it is cleared before the
        // link's unit can call it again.
        link.unit->setReceiveObserver({});
        // Fewer than half of the 600 chunks may have arrived, which shows the writer did not run
        // the burst out.
        EXPECT_LT(data.load(), chunks / 2);
    }
}

TEST(FileTransfer, RunningWriterSendsATwoChannelImpulseInBurstsThroughAPacedPipe)
{
    auto settings = EmulatorSettings();
    settings.statusIntervalMs = 0;
    settings.holdEveryReports = 8;
    EmulatedLink link(UnitModel::halvo, settings);
    link.unit->clearMemory();
    ASSERT_TRUE(link.startRunning());

    // After the 95-byte header come 40 whole chunks and a short one of 17 bytes, so the transfer
    // ends on a partial chunk.
    const auto image = userImpulseImage(95 + 60 * 40 + 17, "BURST IR");
    ASSERT_TRUE(waitUntil([&] { return link.writer->sendFileData(6, image, 1, 4, "BURST IR", 0); }));
    ASSERT_TRUE(waitUntil([&] { return ! link.writer->isFileTransferPending(); }, 10000));
    link.relay->stop();

    EXPECT_EQ(link.unit->getUserImpulseEntry(0, 4)[0], 1);
    EXPECT_TRUE(link.unit->getLastRefusal().isEmpty()) << link.unit->getLastRefusal();
    int holds = 0;
    for (auto& r : link.relay->getReports())
        holds += r[0] == 4 && r[1] == 121 ? 1 : 0;
    EXPECT_GT(holds, 0);
    link.writer->stopThread(2000);
}
} // namespace zavori::test

namespace zavori::test
{
TEST(FileTransfer, FirmwareShorterThanOneChunkStillCompletesItsProgress)
{
    EmulatedLink link(UnitModel::halvo);
    link.connectQuietly();
    // Progress is reset first, so the 1.0 checked below can only come from this transfer.
    link.writer->setProgress(0.0f);
    ASSERT_TRUE(link.writer->sendFileData(2, std::vector<std::uint8_t>(30, 1), 0, 0, "Corvane_Halvo_v4_09.tfb", -1));
    link.pass();        // header
    link.relay->poll();
    link.pass();        // the only chunk
    // Progress reaches 1.0 in the pass that sends the only chunk, before the end report is
    // acknowledged.
    EXPECT_DOUBLE_EQ(link.writer->getProgress(), 1.0);
    runUntilDone(link);
    EXPECT_FALSE(link.writer->isFileTransferPending());
    // After the transfer, the unit reports version (4, 9), matching the "v4_09" in the file name.
    EXPECT_EQ(link.unit->getFirmwareVersion(), std::make_pair(4, 9));
}
} // namespace zavori::test
