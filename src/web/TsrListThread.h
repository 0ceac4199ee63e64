#pragma once

#include "web/CabinetListEntry.h"
#include "web/StoreSession.h"
#include "web/WorkerThread.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <unordered_map>
#include <unordered_set>

namespace zavori
{
/** Lists the signed-in account's cabinets that are on the computer. A listing leaves two lists:
    `cabinets`, one record per installed cabinet (data file, 216-byte header, description and
    pictures), and `missingFiles`, the description file (name + ".qlcab") of each of the
    account's cabinets that is not installed. Then it calls its listeners, in registration
    order, whether or not the thread was asked to stop.

    The account's cabinets are the catalogue's products that the account has bought (the store
    service's "opt=lic" reply). When that list cannot be had (no account, no connection, an
    account the service refuses), the cabinets whose data files are in the folder are listed,
    so that they stay usable offline. A refresh listing (after a download) goes over the
    account's list of the last full listing again without asking the service: it adds and
    updates records and brings `missingFiles` up to date, but drops nothing from `cabinets`.

    Each installed cabinet's description is unpacked first (a downloaded container becomes a
    plain description with its data file and pictures beside it). A cabinet's header is the
    first 216 bytes of its data file's own header (the file starts with that header's length,
    32-bit little-endian).

    Threads: the listing runs on this thread and writes the lists under listLock; other
    threads read copies through the getters, normally once the listeners have been called.
    state, status and progress are atomics. Listeners are called without any lock held. */
class TsrListThread : public WorkerThread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tsrListFinished() = 0;
    };

    /** What a listing needs of the rest of the program (the controller implements it). Called
        on the listing thread. */
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual StoreSession getStoreSession() = 0;
        /** The cabinet folder in use, the one the update thread's cabinet check uses. */
        virtual juce::File getCabinetFolder() = 0;
        /** A listing begins: the controller looks for the computer's cabinet files in the
            "Qvx Cabinets" folder from now on. */
        virtual void cabinetListingStarted() = 0;
    };

    /** Where the listing is: none asked for yet, under way, or ended (whatever it found). */
    enum class State
    {
        idle,
        listing,
        finished
    };

    enum Status
    {
        listed = 13,          // the lists were built
        nothingListedYet = 23,
        noCabinets = 50,      // the account has no cabinets
        stopped = 60          // the thread was asked to stop: the lists are partial
    };

    explicit TsrListThread(Host& host);
    ~TsrListThread() override;

    /** Stops a running listing (up to 5000 ms), empties the lists and forgets the account's
        list; status 23, state 0. */
    void reset();
    void clearLists();

    /** Does nothing while a listing runs (state 1). folder: the cabinet folder to list, empty
        for the host's folder in use. refreshOnly: a refresh after a download, else a full
        listing that empties the lists first. */
    void startListing(const juce::File& folder, bool refreshOnly);

    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    Listener* getListener(int index) const;

    void addMissingCabinet(const juce::File& descriptionFile);

    /** Reads the description beside dataFile (name + ".qlcab") and its pictures into the record
        of that name, appending a record when there is none. A missing, unreadable or malformed
        description changes nothing. */
    void loadCabinetDescription(const juce::File& dataFile);

    State getState() const noexcept { return state.load(); }
    int getStatus() const noexcept { return status.load(); }
    float getProgress() const noexcept { return progress.load(); }
    bool isRefreshOnly() const noexcept { return refreshOnly.load(); }

    juce::Array<CabinetListEntry> getCabinets() const;
    int getNumCabinets() const;
    /** A copy of the record at index; an empty record outside the list. */
    CabinetListEntry getCabinet(int index) const;
    juce::Array<juce::File> getMissingFiles() const;
    int getNumMissingFiles() const;

    /** The first 216 bytes of the data file's own header; false when the file is too short or
        its header is shorter than that. */
    static bool readCabinetHeader(const juce::File& dataFile, CabinetHeader& header);

private:
    struct AccountCabinet
    {
        juce::String name;
        juce::String expectedMd5; // "" when the store gives none
    };

    void runOnce() override;
    bool fetchAccountCabinets(juce::Array<AccountCabinet>& result);
    static juce::Array<AccountCabinet> installedCabinets(const juce::File& folder);
    int listCabinets(const juce::File& folder, const juce::Array<AccountCabinet>& account, bool refresh);
    void storeInstalledCabinet(const CabinetListEntry& entry, bool replaceExisting);
    void removeMissingCabinet(const juce::File& descriptionFile);
    bool isMissing(const juce::File& descriptionFile) const;
    int getNumListeners() const;

    Host& host;

    std::atomic<State> state { State::idle };
    std::atomic<int> status { nothingListedYet };
    std::atomic<float> progress { 0.0f };
    std::atomic<bool> refreshOnly { false };

    mutable juce::CriticalSection listLock; // guards the lists, the folder and the account list
    juce::Array<CabinetListEntry> cabinets;
    std::unordered_map<juce::String, int> cabinetPositions; // name -> its record in cabinets
    juce::Array<juce::File> missingFiles;
    std::unordered_set<juce::String> missingPaths;          // the paths of missingFiles
    juce::File listingFolder;
    juce::Array<AccountCabinet> accountCabinets;
    bool accountListKnown = false;

    mutable juce::CriticalSection listenerLock;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE(TsrListThread)
};
} // namespace zavori
