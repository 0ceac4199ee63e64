/*
 * Reads a folder's files and subfolders in natural name order and keeps up to 64 listings,
 * dropping the least recently used first. get answers at once from the kept listing and, when that
 * listing may be out of date, queues a fresh reading for the background thread. getNow reads on
 * the calling thread instead. Readings cross back under the lock and are kept by
 * handleAsyncUpdate. Only a listing whose entries changed tells the listeners and wakes the pages'
 * polls.
 */
#include "widgets/FileMenuListing.h"

#include "platform/FolderWalk.h"
#include "widgets/PollPace.h"

#include <algorithm>

namespace zavori
{
namespace
{
// A folder changed this close to its reading may have changed after it within the same tick of
// the file system's clock.
constexpr juce::int64 racyMs = 2000;
// Folders kept; the least recently used goes first.
constexpr size_t keptFolders = 64;

bool byName(const juce::File& a, const juce::File& b)
{
    const auto& x = a.getFileName();
    const auto& y = b.getFileName();
    // When the natural comparison finds two names equal, the plain comparison decides, which gives
    // the sort a strict order.
    const int natural = x.compareNatural(y);
    return natural != 0 ? natural < 0 : x.compare(y) < 0;
}

juce::String keyOf(const juce::File& folder)
{
    return folder.getFullPathName();
}
} // namespace

//==================================================================================================
juce::String FolderListing::fileNameAt(int index) const
{
    // read fills fileNames in step with files; a listing built any other way takes names from the
    // files.
    return fileNames.size() == files.size() ? fileNames[index] : files[index].getFileName();
}

std::vector<int> FolderListing::positionsForPattern(const juce::String& pattern) const
{
    std::vector<int> result;
    if (pattern.isEmpty())
        return result;

    // With no dot in the pattern the extension is empty and the pattern is not plain, so only
    // files without an extension can match.
    const auto extension = pattern.fromFirstOccurrenceOf(".", true, false);
    // "*.ext" with a plain extension: a name ending in exactly ".ext" has that extension (the
    // extension holds no other dot) and matches the pattern in any letter case, so the ending
    // decides alone.
    const bool plain = pattern == "*" + extension && extension.lastIndexOfChar('.') == 0
                       && ! extension.containsAnyOf("*?");
    const juce::StringArray wildcard { pattern };
    for (int i = 0; i < files.size(); ++i)
    {
        const auto name = fileNameAt(i);
        // "*.wav" takes the ending test alone; "amp?.wav" needs the extension .wav and a match of
        // the wildcard.
        const bool listed = plain ? name.endsWith(extension)
                                  : files.getReference(i).getFileExtension() == extension
                                        && fileNameMatchesIgnoringCase(name, wildcard);
        if (listed)
            result.push_back(i);
    }
    return result;
}

juce::Array<juce::File> FolderListing::filesForPattern(const juce::String& pattern) const
{
    juce::Array<juce::File> result;
    for (const int i : positionsForPattern(pattern))
        result.add(files.getReference(i));
    return result;
}

bool FolderListing::sameEntries(const FolderListing& other) const
{
    return folder == other.folder && folders == other.folders && files == other.files;
}

FolderListing FolderListing::read(const juce::File& folder)
{
    FolderListing listing;
    listing.folder = folder;
    // The time is read before the entries, so a change made during the reading leaves it older
    // than the folder's, and the next check reads again.
    listing.modified = folder.getLastModificationTime();
    // A missing folder, or a file, gives empty lists along with its time.
    if (! folder.isDirectory())
        return listing;

    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        (entry.isDirectory() ? listing.folders : listing.files).add(entry.getFile());

    std::sort(listing.folders.begin(), listing.folders.end(), byName);
    std::sort(listing.files.begin(), listing.files.end(), byName);
    listing.fileNames.ensureStorageAllocated(listing.files.size());
    for (const auto& file : listing.files)
        listing.fileNames.add(file.getFileName());
    return listing;
}

//==================================================================================================
JUCE_IMPLEMENT_SINGLETON(FileMenuListings)

FileMenuListings::FileMenuListings() : juce::Thread("File menu scan")
{
}

FileMenuListings::~FileMenuListings()
{
    // notify wakes a thread waiting for work so it sees the exit flag; cancelPendingUpdate stops a
    // handover from arriving after the object is gone.
    signalThreadShouldExit();
    notify();
    stopThread(10000);
    cancelPendingUpdate();
    clearSingletonInstance();
}

bool FileMenuListings::upToDate(const Kept& k, const juce::File& folder) const
{
    const auto modified = folder.getLastModificationTime();
    // A folder modified at t and read at t + 1.5 s is not up to date and is read again; read at t
    // + 3 s, it is up to date.
    return modified == k.listing->modified && (k.readAt - modified).inMilliseconds() > racyMs;
}

FileMenuListings::Listing FileMenuListings::get(const juce::File& folder)
{
    const auto key = keyOf(folder);
    const auto found = kept.find(key);
    // Recorded even for a folder not kept yet, so lastUse can hold keys that kept lacks.
    lastUse[key] = ++useCounter;
    if (found != kept.end() && upToDate(found->second, folder))
        return found->second.listing;

    // A reading still queued will see the folder as it is now. One the thread has already
    // begun may have read it before the change that makes it out of date: another follows it.
    bool ask = false;
    {
        const juce::ScopedLock sl(lock);
        // queued is a set: a folder asked for again while still waiting is not queued twice, and
        // no wake-up is sent.
        ask = queued.insert(key).second;
    }
    if (ask)
    {
        if (! isThreadRunning())
            startThread();
        notify();
    }
    // Stale or null: the caller shows what it has and hears of the new listing through
    // folderListed.
    return found != kept.end() ? found->second.listing : nullptr;
}

FileMenuListings::Listing FileMenuListings::getNow(const juce::File& folder)
{
    const auto key = keyOf(folder);
    const auto found = kept.find(key);
    lastUse[key] = ++useCounter;
    if (found != kept.end() && upToDate(found->second, folder))
        return found->second.listing;

    const auto readAt = juce::Time::getCurrentTime();
    // keep may call the listeners before this returns.
    auto listing = std::make_shared<const FolderListing>(FolderListing::read(folder));
    keep(key, listing, readAt);
    return listing;
}

void FileMenuListings::keep(const juce::String& key, Listing listing, juce::Time readAt)
{
    auto& k = kept[key];
    // Only the entries decide a change: a new modification time with the same entries tells
    // nobody.
    const bool changed = k.listing == nullptr || ! k.listing->sameEntries(*listing);
    k.listing = std::move(listing);
    // readAt is stored even when nothing changed, so upToDate can pass once the racy window is
    // over.
    k.readAt = readAt;
    lastUse[key] = ++useCounter;

    while (kept.size() > keptFolders)
    {
        // An oldest key that was only asked for and never kept erases nothing from kept, and the
        // loop goes on.
        auto oldest = std::min_element(lastUse.begin(), lastUse.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        kept.erase(oldest->first);
        lastUse.erase(oldest);
    }

    if (changed)
    {
        const juce::File folder(key);
        listeners.call([&](Listener& l) { l.folderListed(folder); });
        // The pages' polls rest between changes; one may have a menu to build again.
        PollPace::wakeAll();
    }
}

bool FileMenuListings::hasReadingsToHandOver() const
{
    const juce::ScopedLock sl(lock);
    return ! readings.empty();
}

void FileMenuListings::run()
{
    while (! threadShouldExit())
    {
        juce::String key;
        {
            const juce::ScopedLock sl(lock);
            if (! queued.empty())
            {
                // Takes the smallest key in the set's order, not the oldest request.
                key = *queued.begin();
                queued.erase(queued.begin());
            }
        }
        if (key.isEmpty())
        {
            // Sleeps until get or the destructor calls notify.
            wait(-1);
            continue;
        }

        const auto readAt = juce::Time::getCurrentTime();
        Kept reading { std::make_shared<const FolderListing>(FolderListing::read(juce::File(key))), readAt };
        {
            const juce::ScopedLock sl(lock);
            // A newer reading of the same folder replaces one not yet handed over.
            readings[key] = std::move(reading);
        }
        // Several triggers before the message thread runs make a single handleAsyncUpdate, which
        // takes every reading at once.
        triggerAsyncUpdate();
    }
}

void FileMenuListings::handleAsyncUpdate()
{
    std::map<juce::String, Kept> handed;
    {
        const juce::ScopedLock sl(lock);
        // Swapped out under the lock so that keep and the listeners run without holding it, while
        // the thread goes on adding readings.
        handed.swap(readings);
    }
    for (auto& [key, reading] : handed)
        keep(key, std::move(reading.listing), reading.readAt);
}
} // namespace zavori
