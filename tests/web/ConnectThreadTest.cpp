#include <gtest/gtest.h>

#include "support/ScopedLogCapture.h"
#include "web/ConnectThread.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using zavori::ConnectThread;

namespace
{
constexpr int waitMs = 10000;

/** A minimal account service on 127.0.0.1: answers "api.php" with the reply set, remembers the
    query of the last request, and can hold its answer until released. */
class AccountService
{
public:
    AccountService()
    {
        server.Get("/modules/qlLicenses/api.php", [this](const httplib::Request& request, httplib::Response& response)
        {
            std::unique_lock<std::mutex> lock(mutex);
            lastQuery = request.params;
            ++requests;
            arrived.notify_all();
            released.wait(lock, [this] { return !holding; });
            response.set_content(reply, "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        // The socket listens from the bind on: requests wait in its queue until the loop runs.
        thread = std::thread([this] { server.listen_after_bind(); });
    }

    ~AccountService()
    {
        release();
        server.stop();
        thread.join();
    }

    juce::String base() const { return "http://127.0.0.1:" + juce::String(port) + "/modules/qlLicenses/"; }

    void setReply(const std::string& text)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        reply = text;
    }

    void hold()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        holding = true;
    }

    void release()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        holding = false;
        released.notify_all();
    }

    bool waitForRequests(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return requests >= count; });
    }

    std::string query(const std::string& key)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto it = lastQuery.find(key);
        return it != lastQuery.end() ? it->second : "(missing)";
    }

private:
    httplib::Server server;
    int port = -1;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable arrived, released;
    std::string reply;
    httplib::Params lastQuery;
    int requests = 0;
    bool holding = false;
};

struct RecordingListener : ConnectThread::Listener
{
    RecordingListener(const char* n, juce::StringArray& c, std::mutex& m) : name(n), calls(c), mutex(m) {}

    void connectionChecked(int requestId) override
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            calls.add(name + ":" + juce::String(requestId));
        }
        done.signal();
    }

    juce::String name;
    juce::StringArray& calls;
    std::mutex& mutex;
    juce::WaitableEvent done { true };
};

/** A port that was free a moment ago and has no listener. */
int portNobodyListensOn()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

void configure(ConnectThread& thread, const juce::String& base)
{
    thread.setService(base, "vadare", "4.0.3");
    thread.setPasswordEncryptor([](const juce::String& plain) { return "enc(" + plain + ")"; });
}
} // namespace

TEST(ConnectThread, RepliesGiveTheirResults)
{
    AccountService service;
    ConnectThread thread;
    configure(thread, service.base());

    struct Case { std::string reply; int result; bool loggedIn; const char* logLine; };
    const Case cases[] = {
        { " true\n", ConnectThread::loggedIn, true, nullptr },
        { "TRUE", ConnectThread::serviceError, false, "Err verifyStoreAccount Connection Error : TRUE" },
        { "false", ConnectThread::wrongLogin, false, nullptr },
        { "", ConnectThread::noConnection, false, nullptr },
        { "<html>Internal error</html>", ConnectThread::serviceError, false,
          "Err verifyStoreAccount Connection Error : <html>Internal error</html>" },
    };
    for (const auto& c : cases)
    {
        service.setReply(c.reply);
        zavori::test::ScopedLogCapture log;
        zavori::connectLoggedIn = !c.loggedIn;
        EXPECT_EQ(thread.verifyStoreAccount("ana@example.com", "pw"), c.result) << "reply \"" << c.reply << "\"";
        EXPECT_EQ(log.lines(), c.logLine != nullptr ? juce::StringArray(c.logLine) : juce::StringArray());

        // The same through the thread, which also sets the process-wide flag.
        thread.setLogin("ana@example.com", "pw");
        thread.startCheck(1);
        ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
        EXPECT_EQ(thread.result.load(), c.result);
        EXPECT_EQ(thread.runState.load(), 2);
        EXPECT_EQ(zavori::connectLoggedIn.load(), c.loggedIn);
    }
}

TEST(ConnectThread, EachQueryValueIsEscapedOnItsOwn)
{
    AccountService service;
    service.setReply("true");
    ConnectThread thread;
    configure(thread, service.base());

    EXPECT_EQ(thread.verifyStoreAccount("a&pwdR=stolen@example.com", "p w&="), ConnectThread::loggedIn);
    EXPECT_EQ(service.query("opt"), "iul");
    EXPECT_EQ(service.query("device"), "vadare");
    EXPECT_EQ(service.query("ver"), "4.0.3");
    EXPECT_EQ(service.query("login"), "a&pwdR=stolen@example.com");
    EXPECT_EQ(service.query("pwdR"), "enc(p w&=)");
}

TEST(ConnectThread, NoServiceGivesNoConnectionQuietly)
{
    const int closedPort = portNobodyListensOn();
    ConnectThread thread;
    configure(thread, "http://127.0.0.1:" + juce::String(closedPort) + "/modules/qlLicenses/");
    zavori::test::ScopedLogCapture log;
    zavori::connectLoggedIn = true;
    thread.startCheck(3);
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(thread.result.load(), ConnectThread::noConnection);
    EXPECT_FALSE(zavori::connectLoggedIn.load());
    EXPECT_TRUE(log.lines().isEmpty());

    // Without the password encryption nothing is sent.
    ConnectThread unconfigured;
    unconfigured.setService("http://127.0.0.1:" + juce::String(closedPort) + "/", "vadare", "4.0.3");
    EXPECT_EQ(unconfigured.verifyStoreAccount("a", "b"), ConnectThread::serviceError);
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
    EXPECT_EQ(log.lines()[0], "Err verifyStoreAccount Connection Error : " + juce::String::repeatedString("x", ConnectThread::maximumReplyBytes).substring(0, ConnectThread::maximumLoggedReplyChars));
}

TEST(ConnectThread, ServiceThatNeverAnswersTimesOut)
{
    AccountService service;
    service.hold();
    ConnectThread thread;
    configure(thread, service.base());
    thread.setTimeoutMs(1000);
    thread.startCheck(1);
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(thread.result.load(), ConnectThread::noConnection);
}

TEST(ConnectThread, ListenersAndRequestsWhileACheckRuns)
{
    AccountService service;
    service.setReply("true");
    service.hold();
    ConnectThread thread;
    configure(thread, service.base());

    std::mutex mutex;
    juce::StringArray calls;
    RecordingListener a("A", calls, mutex), b("B", calls, mutex);
    thread.addListener(&a);
    thread.addListener(&b);
    thread.addListener(&a);
    thread.addListener(nullptr);
    EXPECT_EQ(thread.getListener(2), nullptr);

    const auto before = juce::Time::currentTimeMillis();
    thread.startCheck(1);
    EXPECT_EQ(thread.runState.load(), 1);
    EXPECT_LE(std::abs(thread.startTime.load() - before), 100);
    ASSERT_TRUE(service.waitForRequests(1));

    thread.startCheck(7); // nothing new starts; the running check reports 7
    EXPECT_EQ(thread.getRequestId(), 7);
    service.release();
    ASSERT_TRUE(a.done.wait(waitMs));
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(thread.runState.load(), 2);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(calls, juce::StringArray({ "B:7", "A:7" }));
    }
    thread.removeListener(&a);
    thread.removeListener(&b);
}

TEST(ConnectThread, RequestDuringTheCallbacksGetsItsOwnCheck)
{
    AccountService service;
    service.setReply("false");
    ConnectThread thread;
    configure(thread, service.base());

    struct Restarting : ConnectThread::Listener
    {
        explicit Restarting(ConnectThread& t) : thread(t) {}
        void connectionChecked(int id) override
        {
            ids.add(id);
            if (id == 1)
                thread.startCheck(2); // as if the user asked again while the first answer arrives
            else
                done.signal();
        }
        ConnectThread& thread;
        juce::Array<int> ids;
        juce::WaitableEvent done;
    } listener(thread);

    thread.addListener(&listener);
    thread.startCheck(1);
    ASSERT_TRUE(listener.done.wait(waitMs));
    ASSERT_TRUE(thread.waitForThreadToExit(waitMs));
    EXPECT_EQ(listener.ids, juce::Array<int>({ 1, 2 }));
    EXPECT_TRUE(service.waitForRequests(2));
    thread.removeListener(&listener);
}
