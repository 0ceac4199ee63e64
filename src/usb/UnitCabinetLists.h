#pragma once

#include "data/DeviceType.h"
#include "data/UnitFamily.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zavori
{
/** The unit's cabinet memory and user-impulse banks as the unit reported them.

    Each list exists twice: the reader writes what the unit sends into a staging copy, byte by
    byte, and a commit (the unit said the list is complete) moves it into the committed copy that
    the pages read. Both unit families' lists exist at once; the device type decides which ones
    an operation uses (types 3 and 4 the single-channel lists, every other type the two-channel
    ones).

    Threads: the reader thread writes staging bytes and commits; the pages read on the
    message thread. One lock guards both copies, so a page never sees half a commit; readers get
    copies, never pointers into the lists. */
class UnitCabinetLists
{
public:
    static constexpr int cabinetEntrySize = 217;
    static constexpr int userImpulseEntrySize = 96;
    static constexpr int singleChannelCabinetSlots = UnitFamily::cabinetSlotsOf(false);
    static constexpr int twoChannelCabinetSlots = UnitFamily::cabinetSlotsOf(true);
    static constexpr int userImpulseSlots = 128;
    static constexpr int singleChannelBanks = UnitFamily::impulseBanksOf(false);
    static constexpr int listFlagCount = 5;

    // Entry layout shared by cabinets and user impulses.
    static constexpr int kindOffset = 0;
    static constexpr int nameOffset = 3;
    static constexpr int nameLength = 58;
    static constexpr int speakerConfigurationOffset = 61;
    static constexpr int instrumentOffset = 63;
    /** An entry whose kind byte is 0 or 255 holds nothing. */
    static constexpr bool isFreeSlotKind(int kind) noexcept { return kind == 0 || kind == 255; }

    using CabinetEntry = std::array<std::uint8_t, cabinetEntrySize>;
    using UserImpulseEntry = std::array<std::uint8_t, userImpulseEntrySize>;

    /** Told about every commit, after the lists are consistent again; called on the thread that
        commits (the reader) without the lists' lock held. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void unitCabinetsCommitted(const std::vector<CabinetEntry>& committed) = 0;
        virtual void unitUserImpulsesCommitted(int bank, const std::vector<UserImpulseEntry>& committed) = 0;
        /** A commit of one list that asks for it (the unit's answer to a request for that
            list) asks for a full pass of the cabinet filter. */
        virtual void filterPassRequested() = 0;
    };

    explicit UnitCabinetLists(const std::atomic<DeviceType>& deviceType);

    void setListener(Listener* newListener) noexcept { listener.store(newListener); }

    bool usesSingleChannelLists() const noexcept;
    int cabinetSlotCount() const noexcept;
    int userImpulseBankCount() const noexcept;

    // Committed copies. An index above the last entry reads entry 0; a negative index, a bank
    // outside the family's banks or an offset outside the entry reads 0 (or an empty entry).
    int getUnitCabinetByte(int index, int offset) const;
    CabinetEntry getUnitCabinetEntry(int index) const;
    juce::String getUnitCabinetName(int index) const;
    int getUnitCabinetCount() const noexcept;

    int getUserImpulseByte(int bank, int index, int offset) const;
    UserImpulseEntry getUserImpulseEntry(int bank, int index) const;
    juce::String getUserImpulseName(int bank, int index) const;
    /** Single-channel: the count of bank (a bank outside 0..3 reads bank 0); two-channel: the
        one bank's count whatever bank is given. */
    int getUserImpulseCount(int bank) const noexcept;

    // Staging copies, written by the reader. Writes outside the family's lists are dropped.
    void setStagedCabinetByte(int index, int offset, std::uint8_t value);
    void setStagedUserImpulseByte(int bank, int index, int offset, std::uint8_t value);
    int getStagedCabinetByte(int index, int offset) const;
    int getStagedUserImpulseByte(int bank, int index, int offset) const;

    /** Commits one list: 0 the cabinets, 1..4 the user-impulse banks 0..3 (two-channel units
        have one bank, which any list number other than 0, 5 and 6 commits). */
    void commitUnitCabinetList(int list, bool requestFilterPass);
    /** Commits every list of the family (the unit reported all lists at once). */
    void commitUnitCabinetLists();

    /** The list has been committed since the last reset, and its listener has had it. */
    bool isListCommitted(int list) const noexcept;

    /** 0 when the application shell should offer to install cabinets (no cabinet in entry 0 or
        a unit type without cabinets), 3 otherwise. */
    int checkUnitCabinets() const;
    /** 3 when the unit holds a cabinet; else 2 when the account owns cabinets, else 1. */
    int getUnitCabinetState(bool accountHasCabinets) const;

    /** Forgets the unit: every list emptied (staging cabinet entries keep the speaker
        configuration code 8, committed user impulses read as free slots 255); the counts stay. */
    void reset();

private:
    struct Family
    {
        std::vector<CabinetEntry> stagedCabinets, committedCabinets;
        std::vector<std::vector<UserImpulseEntry>> stagedBanks, committedBanks;
        std::atomic<int> cabinetCount { 0 };
        std::vector<std::atomic<int>> bankCounts;

        Family(int cabinetSlots, int banks);
    };

    Family& family() noexcept;
    const Family& family() const noexcept;
    static CabinetEntry emptyStagedCabinet();
    void commitCabinets(Family& f);
    void commitBank(Family& f, int bank);

    const std::atomic<DeviceType>& deviceType;
    std::atomic<Listener*> listener { nullptr };
    mutable std::mutex lock;
    Family single { singleChannelCabinetSlots, singleChannelBanks };
    Family dual { twoChannelCabinetSlots, 1 };
    std::array<std::atomic<bool>, listFlagCount> listCommitted {};
};
} // namespace zavori
