/*
 * Checks the cabinet menu that CabinetMenuBuilder makes from a real filter pass, by reducing the
 * menu to text and comparing it with expected strings. The MixedList fixture writes raw unit
 * cabinet and impulse entries, gives the filter one computer cabinet, one store cabinet and an
 * impulse folder, and runs two passes, marking Brit 412 as a favourite between them. input()
 * copies the pass results into a CabinetMenuInput. idOf derives the item id the menu should give
 * each result from its place in the results. The last test builds its input by hand to compare the
 * single-channel and two-channel flow tables.
 */
#include "editors/CabinetMenuBuilder.h"

#include "support/TestSupport.h"
#include "web/FilterThread.h"
#include "widgets/SubMenuComboBox.h"

#include <gtest/gtest.h>

namespace zavori::test
{
namespace
{
/** The menu as text: an entry's name, "*" when ticked, then "#id" or its entries in brackets. */
juce::String describe(const CorvPopupMenu& menu)
{
    // Recursive: a sub-menu's entries are nested in square brackets after its name, and separators
    // are left out.
    juce::StringArray parts;
    for (const auto& item : menu.items)
    {
        if (item.isSeparator)
            continue;
        auto text = item.text + (item.isTicked ? "*" : "");
        if (item.subMenu != nullptr)
            text += "[" + describe(*item.subMenu) + "]";
        else
            text += "#" + juce::String(item.itemID);
        parts.add(text);
    }
    return parts.joinIntoString(", ");
}

struct PassListener : FilterThread::Listener
{
    // Signals from whichever thread reports the end of the pass; runPass waits on this event.
    void filterFinished(FilterThread*) override { done.signal(); }
    juce::WaitableEvent done;
};

/** A single-channel unit with cabinets and impulses, cabinets on the computer and in the store,
    and a folder of impulse files, merged by a real filter. */
struct MixedList : ::testing::Test
{
    void SetUp() override
    {
        // Room for 32 unit cabinet entries, matching the count passed to setUnitCabinets.
        std::vector<juce::uint8> unit(32 * FilterThread::unitCabinetEntrySize);
        auto setCabinet = [&](int slot, const char* name, int size, int type) {
            // Each entry: byte 0 set to 1, the name from byte 3, the size at byte 61 and the type
            // at byte 63.
            auto* e = unit.data() + slot * FilterThread::unitCabinetEntrySize;
            e[0] = 1;
            std::memcpy(e + 3, name, std::strlen(name));
            e[61] = (juce::uint8) size;
            e[63] = (juce::uint8) type;
        };
        setCabinet(0, "Brit 412", 6, 0);  // 4x12 guitar
        setCabinet(1, "Deep 410", 1, 1);  // 4x10 bass
        setCabinet(2, "Tiny 112", 4, 0);  // 1x12 guitar
        // Four banks of userBankSlots entries each; an impulse sits at (bank × userBankSlots +
        // slot) entries from the start.
        std::vector<juce::uint8> banks(4 * FilterThread::userBankSlots * FilterThread::userImpulseEntrySize);
        auto setImpulse = [&](int bank, int slot, const char* name) {
            auto* e = banks.data() + (bank * FilterThread::userBankSlots + slot) * FilterThread::userImpulseEntrySize;
            e[0] = 1;
            std::memcpy(e + 3, name, std::strlen(name));
        };
        setImpulse(0, 0, "Room A");
        setImpulse(2, 5, "Room B");

        CabinetListEntry computer;
        computer.name = "Foo Bar";
        computer.size = 6;
        computer.instrument = 0;
        CabinetListEntry store;
        store.name = "Store Brit";
        // Leaves the numeric size at 0, so the cabSize text "4x12" alone puts this entry under
        // 4x12, next to the computer's size-6 entry.
        store.size = 0;
        store.instrument = 0;
        store.cabSize = "4x12";
        store.productId = 12;

        // One file at the top of the folder and one in a sub-folder; the menu shows the sub-folder
        // as an empty branch that fills when it opens.
        for (auto* path : { "Take.wav", "sub/Far.wav" })
            folder.file("impulses").getChildFile(path).create();

        filter.setSingleChannelDevice(true);
        filter.setImpulseFolder(folder.file("impulses"));
        for (int i = 0; i < 3; ++i)
        {
            filter.setTypeFilter(i, true);
            filter.setLocationFilter(i, true);
        }
        ASSERT_TRUE(filter.setUnitCabinets(unit.data(), 32));
        ASSERT_TRUE(filter.setCabinetFileList({ computer }));
        ASSERT_TRUE(filter.setOnlineCabinets({ store }));
        // The whole bank buffer is passed each time, with the bank index telling which part to
        // take.
        for (int b = 0; b < 4; ++b)
            ASSERT_TRUE(filter.setUnitUserImpulses(banks.data(), b));
        runPass(0);
        auto brit = entry("Brit 412");
        // Marked as a favourite between the passes, so the second pass lists Brit 412 among the
        // favourite results.
        filter.toggleFavourite(brit);
        runPass(1);
    }

    void runPass(int mode)
    {
        PassListener listener;
        // Registered before the pass starts so its end cannot be missed, and removed before the
        // local listener goes away. The thread must also exit before the next pass or the next
        // check.
        filter.addListener(&listener);
        filter.startFiltering(mode);
        ASSERT_TRUE(listener.done.wait(10000));
        filter.removeListener(&listener);
        ASSERT_TRUE(filter.waitForThreadToExit(10000));
    }

    CabinetDescription entry(const juce::String& name)
    {
        for (const auto& e : filter.getAllEntries())
            if (e.name == name)
                return e;
        // Records the missing name as a failure but goes on with an empty description.
        ADD_FAILURE() << name;
        return {};
    }

    CabinetMenuInput input(const CabinetDescription& current)
    {
        CabinetMenuInput in;
        in.results = filter.getResults();
        in.favouriteResults = filter.getFavouriteResults();
        in.categories = filter.getSpeakerConfigs();
        for (const auto& f : filter.getUserFileResults())
            in.userImpulsePaths.add(f.getFullPathName());
        in.userImpulseFolder = folder.file("impulses");
        in.current = current;
        return in;
    }

    /** The id the menu gives an entry. */
    juce::String idOf(const juce::String& name, int location)
    {
        const auto results = filter.getResults();
        for (int k = 0; k < results.size(); ++k)
            if (results[k].name == name && results[k].location == location)
                return "#" + juce::String(k + 1);
        return "#?";
    }

    TemporaryFolder folder;
    FilterThread filter { -1 };
    CabinetMenuBuilder builder { pelkaFlowTable() };
};
} // namespace

TEST_F(MixedList, EveryTypeAndLocationHasItsBranchAndAFavouriteIsTickedOnlyThere)
{
    auto current = entry("Brit 412");
    current.favourite = true;
    const auto result = builder.build(input(current), nullptr);
    // The favourite copy gets the next id after every result: with n results it is n + 1.
    const int n = filter.getResults().size();

    // Bass has one speaker configuration: it opens on its cabinets directly. Folder sub-menus
    // fill themselves when they open.
    EXPECT_EQ(describe(result.menu),
              "Guitar[1x12[Tiny 112" + idOf("Tiny 112", 0) + "], 4x12[Store Brit" + idOf("Store Brit", 2) + ", Foo Bar"
                  + idOf("Foo Bar", 1) + ", Brit 412" + idOf("Brit 412", 0) + "]], "
              + "Bass[Deep 410" + idOf("Deep 410", 0) + "], "
              + "User[Corvane[Bank 0[Room A" + idOf("Room A", 0) + "], Bank 2[Room B" + idOf("Room B", 0) + "]], "
              + "Computer[Select directory...#5000, sub[], Take#1]], "
              + "Favorites*[Brit 412*#" + juce::String(n + 1) + "]");
    // The current cabinet is a favourite, so the ticked and selected item is its copy under
    // Favorites, which is also the last item the builder lists.
    EXPECT_EQ(result.selectedId, n + 1);
    ASSERT_EQ((int) result.items.size(), n + 1);
    EXPECT_EQ(result.items.back().text, "Brit 412");
}

TEST_F(MixedList, SearchAndFiltersNarrowTheMenuAndSingleBranchesOpenDirectly)
{
    // A search matches words anywhere, letter case ignored: only the guitar 4x12 cabinets stay,
    // so the menu opens on them.
    filter.setSearchText("brit");
    runPass(1);
    auto current = entry("Foo Bar");
    auto result = builder.build(input(current), nullptr);
    // The current cabinet's type stays ticked; the computer's impulse menu always offers its
    // folder choice.
    EXPECT_EQ(describe(result.menu), "Guitar*[Store Brit" + idOf("Store Brit", 2) + ", Brit 412" + idOf("Brit 412", 0)
                                         + "], User[Select directory...#5000], Favorites[Brit 412#3]");
    EXPECT_EQ(result.selectedId, 0); // the current cabinet is not among them

    filter.setSearchText({});
    filter.setTypeFilter(cabinetTypeGuitar, false);
    filter.setTypeFilter(cabinetTypeUserImpulse, false);
    runPass(1);
    current = entry("Deep 410");
    auto in = input(current);
    // With only Bass left, both the type branch and its one speaker configuration collapse, and
    // the menu holds the cabinet itself.
    in.typeFilters = { false, true, false };
    result = builder.build(in, nullptr);
    EXPECT_EQ(describe(result.menu), "Deep 410*" + idOf("Deep 410", 0));
    EXPECT_EQ(result.selectedId, 1);

    // Only the computer's user impulses: the folder menu, never collapsed.
    filter.setTypeFilter(cabinetTypeBass, false);
    filter.setTypeFilter(cabinetTypeUserImpulse, true);
    filter.setLocationFilter(locationUnit, false);
    runPass(1);
    in = input(entry("Room A"));
    in.typeFilters = { false, false, true };
    in.locationFilters = { false, true };
    result = builder.build(in, nullptr);
    EXPECT_EQ(describe(result.menu), "Select directory...#5000, sub[], Take#1");
    // The path is given with different letter case from the file on disk and still finds Far.wav's
    // id.
    EXPECT_EQ("#" + juce::String(CabinetMenuBuilder::findItemIdForFile(filter.getResults(), folder.file("impulses/SUB/far.wav"))),
              idOf("Far.wav", 1));
    // A file outside the results gives -1.
    EXPECT_EQ(CabinetMenuBuilder::findItemIdForFile(filter.getResults(), folder.file("elsewhere.wav")), -1);
}

TEST_F(MixedList, TheComboBoxShowsTheTickedEntryOrTheCurrentName)
{
    SubMenuComboBox box("Cab Box");
    auto current = entry("Room B");
    builder.refresh(box, input(current));
    EXPECT_EQ(box.getText(), "Room B");
    // The box selects the same id the menu gives Room B.
    EXPECT_EQ(box.getSelectedId(), idOf("Room B", 0).substring(1).getIntValue());

    current.name = {};
    builder.refresh(box, input(current));
    // With no current name the box shows the not-found text instead.
    EXPECT_EQ(box.getText(), CabinetMenuBuilder::impulseNotFoundText);

    // A pass being stopped: the box keeps its menu, without items.
    builder.refresh(box, input(entry("Foo Bar")), [] { return true; });
    EXPECT_EQ(box.getNumItems(), 0);
}

TEST(CabinetMenuBuilder, UnitImpulsesGoByBankOnlyWhereTheUnitHasSeveral)
{
    CabinetMenuInput in;
    in.categories = { "4x12" };
    in.locationFilters = { true, false };
    for (int bank : { 0, 1 })
    {
        CabinetDescription impulse;
        impulse.name = bank == 0 ? "Room" : "Hall";
        impulse.type = cabinetTypeUserImpulse;
        impulse.location = locationUnit;
        impulse.userBank = bank;
        in.results.add(impulse);
    }
    in.current = in.results[0];

    // The same input through the single-channel and the two-channel flow tables: the first groups
    // unit impulses by bank, the second lists them without a bank level.
    CabinetMenuBuilder single(pelkaFlowTable()), dual(ztFlowTable());
    EXPECT_EQ(describe(single.build(in, nullptr).menu), "Bank 0*[Room*#1], Bank 1[Hall#2]");
    EXPECT_EQ(describe(dual.build(in, nullptr).menu), "Room*#1, Hall#2");
}

} // namespace zavori::test
