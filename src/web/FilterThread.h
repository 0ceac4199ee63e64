#pragma once

#include "platform/LockedListenerList.h"
#include "web/CabinetDescription.h"
#include "web/CabinetListEntry.h"

#include <functional>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>

namespace zavori
{
/** The cabinet filter: merges the cabinets and user impulses of the unit, the computer and the
    store into one list and filters it by location, type and search text for every page that
    shows cabinets. It also keeps the user's favourites.

    Threads: A pass (full rebuild and filtering, or filtering only) runs on this thread and
    touches nothing outside this object. It copies what it needs under listLock when it starts
    and puts its results in place under listLock when it is done, so a pass that is stopped
    leaves the previous results whole. Everything else is called from other threads: the filter
    settings, toggleFavourite, startFiltering, reset and forgetUnit from the message thread, the
    source operations from the USB reader, the cabinet-list and the store-information threads.
    Those that change source lists first stop a running pass; controlLock makes starts, stops and
    source changes take turns. The list members are public so that pages can read them once
    passState is 2; a reader that cannot be sure no pass is running takes getListLock() or uses
    the copying getters. Listeners are called on this thread, outside the list locks; a listener
    never starts a pass on the instance that is calling it, and never waits for the message thread
    (removeListener, called there, waits for a call under way). */
class FilterThread : public juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void filterFinished(FilterThread* sender) = 0;
    };

    /** `priority` is used each time a pass starts, on the framework's old 0..10 scale; a negative
        value means the default priority. */
    explicit FilterThread(int priority);
    ~FilterThread() override;

    //==============================================================================================
    // The lists (guarded by getListLock()).
    juce::Array<CabinetDescription> allEntries;       // every cabinet, then every user impulse
    int cabinetCount = 0;                             // cabinets at the head of allEntries
    juce::Array<CabinetDescription> results;          // entries of allEntries that pass the filters
    juce::Array<CabinetDescription> cabinetResults;   // the cabinets among results
    juce::Array<CabinetDescription> favourites;
    juce::Array<CabinetDescription> favouriteResults; // favourites that pass the filters
    juce::StringArray speakerConfigs;                 // configuration names in use, sorted ignoring case
    juce::Array<juce::File> userFileResults;          // files of the computer's user impulses in results
    juce::StringArray unitNames, computerNames, onlineNames;
    juce::Array<CabinetDescription> savedFavourites;  // favourites read from the user-settings file

    // Source lists.
    juce::Array<CabinetDescription> unitCabinets, computerCabinets, onlineCabinets;
    std::array<juce::Array<CabinetDescription>, 4> userBanks;

    std::atomic<bool> unitCabinetsReceived { false };
    std::atomic<bool> computerCabinetsReceived { false };
    std::atomic<bool> onlineCabinetsReceived { false };
    std::array<std::atomic<bool>, 4> userBanksReceived {};

    /** What a pass does: rebuild every list from its sources and then filter, or only filter. */
    enum PassMode { rebuildPass = 0, filterPass = 1 };
    /** Idle after construction or reset; started by startFiltering; ended when the last pass
        has ended (also when it was stopped). */
    enum PassState { passIdle = 0, passStarted = 1, passEnded = 2 };
    std::atomic<int> passState { passIdle };

    const juce::CriticalSection& getListLock() const noexcept { return listLock; }

    /** Grows each time a pass puts in place results that differ from those before them (the
        results, the favourites among them, the computer's user impulse files or the speaker
        configurations), and when the lists are cleared. What was built from the results read at
        one value needs no new build while it stays the same; read it before the lists. */
    juce::uint64 getResultsVersion() const noexcept { return resultsVersion.load(); }

    // Copies taken under the list lock.
    juce::Array<CabinetDescription> getAllEntries() const;
    int getCabinetCount() const;
    juce::Array<CabinetDescription> getResults() const;
    juce::Array<CabinetDescription> getCabinetResults() const;
    juce::Array<CabinetDescription> getFavourites() const;
    juce::Array<CabinetDescription> getFavouriteResults() const;
    juce::Array<juce::File> getUserFileResults() const;
    juce::StringArray getSpeakerConfigs() const;

    /** Replaces savedFavourites (the user-settings file does this when it selects a user). */
    void setSavedFavourites(const juce::Array<CabinetDescription>& saved);
    /** Replaces allEntries, whose sizeIndex refer to the configuration list as it stands. */
    void setAllEntries(const juce::Array<CabinetDescription>& entries, int cabinetCountOfEntries);

    /** allEntries, its cabinet count and the configuration list its sizeIndex refer to, taken
        together: speakerConfigs follows the sources at once, the entries only at the next full
        pass. */
    struct Entries
    {
        juce::Array<CabinetDescription> entries;
        int cabinetCount = 0;
        juce::StringArray speakerConfigs;
    };
    Entries getEntries() const;
    /** Takes another filter's entries and their configuration list: the memory managers copy the
        global filter's into their own instance, which has no sources, before a filtering pass. */
    void setEntries(const Entries& copied);
    /** The configuration list the results' sizeIndex refer to: what a page groups the results
        by. */
    juce::StringArray getResultsSpeakerConfigs() const;

    void clearAllLists();

    //==============================================================================================
    // Filter settings: plain stores; the caller starts a pass afterwards. Index 0..2.
    void setTypeFilter(int index, bool on);          // index: a CabinetType
    bool getTypeFilter(int index) const;
    /** The page shown browses cabinets only (the Arcade pages): user impulses stay out of the
        results whatever their type filter, which is the player's toggle and what the settings
        keep. */
    void setCabinetsOnly(bool on);
    bool isCabinetsOnly() const;
    void setLocationFilter(int index, bool on);      // index: a CabinetLocation
    bool getLocationFilter(int index) const;
    void setShowFavourites(bool on);
    void setSearchText(const juce::String& text);
    juce::String getSearchText() const;
    void setImpulseFolder(const juce::File& folder);
    juce::File getImpulseFolder() const;

    //==============================================================================================
    // What the pass needs of the controller, pushed in by it when it changes.
    void setSingleChannelDevice(bool isSingleChannel);
    bool isSingleChannelDevice() const { return singleChannelDevice.load(); }
    void setGuestMode(bool guest);
    void setCabinetDataFolder(const juce::File& folder);
    /** The embedded default pictures: of computer and store cabinets ("cabimgdefault_png") and of
        unit cabinets ("cabimgdefault_t_png"). The resources live above this layer, so whoever
        owns them hands them in; until then such cabinets have a null picture. */
    void setDefaultPictures(const juce::Image& cabinetPicture, const juce::Image& unitCabinetPicture);

    //==============================================================================================
    // Source lists: each returns true when the list was replaced, false (with "FilterThread
    // Err 01".."04" in the log) when a running pass did not stop within 2000 ms.

    /** `table` holds `count` unit cabinet entries of unitCabinetEntrySize bytes. */
    bool setUnitCabinets(const juce::uint8* table, int count);
    bool setCabinetFileList(const juce::Array<CabinetListEntry>& records);
    /** `banks` holds four banks of userBankSlots entries of userImpulseEntrySize bytes. */
    bool setUnitUserImpulses(const juce::uint8* banks, int bank);
    bool setOnlineCabinets(const juce::Array<CabinetListEntry>& records);

    bool areUserBanksReceived() const;

    static constexpr int unitCabinetEntrySize = 217;
    static constexpr int userImpulseEntrySize = 96;
    static constexpr int userBankSlots = 128;

    //==============================================================================================
    /** 0 rebuilds every list from its sources and then filters; 1 only filters. */
    void startFiltering(int mode);
    /** Stops a running pass and makes the filter idle; unless keepComputerAndOnline is true it
        also drops the computer and store lists and their received flags. */
    void reset(bool keepComputerAndOnline);
    /** Stops a running pass, makes the filter idle and empties the unit's lists (its cabinets,
        their names, its user banks) with their received flags: the unit they came from is no
        longer selected, and the next unit's lists have still to come. */
    void forgetUnit();

    /** Adds the entry to the favourites (returns false) or removes its favourite (returns
        true); `entry` is changed in place. */
    bool toggleFavourite(CabinetDescription& entry);

    void addListener(Listener* listener) { listeners.add(listener); }
    /** Once it returns, the listener is not being called and will not be: a page deleted after it
        is never told of a pass that ended while it went. */
    void removeListener(Listener* listener);
    bool isListening(Listener* listener) const { return listeners.contains(listener); }
    Listener* getListener(int i) const { return listeners.get(i); }

    /** Whether an entry matches a search text: every blank-separated word of it must be
        contained, letter case ignored, in one of the entry's texts. */
    bool matchesSearch(const CabinetDescription& entry, const juce::String& text) const;
    bool matchesWord(const CabinetDescription& entry, const juce::String& word) const;

protected:
    /** The user impulse files under the folder, in the order the pass lists them. Runs on the
        pass's thread; it ends early, with what it has, once the thread is asked to exit. A
        subclass that overrides it must stop the thread in its own destructor. */
    virtual juce::Array<juce::File> findImpulseFiles(const juce::File& folder);

private:
    void run() override;
    void rebuildEntries();
    void applyFilters();
    bool stopPassForSourceChange(const char* errorText);
    /** The records of a computer or store list as entries sorted by name, and their names in
        the records' order; a record without a card picture shows the default one. fill sets
        what the source's records give besides. */
    juce::Array<CabinetDescription> describeRecords(
        const juce::Array<CabinetListEntry>& records, juce::StringArray& names,
        const std::function<void(const CabinetListEntry&, CabinetDescription&)>& fill) const;
    bool isCalledFromOwnPass() const;
    bool matchesWord(const CabinetDescription& entry, const juce::String& word,
                     const juce::StringArray& configs, bool singleChannel) const;
    bool matchesSearch(const CabinetDescription& entry, const juce::String& text,
                       const juce::StringArray& configs, bool singleChannel) const;

    const int priority;
    std::atomic<int> mode { rebuildPass };
    std::atomic<bool> filterAgain { false };
    std::array<std::atomic<bool>, 3> locationFilter {};
    std::array<std::atomic<bool>, 3> typeFilter {};
    std::atomic<bool> cabinetsOnly { false };
    std::atomic<bool> showFavourites { true };
    std::atomic<bool> singleChannelDevice { false };
    std::atomic<bool> guestMode { false };

    juce::String searchText;          // guarded by listLock
    juce::File impulseFolder;         // guarded by listLock
    juce::File cabinetDataFolder;     // guarded by listLock
    juce::Image defaultCabinetPicture, defaultUnitCabinetPicture; // guarded by listLock

    std::atomic<juce::uint64> resultsVersion { 0 };
    juce::StringArray entriesConfigs; // the configuration list allEntries' sizeIndex refer to; listLock
    juce::StringArray resultsConfigs; // the speaker configurations of the results; listLock

    juce::CriticalSection listLock;   // every list and text above
    juce::CriticalSection controlLock; // start, stop and source changes, one caller at a time
    juce::CriticalSection stateLock;  // passState and filterAgain at the end of a pass
    LockedListenerList<Listener> listeners;
    juce::CriticalSection callLock;   // held while the listeners are called

    JUCE_DECLARE_NON_COPYABLE(FilterThread)
};

/** The process-wide filter fed by the controller and read by the editors, the store pages and
    the user-settings file. Created on first use. */
FilterThread& globalFilterThread();
} // namespace zavori
