#pragma once

#include "web/KeptConnection.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace zavori
{
/** One HTTP transfer through libcurl, driven by the thread that reads it: connect() runs it until
    the reply's first body bytes are in or it has ended, read() until the next ones are. Between
    calls nothing runs, so a reader that stops reading holds the server back instead of filling
    memory. Waits are on the transfer's sockets (never a fixed sleep), so a short request to a
    near server costs what the network costs.

    HTTPS certificates and host names are checked (libcurl's defaults, never turned off); only
    http and https are spoken, redirects included. Every transfer shares one host name cache and
    one TLS session cache. A transfer has its own connection, closed when it goes, unless it is
    given a KeptConnection: it then takes up the connection an earlier transfer of the same
    thread left open, and leaves its own open for the next.

    Threads: made, connected, read and destroyed on one thread. cancel() may be called from any
    thread while the object lives: it raises a flag and wakes the reader, whose transfer then
    ends as failed. */
class CurlTransfer
{
public:
    /** A server that sends fewer bytes a second than this, for as long as the connection
        time-out (in whole seconds), has stopped: the transfer ends, and timedOut() says so. */
    static constexpr int slowestBytesPerSecond = 100;
    static constexpr int stallSecondsFor(int connectTimeoutMs) noexcept { return (connectTimeoutMs + 999) / 1000; }

    /** kept: the calling thread's kept connections (see KeptConnection); null for a connection
        of the transfer's own. */
    CurlTransfer(const juce::URL& url, int connectTimeoutMs, int maxRedirects, KeptConnection* kept = nullptr);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    /** Runs the transfer until body bytes are in or it ended. False only when it could not start
        or was cancelled; a transfer that ended in an error returns true with failed() set. */
    bool connect();

    /** Up to bytesToRead body bytes, waiting for the network when none are buffered; 0 once the
        transfer has ended (cleanly or not) and every byte was read. */
    int read(void* destination, int bytesToRead);

    bool failed() const noexcept;
    /** The transfer ended at one of its own limits: no connection within the connection
        time-out, or too few bytes for too long (slowestBytesPerSecond, stallSeconds()). */
    bool timedOut() const noexcept;
    int stallSeconds() const noexcept { return stallLimitSeconds; }
    /** Why the transfer failed, in libcurl's words ("Couldn't connect to server"); "cancelled"
        for a cancelled one; empty while it has not failed. */
    juce::String getFailureText() const;
    /** Ended (or failed) with every received byte read. */
    bool isExhausted() const noexcept;
    juce::int64 getPosition() const noexcept { return position; }
    /** The length the server announced; -1 when it gave none. Valid after connect(). */
    juce::int64 getTotalLength() const noexcept { return totalLength; }
    /** The last reply's HTTP status; 0 before one arrived. */
    int getStatusCode() const noexcept { return status; }

    void cancel();

private:
    void step();
    void collectEnded();
    size_t buffered() const noexcept { return buffer.size() - readOffset; }
    static size_t receive(char* data, size_t size, size_t count, void* user);

    // libcurl's CURL and CURLM handles (both void in its own header). The multi handle is the
    // kept connection's when there is one.
    void* easy = nullptr;
    void* multi = nullptr;
    KeptConnection* keptConnection = nullptr;
    bool added = false;
    std::atomic<bool> cancelled { false };
    int result = 0; // a CURLcode; 0 is CURLE_OK
    int stallLimitSeconds = 0;
    bool finished = false;
    bool paused = false;
    std::vector<char> buffer;
    size_t readOffset = 0;
    juce::int64 position = 0, totalLength = -1;
    int status = 0;
};
} // namespace zavori
