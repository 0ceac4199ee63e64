#pragma once

#include "platform/LockedListenerList.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace zavori
{
/** Fetches one URL per run into a file or into a memory block that the caller owns, then tells
    its listeners. The controller keeps one ("previewDownloadThread") for the store cabinet
    previews that every page starts.

    Threads: the set-up calls, start() and the listener registry are for the message
    thread (or any thread other than this one). run() reads the set-up and writes the target,
    progress, status and the success flag; other threads read those through the getters.
    Listeners are called on this thread, in registration order, never while an exit has been
    requested; a listener that touches components takes the message-manager lock first. */
class DownloadThread : public juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void downloadFinished() = 0;
    };

    enum Mode { noDownload = 0, fileDownload = 1, memoryDownload = 2 };

    enum Status
    {
        noStatusYet = -1,
        complete = 0,
        targetNotWritable = 1,
        incomplete = 2,
        noData = 3
    };

    static constexpr juce::int64 maxFileBytes = 512 * 1024 * 1024;
    /** Memory downloads are the store's previews: zlib streams of cabinet containers, whose
        text is refused past 16 MB (CabinetDescriptionFile::maxTextBytes). The largest such text
        stored uncompressed is a few kilobytes longer as a stream, a real preview a few megabytes;
        a download past this could only be refused once held. */
    static constexpr juce::int64 maxMemoryBytes = 17 * 1024 * 1024;

    /** priority: the old 0..10 scale (5 normal); negative = the framework's default. */
    DownloadThread(const juce::String& threadName, int priority);
    ~DownloadThread() override;

    /** Prepares a download into target. Stops a running download first. */
    void setFileDownload(const juce::URL& source, const juce::File& target);
    /** Prepares a download into *target (which must live until the run has ended); itemName and
        tag come back to the listeners. Stops a running download first. */
    void setMemoryDownload(const juce::URL& source, const juce::String& itemName,
                           juce::MemoryBlock* target, int tag);

    /** Stops a running download (up to 5000 ms), then starts a run with the current set-up. */
    void start();

    bool hasSucceeded() const noexcept { return succeeded.load(); }
    int getStatus() const noexcept { return status.load(); }
    double getProgress() const noexcept { return progress.load(); }
    int getTag() const noexcept { return tag.load(); }
    int getMode() const noexcept { return mode.load(); }
    juce::String getItemName() const;

    /** Connection time-out of the next runs (the default suits the maker's server). */
    void setConnectionTimeout(int milliseconds) noexcept { timeoutMs.store(milliseconds); }

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }
    /** The listener at index, or null past the end. */
    Listener* getListener(int index) const { return listeners.get(index); }

    /** Blanks become "%20"; nothing else is touched (callers encode the names they put in). */
    static juce::URL prepareUrl(const juce::URL& source);

private:
    void run() override;
    void downloadToFile();
    void downloadToMemory();
    void stopRunningDownload();

    const int priority;

    mutable juce::CriticalSection setupLock; // guards url, itemName, targetFile, targetBlock
    juce::URL url;
    juce::String itemName;
    juce::File targetFile;
    juce::MemoryBlock* targetBlock = nullptr;

    std::atomic<int> tag { -1 };
    std::atomic<int> mode { noDownload };
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> succeeded { false };
    std::atomic<int> status { noStatusYet };
    std::atomic<int> timeoutMs { 0 };

    LockedListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(DownloadThread)
};
} // namespace zavori
