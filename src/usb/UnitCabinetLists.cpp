/*
 * Holds the unit's cabinet list and user-impulse banks twice for each unit family: staging
 * entries, written byte by byte as list blocks arrive, and committed entries, which the pages
 * read. Every call picks a family from the device type at that moment and takes the one mutex, and
 * every read returns a copy. A commit copies staging into committed, resets staging and recounts
 * the entries in use under the lock. Only after the lock is released does it tell the listener and
 * raise the list's flag, so a listener can call the getters, which take the same non-recursive
 * mutex.
 */
#include "usb/UnitCabinetLists.h"

#include "data/UnitFamily.h"
#include "usb/UnitText.h"

namespace zavori
{
// Staging cabinets start as the empty staged entry, committed cabinets and staging banks as zeros;
// the two-channel family is built with a single bank.
UnitCabinetLists::Family::Family(int cabinetSlots, int banks)
    : stagedCabinets(static_cast<size_t>(cabinetSlots), emptyStagedCabinet()),
      committedCabinets(static_cast<size_t>(cabinetSlots), CabinetEntry {}),
      stagedBanks(static_cast<size_t>(banks), std::vector<UserImpulseEntry>(userImpulseSlots, UserImpulseEntry {})),
      bankCounts(static_cast<size_t>(banks))
{
    // Committed user impulses start filled with 255 so that, before the first commit, every slot
    // reads as free (isFreeSlotKind).
    UserImpulseEntry freeSlot;
    freeSlot.fill(255);
    committedBanks.assign(static_cast<size_t>(banks), std::vector<UserImpulseEntry>(userImpulseSlots, freeSlot));
}

UnitCabinetLists::UnitCabinetLists(const std::atomic<DeviceType>& type) : deviceType(type) {}

UnitCabinetLists::CabinetEntry UnitCabinetLists::emptyStagedCabinet()
{
    CabinetEntry e {};
    e[speakerConfigurationOffset] = 8; // the "ERR" configuration until the unit says otherwise
    return e;
}

// Read from the atomic on every call, so a change of device type moves every following read and
// write to the other family's lists; any type that is not single-channel uses the two-channel
// family.
bool UnitCabinetLists::usesSingleChannelLists() const noexcept
{
    return UnitFamily::isSingleChannel(deviceType.load());
}

UnitCabinetLists::Family& UnitCabinetLists::family() noexcept { return usesSingleChannelLists() ? single : dual; }
const UnitCabinetLists::Family& UnitCabinetLists::family() const noexcept { return usesSingleChannelLists() ? single : dual; }

int UnitCabinetLists::cabinetSlotCount() const noexcept
{
    return usesSingleChannelLists() ? singleChannelCabinetSlots : twoChannelCabinetSlots;
}

int UnitCabinetLists::userImpulseBankCount() const noexcept
{
    return UnitFamily::impulseBanksOf(! usesSingleChannelLists());
}

namespace
{
// Reading past the last entry falls back to entry 0, as the pages have always relied on.
int readIndex(int index, int slots) { return index >= slots ? 0 : index; }
} // namespace

// The offset is bounded before the lock, but the index is only checked for being negative; an
// index at or past the committed slot count reads entry 0's byte through readIndex.
int UnitCabinetLists::getUnitCabinetByte(int index, int offset) const
{
    if (index < 0 || offset < 0 || offset >= cabinetEntrySize)
        return 0;
    const std::lock_guard<std::mutex> guard(lock);
    const auto& f = family();
    return f.committedCabinets[static_cast<size_t>(readIndex(index, static_cast<int>(f.committedCabinets.size())))]
                              [static_cast<size_t>(offset)];
}

// The entry is copied out under the lock, so the caller never holds a reference into a list that a
// commit is rewriting; a negative index yields an all-zero entry.
UnitCabinetLists::CabinetEntry UnitCabinetLists::getUnitCabinetEntry(int index) const
{
    if (index < 0)
        return {};
    const std::lock_guard<std::mutex> guard(lock);
    const auto& f = family();
    return f.committedCabinets[static_cast<size_t>(readIndex(index, static_cast<int>(f.committedCabinets.size())))];
}

// The name is taken from bytes 3..60 of the returned copy, after the lock has already been
// released.
juce::String UnitCabinetLists::getUnitCabinetName(int index) const
{
    const auto entry = getUnitCabinetEntry(index);
    return unitBytesToText(entry.data() + nameOffset, nameLength);
}

// Lock-free: the count is an atomic that commitCabinets stores, so while a commit is under way
// this may still return the previous commit's count.
int UnitCabinetLists::getUnitCabinetCount() const noexcept
{
    return family().cabinetCount.load();
}

int UnitCabinetLists::getUserImpulseByte(int bank, int index, int offset) const
{
    if (bank < 0 || bank >= userImpulseBankCount() || index < 0 || offset < 0 || offset >= userImpulseEntrySize)
        return 0;
    const std::lock_guard<std::mutex> guard(lock);
    const auto& b = family().committedBanks[static_cast<size_t>(bank)];
    return b[static_cast<size_t>(readIndex(index, userImpulseSlots))][static_cast<size_t>(offset)];
}

UnitCabinetLists::UserImpulseEntry UnitCabinetLists::getUserImpulseEntry(int bank, int index) const
{
    if (bank < 0 || bank >= userImpulseBankCount() || index < 0)
        return {};
    const std::lock_guard<std::mutex> guard(lock);
    return family().committedBanks[static_cast<size_t>(bank)][static_cast<size_t>(readIndex(index, userImpulseSlots))];
}

juce::String UnitCabinetLists::getUserImpulseName(int bank, int index) const
{
    const auto entry = getUserImpulseEntry(bank, index);
    return unitBytesToText(entry.data() + nameOffset, nameLength);
}

// On a two-channel unit the argument is ignored and bank 0's count is read; on a single-channel
// unit an out-of-range bank, for example 7, also reads bank 0's count.
int UnitCabinetLists::getUserImpulseCount(int bank) const noexcept
{
    if (! usesSingleChannelLists())
        return dual.bankCounts[0].load();
    if (bank < 0 || bank >= singleChannelBanks)
        bank = 0;
    return single.bankCounts[static_cast<size_t>(bank)].load();
}

// Writes are bounded by the current family's slot count, unlike committed reads, so a write for an
// entry past the last slot is dropped instead of landing in entry 0.
void UnitCabinetLists::setStagedCabinetByte(int index, int offset, std::uint8_t value)
{
    if (index < 0 || index >= cabinetSlotCount() || offset < 0 || offset >= cabinetEntrySize)
        return;
    const std::lock_guard<std::mutex> guard(lock);
    family().stagedCabinets[static_cast<size_t>(index)][static_cast<size_t>(offset)] = value;
}

void UnitCabinetLists::setStagedUserImpulseByte(int bank, int index, int offset, std::uint8_t value)
{
    if (bank < 0 || bank >= userImpulseBankCount() || index < 0 || index >= userImpulseSlots
        || offset < 0 || offset >= userImpulseEntrySize)
        return;
    const std::lock_guard<std::mutex> guard(lock);
    family().stagedBanks[static_cast<size_t>(bank)][static_cast<size_t>(index)][static_cast<size_t>(offset)] = value;
}

int UnitCabinetLists::getStagedCabinetByte(int index, int offset) const
{
    if (index < 0 || index >= cabinetSlotCount() || offset < 0 || offset >= cabinetEntrySize)
        return 0;
    const std::lock_guard<std::mutex> guard(lock);
    return family().stagedCabinets[static_cast<size_t>(index)][static_cast<size_t>(offset)];
}

int UnitCabinetLists::getStagedUserImpulseByte(int bank, int index, int offset) const
{
    if (bank < 0 || bank >= userImpulseBankCount() || index < 0 || index >= userImpulseSlots
        || offset < 0 || offset >= userImpulseEntrySize)
        return 0;
    const std::lock_guard<std::mutex> guard(lock);
    return family().stagedBanks[static_cast<size_t>(bank)][static_cast<size_t>(index)][static_cast<size_t>(offset)];
}

// Called with the lock held. Every staged entry whose kind byte is neither 0 nor 255 counts as in
// use. Each staged entry is then reset to the empty staged entry, so the next transfer starts from
// kind 0.
void UnitCabinetLists::commitCabinets(Family& f)
{
    int inUse = 0;
    for (size_t i = 0; i < f.stagedCabinets.size(); ++i)
    {
        if (! isFreeSlotKind(f.stagedCabinets[i][kindOffset]))
            ++inUse;
        f.committedCabinets[i] = f.stagedCabinets[i];
        // An entry the next transfer does not report commits as a free slot.
        f.stagedCabinets[i] = emptyStagedCabinet();
    }
    f.cabinetCount.store(inUse);
}

// Called with the lock held and bank in range. Unlike cabinets, only entries of kind 1 are
// counted. Staging is reset to zeros, so an entry that the next transfer leaves out commits as
// kind 0.
void UnitCabinetLists::commitBank(Family& f, int bank)
{
    auto& staged = f.stagedBanks[static_cast<size_t>(bank)];
    auto& committed = f.committedBanks[static_cast<size_t>(bank)];
    int inUse = 0;
    for (size_t i = 0; i < staged.size(); ++i)
    {
        committed[i] = staged[i];
        staged[i].fill(0);
        if (committed[i][kindOffset] == 1)
            ++inUse;
    }
    f.bankCounts[static_cast<size_t>(bank)].store(inUse);
}

// Example: on a single-channel unit list 3 commits bank 2; on a two-channel unit lists 1..4, and
// any list above 6, commit bank 0.
void UnitCabinetLists::commitUnitCabinetList(int list, bool requestFilterPass)
{
    const bool singleChannel = usesSingleChannelLists();
    if (list < 0 || list == 5 || list == 6 || (singleChannel && list > 4))
        return;

    // The committed list is copied under the lock so that the listener, called after the lock is
    // released, gets the state of this one commit.
    std::vector<CabinetEntry> cabinets;
    std::vector<UserImpulseEntry> impulses;
    int bank = 0;
    {
        const std::lock_guard<std::mutex> guard(lock);
        auto& f = singleChannel ? single : dual;
        if (list == 0)
        {
            commitCabinets(f);
            cabinets = f.committedCabinets;
        }
        else
        {
            bank = singleChannel ? list - 1 : 0;
            commitBank(f, bank);
            impulses = f.committedBanks[static_cast<size_t>(bank)];
        }
    }
    // The listener pointer is loaded once, so a concurrent setListener cannot switch listeners
    // between the two calls.
    if (auto* l = listener.load())
    {
        if (list == 0)
            l->unitCabinetsCommitted(cabinets);
        else
            l->unitUserImpulsesCommitted(bank, impulses);
        // Both families: the lists the cabinet filter merged still hold the unit's old
        // cabinets, and on a two-channel unit nothing else would rebuild them after a replace
        // or a factory reset.
        if (requestFilterPass)
            l->filterPassRequested();
    }

    // Raised once the listener has the list: a page built when the unit's lists are all
    // committed finds the cabinet filter holding them, and its pass over them asked for.
    // A two-channel commit with a number above 6 only comes from a malformed report: it commits
    // the bank but raises no list flag.
    if (list < listFlagCount)
        listCommitted[static_cast<size_t>(list)].store(true);
}

// Each list commits without asking for a filter pass of its own. Single-channel units then ask for
// one pass covering all of them, while the two-channel path asks for none here. A type of neither
// family commits nothing.
void UnitCabinetLists::commitUnitCabinetLists()
{
    const DeviceType type = deviceType.load();
    if (UnitFamily::isTwoChannel(type))
    {
        commitUnitCabinetList(0, false);
        commitUnitCabinetList(1, false);
    }
    else if (UnitFamily::isSingleChannel(type))
    {
        for (int list = 0; list <= singleChannelBanks; ++list)
            commitUnitCabinetList(list, false);
        if (auto* l = listener.load())
            l->filterPassRequested();
    }
}

bool UnitCabinetLists::isListCommitted(int list) const noexcept
{
    return list >= 0 && list < listFlagCount && listCommitted[static_cast<size_t>(list)].load();
}

// Only a kind byte of 0 in committed entry 0 gives 0; any other kind gives 3.
int UnitCabinetLists::checkUnitCabinets() const
{
    if (! UnitFamily::hasPages(deviceType.load()))
        return 0;
    return getUnitCabinetByte(0, kindOffset) == 0 ? 0 : 3;
}

// The current family's committed cabinets are scanned under the lock for any entry of kind 1.
int UnitCabinetLists::getUnitCabinetState(bool accountHasCabinets) const
{
    if (UnitFamily::hasPages(deviceType.load()))
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (const auto& entry : family().committedCabinets)
            if (entry[kindOffset] == 1)
                return 3;
    }
    return accountHasCabinets ? 2 : 1;
}

// Both families are cleared, whatever the device type, so a later unit of the other family also
// starts from empty lists. The flags are cleared after the lock is released.
void UnitCabinetLists::reset()
{
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (auto* f : { &single, &dual })
        {
            for (auto& e : f->stagedCabinets) e = emptyStagedCabinet();
            for (auto& e : f->committedCabinets) e.fill(0);
            for (auto& bank : f->stagedBanks)
                for (auto& e : bank) e.fill(0);
            for (auto& bank : f->committedBanks)
                for (auto& e : bank) e.fill(255);
        }
    }
    for (auto& flag : listCommitted)
        flag.store(false);
}
} // namespace zavori
