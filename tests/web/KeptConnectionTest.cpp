#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "web/KeptConnection.h"
#include "web/WebRequest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace zavori
{
namespace
{
using Reply = test::TestHttpServer::Reply;

struct Fetched
{
    WebRequest::Outcome outcome = WebRequest::Outcome::truncated;
    bool opened = false;
    juce::MemoryBlock body;
};

Fetched fetch(const juce::String& url, KeptConnection& connection, juce::int64 maxBytes = 1 << 20)
{
    Fetched result;
    WebRequest request(juce::URL(url), nullptr, WebRequest::defaultTimeoutMs, WebRequest::Kind::download, &connection);
    result.opened = request.open();
    if (result.opened)
    {
        juce::MemoryOutputStream out(result.body, false);
        result.outcome = request.copyTo(out, maxBytes);
    }
    return result;
}

juce::String textOf(const juce::MemoryBlock& block)
{
    return block.toString();
}

/** A server on 127.0.0.1 that answers "hello" to the first request of each connection and then
    closes the connection without a word, as a web server whose kept connections time out does:
    right after the reply, or once the next request has arrived (the client had already sent it
    when the server gave up). It takes one connection at a time. */
class ClosingServer
{
public:
    enum class Close
    {
        afterReply,
        onNextRequest
    };

    explicit ClosingServer(Close c) : close(c)
    {
        listening = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
            && ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) == 0
            && ::listen(listening, 8) == 0)
            port = ntohs(address.sin_port);
        thread = std::thread([this] { serve(); });
    }

    ~ClosingServer()
    {
        stopping.store(true);
        ::shutdown(listening, SHUT_RDWR);
        {
            const std::lock_guard<std::mutex> l(lock);
            if (client >= 0)
                ::shutdown(client, SHUT_RDWR);
        }
        thread.join();
        ::close(listening);
    }

    juce::String url() const { return "http://127.0.0.1:" + juce::String(port) + "/hello"; }
    int acceptedConnections() const { return accepted.load(); }

private:
    void serve()
    {
        while (! stopping.load())
        {
            const int fd = ::accept(listening, nullptr, nullptr);
            if (fd < 0)
                return;
            accepted.fetch_add(1);
            {
                const std::lock_guard<std::mutex> l(lock);
                client = fd;
            }
            if (readRequest(fd))
            {
                const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello";
                ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
                if (close == Close::onNextRequest)
                    readRequest(fd);
            }
            {
                const std::lock_guard<std::mutex> l(lock);
                client = -1;
            }
            ::close(fd);
        }
    }

    // Reads up to the end of a request's headers; false when the connection ended first.
    static bool readRequest(int fd)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos)
        {
            const auto got = ::recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0)
                return false;
            request.append(buffer, (size_t) got);
        }
        return true;
    }

    const Close close;
    int listening = -1, port = 0;
    std::thread thread;
    std::atomic<bool> stopping { false };
    std::atomic<int> accepted { 0 };
    std::mutex lock;
    int client = -1;
};
} // namespace

// Requests made through one kept connection go over one connection to the server, as long as
// each leaves it whole. A reply the server cut, or one the caller stopped reading at its limit,
// closes its connection: the next request connects anew and gets its reply whole.
TEST(KeptConnection, RequestsShareAConnectionThatEachLeftWhole)
{
    struct Step
    {
        const char* path;
        WebRequest::Outcome outcome;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int connections;
    };
    const auto whole = WebRequest::Outcome::complete;
    const Case cases[] = {
        { "whole replies", { { "a", whole }, { "b", whole }, { "a", whole } }, 1 },
        { "a cut reply", { { "a", whole }, { "cut", WebRequest::Outcome::truncated }, { "a", whole } }, 2 },
        { "a reply past the limit", { { "large", WebRequest::Outcome::tooLarge }, { "a", whole }, { "b", whole } }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::TestHttpServer server;
        const auto large = juce::String::repeatedString("x", 300000);
        server.serve("/a", Reply::text("first"));
        server.serve("/b", Reply::text("second"));
        server.serve("/cut", Reply::text(large).truncatedAfter(1000));
        // The rest held back, so that the reply cannot have ended when the caller leaves it.
        server.serve("/large", Reply::text(large).pausedAfter(150000, 60000));
        test::ScopedLogCapture log;

        KeptConnection connection;
        for (const auto& step : c.steps)
        {
            const auto result = fetch(server.urlFor(step.path), connection, 100000);
            ASSERT_TRUE(result.opened) << step.path;
            EXPECT_EQ(result.outcome, step.outcome) << step.path;
            if (step.outcome == whole)
            {
                EXPECT_EQ(textOf(result.body), juce::String(step.path) == "a" ? "first" : "second");
            }
        }
        EXPECT_EQ(server.acceptedConnections(), c.connections);
    }
}

// A kept connection the server has closed meanwhile costs the next request nothing but a new
// connection: the request is sent again there once, and its reply arrives whole.
TEST(KeptConnection, AConnectionTheServerClosedIsReplacedAndTheRequestSentAgain)
{
    for (const auto close : { ClosingServer::Close::afterReply, ClosingServer::Close::onNextRequest })
    {
        SCOPED_TRACE(close == ClosingServer::Close::afterReply ? "closed after its reply" : "closed on the next request");
        ClosingServer server(close);
        KeptConnection connection;
        for (int i = 0; i < 3; ++i)
        {
            const auto result = fetch(server.url(), connection);
            ASSERT_TRUE(result.opened) << "request " << i;
            EXPECT_EQ(result.outcome, WebRequest::Outcome::complete) << "request " << i;
            EXPECT_EQ(textOf(result.body), "hello") << "request " << i;
        }
        EXPECT_EQ(server.acceptedConnections(), 3);
    }
}
} // namespace zavori
