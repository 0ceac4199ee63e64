/*
 * Runs ConnectThread against a local HTTP server standing in for the account service, whose
 * "api.php" returns whatever bytes a test sets. Each test configures the thread with setService
 * and a password encryptor, then either calls verifyStoreAccount directly or runs startCheck and
 * waits for the thread to exit. Results are read from the returned code, the thread's result and
 * runState, the process-wide connectLoggedIn flag and captured log lines. Listener tests record
 * connectionChecked calls under a shared mutex, because the calls come from the check's thread
 * while the test thread reads the record.
 */
#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "web/ConnectThread.h"

#include <mutex>
#include <vector>

using zavori::ConnectThread;
using zavori::test::TestHttpServer;

namespace
{
// Upper bound for every wait on a thread exit, a listener event or a request count, so a hung
// check fails the test instead of blocking it.
constexpr int waitMs = 10000;

/** The account service on the shared test server: "api.php" answers with the reply set. */
class AccountService
{
public:
    // The thread is given this base; the server only answers "api.php" beneath it, so passing
    // tests show the thread's requests land there.
    juce::String base() const { return server.urlFor("modules/qlLicenses/"); }

    /** Every byte of the reply is sent as given, NULs included. */
    void setReply(const std::string& text)
    {
        // The std::string is copied with its explicit size, so embedded NULs such as the
        // "true\0junk" case reach the client intact; building from a C string would stop at the
        // first NUL.
        server.serve("/modules/qlLicenses/api.php", TestHttpServer::Reply::bytes(juce::MemoryBlock(text.data(), text.size())));
    }

    /** A query value of the last request; "(missing)" when it had none of that name. */
    std::string query(const std::string& key) const
    {
        // Only the last recorded request is inspected, so a caller must query straight after the
        // one call it cares about.
        const auto requests = server.getRequests();
        if (requests.empty() || ! requests.back().parameters.containsKey(key))
            return "(missing)";
        return requests.back().parameters[key].toStdString();
    }

    TestHttpServer server;
};

struct RecordingListener : ConnectThread::Listener
{
    // The call list and mutex are shared by reference, so several listeners append to one ordered
    // record.
    RecordingListener(const char* n, juce::StringArray& c, std::mutex& m) : name(n), calls(c), mutex(m) {}

    void connectionChecked(ConnectThread::Request request) override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // The mutex is released before signalling, so a waiter woken by done finds the entry
            // already added.
            calls.add(name + ":" + (request == ConnectThread::Request::updates ? "updates" : "program update"));
        }
        done.signal();
    }

    juce::String name;
    juce::StringArray& calls;
    std::mutex& mutex;
    // Manual reset: once signalled it stays signalled, so a wait that starts after the callback
    // still succeeds.
    juce::WaitableEvent done { true };
};

void configure(ConnectThread& thread, const juce::String& base)
{
    thread.setService(base, "vadare", "4.0.3");
    // The encryptor wraps the password as "enc(...)", so the pwdR value the server sees shows it
    // passed through the encryptor.
    thread.setPasswordEncryptor([](const juce::String& plain) { return "enc(" + plain + ")"; });
}
} // namespace

TEST(ConnectThread, RepliesGiveTheirResults)
{
    AccountService service;
    ConnectThread thread;
    configure(thread, service.base());

    // Reply body, expected result code, expected connectLoggedIn after a threaded check, and the
    // single expected log line or null for none.
    struct Case { std::string reply; int result; bool loggedIn; const char* logLine; };
    // Worked cases: " true\n" logs in, so blanks around the answer are ignored; "TRUE" is a
    // service error, so the match keeps case; an empty body is noConnection, and an HTML page is a
    // service error whose text is logged.
    const Case cases[] = {
        { " true\n", ConnectThread::loggedIn, true, nullptr },
        { "TRUE", ConnectThread::serviceError, false, "Err verifyStoreAccount Connection Error : TRUE" },
        { "false", ConnectThread::wrongLogin, false, nullptr },
        { "", ConnectThread::noConnection, false, nullptr },
        { "<html>Internal error</html>", ConnectThread::serviceError, false,
          "Err verifyStoreAccount Connection Error : <html>Internal error</html>" },
        // A byte-order mark is no answer; the reader once looked a byte past one that came alone.
        { "\xEF\xBB\xBF", ConnectThread::noConnection, false, nullptr },
        { "\xEF\xBB\xBFtrue\r\n", ConnectThread::loggedIn, true, nullptr },
        // Read as every reply is: a NUL no longer ends the answer early.
        { std::string("true\0junk", 9), ConnectThread::serviceError, false,
          "Err verifyStoreAccount Connection Error : true\xEF\xBF\xBDjunk" },
    };
    for (const auto& c : cases)
    {
        service.setReply(c.reply);
        zavori::test::ScopedLogCapture log;
        // The flag is preset to the opposite of the expected value, so the check after the
        // threaded run proves the run wrote it.
        zavori::connectLoggedIn = !c.loggedIn;
        EXPECT_EQ(thread.verifyStoreAccount("ana@example.com", "pw"), c.result) << "reply \"" << c.reply << "\"";
        // The expected line goes through CharPointer_UTF8 so the raw bytes in the case text
        // compare as UTF-8.
        EXPECT_EQ(log.lines(), c.logLine != nullptr ? juce::StringArray(juce::String(juce::CharPointer_UTF8(c.logLine)))
                                                    : juce::StringArray());

        // The same through the thread, which also sets the process-wide flag.
        thread.setLogin("ana@example.com", "pw");
        // The thread object is reused across cases, so each run must have exited before the next
        // setReply changes the answer.
        thread.startCheck(ConnectThread::Request::programUpdate);
        ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
        EXPECT_EQ(thread.result.load(), c.result);
        EXPECT_EQ(thread.runState.load(), ConnectThread::RunState::ended);
        EXPECT_EQ(zavori::connectLoggedIn.load(), c.loggedIn);
    }
}

TEST(ConnectThread, EachQueryValueIsEscapedOnItsOwn)
{
    AccountService service;
    service.setReply("true");
    ConnectThread thread;
    configure(thread, service.base());

    // Unescaped, this login would split into a login "a" and a second pwdR value; the server must
    // see each value whole.
    EXPECT_EQ(thread.verifyStoreAccount("a&pwdR=stolen@example.com", "p w&="), ConnectThread::loggedIn);
    EXPECT_EQ(service.query("opt"), "iul");
    EXPECT_EQ(service.query("device"), "vadare");
    EXPECT_EQ(service.query("ver"), "4.0.3");
    EXPECT_EQ(service.query("login"), "a&pwdR=stolen@example.com");
    // The password sent is the encryptor's output, never the plain text.
    EXPECT_EQ(service.query("pwdR"), "enc(p w&=)");
}

TEST(ConnectThread, NoServiceGivesNoConnectionAndNoLogLine)
{
    // A root on which connections are refused, so no reply ever arrives.
    const auto closedRoot = TestHttpServer::refusedRootUrl();
    ConnectThread thread;
    configure(thread, closedRoot + "modules/qlLicenses/");
    zavori::test::ScopedLogCapture log;
    // Preset true so that reading false afterwards proves the failed check cleared the flag.
    zavori::connectLoggedIn = true;
    thread.startCheck(ConnectThread::Request::updates);
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(thread.result.load(), ConnectThread::noConnection);
    EXPECT_FALSE(zavori::connectLoggedIn.load());
    // No connection is the check's answer, not a failure to log: the request keeps quiet too.
    EXPECT_EQ(log.lines(), juce::StringArray());

    // Without the password encryption nothing is sent.
    ConnectThread unconfigured;
    // setService without setPasswordEncryptor.
    unconfigured.setService(closedRoot, "vadare", "4.0.3");
    EXPECT_EQ(unconfigured.verifyStoreAccount("a", "b"), ConnectThread::serviceError);
    // Exactly one line: the refusal is logged once and no request follows.
    EXPECT_EQ(log.count("Err verifyStoreAccount : no password encryption"), 1);
}

TEST(ConnectThread, LongRepliesAreCutAndSoIsTheirLogLine)
{
    AccountService service;
    service.setReply(std::string(200 * 1024, 'x'));
    ConnectThread thread;
    configure(thread, service.base());
    zavori::test::ScopedLogCapture log;
    EXPECT_EQ(thread.verifyStoreAccount("a", "b"), ConnectThread::serviceError);
    ASSERT_EQ(log.lines().size(), 1);
    // The expected line is the reply cut to maximumReplyBytes, then to maximumLoggedReplyChars, so
    // both limits apply in that order.
    EXPECT_EQ(log.lines()[0], "Err verifyStoreAccount Connection Error : " + juce::String::repeatedString("x", ConnectThread::maximumReplyBytes).substring(0, ConnectThread::maximumLoggedReplyChars));
}

TEST(ConnectThread, ServiceThatNeverAnswersTimesOut)
{
    AccountService service;
    // The server accepts the request but withholds the reply; it is never released here, so only
    // the 1000 ms timeout can end the check.
    service.server.holdReplies();
    ConnectThread thread;
    configure(thread, service.base());
    thread.setTimeoutMs(1000);
    thread.startCheck(ConnectThread::Request::programUpdate);
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(thread.result.load(), ConnectThread::noConnection);
}

TEST(ConnectThread, ListenersAndRequestsWhileACheckRuns)
{
    AccountService service;
    service.setReply("true");
    service.server.holdReplies();
    ConnectThread thread;
    configure(thread, service.base());

    std::mutex mutex;
    juce::StringArray calls;
    RecordingListener a("A", calls, mutex), b("B", calls, mutex);
    thread.addListener(&a);
    thread.addListener(&b);
    thread.addListener(&a);
    thread.addListener(nullptr);
    // The duplicate and the nullptr added no entries: only indices 0 and 1 hold listeners.
    EXPECT_EQ(thread.getListener(2), nullptr);

    // startTime must fall between these two clock reads, so startCheck stamps it in the caller
    // before returning.
    const auto before = juce::Time::currentTimeMillis();
    thread.startCheck(ConnectThread::Request::programUpdate);
    const auto after = juce::Time::currentTimeMillis();
    EXPECT_EQ(thread.runState.load(), ConnectThread::RunState::started);
    EXPECT_GE(thread.startTime.load(), before);
    EXPECT_LE(thread.startTime.load(), after);
    // Waiting for the held request makes the second startCheck land while the first check is in
    // flight.
    ASSERT_TRUE(service.server.waitForRequestCount(1, waitMs));

    thread.startCheck(ConnectThread::Request::updates); // nothing new starts; the running check reports this one
    EXPECT_EQ(thread.getRequest(), ConnectThread::Request::updates);
    service.server.releaseReplies();
    // A is called after B, so once A signals both entries are recorded.
    ASSERT_TRUE(a.done.wait(waitMs));
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(thread.runState.load(), ConnectThread::RunState::ended);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Each listener is called once and reports updates, the request in force when the reply
        // came, not the programUpdate that started the check.
        EXPECT_EQ(calls, juce::StringArray({ "B:updates", "A:updates" }));
    }
    // The listeners are declared after the thread and destroyed before it; removing them leaves
    // the thread no pointer to them.
    thread.removeListener(&a);
    thread.removeListener(&b);
}

// A startCheck made from inside connectionChecked, on the check's own thread, must start a second
// check rather than fold into the one finishing.
TEST(ConnectThread, RequestDuringTheCallbacksGetsItsOwnCheck)
{
    AccountService service;
    service.setReply("false");
    ConnectThread thread;
    configure(thread, service.base());

    struct Restarting : ConnectThread::Listener
    {
        explicit Restarting(ConnectThread& t) : thread(t) {}
        void connectionChecked(ConnectThread::Request request) override
        {
            requests.push_back(request);
            if (request == ConnectThread::Request::programUpdate)
                thread.startCheck(ConnectThread::Request::updates); // as if the user asked again while the first answer arrives
            else
                done.signal();
        }
        ConnectThread& thread;
        std::vector<ConnectThread::Request> requests;
        juce::WaitableEvent done;
    } listener(thread);

    thread.addListener(&listener);
    thread.startCheck(ConnectThread::Request::programUpdate);
    // Done fires only on the updates callback, so reaching it shows the second check ran to its
    // listeners.
    ASSERT_TRUE(listener.done.wait(waitMs));
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(listener.requests, (std::vector<ConnectThread::Request> { ConnectThread::Request::programUpdate, ConnectThread::Request::updates }));
    // Two requests reached the server: the second check sent its own instead of reusing the first
    // answer.
    EXPECT_TRUE(service.server.waitForRequestCount(2, waitMs));
    thread.removeListener(&listener);
}
