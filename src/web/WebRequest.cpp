#include "web/WebRequest.h"

#include "platform/LogWriter.h"
#include "web/UntrustedText.h"

namespace zavori
{
WebRequest::WebRequest(const juce::URL& url, juce::Thread* ownerThread, int timeoutMs)
    : owner(ownerThread), stream(url, false)
{
    stream.withConnectionTimeout(timeoutMs > 0 ? timeoutMs : defaultTimeoutMs)
          .withNumRedirectsToFollow(maxRedirects);
}

WebRequest::~WebRequest()
{
    // Removing the listener waits for an exit callback in progress, so the stream outlives it.
    if (listening)
        owner->removeListener(this);
}

bool WebRequest::ownerWantsToExit() const
{
    return owner != nullptr && owner->threadShouldExit();
}

void WebRequest::exitSignalSent()
{
    stream.cancel();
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

    const bool connected = stream.connect(nullptr);

    // An error with data already buffered is a cut body, which the copy reports; an error before
    // any data means there is no reply at all.
    if (stream.isExhausted() && (! connected || stream.isError()))
        return false;

    const int status = stream.getStatusCode();
    if (status < 200 || status > 299)
        return false;

    totalLength = stream.getTotalLength();
    return ! ownerWantsToExit();
}

int WebRequest::getHttpStatus()
{
    return stream.getStatusCode();
}

juce::int64 WebRequest::getPosition()
{
    return stream.getPosition();
}

WebRequest::Outcome WebRequest::copyTo(juce::OutputStream& out, juce::int64 maxBytes,
                                       const std::function<void()>& afterBlock)
{
    juce::HeapBlock<char> buffer(blockSize);

    while (! stream.isExhausted())
    {
        if (ownerWantsToExit())
            return Outcome::stopped;

        // Asking for one byte beyond the limit tells a body that ends at the limit from a longer one.
        const auto room = maxBytes - stream.getPosition();
        const int wanted = (int) juce::jmin((juce::int64) blockSize, room + 1);
        const int got = stream.read(buffer.get(), wanted);

        if (stream.getPosition() > maxBytes)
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

    if (stream.isError())
        return Outcome::truncated;

    if (totalLength >= 0 && stream.getPosition() != totalLength)
        return Outcome::truncated;

    return Outcome::complete;
}

juce::String WebRequest::readWholeReply(const juce::URL& url, juce::Thread* owner,
                                        juce::int64 maxBytes, int timeoutMs)
{
    WebRequest request(url, owner, timeoutMs);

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
