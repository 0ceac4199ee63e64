#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zavori
{
/** One folder as the file menus list it: the folders and the files directly inside it, hidden
    ones included, each sorted once by name in natural order with letter case ignored ("a2"
    before "a10"; names equal but for case in plain order). The directory order of Linux file
    systems is arbitrary, and a menu should read the same each time it opens. */
struct FolderListing
{
    juce::File folder;
    /** The folder's modification time when it was read: a file added, removed or renamed in
        it changes it. */
    juce::Time modified;
    juce::Array<juce::File> folders;
    juce::Array<juce::File> files;
    /** The names of files, in the same order, taken once with the reading (off the message
        thread): a menu of 10,000 files then cuts no paths to list them. A listing made without
        them (empty) takes each name from its file. */
    juce::StringArray fileNames;

    /** The files a pattern such as "*.top" lists, in the listing's order. The pattern finds
        names without regard to letter case, as the file systems the menus were made for do;
        then the file's extension (from its last ".") must equal the pattern's (from its first
        ".") exactly, letter case included, so "c.TOP" is not a ".top" file. An empty pattern
        lists nothing. */
    juce::Array<juce::File> filesForPattern(const juce::String& pattern) const;
    /** The same as positions in files. */
    std::vector<int> positionsForPattern(const juce::String& pattern) const;
    /** The name of files[index]. */
    juce::String fileNameAt(int index) const;

    bool sameEntries(const FolderListing& other) const;

    /** Reads the folder on the calling thread; a folder that does not exist lists nothing. */
    static FolderListing read(const juce::File& folder);
};

/** The folders the file menus have read, each kept until it changes, and the thread that reads
    them. A menu asks for a folder's listing with get(): it has at once what was read last (or
    nothing when the folder was never read) and, when that is out of date, the folder is read
    again on the thread; the listeners hear when a new listing has come. getNow() reads on the
    calling thread instead when the kept listing is out of date, for the places that must show
    the folder as it is (a sub-menu opening).

    A listing is out of date when the folder's modification time is not the one it was read
    with, or when that time was too close to the reading to tell a later change from it (then
    it is read once more, in the background).

    Threads: get(), getNow(), the listeners and the kept listings belong to the message thread;
    the "File menu scan" thread reads the folders asked for (taken from the queue under the
    lock) and hands each listing back under the lock. */
class FileMenuListings : private juce::Thread, private juce::AsyncUpdater, private juce::DeletedAtShutdown
{
public:
    using Listing = std::shared_ptr<const FolderListing>;

    struct Listener
    {
        virtual ~Listener() = default;
        /** A folder's listing changed: it was read for the first time, or it holds other entries. */
        virtual void folderListed(const juce::File& folder) = 0;
    };

    /** The program's one set of listings, made on first use and deleted when the framework
        shuts down. */
    static FileMenuListings& instance() { return *getInstance(); }

    FileMenuListings();
    ~FileMenuListings() override;

    JUCE_DECLARE_SINGLETON(FileMenuListings, false)

    /** What was read last of folder, null when never; asks for a reading when out of date. */
    Listing get(const juce::File& folder);
    /** The folder as it is: the kept listing when up to date, else read now. */
    Listing getNow(const juce::File& folder);

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    /** A reading is done and waits for the message thread to take it (tests). */
    bool hasReadingsToHandOver() const;

private:
    struct Kept
    {
        Listing listing;
        /** When the reading started: a modification later than this is not in the listing. */
        juce::Time readAt;
    };

    void run() override;
    void handleAsyncUpdate() override;
    void keep(const juce::String& key, Listing listing, juce::Time readAt);
    bool upToDate(const Kept& kept, const juce::File& folder) const;

    std::map<juce::String, Kept> kept;
    juce::uint32 useCounter = 0;
    std::map<juce::String, juce::uint32> lastUse;
    juce::ListenerList<Listener> listeners;

    mutable juce::CriticalSection lock;
    std::set<juce::String> queued;             // under lock
    std::map<juce::String, Kept> readings;     // under lock: read, not yet handed over
};
} // namespace zavori
