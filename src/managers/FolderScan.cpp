/*
 * Walks a folder tree on a background thread and hands the newest finished listing to the message
 * thread. scan records the request under the lock and raises the request counter; run copies that
 * request and walks it with Walk. If a newer request arrived in the meantime, run drops the
 * result. handleAsyncUpdate takes the kept listing under the lock and gives it to the callback.
 * Walk remembers each folder's real path, so a folder reached a second time is left empty.
 */
#include "managers/FolderScan.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>

namespace zavori
{
namespace
{
struct Walk
{
    const juce::FileFilter* filter;
    // shouldStop is held by reference, so a Walk must not outlive the function given to read.
    const std::function<bool()>& shouldStop;
    std::set<std::string> seen;

    /** The folder's real path, once: false when it was walked already (a link back up). */
    bool firstVisit(const juce::File& folder)
    {
        // With a null buffer, realpath allocates the result, which is freed below. A folder whose
        // path cannot be resolved is walked anyway, as if it were new.
        char* real = realpath(folder.getFullPathName().toRawUTF8(), nullptr);
        if (real == nullptr)
            return true;
        const bool first = seen.insert(real).second;
        std::free(real);
        return first;
    }

    void fill(FolderEntry& folder)
    {
        if (! firstVisit(folder.file))
            return;
        for (const auto& found : juce::RangedDirectoryIterator(folder.file, false, "*",
                                                               juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        {
            // A stop leaves this folder's children partly listed and unsorted; run drops such a
            // listing through its superseded check.
            if (shouldStop && shouldStop())
                return;
            const auto file = found.getFile();
            const bool isFolder = found.isDirectory();
            // A folder the filter refuses is left out together with everything in it.
            if (filter != nullptr && ! (isFolder ? filter->isDirectorySuitable(file) : filter->isFileSuitable(file)))
                continue;
            FolderEntry entry;
            entry.file = file;
            entry.name = file.getFileName();
            entry.isFolder = isFolder;
            entry.size = found.getFileSize();
            entry.modified = found.getModificationTime();
            folder.children.push_back(std::move(entry));
        }
        // Natural order puts "file2" before "file10".
        std::sort(folder.children.begin(), folder.children.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name.compareNatural(b.name) < 0; });
        // The children are filled after sorting, depth first.
        for (auto& child : folder.children)
            if (child.isFolder)
                fill(child);
    }
};
} // namespace

FolderScan::FolderScan(std::function<void(Listing)> callback)
    : juce::Thread("Folder scan"), onListed(std::move(callback))
{
}

FolderScan::~FolderScan()
{
    // notify wakes the thread from wait(-1) so it sees the exit flag. cancelPendingUpdate keeps a
    // listing that finished during the stop from reaching onListed.
    signalThreadShouldExit();
    notify();
    stopThread(stopLimitMs);
    cancelPendingUpdate();
}

FolderEntry FolderScan::read(const juce::File& root, const juce::FileFilter* filter, const std::function<bool()>& shouldStop)
{
    FolderEntry top;
    top.file = root;
    top.name = root.getFileName();
    top.isFolder = true;
    Walk walk { filter, shouldStop, {} };
    // A root that is no folder gives an empty top entry that is still marked as a folder.
    if (root.isDirectory())
        walk.fill(top);
    return top;
}

void FolderScan::scan(const juce::File& root, const juce::FileFilter* filter)
{
    {
        const juce::ScopedLock sl(lock);
        requestedRoot = root;
        requestedFilter = filter;
        // requested is atomic because the walk reads it without the lock to notice a newer
        // request. asked keeps the number for isScanning on the message thread.
        asked = ++requested;
    }
    // The thread starts on the first scan; later scans only wake it.
    if (! isThreadRunning())
        startThread();
    notify();
}

void FolderScan::run()
{
    int done = 0;
    while (! threadShouldExit())
    {
        juce::File root;
        const juce::FileFilter* filter = nullptr;
        int request = 0;
        {
            const juce::ScopedLock sl(lock);
            root = requestedRoot;
            filter = requestedFilter;
            request = requested;
        }
        // done is the last request walked. With nothing newer, the thread sleeps until notify.
        if (request == done)
        {
            wait(-1);
            continue;
        }
        const std::function<bool()> superseded = [this, request] { return threadShouldExit() || requested != request; };
        auto listing = std::make_shared<const FolderEntry>(read(root, filter, superseded));
        // The request counts as done even when it was superseded; the next pass sees requested
        // differ and walks the newer one.
        done = request;
        if (superseded())
            continue;
        {
            const juce::ScopedLock sl(lock);
            finished = std::move(listing);
            finishedRequest = request;
        }
        // Notices that arrive before the handover merge into one, and only the newest listing
        // waits in finished.
        triggerAsyncUpdate();
    }
}

void FolderScan::handleAsyncUpdate()
{
    Listing listing;
    {
        const juce::ScopedLock sl(lock);
        listing = std::move(finished);
        finished.reset();
        // For example, with requests 1 and 2 made in quick succession, the walk for 1 is dropped
        // and 2 is handed over. handed then becomes 2, equal to asked, so isScanning turns false.
        handed = finishedRequest;
    }
    if (listing != nullptr && onListed)
        onListed(std::move(listing));
}
} // namespace zavori
