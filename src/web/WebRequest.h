#pragma once

#include "web/CurlTransfer.h"
#include "web/TransferWatch.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace zavori
{
/** How long a web transfer may last. A reply that is read whole must be over within replyMs of
    its start, headers included; a download goes on as long as at least downloadWindowBytes
    arrive in every downloadWindowMs (headers and all: a server that sends nothing for that
    long has stopped). */
struct WebDeadlines
{
    int replyMs = 30000;
    int downloadWindowMs = 30000;
    juce::int64 downloadWindowBytes = 16 * 1024;
};

/** One HTTP GET (a POST when the address carries POST data) made by a worker thread to the
    maker's web server.

    Every request has a connection time-out, follows at most five redirects, and counts an HTTP
    error status as no reply. An exit request to the owning thread cancels a transfer that is
    blocked on the network, so stopping a worker never waits for a slow server; so does the
    request's deadline (WebDeadlines), so a server that trickles its reply never holds a worker
    for ever. A transfer is complete only when the server ended it cleanly with every byte it
    announced; a cut connection is never taken for the end of the data, with or without a known
    length. A request that gets no reply, or whose reply is cut or late, says so in one log line;
    a caller that takes the server's silence (no connection, an error status) as an answer of
    its own keeps that out of the log (keepFailuresOutOfLog), while a request stopped at its
    deadline is still told. */
class WebRequest : private juce::Thread::Listener
{
public:
    static constexpr int defaultTimeoutMs = 15000;
    static constexpr int maxRedirects = 5;
    static constexpr int blockSize = 32768;
    /** The body is read in pieces of this size, so that the deadline's count of what arrived
        lags the network by less than that. */
    static constexpr int readSize = 8192;
    /** A reply that is read whole (a list, a short answer) is never larger than this. */
    static constexpr juce::int64 maxWholeReplyBytes = 4 * 1024 * 1024;

    enum class Kind
    {
        download, // read in pieces; kept going while data keeps arriving
        reply     // read whole; over within the reply deadline
    };

    enum class Outcome
    {
        complete,    // the server ended the body cleanly and every announced byte arrived
        truncated,   // the connection ended early or failed during the body
        tooLarge,    // the body went past the caller's limit; copying stopped there
        stopped,     // the owning thread was asked to exit
        writeFailed, // the output refused the data
        late         // a deadline ended the transfer (the reply's, the download's, or the server too slow)
    };

    /** The deadlines of every request made from now on. The program keeps the defaults; tests
        shorten them. */
    static void setDeadlines(const WebDeadlines& deadlines);
    static WebDeadlines getDeadlines();

    /** owner: the thread that makes the request (its exit request cancels it); may be null.
        connection: the owner's kept connections, for a thread that makes a run of requests to
        one server (see KeptConnection); null for the kept connection of the calling thread's
        KeptConnection::Scope, or without one, a connection of the request's own. */
    WebRequest(const juce::URL& url, juce::Thread* owner, int timeoutMs = defaultTimeoutMs,
               Kind kind = Kind::download, KeptConnection* connection = nullptr);
    ~WebRequest() override;

    /** Connects and reads the reply's headers. False when the server cannot be reached, answers
        with a status outside 200..299, fails before any data, or the owner was asked to exit. */
    bool open();

    /** The account check reads no reply as "no connection", which it does not log: neither does
        its request. Call before open(). */
    void keepFailuresOutOfLog() noexcept { failuresLogged = false; }

    /** The length the server announced, -1 when it gave none. Valid after open(). */
    juce::int64 getTotalLength() const noexcept { return totalLength; }
    juce::int64 getPosition();

    /** Copies the body to out in blocks of at most blockSize bytes, calling afterBlock (when
        given) after each block. Stops after maxBytes with Outcome::tooLarge. */
    Outcome copyTo(juce::OutputStream& out, juce::int64 maxBytes, const std::function<void()>& afterBlock = {});

    /** The whole reply as text; empty when the request failed, the reply was cut or went past
        maxBytes (an empty reply stands for a failed request everywhere). */
    static juce::String readWholeReply(const juce::URL& url, juce::Thread* owner,
                                       juce::int64 maxBytes = maxWholeReplyBytes,
                                       int timeoutMs = defaultTimeoutMs);

private:
    void exitSignalSent() override;
    bool ownerWantsToExit() const;
    void logFailure(const juce::String& what, bool stoppedHere = false) const;
    juce::String lateText(juce::int64 received) const;
    juce::String stallText() const;

    const juce::URL address;
    const Kind kind;
    juce::Thread* owner;
    CurlTransfer transfer;
    juce::int64 totalLength = -1;
    bool listening = false;
    bool failuresLogged = true;
    // Declared after the transfer, so it goes first: its cancel never reaches a transfer that is gone.
    TransferWatch::Ticket deadline;

    JUCE_DECLARE_NON_COPYABLE(WebRequest)
};
} // namespace zavori
