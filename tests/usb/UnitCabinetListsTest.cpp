/*
 * Exercises UnitCabinetLists through its staging-then-commit cycle: tests write bytes into the
 * staged copy, commit a list by number, then read the committed copy, the counts and the listener
 * calls. A shared fixture binds one atomic device type to the lists, so changing it mid-test
 * changes the slot and bank layout the lists report. A recording listener counts what each commit
 * hands out and how many filter passes were requested. Other tests cover out-of-range reads, the
 * cabinet checks, reset, and when a list is marked committed relative to its listener call.
 */
#include <gtest/gtest.h>

#include "data/DeviceType.h"
#include "usb/UnitCabinetLists.h"

#include <atomic>

using zavori::DeviceType;
using zavori::UnitCabinetLists;

namespace
{
constexpr DeviceType zt515 = DeviceType::zt515, pelka = DeviceType::pelka;

// Records only the shape of each notification: the vector size per cabinet commit, the bank number
// per impulse commit, and a running count of filter-pass requests.
class RecordingListener : public UnitCabinetLists::Listener
{
public:
    void unitCabinetsCommitted(const std::vector<UnitCabinetLists::CabinetEntry>& committed) override
    {
        // The size is the family's full slot count, not the in-use count, since the whole
        // committed list is handed over.
        cabinetCommits.push_back(static_cast<int>(committed.size()));
    }
    void unitUserImpulsesCommitted(int bank, const std::vector<UnitCabinetLists::UserImpulseEntry>&) override
    {
        bankCommits.push_back(bank);
    }
    void filterPassRequested() override { ++filterPasses; }

    std::vector<int> cabinetCommits, bankCommits;
    int filterPasses = 0;
};

// Declaration order matters: deviceType and listener are initialised before lists, which binds to
// deviceType and takes the listener pointer in the constructor body.
struct Lists
{
    explicit Lists(DeviceType type) : deviceType(type) { lists.setListener(&listener); }

    // Writes byte 0 of entries 0, 1, 2, … in order; later entries keep whatever they held.
    void stageCabinetKinds(std::initializer_list<int> kinds)
    {
        int index = 0;
        for (int kind : kinds)
            lists.setStagedCabinetByte(index++, 0, static_cast<std::uint8_t>(kind));
    }
    void stageImpulseKinds(int bank, std::initializer_list<int> kinds)
    {
        int index = 0;
        for (int kind : kinds)
            lists.setStagedUserImpulseByte(bank, index++, 0, static_cast<std::uint8_t>(kind));
    }

    std::atomic<DeviceType> deviceType;
    RecordingListener listener;
    // Holds a reference to deviceType, so assigning l.deviceType later changes the layout the
    // lists use.
    UnitCabinetLists lists { deviceType };
};
} // namespace

TEST(UnitCabinetLists, CommitCountsCabinetsInUseAndEmptiesTheStagingCopy)
{
    Lists l(pelka);
    // Only kind 1 counts as in use here: with 1, 1, 255, 1, 0 the count below is 3, not 4 or 5.
    l.stageCabinetKinds({ 1, 1, 255, 1, 0 });
    l.lists.setStagedCabinetByte(3, 61, 2);
    EXPECT_FALSE(l.lists.isListCommitted(0));

    l.lists.commitUnitCabinetList(0, false);
    EXPECT_EQ(l.lists.getUnitCabinetCount(), 3);
    EXPECT_TRUE(l.lists.isListCommitted(0));
    EXPECT_EQ(l.lists.getUnitCabinetByte(2, 0), 255);
    EXPECT_EQ(l.lists.getUnitCabinetByte(3, 61), 2);
    for (int i = 0; i < UnitCabinetLists::singleChannelCabinetSlots; ++i)
    {
        EXPECT_EQ(l.lists.getStagedCabinetByte(i, 0), 0);
        // A commit leaves staging as reset leaves it: byte 0 is 0 and byte 61 is 8 in every slot.
        EXPECT_EQ(l.lists.getStagedCabinetByte(i, 61), 8);
    }
    EXPECT_EQ(l.listener.cabinetCommits, std::vector<int> { 32 });
    EXPECT_EQ(l.listener.filterPasses, 0);

    // The next transfer reports nothing: everything commits as free.
    l.lists.commitUnitCabinetList(0, true);
    EXPECT_EQ(l.lists.getUnitCabinetCount(), 0);
    // Only a commit whose second argument is true requests a filter pass.
    EXPECT_EQ(l.listener.filterPasses, 1);
}

TEST(UnitCabinetLists, SingleChannelBanksCommitByListNumber)
{
    Lists l(pelka);
    // On a single-channel unit, bank b is committed as list b + 1, so bank 2 belongs to list 3.
    l.stageImpulseKinds(2, { 1, 1, 0, 255 });
    l.lists.commitUnitCabinetList(3, false);
    EXPECT_EQ(l.lists.getUserImpulseCount(2), 2);
    EXPECT_EQ(l.lists.getUserImpulseCount(0), 0);
    EXPECT_EQ(l.lists.getUserImpulseCount(9), 0); // outside 0..3 reads bank 0
    EXPECT_TRUE(l.lists.isListCommitted(3));
    EXPECT_EQ(l.listener.bankCommits, std::vector<int> { 2 });

    // Numbers the family has no list for change nothing.
    for (int list : { 5, 6, 7, -1 })
        l.lists.commitUnitCabinetList(list, true);
    EXPECT_EQ(l.listener.bankCommits.size(), 1u);
    EXPECT_TRUE(l.listener.cabinetCommits.empty());
    EXPECT_EQ(l.listener.filterPasses, 0);
}

TEST(UnitCabinetLists, TwoChannelUnitsHaveFiftyCabinetsAndOneBank)
{
    Lists l(zt515);
    EXPECT_EQ(l.lists.cabinetSlotCount(), 50);
    EXPECT_EQ(l.lists.userImpulseBankCount(), 1);

    // A name using all 58 characters survives the commit whole.
    const juce::String name = juce::String::repeatedString("N", 57) + "Z";
    // Byte 0 marks the entry in use and the name starts at byte 3, so 58 characters fill bytes 3
    // to 60.
    l.lists.setStagedUserImpulseByte(0, 4, 0, 1);
    for (int i = 0; i < 58; ++i)
        l.lists.setStagedUserImpulseByte(0, 4, 3 + i, static_cast<std::uint8_t>(name[i]));
    l.lists.setStagedCabinetByte(49, 0, 1);
    l.lists.setStagedUserImpulseByte(1, 0, 0, 1); // no second bank on this family: dropped

    // A list the unit sent on request asks for a filter pass on this family too: the filter
    // would go on merging the unit's old cabinets.
    l.lists.commitUnitCabinetList(0, true);
    l.lists.commitUnitCabinetList(1, true);
    EXPECT_EQ(l.lists.getUnitCabinetCount(), 1);
    EXPECT_EQ(l.lists.getUserImpulseCount(3), 1); // the one bank whatever bank is asked
    EXPECT_EQ(l.lists.getUserImpulseName(0, 4), name);
    EXPECT_EQ(l.listener.filterPasses, 2);

    // Committing "all lists" takes the cabinets and the bank.
    l.lists.commitUnitCabinetLists();
    EXPECT_EQ(l.listener.cabinetCommits, (std::vector<int> { 50, 50 }));
    EXPECT_EQ(l.listener.bankCommits, (std::vector<int> { 0, 0 }));
}

// A list counts as committed once its listener has it: whoever sees a unit's lists all committed
// finds the cabinet filter holding them, and the pass over them asked for.
TEST(UnitCabinetLists, AListCountsAsCommittedOnceItsListenerHasIt)
{
    struct Watching : UnitCabinetLists::Listener
    {
        void unitCabinetsCommitted(const std::vector<UnitCabinetLists::CabinetEntry>&) override { look(0); }
        void unitUserImpulsesCommitted(int bank, const std::vector<UnitCabinetLists::UserImpulseEntry>&) override
        {
            // Maps the bank back to its list number (bank + 1 on single-channel, always 1 on
            // two-channel), so look() checks the list that is being committed.
            look(lists->usesSingleChannelLists() ? bank + 1 : 1);
        }
        void filterPassRequested() override {}
        // Latches true if any list already reads as committed while its own listener is running;
        // the test expects this never happens.
        void look(int list) { flaggedEarly = flaggedEarly || lists->isListCommitted(list); }

        const UnitCabinetLists* lists = nullptr;
        bool flaggedEarly = false;
    };
    for (const auto type : { pelka, zt515 })
    {
        std::atomic<DeviceType> deviceType { type };
        UnitCabinetLists lists(deviceType);
        Watching listener;
        listener.lists = &lists;
        lists.setListener(&listener);
        // Single-channel units have lists 0 to 4 (cabinets plus four banks); two-channel units
        // have lists 0 and 1. Only the last commit asks for a filter pass.
        const int last = type == pelka ? 4 : 1;
        for (int list = 0; list <= last; ++list)
            lists.commitUnitCabinetList(list, list == last);
        for (int list = 0; list <= last; ++list)
            EXPECT_TRUE(lists.isListCommitted(list)) << list;
        EXPECT_FALSE(listener.flaggedEarly) << static_cast<int>(type);
    }
}

TEST(UnitCabinetLists, ReadsPastTheLastEntryFallBackToEntryZero)
{
    Lists l(pelka);
    l.stageCabinetKinds({ 1 });
    l.lists.setStagedCabinetByte(0, 3, 'A');
    // Entry 40 lies past the 32 single-channel slots, so the write is dropped rather than wrapped
    // onto entry 0.
    l.lists.setStagedCabinetByte(40, 0, 1); // no entry 40: dropped, entry 0 untouched
    l.lists.commitUnitCabinetList(0, false);
    EXPECT_EQ(l.lists.getUnitCabinetByte(40, 0), 1);
    EXPECT_EQ(l.lists.getUnitCabinetName(40), "A");
    EXPECT_EQ(l.lists.getUnitCabinetCount(), 1);
    // A negative index or an offset past the entry's last byte reads as 0, unlike a too-large
    // entry index, which reads entry 0.
    EXPECT_EQ(l.lists.getUnitCabinetByte(-1, 0), 0);
    EXPECT_EQ(l.lists.getUnitCabinetByte(0, 217), 0);
    EXPECT_EQ(l.lists.getUserImpulseByte(4, 0, 0), 0);
}

TEST(UnitCabinetLists, CabinetChecksLookAtTheCommittedList)
{
    Lists l(pelka);
    EXPECT_EQ(l.lists.checkUnitCabinets(), 0);
    // With nothing committed, the state is 1 or 2 depending on the flag; once a list with a free
    // entry 0 is committed, it becomes 3.
    EXPECT_EQ(l.lists.getUnitCabinetState(false), 1);
    EXPECT_EQ(l.lists.getUnitCabinetState(true), 2);

    l.stageCabinetKinds({ 0, 0, 1 });
    l.lists.commitUnitCabinetList(0, false);
    EXPECT_EQ(l.lists.checkUnitCabinets(), 0); // entry 0 is free
    EXPECT_EQ(l.lists.getUnitCabinetState(false), 3);

    l.stageCabinetKinds({ 1 });
    l.lists.commitUnitCabinetList(0, false);
    EXPECT_EQ(l.lists.checkUnitCabinets(), 3);

    // The lists read the bound device type on each call, so this switch takes effect without a new
    // object.
    l.deviceType = zavori::DeviceType::ky626; // a type without cabinet pages
    EXPECT_EQ(l.lists.checkUnitCabinets(), 0);
}

TEST(UnitCabinetLists, ResetEmptiesEveryListButKeepsTheCounts)
{
    Lists l(pelka);
    l.stageCabinetKinds({ 1, 1 });
    l.stageImpulseKinds(0, { 1 });
    l.lists.commitUnitCabinetList(0, false);
    l.lists.commitUnitCabinetList(1, false);
    l.lists.setStagedCabinetByte(5, 0, 1);

    l.lists.reset();
    EXPECT_FALSE(l.lists.isListCommitted(0));
    EXPECT_FALSE(l.lists.isListCommitted(1));
    EXPECT_EQ(l.lists.getUnitCabinetByte(0, 0), 0);
    EXPECT_EQ(l.lists.getStagedCabinetByte(5, 0), 0);
    EXPECT_EQ(l.lists.getStagedCabinetByte(5, 61), 8);
    // After reset, committed user-impulse bytes read 255 across the whole 96-byte entry, while
    // committed cabinet bytes read 0.
    EXPECT_EQ(l.lists.getUserImpulseByte(0, 0, 0), 255);
    EXPECT_EQ(l.lists.getUserImpulseByte(0, 0, 95), 255);
    EXPECT_EQ(l.lists.getStagedUserImpulseByte(0, 0, 0), 0);
    // The in-use counts from the last commits survive reset even though every list reads as
    // uncommitted.
    EXPECT_EQ(l.lists.getUnitCabinetCount(), 2);
    EXPECT_EQ(l.lists.getUserImpulseCount(0), 1);
}
