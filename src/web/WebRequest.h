#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace zavori
{
/** One HTTP GET made by a worker thread to the maker's web server.

    Every request has a connection time-out, follows at most five redirects, and counts an HTTP
    error status as no reply. An exit request to the owning thread cancels a transfer that is
    blocked on the network, so stopping a worker never waits for a slow server. A transfer is
    complete only when the server ended it cleanly with every byte it announced; a cut
    connection is never taken for the end of the data, with or without a known length. */
class WebRequest : private juce::Thread::Listener
{
public:
    static constexpr int defaultTimeoutMs = 15000;
    static constexpr int maxRedirects = 5;
    static constexpr int blockSize = 32768;
    /** A reply that is read whole (a list, a short answer) is never larger than this. */
    static constexpr juce::int64 maxWholeReplyBytes = 4 * 1024 * 1024;

    enum class Outcome
    {
        complete,   // the server ended the body cleanly and every announced byte arrived
        truncated,  // the connection ended early or failed during the body
        tooLarge,   // the body went past the caller's limit; copying stopped there
        stopped,    // the owning thread was asked to exit
        writeFailed // the output refused the data
    };

    /** owner: the thread that makes the request (its exit request cancels it); may be null. */
    WebRequest(const juce::URL& url, juce::Thread* owner, int timeoutMs = defaultTimeoutMs);
    ~WebRequest() override;

    /** Connects and reads the reply's headers. False when the server cannot be reached, answers
        with a status outside 200..299, fails before any data, or the owner was asked to exit. */
    bool open();

    int getHttpStatus();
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

    juce::Thread* owner;
    juce::WebInputStream stream;
    juce::int64 totalLength = -1;
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE(WebRequest)
};
} // namespace zavori
