/*
 * Runs one download per start(), either into a file or into a MemoryBlock the caller owns, as
 * chosen by the last setFileDownload or setMemoryDownload. The setters store the source and target
 * under setupLock, and the run copies them under the same lock. Status, progress and success are
 * atomics that other threads read. Each setter and start() first stop a running download, unless
 * they are called from this thread's own callbacks. After each run, listeners get downloadFinished
 * in order, unless the thread was asked to exit.
 */
#include "web/DownloadThread.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"
#include "web/WebRequest.h"

namespace zavori
{
namespace
{
// The callers speak the old 0..10 priority scale, 5 being normal.
juce::Thread::Priority priorityFromLevel(int level)
{
    // Example: 0 to 2 give low, 5 gives normal, 7 gives high, and 9 or 10 give highest.
    if (level <= 2) return juce::Thread::Priority::low;
    if (level <= 6) return juce::Thread::Priority::normal;
    if (level <= 8) return juce::Thread::Priority::high;
    return juce::Thread::Priority::highest;
}

// How long stopThread waits for a running download to return.
constexpr int stopTimeoutMs = 5000;
constexpr int destructionTimeoutMs = 3000;
} // namespace

DownloadThread::DownloadThread(const juce::String& threadName, int threadPriority)
    : juce::Thread(threadName), priority(threadPriority)
{
}

DownloadThread::~DownloadThread()
{
    stopThread(destructionTimeoutMs);
}

// A stop called on its own thread would wait for itself to exit.
void DownloadThread::stopRunningDownload()
{
    // From inside a listener callback the run is already over but for the callbacks.
    if (getCurrentThread() == this)
        return;

    if (isThreadRunning())
        stopThread(stopTimeoutMs);
}

void DownloadThread::setFileDownload(const juce::URL& source, const juce::File& target)
{
    stopRunningDownload();
    const juce::ScopedLock sl(setupLock);
    url = prepareUrl(source);
    targetFile = target;
    mode.store(fileDownload);
}

void DownloadThread::setMemoryDownload(const juce::URL& source, const juce::String& name,
                                       juce::MemoryBlock* target, int newTag)
{
    stopRunningDownload();
    const juce::ScopedLock sl(setupLock);
    url = prepareUrl(source);
    itemName = name;
    targetBlock = target;
    tag.store(newTag);
    mode.store(memoryDownload);
}

void DownloadThread::start()
{
    if (getCurrentThread() == this)
    {
        jassertfalse; // a run cannot restart itself
        return;
    }

    stopRunningDownload();

    // A negative level leaves the choice of priority to juce::Thread.
    if (priority >= 0)
        startThread(priorityFromLevel(priority));
    else
        startThread();
}

juce::String DownloadThread::getItemName() const
{
    const juce::ScopedLock sl(setupLock);
    return itemName;
}

juce::URL DownloadThread::prepareUrl(const juce::URL& source)
{
    // Only spaces are percent-encoded; every other character of the address is kept as it is.
    return juce::URL(source.toString(true).replace(" ", "%20"));
}

void DownloadThread::run()
{
    // Reset on every run, so a failed run does not report an earlier run's success.
    succeeded.store(false);

    switch (mode.load())
    {
        case memoryDownload: downloadToMemory(); break;
        case fileDownload:   downloadToFile();   break;
        // Any other mode downloads nothing, but the listeners are still called.
        default:             break;
    }

    listeners.callInOrder([this](Listener& listener) {
        // Skipped after a stop request, so the caller that stopped the thread gets no report from
        // the run it cut short.
        if (! threadShouldExit())
            listener.downloadFinished();
    });
}

void DownloadThread::downloadToFile()
{
    juce::URL source;
    juce::File target;
    {
        const juce::ScopedLock sl(setupLock);
        source = url;
        target = targetFile;
    }

    // The data goes to a temporary file beside the target, which takes the target's place only
    // once complete: a failed or cut download leaves the old file as it was.
    WebRequest request(source, this, timeoutMs.load());

    if (! request.open())
    {
        // Tells a stop requested during the connection apart from a server that gave no reply.
        if (threadShouldExit())
        {
            // Stopped while waiting for the server: incomplete, not a missing reply.
            programLog.logPrintf("Err 805");
            status.store(incomplete);
            return;
        }
        programLog.logPrintf("Err 801");
        status.store(noData);
        return;
    }

    const auto totalLength = request.getTotalLength();
    // Only an announced length of zero counts as no data; an unknown length (-1) still downloads.
    if (totalLength == 0)
    {
        programLog.logPrintf("Err 802");
        status.store(noData);
        return;
    }

    const auto parent = target.getParentDirectory();
    // The result of createDirectory is not checked; a failure shows up as a null stream just
    // below.
    if (! parent.isDirectory())
        parent.createDirectory();
    auto out = openTemporaryFileFor(target, WebRequest::blockSize);
    if (out == nullptr)
    {
        // When the folder and the target are writable, the failure is stored as noData; otherwise
        // it is stored as targetNotWritable.
        if (parent.isDirectory() && parent.hasWriteAccess() && target.hasWriteAccess())
        {
            programLog.logPrintf("Err 804");
            status.store(noData);
        }
        else
        {
            programLog.logPrintf("Err 803");
            status.store(targetNotWritable);
        }
        return;
    }

    progress.store(0.0);
    // Example: 3 MB read of an announced 12 MB gives a progress of 0.25. With an unknown length,
    // progress stays at 0 until the end.
    const auto outcome = request.copyTo(*out, maxFileBytes, [&] {
        if (totalLength > 0)
            progress.store((double) request.getPosition() / (double) totalLength);
    });

    // Flushing and checking the stream before closing it catches write errors; the file must be
    // closed before it is moved.
    out->flush();
    const bool written = out->getStatus().wasOk();
    out.reset();

    const auto temporary = temporaryFileFor(target);
    // The temporary file replaces the target only when the copy is complete and every write
    // succeeded; otherwise it is deleted.
    if (outcome == WebRequest::Outcome::complete && written)
    {
        const auto placed = moveFileIntoPlace(temporary, target);
        if (placed.wasOk())
        {
            succeeded.store(true);
            progress.store(1.0);
            makeWritableByOwner(target);
            status.store(complete);
            return;
        }
        programLog.logPrintf("Download: %s", placed.getErrorMessage());
    }
    temporary.deleteFile();

    // A refused oversized download also ends as incomplete, after this extra log line.
    if (outcome == WebRequest::Outcome::tooLarge)
        programLog.logPrintf("Download of %s stopped at %i bytes", target.getFullPathName(), maxFileBytes);

    programLog.logPrintf("Err 805");
    status.store(incomplete);
}

void DownloadThread::downloadToMemory()
{
    juce::URL source;
    juce::MemoryBlock* target = nullptr;
    {
        const juce::ScopedLock sl(setupLock);
        source = url;
        target = targetBlock;
    }

    if (target == nullptr)
    {
        programLog.logPrintf("Err 806 : no target block");
        status.store(targetNotWritable);
        return;
    }

    WebRequest request(source, this, timeoutMs.load());

    if (! request.open())
    {
        if (threadShouldExit())
        {
            programLog.logPrintf("Err 809");
            status.store(incomplete);
            return;
        }
        programLog.logPrintf("Err 806");
        status.store(noData);
        return;
    }

    const auto totalLength = request.getTotalLength();
    // An announced length of zero is stored as noData, with no log line on this path.
    if (totalLength == 0)
    {
        status.store(noData);
        return;
    }

    WebRequest::Outcome outcome;
    {
        // Scoped so the stream is destroyed, and sets the block to the size written, before the
        // outcome is checked; it writes from the start of the block, not after its old contents.
        juce::MemoryOutputStream out(*target, false);
        progress.store(0.0);
        outcome = request.copyTo(out, maxMemoryBytes, [&] {
            if (totalLength > 0)
                progress.store((double) request.getPosition() / (double) totalLength);
        });
    }

    if (outcome == WebRequest::Outcome::complete)
    {
        succeeded.store(true);
        progress.store(1.0);
        status.store(complete);
        return;
    }

    if (outcome == WebRequest::Outcome::tooLarge)
    {
        // The caller keeps its block for the program's life: what a refused download left in it
        // is of no use and would hold the whole cap.
        target->reset();
        // getItemName takes setupLock, so the name is read under the same lock the setters use.
        programLog.logPrintf("Download of %s stopped at %i bytes", getItemName(), maxMemoryBytes);
    }

    programLog.logPrintf("Err 809");
    status.store(incomplete);
}
} // namespace zavori
