#include "support/TestHttpServer.h"
#include "support/MessageLoop.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zavori::test
{
namespace
{
std::string toStd(const juce::String& s) { return s.toStdString(); }

/** A body goes out in writes of at most this, as a web server sends a large one: httplib makes
    each write of a reply without a length into one chunk, which it builds whole in memory before
    it sends a byte of it. */
constexpr size_t largestWrite = 64 * 1024;
juce::String fromStd(const std::string& s) { return juce::String::fromUTF8(s.data(), (int) s.size()); }

/** The server's pool: each accepted connection is one task, counted. Larger than httplib's own
    (8 threads on 8 cores), since a kept connection holds its thread while it waits for the
    client's next request, and a program fetching files over its kept connections must not keep
    its other requests out. */
class CountingPool : public httplib::ThreadPool
{
public:
    explicit CountingPool(std::atomic<int>& c) : httplib::ThreadPool(32), count(c) {}

    void enqueue(std::function<void()> task) override
    {
        count.fetch_add(1);
        httplib::ThreadPool::enqueue(std::move(task));
    }

private:
    std::atomic<int>& count;
};
} // namespace

struct TestHttpServer::Impl
{
    struct Route
    {
        juce::String path;
        QueryValues query;
        Reply reply;
    };

    httplib::Server server;
    std::thread listener;
    int port = -1;
    std::atomic<int> connections { 0 };

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Route> routes;
    std::vector<Request> requests;
    bool stopping = false;
    bool holding = false;
    int releases = 0;

    // Sleeps up to ms; false when the server is going away.
    bool pause(int ms)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return ! changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    bool findReply(const Request& request, Reply& out) const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        int best = -1;
        for (auto& route : routes)
        {
            if (route.path != request.path)
                continue;
            const bool matches = std::all_of(route.query.begin(), route.query.end(), [&](auto& kv) {
                return request.parameters.containsKey(kv.first) && request.parameters[kv.first] == kv.second;
            });
            if (matches && (int) route.query.size() >= best)
            {
                best = (int) route.query.size();
                out = route.reply;
            }
        }
        return best >= 0;
    }

    void handle(const httplib::Request& req, httplib::Response& res)
    {
        Request r;
        r.method = fromStd(req.method);
        r.path = fromStd(req.path);
        r.rawTarget = fromStd(req.target);
        r.query = r.rawTarget.fromFirstOccurrenceOf("?", false, false);
        for (auto& [key, value] : req.params)
            r.parameters.set(fromStd(key), fromStd(value));
        r.body = fromStd(req.body);

        int releasesBefore = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            requests.push_back(r);
            releasesBefore = releases;
            changed.notify_all();
            changed.wait(lock, [this] { return ! holding || stopping; });
            if (stopping)
                return;
        }

        Reply reply;
        if (! findReply(r, reply))
        {
            res.status = 404;
            res.set_content("not served", "text/plain");
            return;
        }

        if (reply.held)
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return releases > releasesBefore || stopping; });
            if (stopping)
                return;
        }

        if (reply.delayMs > 0 && ! pause(reply.delayMs))
            return;

        res.status = reply.status;

        if (reply.location.isNotEmpty())
        {
            res.set_header("Location", toStd(reply.location));
            return;
        }

        const auto body = reply.body != nullptr ? reply.body : std::make_shared<const std::string>();
        const size_t end = reply.truncateAfter >= 0 ? std::min(body->size(), (size_t) reply.truncateAfter) : body->size();
        const bool cut = end < body->size();
        const size_t pauseAt = reply.pauseAfter >= 0 ? std::min(end, (size_t) reply.pauseAfter) : end;
        const int pauseMs = reply.pauseMs;
        const auto contentType = toStd(reply.contentType);

        if (reply.announceLength && ! cut && reply.pauseAfter < 0 && reply.trickleBytes <= 0)
        {
            res.set_content(*body, contentType.c_str());
            return;
        }

        // Sends [offset, pauseAt), pauses once, then [pauseAt, end); false once end is reached
        // early, which makes the server drop the connection.
        auto paused = std::make_shared<bool>(false);
        const size_t trickleBytes = reply.trickleBytes > 0 ? (size_t) reply.trickleBytes : 0;
        const int trickleMs = reply.trickleMs;
        auto sendFrom = [this, body, end, pauseAt, pauseMs, paused, trickleBytes, trickleMs](size_t offset, httplib::DataSink& sink) {
            if (offset == pauseAt && ! *paused && pauseAt < end)
            {
                *paused = true;
                if (! pause(pauseMs))
                    return false;
            }
            if (offset >= end)
                return false;
            if (trickleBytes > 0 && offset > 0 && ! pause(trickleMs))
                return false;
            size_t stop = std::min(offset < pauseAt ? pauseAt : end, offset + largestWrite);
            if (trickleBytes > 0)
                stop = std::min(stop, offset + trickleBytes);
            return sink.write(body->data() + offset, stop - offset);
        };

        if (reply.announceLength)
        {
            res.set_content_provider(body->size(), contentType,
                                     [sendFrom](size_t offset, size_t, httplib::DataSink& sink) { return sendFrom(offset, sink); });
        }
        else
        {
            const size_t total = body->size();
            res.set_chunked_content_provider(contentType, [sendFrom, total, cut](size_t offset, httplib::DataSink& sink) {
                if (offset >= total && ! cut)
                {
                    sink.done();
                    return true;
                }
                return sendFrom(offset, sink);
            });
        }
    }
};

TestHttpServer::TestHttpServer() : impl(std::make_unique<Impl>())
{
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
    impl->server.Get(".*", handler);
    impl->server.Post(".*", handler);
    impl->server.Put(".*", handler);
    impl->server.Delete(".*", handler);

    // httplib writes a reply's headers and its body apart: without TCP_NODELAY the body of a
    // reply on a kept connection waits for the client's delayed acknowledgement of the headers.
    impl->server.set_tcp_nodelay(true);
    impl->server.set_keep_alive_max_count(100);
    impl->server.new_task_queue = [this] { return new CountingPool(impl->connections); };

    // The socket listens once bound, so requests queue up even before the thread runs.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port > 0)
    {
        impl->listener = std::thread([this] { impl->server.listen_after_bind(); });

        // stop() does nothing to a server that has not begun listening, whose thread would then
        // wait in accept() for ever: a server that is destroyed at once must be running first.
        waitUntil([this] { return impl->server.is_running(); }, 5000);
    }
}

TestHttpServer::~TestHttpServer()
{
    {
        const std::lock_guard<std::mutex> lock(impl->mutex);
        impl->stopping = true;
    }
    impl->changed.notify_all();
    impl->server.stop();
    if (impl->listener.joinable())
        impl->listener.join();
}

int TestHttpServer::port() const noexcept { return impl->port; }

juce::String TestHttpServer::rootUrl() const
{
    return "http://127.0.0.1:" + juce::String(impl->port) + "/";
}

juce::String TestHttpServer::urlFor(const juce::String& pathWithoutLeadingSlash) const
{
    return rootUrl() + pathWithoutLeadingSlash;
}

void TestHttpServer::serve(const juce::String& path, const Reply& reply)
{
    serve(path, {}, reply);
}

void TestHttpServer::serve(const juce::String& path, const QueryValues& query, const Reply& reply)
{
    const std::lock_guard<std::mutex> lock(impl->mutex);
    impl->routes.push_back({ path, query, reply });
}

void TestHttpServer::holdReplies()
{
    const std::lock_guard<std::mutex> lock(impl->mutex);
    impl->holding = true;
}

void TestHttpServer::releaseReplies()
{
    {
        const std::lock_guard<std::mutex> lock(impl->mutex);
        impl->holding = false;
        ++impl->releases;
    }
    impl->changed.notify_all();
}

std::vector<TestHttpServer::Request> TestHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> lock(impl->mutex);
    return impl->requests;
}

void TestHttpServer::clearRequests()
{
    const std::lock_guard<std::mutex> lock(impl->mutex);
    impl->requests.clear();
}

bool TestHttpServer::waitForRequestCount(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(impl->mutex);
    return impl->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return impl->requests.size() >= count; });
}

int TestHttpServer::acceptedConnections() const
{
    return impl->connections.load();
}

juce::String TestHttpServer::refusedRootUrl()
{
    // A socket bound and never listening holds its port for the rest of the process: connections
    // to it are refused, and no server of a test running beside this one is given the port. (A
    // port that was only free for a moment could be, and would then answer.)
    static const int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 9;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        {
            ::close(fd);
            return 9;
        }
        return (int) ntohs(address.sin_port);
    }();
    return "http://127.0.0.1:" + juce::String(port) + "/";
}

TestHttpServer::Reply TestHttpServer::Reply::text(const juce::String& text, const juce::String& type)
{
    Reply r;
    r.body = std::make_shared<const std::string>(text.toRawUTF8(), text.getNumBytesAsUTF8());
    r.contentType = type;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::bytes(const juce::MemoryBlock& data)
{
    Reply r;
    r.body = std::make_shared<const std::string>(static_cast<const char*>(data.getData()), data.getSize());
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::redirectTo(const juce::String& target, int status)
{
    Reply r;
    r.status = status;
    r.location = target;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::withStatus(int newStatus) const { auto r = *this; r.status = newStatus; return r; }
TestHttpServer::Reply TestHttpServer::Reply::withoutLength() const { auto r = *this; r.announceLength = false; return r; }
TestHttpServer::Reply TestHttpServer::Reply::truncatedAfter(int n) const { auto r = *this; r.truncateAfter = n; return r; }
TestHttpServer::Reply TestHttpServer::Reply::delayedBy(int ms) const { auto r = *this; r.delayMs = ms; return r; }
TestHttpServer::Reply TestHttpServer::Reply::heldUntilReleased() const { auto r = *this; r.held = true; return r; }

TestHttpServer::Reply TestHttpServer::Reply::pausedAfter(int n, int ms) const
{
    auto r = *this;
    r.pauseAfter = n;
    r.pauseMs = ms;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::trickled(int n, int ms) const
{
    auto r = *this;
    r.trickleBytes = n;
    r.trickleMs = ms;
    return r;
}

void writeStoreAddressOverride(const juce::File& programFolder, const juce::String& rootUrl)
{
    programFolder.createDirectory();
    // With the line break a text editor leaves at the end.
    programFolder.getChildFile("VadareLocalConfig.txt").replaceWithText(rootUrl + "\n");
}
} // namespace zavori::test
