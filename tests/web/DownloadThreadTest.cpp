/*
 * Drives DownloadThread against a local HTTP server whose replies can be cut, paused, delayed,
 * redirected or given an error status, downloading either to a file or into a caller's
 * MemoryBlock. Each test sets a target with setFileDownload or setMemoryDownload, starts the
 * thread and waits for it to exit, then checks status, hasSucceeded, progress, target contents and
 * captured log lines. CountingListener records what the thread reports at the moment
 * downloadFinished is called. Further tests cover stopping, replacing a running download, listener
 * order, the memory cap and the percent-encoding of preview names.
 */
#include "platform/AtomicFileWrite.h"
#include "support/MessageLoop.h"
#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "web/DownloadThread.h"
#include "web/StoreAddress.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zavori
{
namespace
{
using Reply = test::TestHttpServer::Reply;

// calls is atomic so the test can read it whichever thread made the callback.
struct CountingListener : DownloadThread::Listener
{
    explicit CountingListener(DownloadThread& t) : thread(t) {}
    void downloadFinished() override
    {
        ++calls;
        // Name and tag are read inside the callback, so a test can tell which of two set-ups the
        // finished download belonged to.
        itemName = thread.getItemName();
        tag = thread.getTag();
    }
    DownloadThread& thread;
    std::atomic<int> calls { 0 };
    juce::String itemName;
    int tag = 0;
};

// Bytes vary with their index (i * 7 + 3, kept to a char): bytes 0, 1 and 2 are 3, 10 and 17, so a
// shifted, repeated or cut copy never compares equal.
juce::MemoryBlock payload(size_t size)
{
    juce::MemoryBlock data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = (char) (i * 7 + 3);
    return data;
}

void runToEnd(DownloadThread& thread)
{
    // Waits up to 60 seconds for the thread to finish its single run.
    thread.start();
    // A download of the memory cap (64 MB) on a machine busy with other builds takes a while.
    ASSERT_TRUE(thread.waitForThreadToExit(60000));
}
} // namespace

// Every status the thread reports, from what the server does, for both kinds of target.
TEST(DownloadThread, StatusFollowsWhatTheServerSends)
{
    test::TestHttpServer server;
    test::TemporaryFolder folder;
    const auto data = payload(100000); // several blocks

    // One server behaviour, the status expected for it, and the log line expected for each kind of
    // target.
    struct Case
    {
        const char* name;
        Reply reply;
        juce::String root;
        int status;
        const char* fileLog;   // expected log line of a file download, "" none
        const char* memoryLog; // of a memory download
    };
    // Worked cases: "length 0" logs Err 802 to a file but nothing to memory, though both give
    // noData; a 404, a refused connection and a cut before any byte share Err 801 and 806; a cut
    // with or without a length is incomplete.
    const Case cases[] = {
        { "complete",         Reply::bytes(data),                        server.rootUrl(), DownloadThread::complete,   "",        "" },
        { "no length",        Reply::bytes(data).withoutLength(),        server.rootUrl(), DownloadThread::complete,   "",        "" },
        { "redirected",       Reply::redirectTo("/complete"),            server.rootUrl(), DownloadThread::complete,   "",        "" },
        { "length 0",         Reply::text(""),                           server.rootUrl(), DownloadThread::noData,     "Err 802", "" },
        { "not found",        Reply::bytes(data).withStatus(404),        server.rootUrl(), DownloadThread::noData,     "Err 801", "Err 806" },
        { "refused",          Reply::bytes(data),                        test::TestHttpServer::refusedRootUrl(),
                                                                                           DownloadThread::noData,     "Err 801", "Err 806" },
        { "truncated",        Reply::bytes(data).truncatedAfter(40000),  server.rootUrl(), DownloadThread::incomplete, "Err 805", "Err 809" },
        { "cut, no length",   Reply::bytes(data).withoutLength().truncatedAfter(40000),
                                                                         server.rootUrl(), DownloadThread::incomplete, "Err 805", "Err 809" },
        { "cut before data",  Reply::bytes(data).truncatedAfter(0),      server.rootUrl(), DownloadThread::noData,     "Err 801", "Err 806" },
    };

    for (auto& c : cases)
    {
        const juce::String path = juce::String("/") + c.name;
        server.serve(path, c.reply);
        // The URL uses the case name with its blanks unescaped; the thread must encode them to
        // reach the served path.
        const juce::URL url(c.root + c.name); // the thread turns the blanks into %20

        for (auto mode : { DownloadThread::fileDownload, DownloadThread::memoryDownload })
        {
            SCOPED_TRACE(juce::String(c.name) + (mode == DownloadThread::fileDownload ? " to file" : " to memory"));
            test::ScopedLogCapture log;
            // A fresh thread, listener and log for each mode, so no state carries from one run to
            // the next.
            DownloadThread thread("test download", 5);
            CountingListener listener(thread);
            thread.addListener(&listener);

            const auto target = folder.file("target.bin");
            // The file and block hold old content, so a failed download that touched them shows
            // up.
            target.replaceWithText("old content");
            juce::MemoryBlock block("old", 3);

            if (mode == DownloadThread::fileDownload)
                thread.setFileDownload(url, target);
            else
                thread.setMemoryDownload(url, "cab", &block, 1);

            runToEnd(thread);

            EXPECT_EQ(thread.getStatus(), c.status);
            // hasSucceeded is true only for complete.
            EXPECT_EQ(thread.hasSucceeded(), c.status == DownloadThread::complete);
            // The listener is called exactly once whatever the status, failures included.
            EXPECT_EQ(listener.calls.load(), 1);

            const juce::String expectedLog = mode == DownloadThread::fileDownload ? c.fileLog : c.memoryLog;
            if (expectedLog.isNotEmpty())
                EXPECT_TRUE(log.contains(expectedLog)) << log.lines().joinIntoString(" | ");
            else
                EXPECT_TRUE(log.lines().isEmpty()) << log.lines().joinIntoString(" | ");

            if (c.status == DownloadThread::complete)
            {
                EXPECT_EQ(thread.getProgress(), 1.0);
                juce::MemoryBlock received;
                if (mode == DownloadThread::fileDownload)
                    target.loadFileAsData(received);
                else
                    received = block;
                EXPECT_TRUE(received == data);
            }
            else if (mode == DownloadThread::fileDownload)
            {
                // A failed or cut download leaves the old file as it was, and nothing beside it.
                EXPECT_EQ(target.loadFileAsString(), "old content");
                // The side file the atomic write uses beside the target must be gone after a
                // failure.
                EXPECT_FALSE(temporaryFileFor(target).exists());
            }
        }
    }
}

TEST(DownloadThread, TargetThatCannotBeWrittenIsStatus1)
{
    test::TestHttpServer server;
    test::TemporaryFolder folder;
    server.serve("/file", Reply::text("data"));
    // The target's parent path is a file, so the target itself cannot be created.
    folder.file("not a folder").replaceWithText("x");

    test::ScopedLogCapture log;
    DownloadThread thread("test download", -1);
    thread.setFileDownload(juce::URL(server.urlFor("file")), folder.file("not a folder/target.bin"));
    runToEnd(thread);

    EXPECT_EQ(thread.getStatus(), DownloadThread::targetNotWritable);
    EXPECT_FALSE(thread.hasSucceeded());
    EXPECT_TRUE(log.contains("Err 803"));
}

// The caller's block lives as long as the program: a download refused at the cap must not leave
// the cap's worth of memory in it.
TEST(DownloadThread, MemoryDownloadRefusedAtTheCapFreesItsBlock)
{
    test::TestHttpServer server;
    // One byte past the cap, sent without a length, so the cap can only be met while reading.
    server.serve("/huge", Reply::bytes(juce::MemoryBlock((size_t) DownloadThread::maxMemoryBytes + 1, true)).withoutLength());

    test::ScopedLogCapture log;
    DownloadThread thread("test download", 5);
    juce::MemoryBlock block("old", 3);
    thread.setMemoryDownload(juce::URL(server.urlFor("huge")), "Huge Box", &block, 0);
    runToEnd(thread);

    EXPECT_EQ(thread.getStatus(), DownloadThread::incomplete);
    EXPECT_TRUE(log.contains("Download of Huge Box stopped at " + juce::String(DownloadThread::maxMemoryBytes) + " bytes"))
        << log.lines().joinIntoString(" | ");
    EXPECT_EQ(block.getSize(), 0u);
    // A null data pointer shows the block's storage was freed, not just resized to zero.
    EXPECT_EQ(block.getData(), nullptr) << "the memory is given back, not only marked unused";
}

TEST(DownloadThread, ServerThatNeverAnswersTimesOut)
{
    test::TestHttpServer server;
    // The reply is delayed 30 seconds while the connection timeout is 1 second, so nothing arrives
    // and the status is noData.
    server.serve("/slow", Reply::text("late").delayedBy(30000));

    DownloadThread thread("test download", 5);
    thread.setConnectionTimeout(1000);
    juce::MemoryBlock block;
    thread.setMemoryDownload(juce::URL(server.urlFor("slow")), "slow", &block, 0);

    runToEnd(thread);
    EXPECT_EQ(thread.getStatus(), DownloadThread::noData);
}

// Stopping ends a download that waits for the server, without calling the listeners and
// without counting it as complete, whether it stopped before the first block or in the middle.
TEST(DownloadThread, StoppedDownloadIsIncompleteAndTellsNobody)
{
    test::TestHttpServer server;
    const auto data = payload(200000);
    // Both replies pause 30 seconds: one before its first byte, one after 70000 bytes.
    server.serve("/before", Reply::bytes(data).pausedAfter(0, 30000));
    server.serve("/middle", Reply::bytes(data).pausedAfter(70000, 30000));

    for (auto* path : { "before", "middle" })
    {
        SCOPED_TRACE(path);
        server.clearRequests();
        DownloadThread thread("test download", 5);
        CountingListener listener(thread);
        thread.addListener(&listener);
        juce::MemoryBlock block;
        thread.setMemoryDownload(juce::URL(server.urlFor(path)), path, &block, 0);

        thread.start();
        // Waiting for the request makes the stop land while the thread waits on the server.
        ASSERT_TRUE(server.waitForRequestCount(1, 10000));
        if (juce::String(path) == "middle")
        {
            // For the middle case, messages are pumped until progress shows some bytes came before
            // stopping.
            ASSERT_TRUE(test::runMessageLoopUntil([&] { return thread.getProgress() > 0.0; }, 10000));
        }

        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_TRUE(thread.stopThread(5000));
        // Stopping must end the wait well inside the 30 second pause, not sit it out.
        EXPECT_LT(juce::Time::getMillisecondCounter() - started, 4000u);

        EXPECT_EQ(thread.getStatus(), DownloadThread::incomplete);
        EXPECT_FALSE(thread.hasSucceeded());
        // A stopped download calls no listener, unlike every finished one.
        EXPECT_EQ(listener.calls.load(), 0);
    }
}

TEST(DownloadThread, StartWhileRunningReplacesTheDownload)
{
    test::TestHttpServer server;
    server.serve("/slow", Reply::text("slow").delayedBy(30000));
    server.serve("/fast", Reply::text("fast"));

    DownloadThread thread("test download", 5);
    CountingListener listener(thread);
    thread.addListener(&listener);
    juce::MemoryBlock block;

    thread.setMemoryDownload(juce::URL(server.urlFor("slow")), "slow", &block, 0);
    thread.start();
    // The slow download is waiting on its delayed reply when the set-up is replaced.
    ASSERT_TRUE(server.waitForRequestCount(1, 10000));

    thread.setMemoryDownload(juce::URL(server.urlFor("fast")), "fast", &block, 1);
    runToEnd(thread);

    // Only the replacing download reports: one call, with its name, its tag and its bytes in the
    // block.
    EXPECT_EQ(listener.calls.load(), 1);
    EXPECT_EQ(listener.itemName, "fast");
    EXPECT_EQ(listener.tag, 1);
    EXPECT_EQ(block.toString(), "fast");
}

TEST(DownloadThread, RunWithoutSetUpOnlyCallsTheListenersInOrder)
{
    DownloadThread thread("test download", 5);
    std::vector<int> order;
    struct Recorder : DownloadThread::Listener
    {
        Recorder(std::vector<int>& o, int i) : out(o), id(i) {}
        void downloadFinished() override { out.push_back(id); }
        std::vector<int>& out;
        int id;
    } a(order, 1), b(order, 2);
    thread.addListener(&a);
    thread.addListener(&b);
    // The duplicate and the nullptr add nothing: the recorded order 1, 2 shows each listener
    // called once, in the order added.
    thread.addListener(&a);
    thread.addListener(nullptr);

    runToEnd(thread);

    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    EXPECT_FALSE(thread.hasSucceeded());
    // With no target set, the run only calls the listeners and the status stays noStatusYet.
    EXPECT_EQ(thread.getStatus(), DownloadThread::noStatusYet);
}

TEST(DownloadThread, PreviewNameReachesTheServerAsOnePathSegment)
{
    test::TestHttpServer server;
    test::TemporaryFolder programFolder;
    // The store address read from the program folder points at the test server.
    test::writeStoreAddressOverride(programFolder.folder(), server.rootUrl());
    const auto address = StoreAddress::load(programFolder.folder());

    // The blank, "?" and "#" would otherwise end the path and start a query or a fragment.
    const juce::String name("Big Cab? 4x12 #2");
    const juce::String servedPath("/quorle_data/qvx/qvx_preview_cabinets/Big Cab? 4x12 #2.qlcab");
    server.serve(servedPath, Reply::text("preview"));

    DownloadThread thread("previewDownloadThread", 5);
    juce::MemoryBlock block;
    thread.setMemoryDownload(address.getPreviewCabinetUrl(name), name, &block, -1);
    runToEnd(thread);

    EXPECT_TRUE(thread.hasSucceeded());
    EXPECT_EQ(block.toString(), "preview");
    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, servedPath);
    // Each reserved character is percent-encoded within the one segment, and the empty query shows
    // nothing spilled past the path.
    EXPECT_EQ(requests[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Big%20Cab%3F%204x12%20%232.qlcab");
    EXPECT_EQ(requests[0].query, "");
}
} // namespace zavori
