/*
 * Merges several sources into one browsing list: the unit's cabinet table, the computer's cabinet
 * list, the store's list, the unit's user-impulse banks and the impulse folder's files. A
 * background thread then narrows that list by location, type, search words and favourites. Source
 * setters stop any running pass under controlLock and store their lists under listLock.
 * startFiltering launches run(), which rebuilds allEntries from a copied Snapshot when asked or
 * when no entries exist, then filters into the result lists and moves resultsVersion when they
 * change. Only a pass that was not asked to stop calls filterFinished.
 */
#include "web/FilterThread.h"

#include "data/DeviceTables.h"
#include "platform/FolderWalk.h"
#include "platform/LogWriter.h"
#include "platform/PictureOnDemand.h"
#include "usb/UnitCabinetLists.h"
#include "web/SafeFileName.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zavori
{
namespace
{
/** Configuration codes 0..21 name a configuration; 22 stands for none. */
constexpr int noSpeakerConfig = 22;

/** Entry `index` of a name table, or the empty text outside it. */
template <size_t N>
juce::String nameAt(const std::array<const char*, N>& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? juce::String(table[static_cast<size_t>(index)]) : juce::String();
}

// How long a source setter waits for a running pass to end. If the pass is still running after
// that, the setter logs an error and returns false, keeping its old source.
constexpr int sourceStopTimeoutMs = 2000;
// The stop timeout used by startFiltering, reset, forgetUnit and the two entry setters, which
// carry on after stopThread without checking its result.
constexpr int passStopTimeoutMs = 5000;
constexpr int destructorStopTimeoutMs = 3000;
constexpr const char* impulseWildcards = "*tur;*.wav;*.aif;*.aiff";
// The description given to a cabinet that only the unit's table knows and that no computer or
// store record describes.
constexpr const char* unitOnlyDescription =
    "You must be logged to a Quorle Account to get Quorle cabinet descriptions.";

// The global instance passes -1, which lands on normal priority. Example: 2 gives low, 7 gives
// high, and 10 or more gives highest.
juce::Thread::Priority threadPriorityOf(int oldScale)
{
    // The framework's old 0..10 scale, 5 being normal.
    if (oldScale < 0)
        return juce::Thread::Priority::normal;
    if (oldScale <= 1) return juce::Thread::Priority::background;
    if (oldScale <= 3) return juce::Thread::Priority::low;
    if (oldScale <= 6) return juce::Thread::Priority::normal;
    if (oldScale <= 8) return juce::Thread::Priority::high;
    return juce::Thread::Priority::highest;
}

/** A name of at most 58 bytes from byte 3 of a unit entry, ending at the first zero byte. */
juce::String unitEntryName(const juce::uint8* entry, bool utf8)
{
    // At most bytes 3 to 60 of the entry are read. A name that fills all 58 bytes without a zero
    // ends at the 58th.
    const auto* start = entry + 3;
    size_t length = 0;
    while (length < 58 && start[length] != 0)
        ++length;
    const auto* chars = reinterpret_cast<const char*>(start);
    // The validity check covers only the scanned bytes, so bytes after the name never decide the
    // encoding.
    if (utf8 && juce::CharPointer_UTF8::isValidString(chars, static_cast<int>(length)))
        return juce::String::fromUTF8(chars, static_cast<int>(length));

    // Latin-1: one byte per character. Also the fall-back for bytes that are not UTF-8.
    juce::String name;
    name.preallocateBytes(length * 2);
    for (size_t i = 0; i < length; ++i)
        name += juce::String::charToString(static_cast<juce::juce_wchar>(start[i]));
    return name;
}

/** A unit cabinet's name is the unit's data: it names a file only when it cannot leave the
    folder it is joined to. */
bool isPlainFileName(const juce::String& name)
{
    // Empty text, "." and ".." are refused because joined to a folder they would name that folder
    // or its parent rather than a file in it.
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (auto p = name.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // A slash would reach into another folder. Control characters and DEL are refused as well,
        // so "../x" and "a\tb" both fail while "Vox AC30" passes.
        if (c == '/' || c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool samePath(const juce::File& a, const juce::File& b)
{
    // Compares the full paths as text while ignoring case, so "/x/A.wav" and "/X/a.WAV" count as
    // the same file.
    return a.getFullPathName().equalsIgnoreCase(b.getFullPathName());
}

/** Where each name of a list stands first (names compared exactly): built once per pass, so
    that a membership test costs the same however long the lists grow. */
class NamePositions
{
public:
    explicit NamePositions(const juce::StringArray& names)
    {
        positions.reserve(static_cast<size_t>(names.size()));
        // Example: for the names Vox, Mesa, Vox, the map holds Vox at 0 and Mesa at 1.
        for (int i = 0; i < names.size(); ++i)
            positions.emplace(names[i], i); // keeps the first of a name
    }

    /** The position of the first equal name, or -1. */
    int of(const juce::String& name) const
    {
        const auto found = positions.find(name);
        return found != positions.end() ? found->second : -1;
    }
    bool contains(const juce::String& name) const { return positions.count(name) != 0; }

private:
    std::unordered_map<juce::String, int> positions;
};

/** The saved favourites by name: an entry is compared only with those of its own name. */
class SavedFavourites
{
public:
    explicit SavedFavourites(const juce::Array<CabinetDescription>& saved)
    {
        // Keeps pointers into `saved`, so that array must outlive this object unchanged;
        // rebuildEntries keeps it in its Snapshot for the whole pass.
        for (const auto& s : saved)
            byName[s.name].push_back(&s);
    }

    /** Whether one of the saved favourites stands for `e`: the same name and type and, for a
        user impulse, the same bank of the unit or the same file on the computer. */
    bool match(const CabinetDescription& e) const
    {
        const auto found = byName.find(e.name);
        if (found == byName.end())
            return false;
        for (const auto* s : found->second)
        {
            // Anything but a user impulse matches on name and type alone, so a saved guitar
            // cabinet stands for the same-named guitar cabinet whatever its location.
            if (e.type != cabinetTypeUserImpulse)
            {
                if (s->type == e.type)
                    return true;
            }
            else if (s->type == cabinetTypeUserImpulse)
            {
                // For an impulse on the unit only the bank is compared; for any other impulse only
                // the path is compared. So a saved impulse of bank 2 stands for every same-named
                // unit impulse in bank 2.
                if (e.location == locationUnit ? s->userBank == e.userBank : samePath(s->userPath, e.userPath))
                    return true;
            }
        }
        return false;
    }

private:
    std::unordered_map<juce::String, std::vector<const CabinetDescription*>> byName;
};

/** A source list's records grouped by type (guitar, bass) and position of their size name in
    the configuration list, each group in list order; records of another type or of a size
    name the list does not hold are left out. */
std::vector<std::vector<int>> groupByTypeAndSize(const juce::Array<CabinetDescription>& list,
                                                 const NamePositions& configPositions, int configCount)
{
    // There is one group per type and size position, at index type × configCount + position.
    // Example: with 23 sizes, a record of type 1 at size position 4 lands in group 27.
    std::vector<std::vector<int>> groups(static_cast<size_t>(2 * configCount));
    for (int k = 0; k < list.size(); ++k)
    {
        const auto& d = list.getReference(k);
        const int j = configPositions.of(d.sizeName);
        if ((d.type == cabinetTypeGuitar || d.type == cabinetTypeBass) && j >= 0)
            groups[static_cast<size_t>(d.type * configCount + j)].push_back(k);
    }
    return groups;
}

/** The size a store cabinet is grouped under: its size text, or for a text with nothing to show,
    the unit's text of no configuration; a menu would otherwise hold a size entry without a label. */
juce::String storeSizeName(const juce::String& cabSize)
{
    return cabSize.containsNonWhitespaceChars() ? cabSize : juce::String(speakerConfigName(noSpeakerConfig));
}

/** Adds each size name of the records that the list lacks (case counts), then sorts the list
    ignoring case. */
void addSizeNames(juce::StringArray& configs, const juce::Array<CabinetDescription>& records)
{
    // The set starts from the list's own names, so a size already present or repeated among the
    // records is added once. Sorting shifts positions, which is why entries keep the size list
    // they were built over in entriesConfigs.
    std::unordered_set<juce::String> known(configs.begin(), configs.end());
    for (const auto& d : records)
        if (known.insert(d.sizeName).second)
            configs.add(d.sizeName);
    configs.sort(true);
}

// Holds the sources and settings that a rebuild pass copies under one lock. The pass then reads
// one consistent set while the setters go on changing the live lists.
struct Snapshot
{
    juce::Array<CabinetDescription> unit, computer, online;
    std::array<juce::Array<CabinetDescription>, 4> banks;
    juce::StringArray unitNames, computerNames, onlineNames, configs;
    juce::Array<CabinetDescription> saved;
    juce::File impulseFolder, cabinetDataFolder;
    juce::Image defaultUnitPicture;
};
} // namespace

//==================================================================================================
FilterThread::FilterThread(int p)
    : juce::Thread("Filter Thread"), priority(p)
{
    // All three locations and all three types start out shown, and no user bank counts as
    // received.
    for (auto& f : locationFilter) f = true;
    for (auto& f : typeFilter) f = true;
    for (auto& f : userBanksReceived) f = false;
}

FilterThread::~FilterThread()
{
    // Waits for a running pass to end before the members that pass reads are destroyed.
    stopThread(destructorStopTimeoutMs);
}

FilterThread& globalFilterThread()
{
    // Created on first use with priority -1, which threadPriorityOf turns into normal priority.
    static FilterThread instance(-1);
    return instance;
}

//==================================================================================================
juce::Array<CabinetDescription> FilterThread::getAllEntries() const { const juce::ScopedLock sl(listLock); return allEntries; }
// Each getter copies under listLock, so the caller keeps a snapshot that a later pass will not
// change.
int FilterThread::getCabinetCount() const { const juce::ScopedLock sl(listLock); return cabinetCount; }
juce::Array<CabinetDescription> FilterThread::getResults() const { const juce::ScopedLock sl(listLock); return results; }
juce::Array<CabinetDescription> FilterThread::getCabinetResults() const { const juce::ScopedLock sl(listLock); return cabinetResults; }
juce::Array<CabinetDescription> FilterThread::getFavourites() const { const juce::ScopedLock sl(listLock); return favourites; }
juce::Array<CabinetDescription> FilterThread::getFavouriteResults() const { const juce::ScopedLock sl(listLock); return favouriteResults; }
juce::Array<juce::File> FilterThread::getUserFileResults() const { const juce::ScopedLock sl(listLock); return userFileResults; }
juce::StringArray FilterThread::getSpeakerConfigs() const { const juce::ScopedLock sl(listLock); return speakerConfigs; }
juce::StringArray FilterThread::getResultsSpeakerConfigs() const { const juce::ScopedLock sl(listLock); return resultsConfigs; }

// Returns the entries, their cabinet count and the size list they were built over together, so
// that setEntries can restore a matching set.
FilterThread::Entries FilterThread::getEntries() const
{
    const juce::ScopedLock sl(listLock);
    return { allEntries, cabinetCount, entriesConfigs };
}

void FilterThread::setSavedFavourites(const juce::Array<CabinetDescription>& saved)
{
    const juce::ScopedLock sl(listLock);
    savedFavourites = saved;
}

// Pairs the given entries with the current speakerConfigs, so their sizeIndex values must refer to
// that list. setEntries restores the list that came with its entries instead.
void FilterThread::setAllEntries(const juce::Array<CabinetDescription>& entries, int count)
{
    if (isCalledFromOwnPass())
        return;
    const juce::ScopedLock cl(controlLock);
    // The pass is stopped before listLock is taken, because the pass itself takes listLock to
    // publish its lists and would otherwise hold up its own end.
    stopThread(passStopTimeoutMs);
    const juce::ScopedLock sl(listLock);
    allEntries = entries;
    cabinetCount = count;
    entriesConfigs = speakerConfigs;
}

void FilterThread::setEntries(const Entries& copied)
{
    if (isCalledFromOwnPass())
        return;
    const juce::ScopedLock cl(controlLock);
    stopThread(passStopTimeoutMs);
    const juce::ScopedLock sl(listLock);
    allEntries = copied.entries;
    cabinetCount = copied.cabinetCount;
    entriesConfigs = copied.speakerConfigs;
    // speakerConfigs is replaced too, so sources set later add their size names to the restored
    // list.
    speakerConfigs = copied.speakerConfigs;
}

void FilterThread::clearAllLists()
{
    const juce::ScopedLock sl(listLock);
    unitCabinets.clear();
    computerCabinets.clear();
    onlineCabinets.clear();
    for (auto& bank : userBanks)
        bank.clear();
    allEntries.clear();
    entriesConfigs.clear();
    results.clear();
    cabinetResults.clear();
    favourites.clear();
    favouriteResults.clear();
    userFileResults.clear();
    savedFavourites.clear();
    resultsConfigs.clear();
    // The version moves so that anything comparing resultsVersion sees the emptied results as new.
    ++resultsVersion;
}

//==================================================================================================
void FilterThread::setTypeFilter(int index, bool on)
{
    // Indexes outside 0..2 are ignored. applyFilters indexes typeFilter by an entry's type, just
    // as it indexes locationFilter by its location.
    if (index >= 0 && index < 3)
        typeFilter[static_cast<size_t>(index)] = on;
}

bool FilterThread::getTypeFilter(int index) const
{
    return index >= 0 && index < 3 && typeFilter[static_cast<size_t>(index)].load();
}

void FilterThread::setCabinetsOnly(bool on)
{
    cabinetsOnly = on;
}

bool FilterThread::isCabinetsOnly() const
{
    return cabinetsOnly.load();
}

void FilterThread::setLocationFilter(int index, bool on)
{
    if (index >= 0 && index < 3)
        locationFilter[static_cast<size_t>(index)] = on;
}

bool FilterThread::getLocationFilter(int index) const
{
    return index >= 0 && index < 3 && locationFilter[static_cast<size_t>(index)].load();
}

// Only applyFilters reads this flag. While it is off, favouriteResults comes out empty.
void FilterThread::setShowFavourites(bool on) { showFavourites = on; }

void FilterThread::setSearchText(const juce::String& text)
{
    const juce::ScopedLock sl(listLock);
    searchText = text;
}

juce::String FilterThread::getSearchText() const
{
    const juce::ScopedLock sl(listLock);
    return searchText;
}

void FilterThread::setImpulseFolder(const juce::File& folder)
{
    const juce::ScopedLock sl(listLock);
    impulseFolder = folder;
}

juce::File FilterThread::getImpulseFolder() const
{
    const juce::ScopedLock sl(listLock);
    return impulseFolder;
}

// Decides whether unit impulse names are tried as UTF-8, which banks must arrive, and whether bank
// names count in a search.
void FilterThread::setSingleChannelDevice(bool isSingleChannel) { singleChannelDevice = isSingleChannel; }
// Takes effect at the next rebuild, which empties the live computer and store lists, not just the
// pass's copy of them.
void FilterThread::setGuestMode(bool guest) { guestMode = guest; }

void FilterThread::setCabinetDataFolder(const juce::File& folder)
{
    const juce::ScopedLock sl(listLock);
    cabinetDataFolder = folder;
}

void FilterThread::setDefaultPictures(const juce::Image& cabinetPicture, const juce::Image& unitCabinetPicture)
{
    const juce::ScopedLock sl(listLock);
    defaultCabinetPicture = cabinetPicture;
    defaultUnitCabinetPicture = unitCabinetPicture;
}

bool FilterThread::isCalledFromOwnPass() const
{
    // A listener that started or reset a pass from inside this thread's own callback would wait
    // for itself to end.
    const bool own = juce::Thread::getCurrentThread() == this;
    // Debug builds stop at the offending call. Otherwise the function returns true and the caller
    // does nothing.
    jassert(!own);
    return own;
}

//==================================================================================================
bool FilterThread::stopPassForSourceChange(const char* errorText)
{
    // Unlike stopThread, this only asks the pass to end and waits for it. A pass that outlasts the
    // timeout keeps running.
    if (isThreadRunning())
    {
        signalThreadShouldExit();
        if (!waitForThreadToExit(sourceStopTimeoutMs))
        {
            programLog.logPrintf(errorText);
            return false;
        }
    }
    return true;
}

bool FilterThread::setUnitCabinets(const juce::uint8* table, int count)
{
    const juce::ScopedLock cl(controlLock);
    if (!stopPassForSourceChange("FilterThread Err 01"))
        return false;

    juce::Array<CabinetDescription> cabinets;
    juce::StringArray names;
    // A null table reads as no cabinets. d.index keeps the table slot even when free slots before
    // it are skipped.
    for (int i = 0; table != nullptr && i < count; ++i)
    {
        const auto* entry = table + static_cast<size_t>(i) * unitCabinetEntrySize;
        if (UnitCabinetLists::isFreeSlotKind(entry[UnitCabinetLists::kindOffset]))
            continue;
        CabinetDescription d;
        d.name = unitEntryName(entry, false);
        d.isCabinet = true;
        // Any byte value above 22 is taken as 22, the code for no configuration.
        d.sizeIndex = juce::jmin(static_cast<int>(entry[61]), noSpeakerConfig);
        d.sizeName = juce::String(speakerConfigName(d.sizeIndex));
        d.type = entry[63];
        d.location = locationUnit;
        d.index = i;
        cabinets.add(d);
        // unitNames stays in table order without free slots and is not sorted. rebuildEntries uses
        // a name's position here as the entry's index.
        names.add(d.name);
    }
    CabinetNameComparator byName;
    // Sorted by name, without keeping the order of equal names.
    cabinets.sort(byName, false);

    juce::StringArray configs;
    for (auto* n : speakerConfigNames) // the 22 names, then " -- "
        configs.add(n);

    const juce::ScopedLock sl(listLock);
    // The store's size texts stay: a store cabinet whose size is not in the list leaves the
    // merge, and with it the computer's and the unit's cabinets of its name.
    addSizeNames(configs, onlineCabinets);
    unitCabinets = std::move(cabinets);
    unitNames = std::move(names);
    speakerConfigs = std::move(configs);
    unitCabinetsReceived = true;
    return true;
}

// Reads the default picture under listLock once and builds the descriptions outside it. fill runs
// last, so it can override any field set here.
juce::Array<CabinetDescription> FilterThread::describeRecords(
    const juce::Array<CabinetListEntry>& records, juce::StringArray& names,
    const std::function<void(const CabinetListEntry&, CabinetDescription&)>& fill) const
{
    juce::Image defaultPicture;
    {
        const juce::ScopedLock sl(listLock);
        defaultPicture = defaultCabinetPicture;
    }

    juce::Array<CabinetDescription> cabinets;
    for (const auto& r : records)
    {
        CabinetDescription d;
        d.name = r.name;
        d.isCabinet = true;
        d.type = r.instrument;
        d.description = r.description;
        d.studio = r.madeBy;
        d.categories = r.categories;
        d.picture = r.cardImage.isValid() ? r.cardImage : defaultPicture;
        fill(r, d);
        cabinets.add(d);
        names.add(d.name);
    }
    CabinetNameComparator byName;
    cabinets.sort(byName, false);
    return cabinets;
}

bool FilterThread::setCabinetFileList(const juce::Array<CabinetListEntry>& records)
{
    const juce::ScopedLock cl(controlLock);
    if (!stopPassForSourceChange("FilterThread Err 02"))
        return false;

    juce::StringArray names;
    auto cabinets = describeRecords(records, names, [](const CabinetListEntry& r, CabinetDescription& d) {
        // "Size" outside the table is treated like the unit's "no known configuration".
        d.sizeIndex = r.size >= 0 && r.size < noSpeakerConfig ? r.size : noSpeakerConfig;
        d.sizeName = juce::String(speakerConfigName(d.sizeIndex));
        d.location = locationComputer;
    });

    const juce::ScopedLock sl(listLock);
    computerCabinets = std::move(cabinets);
    computerNames = std::move(names);
    computerCabinetsReceived = true;
    return true;
}

bool FilterThread::setUnitUserImpulses(const juce::uint8* banks, int bank)
{
    // A bank outside 0..3 is refused before any pass is stopped.
    if (bank < 0 || bank > 3)
        return false;

    const juce::ScopedLock cl(controlLock);
    if (!stopPassForSourceChange("FilterThread Err 03"))
        return false;

    const bool singleChannel = singleChannelDevice.load();
    juce::Array<CabinetDescription> impulses;
    // The entry for bank b, slot s starts at (b × userBankSlots + s) × userImpulseEntrySize. Only
    // entries whose first byte is 1 are kept, so a bank's impulses are later numbered by their
    // position in this list.
    for (int slot = 0; banks != nullptr && slot < userBankSlots; ++slot)
    {
        const auto* entry = banks + (static_cast<size_t>(bank) * userBankSlots + static_cast<size_t>(slot)) * userImpulseEntrySize;
        if (entry[0] != 1)
            continue;
        CabinetDescription d;
        // On a single-channel device names are read as Latin-1 only; otherwise UTF-8 is tried
        // first.
        d.name = unitEntryName(entry, !singleChannel);
        d.type = cabinetTypeUserImpulse;
        impulses.add(d);
    }

    {
        const juce::ScopedLock sl(listLock);
        userBanks[static_cast<size_t>(bank)] = std::move(impulses);
    }
    // A single-channel device reports each bank on its own, and areUserBanksReceived needs all
    // four. Otherwise one call marks every bank, and only bank 0 is checked.
    if (singleChannel)
        userBanksReceived[static_cast<size_t>(bank)] = true;
    else
        for (auto& f : userBanksReceived)
            f = true;
    return true;
}

bool FilterThread::setOnlineCabinets(const juce::Array<CabinetListEntry>& records)
{
    const juce::ScopedLock cl(controlLock);
    if (records.isEmpty())
    {
        // A running pass works on its own copy of the store list, so emptying it here needs
        // no stop.
        const juce::ScopedLock sl(listLock);
        onlineCabinets.clear();
        onlineNames.clear();
        return true;
    }
    if (!stopPassForSourceChange("FilterThread Err 04"))
        return false;

    juce::StringArray names;
    auto cabinets = describeRecords(records, names, [](const CabinetListEntry& r, CabinetDescription& d) {
        // The store's own size number and text are kept here; rebuildEntries replaces sizeIndex
        // with the text's position in the size list.
        d.sizeIndex = r.size;
        d.sizeName = storeSizeName(r.cabSize);
        d.storeId = r.productId;
        d.microphones = r.mics;
    });

    const juce::ScopedLock sl(listLock);
    onlineCabinets = std::move(cabinets);
    onlineNames = std::move(names);
    // The store's size texts join the live list at once, so the next rebuild finds a group for
    // every store record.
    addSizeNames(speakerConfigs, onlineCabinets);
    onlineCabinetsReceived = true;
    return true;
}

bool FilterThread::areUserBanksReceived() const
{
    if (singleChannelDevice.load())
    {
        for (const auto& f : userBanksReceived)
            if (!f.load())
                return false;
        return true;
    }
    return userBanksReceived[0].load();
}

//==================================================================================================
void FilterThread::startFiltering(int requestedMode)
{
    if (isCalledFromOwnPass())
        return;
    const juce::ScopedLock cl(controlLock);
    {
        const juce::ScopedLock st(stateLock);
        // stateLock pairs with run's last check of filterAgain, so a request either is taken up by
        // the running pass or finds it already ended.
        if (requestedMode == filterPass && passState.load() == passStarted && mode.load() == rebuildPass && isThreadRunning())
        {
            // The running full pass filters anyway; it filters once more before it ends so
            // that settings changed since it started are applied.
            filterAgain = true;
            return;
        }
    }
    // Any other request replaces the pass. The flag, state and mode are set before the thread
    // starts, so run reads the new values.
    stopThread(passStopTimeoutMs);

    filterAgain = false;
    passState = passStarted;
    mode = requestedMode;
    startThread(threadPriorityOf(priority));
}

void FilterThread::reset(bool keepComputerAndOnline)
{
    if (isCalledFromOwnPass())
        return;
    const juce::ScopedLock cl(controlLock);
    stopThread(passStopTimeoutMs);
    passState = passIdle;
    // With keepComputerAndOnline only the pass is stopped. The unit lists, banks and built entries
    // stay either way.
    if (keepComputerAndOnline)
        return;

    computerCabinetsReceived = false;
    onlineCabinetsReceived = false;
    const juce::ScopedLock sl(listLock);
    computerNames.clear();
    computerCabinets.clear();
    onlineNames.clear();
    onlineCabinets.clear();
}

void FilterThread::forgetUnit()
{
    if (isCalledFromOwnPass())
        return;
    const juce::ScopedLock cl(controlLock);
    stopThread(passStopTimeoutMs);
    passState = passIdle;
    // Entries built from the unit stay in allEntries until the next rebuild.
    unitCabinetsReceived = false;
    for (auto& f : userBanksReceived)
        f = false;
    const juce::ScopedLock sl(listLock);
    unitCabinets.clear();
    unitNames.clear();
    for (auto& bank : userBanks)
        bank.clear();
}

void FilterThread::run()
{
    bool empty;
    {
        const juce::ScopedLock sl(listLock);
        empty = allEntries.isEmpty();
    }
    // A filter request also rebuilds when no entries exist yet, so filtering never runs over an
    // empty merge.
    if (mode.load() == rebuildPass || empty)
    {
        rebuildEntries();
        applyFilters();
    }

    for (;;)
    {
        // After a rebuild, mode is still rebuildPass, so this round does not filter again. A
        // folded request switches mode to filterPass and adds one more round.
        if (mode.load() == filterPass && !threadShouldExit())
            applyFilters();

        const juce::ScopedLock st(stateLock);
        // exchange clears the flag, so each folded request costs at most one extra round.
        if (filterAgain.exchange(false) && !threadShouldExit())
        {
            mode = filterPass;
            continue;
        }
        passState = passEnded;
        break;
    }

    // A pass asked to stop tells no listener, since its lists may still be left from an earlier
    // round.
    if (threadShouldExit())
        return;
    // callLock is held for the whole walk, so removeListener can wait for a call in progress to
    // return.
    const juce::ScopedLock sl(callLock);
    listeners.callInOrder([this](Listener& listener) { listener.filterFinished(this); });
}

void FilterThread::removeListener(Listener* listener)
{
    listeners.remove(listener);
    // The call walk read the listener before it was removed: it may be calling it now.
    const juce::ScopedLock sl(callLock);
}

//==================================================================================================
void FilterThread::rebuildEntries()
{
    Snapshot s;
    {
        const juce::ScopedLock sl(listLock);
        // Guest mode empties the live lists, so later passes see them empty until a setter fills
        // them again.
        if (guestMode.load())
        {
            computerNames.clear();
            computerCabinets.clear();
            onlineNames.clear();
            onlineCabinets.clear();
        }
        s.unit = unitCabinets;
        s.computer = computerCabinets;
        s.online = onlineCabinets;
        s.banks = userBanks;
        s.unitNames = unitNames;
        s.computerNames = computerNames;
        s.onlineNames = onlineNames;
        s.configs = speakerConfigs;
        s.saved = savedFavourites;
        s.impulseFolder = impulseFolder;
        s.cabinetDataFolder = cabinetDataFolder;
        s.defaultUnitPicture = defaultUnitCabinetPicture;
    }

    // Every lookup of the pass goes through maps built here once, so the pass grows with its
    // sources, not with their square.
    const NamePositions unitNames(s.unitNames), computerNames(s.computerNames), onlineNames(s.onlineNames),
        configPositions(s.configs);
    const SavedFavourites saved(s.saved);
    // Every group uses the snapshot's size list, the same list that is stored as entriesConfigs at
    // the end.
    const int configCount = s.configs.size();
    const auto onlineGroups = groupByTypeAndSize(s.online, configPositions, configCount);
    const auto computerGroups = groupByTypeAndSize(s.computer, configPositions, configCount);
    const auto unitGroups = groupByTypeAndSize(s.unit, configPositions, configCount);

    juce::Array<CabinetDescription> all, favs;
    // listIndex is the entry's position in allEntries, which toggleFavourite uses to mark it. A
    // favourite is copied after its flag is set.
    auto append = [&](CabinetDescription& e)
    {
        e.listIndex = all.size();
        e.favourite = saved.match(e);
        if (e.favourite)
            favs.add(e);
        all.add(e);
    };

    // Cabinets come guitar type first, then bass, and within each type by size position. Each size
    // lists store cabinets first, then computer-only ones, then unit-only ones.
    for (int t = 0; t < 2; ++t)
    {
        for (int j = 0; j < configCount; ++j)
        {
            const auto group = static_cast<size_t>(t * configCount + j);
            for (const int k : onlineGroups[group])
            {
                if (threadShouldExit())
                    return;
                const auto& o = s.online.getReference(k);
                auto e = o;
                e.sizeIndex = j;
                const int inUnit = unitNames.of(o.name);
                const int inComputer = computerNames.of(o.name);
                // Example: a name at unitNames position 3 that is missing from the computer gets
                // location 0, index 3 and computerIndex -1. A name found nowhere stays an online
                // entry.
                if (inUnit >= 0 || inComputer >= 0)
                {
                    e.location = inUnit >= 0 ? 0 : 1;
                    if (inUnit >= 0)
                        e.index = inUnit;
                    e.computerIndex = inComputer;
                }
                else
                {
                    e.location = locationOnline;
                }
                append(e);
            }

            for (const int k : computerGroups[group])
            {
                if (threadShouldExit())
                    return;
                const auto& c = s.computer.getReference(k);
                // A computer cabinet that the store also lists was already added from the store
                // groups, possibly under another size, so it is skipped here.
                if (onlineNames.contains(c.name))
                    continue;
                auto e = c;
                e.sizeIndex = j;
                e.computerIndex = computerNames.of(c.name);
                const int inUnit = unitNames.of(c.name);
                e.location = inUnit >= 0 ? 0 : 1;
                if (inUnit >= 0)
                    e.index = inUnit;
                append(e);
            }

            for (const int k : unitGroups[group])
            {
                if (threadShouldExit())
                    return;
                const auto& u = s.unit.getReference(k);
                // Unit cabinets that the computer or the store also knows came in above, with
                // those richer records.
                if (computerNames.contains(u.name) || onlineNames.contains(u.name))
                    continue;
                CabinetDescription e;
                e.name = u.name;
                e.isCabinet = true;
                e.type = t;
                e.sizeIndex = j;
                e.sizeName = u.sizeName;
                e.location = locationUnit;
                e.index = unitNames.of(u.name);
                // The picture file is the cabinet name plus "C" in the cabinet-data folder, tried
                // only for names that cannot leave that folder. When it is missing, the default
                // unit picture is used.
                const auto pictureFile = isPlainFileName(u.name) && s.cabinetDataFolder != juce::File()
                                             ? childFileNamed(s.cabinetDataFolder, u.name + "C")
                                             : juce::File();
                e.picture = pictureFile.existsAsFile() ? loadPictureOnDemand(pictureFile) : s.defaultUnitPicture;
                e.description = unitOnlyDescription;
                append(e);
            }
        }
    }
    // Every entry before this count is a cabinet. User impulses follow: first the unit's four
    // banks, then the computer's files.
    const int cabinets = all.size();

    for (int b = 0; b < 4; ++b)
    {
        const auto& bank = s.banks[static_cast<size_t>(b)];
        for (int k = 0; k < bank.size(); ++k)
        {
            if (threadShouldExit())
                return;
            if (bank.getReference(k).name.isEmpty())
                continue;
            CabinetDescription e;
            e.name = bank.getReference(k).name;
            e.type = cabinetTypeUserImpulse;
            e.userBank = b;
            e.location = locationUnit;
            e.index = k;
            append(e);
        }
    }

    const auto files = findImpulseFiles(s.impulseFolder);
    // Computer impulses are numbered 0, 1, 2, … in the order the folder walk returns them. The
    // walk ends early once the thread is asked to exit.
    int n = 0;
    for (const auto& file : files)
    {
        if (threadShouldExit())
            return;
        CabinetDescription e;
        e.name = file.getFileName();
        e.userPath = file;
        e.type = cabinetTypeUserImpulse;
        e.location = locationComputer;
        e.index = n++;
        append(e);
    }

    // All the lists are replaced together under one lock, so readers never see entries next to a
    // count or size list from another pass.
    const juce::ScopedLock sl(listLock);
    allEntries = std::move(all);
    favourites = std::move(favs);
    cabinetCount = cabinets;
    entriesConfigs = std::move(s.configs);
}

juce::Array<juce::File> FilterThread::findImpulseFiles(const juce::File& folder)
{
    return findFilesIgnoringCase(folder, impulseWildcards, true, [this] { return threadShouldExit(); });
}

void FilterThread::applyFilters()
{
    juce::Array<CabinetDescription> all, favs, before, beforeFavourites;
    juce::Array<juce::File> beforeFiles;
    juce::String text;
    juce::StringArray configs, beforeConfigs;
    juce::uint64 beforeVersion = 0;
    {
        const juce::ScopedLock sl(listLock);
        all = allEntries;
        favs = favourites;
        text = searchText;
        // A source may have changed speakerConfigs since the entries were built; the entries'
        // sizes are read in the list they were built over.
        configs = entriesConfigs;
        // The previous results and the version read with them, used below to tell whether anything
        // changed.
        before = results;
        beforeFavourites = favouriteResults;
        beforeFiles = userFileResults;
        beforeConfigs = resultsConfigs;
        beforeVersion = resultsVersion.load();
    }
    const bool singleChannel = singleChannelDevice.load();

    auto passes = [&](const CabinetDescription& e)
    {
        // An entry whose location or type lies outside 0..2 never passes. Example: with
        // typeFilter[1] off and cabinetsOnly on, an entry passes only if its type is neither 1 nor
        // cabinetTypeUserImpulse and the other tests hold.
        return e.location >= 0 && e.location < 3 && e.type >= 0 && e.type < 3
            && locationFilter[static_cast<size_t>(e.location)].load()
            && typeFilter[static_cast<size_t>(e.type)].load()
            && ! (cabinetsOnly.load() && e.type == cabinetTypeUserImpulse)
            && matchesSearch(e, text, configs, singleChannel);
    };

    juce::Array<CabinetDescription> newResults, newCabinetResults, newFavouriteResults;
    juce::Array<juce::File> newUserFiles;
    for (const auto& e : all)
    {
        if (threadShouldExit())
            return;
        if (!passes(e))
            continue;
        newResults.add(e);
        // A unit impulse goes only into the results; a computer impulse also adds its file to
        // userFileResults.
        if (e.isCabinet)
            newCabinetResults.add(e);
        else if (e.location == locationComputer)
            newUserFiles.add(e.userPath);
    }
    for (const auto& f : favs)
    {
        if (threadShouldExit())
            return;
        if (showFavourites.load() && passes(f))
            newFavouriteResults.add(f);
    }

    // Compared here, off the message thread and outside the lock, so that the pages need not
    // build menus again that would come out the same.
    const bool changed = before != newResults || beforeFavourites != newFavouriteResults || beforeFiles != newUserFiles
                         || beforeConfigs != configs;

    const juce::ScopedLock sl(listLock);
    // The version also moves if another writer moved it since the results were read, so a change
    // made meanwhile is not hidden by this pass.
    if (changed || resultsVersion.load() != beforeVersion)
        ++resultsVersion;
    results = std::move(newResults);
    cabinetResults = std::move(newCabinetResults);
    userFileResults = std::move(newUserFiles);
    favouriteResults = std::move(newFavouriteResults);
    resultsConfigs = std::move(configs);
}

//==================================================================================================
bool FilterThread::matchesSearch(const CabinetDescription& entry, const juce::String& text) const
{
    // These overloads search with the live size list, not the list the entries were built over.
    return matchesSearch(entry, text, getSpeakerConfigs(), singleChannelDevice.load());
}

bool FilterThread::matchesWord(const CabinetDescription& entry, const juce::String& word) const
{
    return matchesWord(entry, word, getSpeakerConfigs(), singleChannelDevice.load());
}

bool FilterThread::matchesSearch(const CabinetDescription& entry, const juce::String& text,
                                 const juce::StringArray& configs, bool singleChannel) const
{
    if (text.isEmpty())
        return true;
    const auto trimmed = text.trim();
    // Text made only of blanks is matched as a single word, blanks included.
    if (trimmed.isEmpty())
        return matchesWord(entry, text, configs, singleChannel);

    // Split at every blank: two blanks in a row give an empty word, which matches anything.
    int start = 0;
    for (;;)
    {
        // Example: "mesa  4x12" gives the words "mesa", "" and "4x12", and every word must match.
        // Only spaces split; a tab stays inside a word.
        const int blank = trimmed.indexOfChar(start, ' ');
        const auto word = trimmed.substring(start, blank < 0 ? trimmed.length() : blank);
        if (!matchesWord(entry, word, configs, singleChannel))
            return false;
        if (blank < 0)
            return true;
        start = blank + 1;
    }
}

bool FilterThread::matchesWord(const CabinetDescription& entry, const juce::String& word,
                               const juce::StringArray& configs, bool singleChannel) const
{
    auto in = [&word](const juce::String& t) { return t.containsIgnoreCase(word); };

    if (in(entry.name) || in(nameAt(cabinetTypeNames, entry.type)))
        return true;

    // A non-cabinet is also found by its location name, and on a single-channel device a unit
    // impulse is also found by its bank name.
    if (!entry.isCabinet)
    {
        if (in(nameAt(cabinetLocationNames, entry.location)))
            return true;
        return singleChannel && entry.location == locationUnit && in(nameAt(userBankNames, entry.userBank));
    }

    // For a size outside the list, configs[] gives empty text, which matches only an empty word.
    if (in(configs[entry.sizeIndex]) || in(entry.description) || in(entry.studio))
        return true;
    for (const auto& m : entry.microphones)
        if (in(m))
            return true;
    for (const auto& c : entry.categories)
        if (in(c))
            return true;
    return false;
}

//==================================================================================================
bool FilterThread::toggleFavourite(CabinetDescription& entry)
{
    // Removes the first favourite that the entry stands for, or else adds a copy marked as a
    // favourite. The return value is true when one was removed.
    const juce::ScopedLock sl(listLock);
    bool removed = false;
    for (int i = 0; i < favourites.size() && !removed; ++i)
    {
        const auto& f = favourites.getReference(i);
        if (f.name != entry.name || f.type != entry.type)
            continue;
        // A user impulse is the same one only in the same place: the same file on the computer,
        // or the same bank of the unit. Same-named impulses elsewhere are other impulses.
        const bool same = entry.type != cabinetTypeUserImpulse
                       || (entry.userPath != juce::File() ? samePath(f.userPath, entry.userPath)
                                                          : f.userPath == juce::File() && f.userBank == entry.userBank);
        if (same)
        {
            favourites.remove(i);
            removed = true;
        }
    }
    if (!removed)
    {
        entry.favourite = true;
        favourites.add(entry);
    }

    // listIndex must point into allEntries as last rebuilt. For an index outside it, the
    // favourites still change but no entry's mark does.
    const int p = entry.listIndex;
    if (p < 0 || p >= allEntries.size())
    {
        programLog.logPrintf("FilterThread Err 05 Arg = %i", p);
        return removed;
    }
    // favouriteResults is not touched here, so it follows only at the next filter pass.
    allEntries.getReference(p).favourite = !removed;
    return removed;
}

//==================================================================================================

} // namespace zavori
