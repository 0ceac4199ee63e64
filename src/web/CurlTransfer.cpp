/*
 * Drives one libcurl easy handle through a multi handle on the thread that reads it. connect()
 * adds the handle and calls step() until body bytes are buffered or the transfer ends; read()
 * hands out buffered bytes and, once they are drained, resumes a paused transfer and steps again.
 * receive() is the write callback that fills the buffer and pauses the transfer once maxBuffered
 * bytes wait unread, and collectEnded() records the final CURLcode. One process-wide share handle
 * lets transfers use a common DNS cache and TLS session cache, with one mutex per lock kind. A
 * transfer given a free KeptConnection borrows its multi handle and marks it in use until the
 * transfer is destroyed.
 */
#include "web/CurlTransfer.h"

#include <curl/curl.h>

#include <mutex>

namespace zavori
{
namespace
{
/** libcurl set up once for the process, and the caches every transfer shares. Connections are
    not among them: libcurl does not support one connection cache used by concurrent threads, so
    connections are kept by a thread for itself (KeptConnection, a multi handle's cache). */
struct SharedCaches
{
    // Stays null if curl_share_init fails, and no lock callbacks are then registered.
    CURLSH* share = nullptr;
    // One mutex per curl_lock_data kind, indexed by the value libcurl passes to lock and unlock,
    // so DNS and TLS session accesses do not block each other.
    std::mutex locks[CURL_LOCK_DATA_LAST];

    SharedCaches()
    {
        // curl_global_init must come before any other libcurl call, which is why the constructor
        // of each transfer builds this object first.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share = curl_share_init();
        if (share == nullptr)
            return;
        // libcurl passes this pointer back as the last argument of lock and unlock.
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, unlock);
        // Only the host name and TLS session caches are shared.
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    // The access kind (shared or exclusive) is ignored, so readers of a cache also lock it
    // exclusively.
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user)
    {
        static_cast<SharedCaches*>(user)->locks[data].lock();
    }

    static void unlock(CURL*, curl_lock_data data, void* user)
    {
        static_cast<SharedCaches*>(user)->locks[data].unlock();
    }
};

// A function-local static is initialised once even when several threads start their first transfer
// together.
SharedCaches& sharedCaches()
{
    // Never destroyed: a transfer may still end while the process exits.
    static auto* caches = new SharedCaches();
    return *caches;
}

/** Bytes held for the reader before the transfer is paused: one round of libcurl may read the
    network many times. */
constexpr size_t maxBuffered = 256 * 1024;
/** The longest wait without a look at the cancel flag, should a wake-up ever be missed. */
constexpr int longestWaitMs = 200;

// Applies one URL's options to an easy handle; the && chain stops at the first option libcurl
// rejects and returns false, leaving the rest unset.
bool setOptions(CURL* easy, const juce::URL& url, int connectTimeoutMs, int maxRedirects)
{
    const auto address = url.toString(true);
    const auto userAgent = juce::String("curl/") + curl_version_info(CURLVERSION_NOW)->version;
    // Rounds up to whole seconds: 10000 ms gives 10 s, 1500 ms gives 2 s.
    const long lowSpeedSeconds = CurlTransfer::stallSecondsFor(connectTimeoutMs);

    // NOSIGNAL keeps libcurl from using signals for its time-outs, which matters when several
    // threads run transfers.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, maxRedirects > 0 ? 1L : 0L) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_MAXREDIRS, (long) maxRedirects) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, (long) connectTimeoutMs) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, (long) CurlTransfer::slowestBytesPerSecond) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds) == CURLE_OK
           && curl_easy_setopt(easy, CURLOPT_SHARE, sharedCaches().share) == CURLE_OK;

    // Only a URL with POST data makes the request a POST; the size is set first so COPYPOSTFIELDS
    // copies that many bytes rather than stopping at a zero byte.
    const auto& postData = url.getPostDataAsMemoryBlock();
    if (ok && postData.getSize() > 0)
        ok = curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) postData.getSize()) == CURLE_OK
          && curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postData.getData()) == CURLE_OK;
    return ok;
}
} // namespace

CurlTransfer::CurlTransfer(const juce::URL& url, int connectTimeoutMs, int maxRedirects, KeptConnection* kept)
    : stallLimitSeconds(stallSecondsFor(connectTimeoutMs))
{
    // Called for its side effect: it makes sure curl_global_init has run before curl_easy_init.
    sharedCaches();
    easy = curl_easy_init();

    // A kept connection already held by a live transfer is not taken; this transfer then falls
    // back to a multi handle of its own. The kept multi handle is created on first use and reused
    // afterwards.
    if (kept != nullptr && ! kept->inUse)
    {
        if (kept->multi == nullptr)
            kept->multi = curl_multi_init();
        if (kept->multi != nullptr)
        {
            kept->inUse = true;
            keptConnection = kept;
            multi = kept->multi;
        }
    }
    if (multi == nullptr)
        multi = curl_multi_init();

    // Any setup failure is recorded in result, so connect() returns false through failed() without
    // touching the network; the destructor still works, since each handle is either null or valid.
    if (easy == nullptr || multi == nullptr
        || ! setOptions(easy, url, connectTimeoutMs, maxRedirects)
        || curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive) != CURLE_OK
        || curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) != CURLE_OK)
    {
        result = CURLE_FAILED_INIT;
        return;
    }
}

// The handle is removed from the multi handle before it is cleaned up, and inUse is cleared so the
// thread's next transfer can take the kept multi handle.
CurlTransfer::~CurlTransfer()
{
    // Removed before its end, the transfer's connection is closed; a whole one stays in the multi
    // handle's cache, which closes it with the handle unless a kept connection holds it.
    if (added)
        curl_multi_remove_handle(multi, easy);
    if (easy != nullptr)
        curl_easy_cleanup(easy);
    if (keptConnection != nullptr)
        keptConnection->inUse = false;
    else if (multi != nullptr)
        curl_multi_cleanup(multi);
}

bool CurlTransfer::failed() const noexcept
{
    // A cancel counts as a failure even when libcurl itself ended with CURLE_OK.
    return result != CURLE_OK || cancelled.load();
}

bool CurlTransfer::timedOut() const noexcept
{
    // A time-out that follows a cancel is reported as a failure but not as a time-out.
    return result == CURLE_OPERATION_TIMEDOUT && ! cancelled.load();
}

juce::String CurlTransfer::getFailureText() const
{
    if (cancelled.load())
        return "cancelled";
    if (result == CURLE_OK)
        return {};
    return curl_easy_strerror(static_cast<CURLcode>(result));
}

bool CurlTransfer::isExhausted() const noexcept
{
    // A failed transfer with bytes still buffered is not exhausted: read() still hands those bytes
    // out.
    return (finished || failed()) && buffered() == 0;
}

// Touches only the atomic flag and curl_multi_wakeup, which wakes curl_multi_poll in step() early.
void CurlTransfer::cancel()
{
    cancelled.store(true);
    if (multi != nullptr)
        curl_multi_wakeup(multi);
}

bool CurlTransfer::connect()
{
    if (failed())
        return false;

    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
    {
        result = CURLE_FAILED_INIT;
        return false;
    }
    added = true;

    // Stops at the first buffered body byte, so the status and length below are read once the
    // headers are in, or at the end for a reply without a body.
    while (! finished && buffered() == 0 && ! cancelled.load())
        step();

    if (cancelled.load())
        return false;

    // If getinfo fails, status keeps its value of 0.
    long code = 0;
    if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK)
        status = (int) code;
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        totalLength = length;
    return true;
}

// Returns 0 for a non-positive size or before connect() has added the handle.
int CurlTransfer::read(void* destination, int bytesToRead)
{
    if (bytesToRead <= 0 || ! added)
        return 0;

    if (buffered() == 0)
    {
        // The buffer is emptied only when every byte has been read, and before unpausing, so the
        // block that receive() gets back finds room.
        buffer.clear();
        readOffset = 0;
        if (paused)
        {
            // Hands over the block the transfer was paused on, through receive().
            paused = false;
            curl_easy_pause(easy, CURLPAUSE_CONT);
        }
        while (! finished && buffered() == 0 && ! cancelled.load())
            step();
    }

    // Example: with 300 KB buffered and 64 KB asked, 64 KB are copied and readOffset advances; the
    // next call copies from there without stepping the transfer.
    const auto count = juce::jmin((size_t) bytesToRead, buffered());
    if (count > 0)
        std::memcpy(destination, buffer.data() + readOffset, count);
    readOffset += count;
    position += (juce::int64) count;
    return (int) count;
}

void CurlTransfer::step()
{
    // A multi-level error is recorded as CURLE_RECV_ERROR and marks the transfer finished, which
    // ends the waiting loops.
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK)
    {
        result = CURLE_RECV_ERROR;
        finished = true;
        return;
    }
    collectEnded();

    if (finished || buffered() > 0 || cancelled.load())
        return;

    // Waits on the transfer's sockets for at most longestWaitMs, so a cancel whose wake-up was
    // missed is still seen within 200 ms.
    int ready = 0;
    curl_multi_poll(multi, nullptr, 0, longestWaitMs, &ready);
}

void CurlTransfer::collectEnded()
{
    int left = 0;
    // Drains every pending message; only the DONE message for this transfer's own handle sets its
    // result.
    while (auto* message = curl_multi_info_read(multi, &left))
    {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
        {
            result = message->data.result;
            finished = true;
        }
    }
}

// The limit is checked before appending: with 250 KB buffered, a 20 KB block is still taken (270
// KB) and only the next one pauses. CURL_WRITEFUNC_PAUSE makes libcurl keep that block and deliver
// it again after the transfer is resumed.
size_t CurlTransfer::receive(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<CurlTransfer*>(user);
    const auto bytes = size * count;
    if (transfer.buffered() >= maxBuffered)
    {
        transfer.paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    transfer.buffer.insert(transfer.buffer.end(), data, data + bytes);
    return bytes;
}
} // namespace zavori
