#include "web/WebRequest.h"

#include "platform/LogWriter.h"
#include "web/UntrustedText.h"

#include <mutex>

namespace zavori
{
namespace
{
std::mutex deadlinesLock;
WebDeadlines currentDeadlines;

TransferWatch::Rule ruleFor(WebRequest::Kind kind)
{
    const auto deadlines = WebRequest::getDeadlines();
    if (kind == WebRequest::Kind::reply)
        return { deadlines.replyMs, 0, 0 };
    return { 0, deadlines.downloadWindowMs, deadlines.downloadWindowBytes };
}

/** The address without its query, which may carry the account's login and password, and with
    control characters escaped as in an address, so a name from the server cannot break the line. */
juce::String loggedAddress(const juce::URL& url)
{
    juce::String text;
    for (auto c : url.toString(false))
        text << (c < 0x20 || c == 0x7f ? "%" + juce::String::toHexString((int) c).paddedLeft('0', 2).toUpperCase()
                                       : juce::String::charToString(c));
    return text;
}
} // namespace

void WebRequest::setDeadlines(const WebDeadlines& deadlines)
{
    const std::lock_guard<std::mutex> l(deadlinesLock);
    currentDeadlines = deadlines;
}

WebDeadlines WebRequest::getDeadlines()
{
    const std::lock_guard<std::mutex> l(deadlinesLock);
    return currentDeadlines;
}

WebRequest::WebRequest(const juce::URL& url, juce::Thread* ownerThread, int timeoutMs, Kind requestKind,
                       KeptConnection* connection)
    : address(url), kind(requestKind), owner(ownerThread),
      transfer(url, timeoutMs > 0 ? timeoutMs : defaultTimeoutMs, maxRedirects,
               connection != nullptr ? connection : KeptConnection::ofThisThread()),
      deadline(ruleFor(requestKind), [this] { transfer.cancel(); })
{
}

WebRequest::~WebRequest()
{
    // Removing the listener waits for an exit callback in progress, so the transfer outlives it.
    if (listening)
        owner->removeListener(this);
}

bool WebRequest::ownerWantsToExit() const
{
    return owner != nullptr && owner->threadShouldExit();
}

void WebRequest::exitSignalSent()
{
    transfer.cancel();
}

void WebRequest::logFailure(const juce::String& what, bool stoppedHere) const
{
    // A request this end stopped (late, or its reply cut) is always told: only the server's own
    // silence may be an answer to the caller.
    if (! failuresLogged && ! stoppedHere)
        return;
    programLog.logPrintf("Web request %s: %s", loggedAddress(address), what);
}

juce::String WebRequest::lateText(juce::int64 received) const
{
    const auto deadlines = getDeadlines();
    if (kind == Kind::reply)
        return "not over within " + juce::String(deadlines.replyMs) + " ms, stopped after " + juce::String(received) + " bytes";
    return "fewer than " + juce::String(deadlines.downloadWindowBytes) + " bytes in " + juce::String(deadlines.downloadWindowMs)
           + " ms, stopped after " + juce::String(received) + " bytes";
}

juce::String WebRequest::stallText() const
{
    return "fewer than " + juce::String(CurlTransfer::slowestBytesPerSecond) + " bytes a second for "
           + juce::String(transfer.stallSeconds()) + " s";
}

bool WebRequest::open()
{
    if (owner != nullptr && ! listening)
    {
        owner->addListener(this);
        listening = true;
    }

    if (ownerWantsToExit())
        return false;

    const bool connected = transfer.connect();
    if (ownerWantsToExit())
        return false;
    if (deadline.hasExpired())
    {
        logFailure("no reply, " + lateText(0), true);
        return false;
    }

    // An error with data already buffered is a cut body, which the copy reports; an error before
    // any data is no reply at all, or a reply whose headers came and whose body did not. The line
    // says which, and why.
    const int status = transfer.getStatusCode();
    if (transfer.isExhausted() && (! connected || transfer.failed()))
    {
        // The transfer's own limit is told as such: no connection or headers within it, or a
        // body too slow to go on.
        if (transfer.timedOut())
            logFailure(status > 0 ? "reply of status " + juce::String(status) + " stopped before its body: " + stallText()
                                  : "no reply within " + juce::String(transfer.stallSeconds()) + " s");
        else
        {
            const auto why = transfer.getFailureText();
            logFailure(status > 0 ? "reply of status " + juce::String(status) + " ended before its body"
                                        + (why.isEmpty() ? juce::String() : ": " + why)
                                  : "no reply" + (why.isEmpty() ? juce::String() : ": " + why));
        }
        return false;
    }

    if (status < 200 || status > 299)
    {
        logFailure("the server answered with status " + juce::String(status));
        return false;
    }

    totalLength = transfer.getTotalLength();
    return ! ownerWantsToExit();
}

juce::int64 WebRequest::getPosition()
{
    return transfer.getPosition();
}

WebRequest::Outcome WebRequest::copyTo(juce::OutputStream& out, juce::int64 maxBytes,
                                       const std::function<void()>& afterBlock)
{
    juce::HeapBlock<char> buffer(readSize);

    while (! transfer.isExhausted())
    {
        if (ownerWantsToExit())
            return Outcome::stopped;

        // Asking for one byte beyond the limit tells a body that ends at the limit from a longer one.
        const auto room = maxBytes - transfer.getPosition();
        const int wanted = (int) juce::jmin((juce::int64) readSize, room + 1);
        const int got = transfer.read(buffer.get(), wanted);
        deadline.setReceived(transfer.getPosition());

        if (transfer.getPosition() > maxBytes)
            return Outcome::tooLarge;

        if (got > 0 && ! out.write(buffer.get(), (size_t) got))
            return Outcome::writeFailed;

        if (afterBlock)
            afterBlock();

        if (got <= 0)
            break;
    }

    if (ownerWantsToExit())
        return Outcome::stopped;

    const auto received = transfer.getPosition();
    if (deadline.hasExpired())
    {
        logFailure(lateText(received), true);
        return Outcome::late;
    }

    const auto receivedText = juce::String(received) + (totalLength >= 0 ? " of " + juce::String(totalLength) : juce::String()) + " bytes";
    // The server too slow for the transfer's own limit is this end's deadline, not a cut.
    if (transfer.timedOut())
    {
        logFailure(stallText() + ", stopped after " + receivedText, true);
        return Outcome::late;
    }

    if (transfer.failed() || (totalLength >= 0 && received != totalLength))
    {
        logFailure("reply cut after " + receivedText);
        return Outcome::truncated;
    }

    return Outcome::complete;
}

juce::String WebRequest::readWholeReply(const juce::URL& url, juce::Thread* owner,
                                        juce::int64 maxBytes, int timeoutMs)
{
    WebRequest request(url, owner, timeoutMs, Kind::reply);

    if (! request.open())
        return {};

    juce::MemoryBlock data;
    juce::MemoryOutputStream out(data, false);
    const auto outcome = request.copyTo(out, maxBytes);
    out.flush();

    if (outcome == Outcome::tooLarge)
        programLog.logPrintf("Reply of %s is larger than %i bytes: ignored", url.toString(false), (juce::int64) maxBytes);

    if (outcome != Outcome::complete)
        return {};

    return textFromUntrustedBytes(data.getData(), data.getSize());
}
} // namespace zavori
