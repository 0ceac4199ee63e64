#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace zavori
{
/** One file or folder of a folder listing; a folder holds what it contains, sorted by name. */
struct FolderEntry
{
    juce::File file;
    juce::String name;
    juce::int64 size = 0;
    juce::Time modified;
    bool isFolder = false;
    std::vector<FolderEntry> children;
};

/** Reads a folder and everything under it on a thread of its own, in one walk, and hands the
    message thread the whole listing at once: the files the filter takes and every folder it
    takes, each folder's content in the natural order of the names, hidden files left out.
    A folder reached again through a link is listed empty, so a link loop ends the walk.
    Threads: scan(), isScanning() and the callback run on the message thread; the walk runs on
    the scan's own thread and touches only the request it copied under the lock, the filter
    (which must be safe to call from there) and the listing it builds, handed over under the
    lock. A newer request ends the walk under way; only the newest listing is handed over. */
class FolderScan : private juce::Thread, private juce::AsyncUpdater
{
public:
    using Listing = std::shared_ptr<const FolderEntry>;

    explicit FolderScan(std::function<void(Listing)> onListed);
    /** Ends a walk under way, waiting for it at most stopLimitMs. */
    ~FolderScan() override;

    static constexpr int stopLimitMs = 10000;

    /** Reads root again; the filter must outlive the scan. */
    void scan(const juce::File& root, const juce::FileFilter* filter);
    /** Whether a reading asked for has not been handed over yet. */
    bool isScanning() const noexcept { return handed != asked; }

    /** The walk itself, on the calling thread: root with everything under it. */
    static FolderEntry read(const juce::File& root, const juce::FileFilter* filter,
                            const std::function<bool()>& shouldStop = {});

private:
    void run() override;
    void handleAsyncUpdate() override;

    std::function<void(Listing)> onListed;
    juce::CriticalSection lock;
    juce::File requestedRoot;
    const juce::FileFilter* requestedFilter = nullptr;
    std::atomic<int> requested { 0 };
    Listing finished;
    int finishedRequest = 0;
    /** Message thread: the last request asked for and the last one handed over. */
    int asked = 0;
    int handed = 0;
};
} // namespace zavori
