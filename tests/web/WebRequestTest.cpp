#include "support/ScopedLogCapture.h"
#include "support/ScopedWebDeadlines.h"
#include "support/TestHttpServer.h"
#include "web/ConnectThread.h"
#include "web/DownloadThread.h"
#include "web/WebRequest.h"

#include <gtest/gtest.h>

#include <functional>

namespace zavori
{
// A reply read whole may be exactly as long as the limit, with or without a length; one byte
// more and it is refused rather than cut to size.
TEST(WebRequest, WholeReplyStopsAtItsLimit)
{
    using Reply = test::TestHttpServer::Reply;
    test::TestHttpServer server;
    const auto atLimit = juce::String::repeatedString("x", 50000);
    server.serve("/at", Reply::text(atLimit));
    server.serve("/at-nolength", Reply::text(atLimit).withoutLength());
    server.serve("/over", Reply::text(atLimit + "y"));
    server.serve("/over-nolength", Reply::text(atLimit + "y").withoutLength());

    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("at")), nullptr, 50000), atLimit);
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("at-nolength")), nullptr, 50000), atLimit);
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("over")), nullptr, 50000), "");
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("over-nolength")), nullptr, 50000), "");
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("missing")), nullptr, 50000), "");
}

namespace
{
juce::MemoryBlock pattern(size_t size)
{
    juce::MemoryBlock data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = (char) ('a' + i % 26);
    return data;
}

bool hasLineStartingWith(const test::ScopedLogCapture& log, const juce::String& start)
{
    for (const auto& line : log.lines())
        if (line.startsWith(start))
            return true;
    return false;
}
} // namespace

// A server that trickles a reply (or never sends its headers) would hold the worker for ever:
// the reply deadline ends it as a failed request, and the log says why.
TEST(WebRequest, AReplyReadWholeEndsAtItsDeadline)
{
    using Reply = test::TestHttpServer::Reply;
    test::TestHttpServer server;
    // 4 MB at 5 KB/s: more than 13 minutes without the deadline.
    server.serve("/trickle", Reply::bytes(pattern((size_t) WebRequest::maxWholeReplyBytes)).trickled(100, 20));
    server.serve("/silent", Reply::text("true").delayedBy(120000));
    server.serve("/modules/qlLicenses/api.php", Reply::text(juce::String::repeatedString(" ", 60000) + "true").trickled(10, 20));
    server.serve("/cut", Reply::bytes(pattern(30000)).truncatedAfter(1000));
    server.serve("/short", Reply::text("true"));
    server.serve("/headers-only", Reply::bytes(pattern(30000)).truncatedAfter(0));
    test::ScopedLogCapture log;

    // A reply whose first bytes came is told apart from no reply. How soon they come is the
    // machine's to say: a busy one may hold them back past a short deadline, which makes that try
    // no reply at all (and says so); the check then tries a longer deadline.
    auto endsStartedAtItsDeadline = [&](const juce::String& path, const std::function<bool()>& readFails) {
        for (int deadlineMs = 500;; deadlineMs *= 4)
        {
            const test::ScopedWebDeadlines deadlines({ deadlineMs, 30000, 16 * 1024 });
            log.clear();
            if (! readFails())
                return testing::AssertionFailure() << "the reply was taken";
            const auto late = "not over within " + juce::String(deadlineMs) + " ms, stopped after ";
            if (hasLineStartingWith(log, "Web request " + server.urlFor(path) + ": " + late))
                return testing::AssertionSuccess();
            if (log.lines() != juce::StringArray("Web request " + server.urlFor(path) + ": no reply, " + late + "0 bytes")
                || deadlineMs > 30000)
                return testing::AssertionFailure() << log.lines().joinIntoString(" | ");
        }
    };
    EXPECT_TRUE(endsStartedAtItsDeadline("trickle", [&] { return WebRequest::readWholeReply(juce::URL(server.urlFor("trickle")), nullptr).isEmpty(); }));

    {
        const test::ScopedWebDeadlines deadlines({ 500, 30000, 16 * 1024 });
        log.clear();
        EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("silent")), nullptr), "");
        EXPECT_EQ(log.lines(), juce::StringArray("Web request " + server.urlFor("silent") + ": no reply, not over within 500 ms, stopped after 0 bytes"));
    }

    // The account check thread reads its reply the same way: a trickled "true" is no answer.
    ConnectThread account;
    account.setService(server.urlFor("modules/qlLicenses/"), "vadare", "4.0.3");
    account.setPasswordEncryptor([](const juce::String& plain) { return plain; });
    EXPECT_TRUE(endsStartedAtItsDeadline("modules/qlLicenses/api.php", [&] {
        return account.verifyStoreAccount("ana@example.com", "pw") == ConnectThread::noConnection;
    }));

    log.clear();
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("cut")), nullptr), "");
    EXPECT_EQ(log.lines(), juce::StringArray("Web request " + server.urlFor("cut") + ": reply cut after 1000 of 30000 bytes"));

    // The query (the account's login and password) stays out of the log.
    log.clear();
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("absent")).withParameter("pwdR", "secret"), nullptr), "");
    EXPECT_EQ(log.lines(), juce::StringArray("Web request " + server.urlFor("absent") + ": the server answered with status 404"));

    // A server that cannot be reached, or one that sends its headers and goes: each says what
    // came and why nothing more did.
    log.clear();
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("headers-only")), nullptr), "");
    EXPECT_EQ(log.lines(), juce::StringArray("Web request " + server.urlFor("headers-only")
                                             + ": reply of status 200 ended before its body: Transferred a partial file"))
        << log.lines().joinIntoString(" | ");
    // A port that was free a moment ago: nothing listens there.
    int closedPort = 0;
    {
        juce::StreamingSocket probe;
        ASSERT_TRUE(probe.createListener(0, "127.0.0.1"));
        closedPort = probe.getBoundPort();
    }
    const juce::String nowhere = "http://127.0.0.1:" + juce::String(closedPort) + "/update.php";
    log.clear();
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(nowhere), nullptr), "");
    EXPECT_EQ(log.lines(), juce::StringArray("Web request " + nowhere + ": no reply: Couldn't connect to server"))
        << log.lines().joinIntoString(" | ");

    log.clear();
    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("short")), nullptr), "true");
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().joinIntoString(" | ");
}

// A download goes on as long as data keeps coming, however long it takes; one that slows to a
// trickle, or whose server never answers, ends as a failed download that the user is told of.
TEST(WebRequest, ADownloadEndsWhenDataStopsComing)
{
    using Reply = test::TestHttpServer::Reply;
    test::TestHttpServer server;
    const auto data = pattern(256 * 1024);
    // About 5 KB/s, 10 KB in a window of 2 s: 512 MB would never end.
    server.serve("/trickle", Reply::bytes(pattern(512 * 1024 * 1024 / 64)).trickled(256, 50));
    server.serve("/steady", Reply::bytes(data).trickled(16 * 1024, 100));
    server.serve("/silent", Reply::bytes(data).delayedBy(120000));

    {
        // Fifty times the pace the window asks for.
        const test::ScopedWebDeadlines deadlines({ 30000, 5000, 16 * 1024 });
        WebRequest request(juce::URL(server.urlFor("steady")), nullptr);
        ASSERT_TRUE(request.open());
        juce::MemoryOutputStream out;
        EXPECT_EQ(request.copyTo(out, 1024 * 1024), WebRequest::Outcome::complete);
        EXPECT_EQ(out.getMemoryBlock(), data);
    }

    const test::ScopedWebDeadlines deadlines({ 30000, 2000, 16 * 1024 });
    {
        test::ScopedLogCapture log;
        WebRequest request(juce::URL(server.urlFor("trickle")), nullptr);
        ASSERT_TRUE(request.open());
        juce::MemoryOutputStream out;
        EXPECT_EQ(request.copyTo(out, 1024 * 1024 * 1024), WebRequest::Outcome::late);
        EXPECT_TRUE(hasLineStartingWith(log, "Web request " + server.urlFor("trickle") + ": fewer than 16384 bytes in 2000 ms, stopped after "))
            << log.lines().joinIntoString(" | ");
    }

    // Through the download thread: the failure its listeners know, with its own log line.
    struct Case { const char* path; int status; const char* log; };
    for (const auto& c : { Case { "trickle", DownloadThread::incomplete, "Err 809" }, Case { "silent", DownloadThread::noData, "Err 806" } })
    {
        SCOPED_TRACE(c.path);
        test::ScopedLogCapture log;
        DownloadThread thread("test download", 5);
        juce::MemoryBlock block;
        thread.setMemoryDownload(juce::URL(server.urlFor(c.path)), "cab", &block, 1);
        thread.start();
        ASSERT_TRUE(thread.waitForThreadToExit(60000));
        EXPECT_EQ(thread.getStatus(), c.status);
        EXPECT_FALSE(thread.hasSucceeded());
        EXPECT_TRUE(log.contains(c.log)) << log.lines().joinIntoString(" | ");
        EXPECT_TRUE(hasLineStartingWith(log, "Web request " + server.urlFor(c.path) + ": ")) << log.lines().joinIntoString(" | ");
    }
}

// Besides its deadline, every request stops on a server that sends fewer than 100 bytes a second
// for as long as its connection time-out: a reply of a million bytes at one a second ends there,
// and the log says that this end stopped it, not that the server cut it.
TEST(WebRequest, ATooSlowServerIsStoppedAtTheRequestsOwnLimit)
{
    using Reply = test::TestHttpServer::Reply;
    test::TestHttpServer server;
    server.serve("/slow", Reply::bytes(pattern(1000000)).trickled(1, 250));
    server.serve("/silent", Reply::text("true").delayedBy(120000));
    server.serve("/modules/qlLicenses/api.php", Reply::bytes(pattern(1000000)).trickled(1, 250));
    constexpr int timeoutMs = 1000;
    const auto stalled = juce::String("fewer than 100 bytes a second for 1 s, stopped after ");

    for (const auto kind : { WebRequest::Kind::reply, WebRequest::Kind::download })
    {
        test::ScopedLogCapture log;
        WebRequest request(juce::URL(server.urlFor("slow")), nullptr, timeoutMs, kind);
        ASSERT_TRUE(request.open());
        juce::MemoryOutputStream out;
        EXPECT_EQ(request.copyTo(out, 2000000), WebRequest::Outcome::late);
        ASSERT_EQ(log.lines().size(), 1) << log.lines().joinIntoString(" | ");
        EXPECT_TRUE(log.lines()[0].startsWith("Web request " + server.urlFor("slow") + ": " + stalled)) << log.lines()[0];
        EXPECT_TRUE(log.lines()[0].endsWith(" of 1000000 bytes")) << log.lines()[0];
    }

    {
        test::ScopedLogCapture log;
        EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("silent")), nullptr, WebRequest::maxWholeReplyBytes, timeoutMs), "");
        EXPECT_EQ(log.lines(), juce::StringArray("Web request " + server.urlFor("silent") + ": no reply within 1 s"));
    }

    // The account check keeps the server's silence out of the log, but not a reply it stopped.
    test::ScopedLogCapture log;
    ConnectThread account;
    account.setTimeoutMs(timeoutMs);
    account.setService(server.urlFor("modules/qlLicenses/"), "vadare", "4.0.3");
    account.setPasswordEncryptor([](const juce::String& plain) { return plain; });
    EXPECT_EQ(account.verifyStoreAccount("ana@example.com", "pw"), ConnectThread::noConnection);
    EXPECT_TRUE(hasLineStartingWith(log, "Web request " + server.urlFor("modules/qlLicenses/api.php") + ": " + stalled))
        << log.lines().joinIntoString(" | ");
}

namespace
{
/** The whole body of a download, or nothing when it did not end complete. */
juce::MemoryBlock downloadWhole(const juce::URL& url)
{
    WebRequest request(url, nullptr);
    if (! request.open())
        return {};
    juce::MemoryOutputStream out;
    if (request.copyTo(out, 64 * 1024 * 1024) != WebRequest::Outcome::complete)
        return {};
    return out.getMemoryBlock();
}
} // namespace

// Megabytes arriving faster than they are read are held back by the transfer rather than lost,
// doubled or reordered, with and without an announced length.
TEST(WebRequest, ALargeFastBodyArrivesExactlyAsSent)
{
    using Reply = test::TestHttpServer::Reply;
    test::TestHttpServer server;
    const auto data = pattern(5 * 1024 * 1024 + 123);
    server.serve("/length", Reply::bytes(data));
    server.serve("/chunked", Reply::bytes(data).withoutLength());

    for (auto* path : { "length", "chunked" })
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(downloadWhole(juce::URL(server.urlFor(path))) == data);
    }
}

// What a request carries to the server, and how far it follows redirects: five hops, not six, and
// never onto a protocol other than HTTP(S).
TEST(WebRequest, RequestsReachTheServerAsMade)
{
    using Reply = test::TestHttpServer::Reply;
    test::TestHttpServer server;
    server.serve("/form", Reply::text("posted"));
    server.serve("/end", Reply::text("arrived"));
    for (int hop = 1; hop <= 6; ++hop)
        server.serve("/hop" + juce::String(hop), Reply::redirectTo(hop == 1 ? "/end" : "/hop" + juce::String(hop - 1)));
    server.serve("/to-file", Reply::redirectTo("file:///etc/hostname"));

    EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor("form")).withPOSTData("name=Big%20Box&vote=4"), nullptr), "posted");
    auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "name=Big%20Box&vote=4");

    struct Case { const char* path; const char* reply; };
    for (const auto& c : { Case { "hop5", "arrived" }, Case { "hop6", "" }, Case { "to-file", "" } })
    {
        SCOPED_TRACE(c.path);
        test::ScopedLogCapture log;
        EXPECT_EQ(WebRequest::readWholeReply(juce::URL(server.urlFor(c.path)), nullptr), c.reply);
        EXPECT_EQ(log.lines().isEmpty(), juce::String(c.reply).isNotEmpty()) << log.lines().joinIntoString(" | ");
    }
}
} // namespace zavori
