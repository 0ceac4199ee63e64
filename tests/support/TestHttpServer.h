#pragma once

// A real HTTP server on 127.0.0.1 for the tests of the web code and the pages that use it.
//
//     zavori::test::TestHttpServer server;                     // listens on a free port at once
//     server.serve("/modules/qlLicenses/update.php", Reply::text(listXml));
//     server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, Reply::text("false"));
//     writeStoreAddressOverride(programFolder, server.rootUrl()); // found like a user's override
//     ... run the code under test ...
//     server.getRequests();                                    // every request, in arrival order
//
// A route matches a decoded path exactly and, when given, a set of query values (the route with
// the most matching values wins; a later route replaces an equal one). Anything else gets 404.
// Reply variants: Reply::text / Reply::bytes, .withStatus(n), .withoutLength() (chunked, so no
// length is announced), .truncatedAfter(n) (announces the full length, or none, sends n bytes and
// cuts the connection), .delayedBy(ms) (before the headers), .pausedAfter(n, ms) (in the middle of
// the body), .trickled(n, ms) (the body n bytes at a time, ms apart, as a slow or hostile server
// sends it), Reply::redirectTo(target). refusedRootUrl() names a port with nothing listening.
// holdReplies() keeps every request, once recorded, waiting for its reply until releaseReplies():
// for a server that has a request in hand but has not answered yet. A reply .heldUntilReleased()
// waits so on its own, while the other routes answer.
// Delays, pauses and a hold end early when the server is destroyed.
// It answers as a web server does: a reply is sent without waiting on the client's acknowledgements
// (TCP_NODELAY), and a connection is kept for up to 100 requests (Connection: close on the last);
// acceptedConnections() counts the connections it took.

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zavori::test
{
class TestHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        // Shared: every copy of a reply (each variant, the route, each request it answers) holds
        // the one body, so that a body of many megabytes is copied once, when it is made.
        std::shared_ptr<const std::string> body;
        juce::String contentType { "application/octet-stream" };
        bool announceLength = true;
        int truncateAfter = -1; // bytes sent before the cut; -1 sends everything
        int delayMs = 0;
        int pauseAfter = -1;
        int pauseMs = 0;
        int trickleBytes = 0; // 0: as fast as the connection takes it
        int trickleMs = 0;
        bool held = false; // until the next releaseReplies()
        juce::String location;

        static Reply text(const juce::String& text, const juce::String& contentType = "text/xml");
        static Reply bytes(const juce::MemoryBlock& data);
        static Reply redirectTo(const juce::String& target, int status = 302);

        Reply withStatus(int newStatus) const;
        Reply withoutLength() const;
        Reply truncatedAfter(int bytesSent) const;
        Reply delayedBy(int milliseconds) const;
        Reply pausedAfter(int bytesSent, int milliseconds) const;
        Reply trickled(int bytesAtATime, int millisecondsApart) const;
        Reply heldUntilReleased() const;
    };

    struct Request
    {
        juce::String method;
        juce::String path;      // decoded
        juce::String rawTarget; // exactly as sent: escaped path and query
        juce::String query;     // the raw text after "?"
        juce::StringPairArray parameters; // decoded query values
        juce::String body;
    };

    using QueryValues = std::vector<std::pair<juce::String, juce::String>>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const noexcept;
    /** "http://127.0.0.1:<port>/" */
    juce::String rootUrl() const;
    juce::String urlFor(const juce::String& pathWithoutLeadingSlash) const;

    void serve(const juce::String& path, const Reply& reply);
    void serve(const juce::String& path, const QueryValues& query, const Reply& reply);

    void holdReplies();
    void releaseReplies();

    std::vector<Request> getRequests() const;
    void clearRequests();
    /** Waits until at least count requests arrived; false after timeoutMs. */
    bool waitForRequestCount(size_t count, int timeoutMs) const;

    /** The connections accepted since the server started. */
    int acceptedConnections() const;

    /** A root URL on 127.0.0.1 where nothing listens: connections are refused. The port stays
        taken for the whole test process, so that no other process's server gets it. */
    static juce::String refusedRootUrl();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

/** Writes the store address override ("VadareLocalConfig.txt") with rootUrl into programFolder,
    creating the folder, as a user pointing the program at another server would. */
void writeStoreAddressOverride(const juce::File& programFolder, const juce::String& rootUrl);
} // namespace zavori::test
