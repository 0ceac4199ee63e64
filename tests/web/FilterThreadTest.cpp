#include <gtest/gtest.h>

#include "support/NamesOf.h"
#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"
#include "web/FilterThread.h"

#include <atomic>
#include <thread>
#include <vector>

using zavori::CabinetDescription;
using zavori::CabinetListEntry;
using zavori::FilterThread;
using zavori::cabinetTypeBass;
using zavori::cabinetTypeGuitar;
using zavori::cabinetTypeUserImpulse;
using zavori::locationComputer;
using zavori::locationOnline;
using zavori::locationUnit;
using zavori::test::namesOf;

namespace
{
constexpr int waitMs = 10000;

struct UnitTable
{
    explicit UnitTable(int slots) : bytes(static_cast<size_t>(slots) * FilterThread::unitCabinetEntrySize) {}

    void set(int slot, juce::uint8 status, const char* name, juce::uint8 size, juce::uint8 type)
    {
        auto* e = bytes.data() + static_cast<size_t>(slot) * FilterThread::unitCabinetEntrySize;
        e[0] = status;
        std::memcpy(e + 3, name, std::strlen(name));
        e[61] = size;
        e[63] = type;
    }

    std::vector<juce::uint8> bytes;
};

struct UserBanks
{
    UserBanks() : bytes(4 * FilterThread::userBankSlots * FilterThread::userImpulseEntrySize) {}

    void set(int bank, int slot, juce::uint8 status, const char* name)
    {
        auto* e = bytes.data() + (static_cast<size_t>(bank) * FilterThread::userBankSlots + static_cast<size_t>(slot)) * FilterThread::userImpulseEntrySize;
        e[0] = status;
        std::memcpy(e + 3, name, std::strlen(name));
    }

    std::vector<juce::uint8> bytes;
};

CabinetListEntry record(const char* name, int size, int instrument, const char* storeSize = "", int id = -1)
{
    CabinetListEntry r;
    r.name = name;
    r.size = size;
    r.instrument = instrument;
    r.cabSize = storeSize;
    r.productId = id;
    return r;
}

struct CountingListener : FilterThread::Listener
{
    void filterFinished(FilterThread*) override
    {
        ++calls;
        finished.signal();
    }
    std::atomic<int> calls { 0 };
    juce::WaitableEvent finished;
};

/** Runs a full pass and waits for its end. */
void runPass(FilterThread& filter, int mode = 0)
{
    CountingListener listener;
    filter.addListener(&listener);
    filter.startFiltering(mode);
    ASSERT_TRUE(listener.finished.wait(waitMs));
    filter.removeListener(&listener);
    ASSERT_TRUE(filter.waitForThreadToExit(waitMs));
    ASSERT_EQ(filter.passState.load(), FilterThread::passEnded);
}

juce::Image solidImage(int w, int h)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    image.clear(image.getBounds(), juce::Colours::red);
    return image;
}

/** A unit, a computer and a store with overlapping cabinets, and an impulse folder. */
struct Sources
{
    zavori::test::TemporaryFolder tmp;
    juce::File dataFolder = tmp.file("data");
    juce::File impulses = tmp.file("impulses");
    UnitTable unit { 32 };
    UserBanks banks;
    juce::Array<CabinetListEntry> computer, store;

    Sources()
    {
        unit.set(0, 1, "Brit", 6, 0);            // 4x12, also on the computer and in the store
        unit.set(1, 0, "Ghost", 6, 0);           // empty slots
        unit.set(2, 255, "Ghost2", 6, 0);
        unit.set(3, 7, "Comp+Unit", 6, 0);       // also on the computer
        unit.set(4, 1, "UnitOnly", 30, 1);       // no known configuration
        unit.set(5, 1, "../evil", 20, 0);        // a name that is no file name

        computer.add(record("Brit", 6, 0));
        computer.add(record("Comp+Unit", 6, 0));
        computer.add(record("CompOnly", 5, 1));
        computer.add(record("BadSize", 99, 0));
        store.add(record("StoreOnly", 0, 1, "Custom 3x11", 12));
        store.add(record("Brit", 6, 0, "4x12", 11));

        banks.set(0, 0, 1, "Room A");
        banks.set(0, 1, 1, "");                  // occupied but nameless: no entry
        banks.set(0, 2, 0, "Unused");
        banks.set(2, 5, 1, "Room B");

        dataFolder.createDirectory();
        juce::FileOutputStream png(dataFolder.getChildFile("UnitOnlyC"));
        juce::PNGImageFormat().writeImageToStream(solidImage(5, 4), png);
        png.flush();
        tmp.file("evilC").replaceWithText("a picture outside the data folder");

        for (auto* path : { "a.WAV", "b.aiff", "c.tur", "dtur", "sub/e.wav", "notes.txt", ".hidden.wav", ".cache/f.wav" })
            impulses.getChildFile(path).create();
    }

    void feed(FilterThread& filter, bool singleChannel = true)
    {
        filter.setSingleChannelDevice(singleChannel);
        filter.setCabinetDataFolder(dataFolder);
        filter.setImpulseFolder(impulses);
        filter.setDefaultPictures(solidImage(2, 2), solidImage(3, 3));
        ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 32));
        ASSERT_TRUE(filter.setCabinetFileList(computer));
        ASSERT_TRUE(filter.setOnlineCabinets(store));
        for (int b = 0; b < 4; ++b)
            ASSERT_TRUE(filter.setUnitUserImpulses(banks.bytes.data(), b));
    }
};
} // namespace

TEST(FilterSources, UnitTableAndSpeakerConfigurations)
{
    Sources s;
    FilterThread filter(-1);
    filter.setSingleChannelDevice(true);
    EXPECT_TRUE(filter.getSpeakerConfigs().isEmpty());
    ASSERT_TRUE(filter.setUnitCabinets(s.unit.bytes.data(), 32));

    EXPECT_EQ(filter.unitNames, juce::StringArray({ "Brit", "Comp+Unit", "UnitOnly", "../evil" }));
    ASSERT_EQ(filter.unitCabinets.size(), 4);
    EXPECT_EQ(namesOf(filter.unitCabinets), juce::StringArray({ "../evil", "Brit", "Comp+Unit", "UnitOnly" }));
    EXPECT_EQ(filter.unitCabinets[2].index, 3);                // keeps its slot
    EXPECT_EQ(filter.unitCabinets[3].sizeIndex, 22);           // byte 30
    EXPECT_EQ(filter.unitCabinets[3].sizeName, " -- ");
    EXPECT_EQ(filter.unitCabinets[3].type, cabinetTypeBass);
    EXPECT_TRUE(filter.unitCabinetsReceived);

    const auto configs = filter.getSpeakerConfigs();
    ASSERT_EQ(configs.size(), 23);
    EXPECT_EQ(configs.joinIntoString(","),
              " -- ,1x10,1x12,1x15,1x18,1x6,1x8,2x10,2x12,2x15,2x18,2x6,2x8,4x10,4x12,4x15,4x6,4x8,6x10,8x10,9x10,ERR,Mixed");

    // Store size texts: a built-in one adds nothing, a new one is added once and kept in order.
    auto store = s.store;
    store.add(record("Other", 0, 1, "Custom 3x11", 13));
    ASSERT_TRUE(filter.setOnlineCabinets(store));
    EXPECT_EQ(filter.getSpeakerConfigs().size(), 24);
    EXPECT_EQ(filter.getSpeakerConfigs()[21], "Custom 3x11");
    EXPECT_EQ(namesOf(filter.onlineCabinets), juce::StringArray({ "Brit", "Other", "StoreOnly" }));
    EXPECT_EQ(filter.onlineNames, juce::StringArray({ "StoreOnly", "Brit", "Other" }));
    EXPECT_TRUE(filter.onlineCabinetsReceived);
}

TEST(FilterSources, UserBanksByUnitKind)
{
    UserBanks banks;
    banks.set(0, 0, 1, "Caf\xe9");                             // Latin-1 on single-channel units
    banks.set(0, 1, 1, "Caf\xc3\xa9");                         // UTF-8 on two-channel units

    FilterThread single(-1);
    single.setSingleChannelDevice(true);
    ASSERT_TRUE(single.setUnitUserImpulses(banks.bytes.data(), 0));
    EXPECT_FALSE(single.areUserBanksReceived());
    for (int b = 1; b < 4; ++b)
        ASSERT_TRUE(single.setUnitUserImpulses(banks.bytes.data(), b));
    EXPECT_TRUE(single.areUserBanksReceived());
    EXPECT_EQ(single.userBanks[0][0].name, juce::String::fromUTF8("Caf\xc3\xa9"));
    EXPECT_EQ(single.userBanks[0][0].type, cabinetTypeUserImpulse);

    FilterThread dual(-1);
    ASSERT_TRUE(dual.setUnitUserImpulses(banks.bytes.data(), 0));
    EXPECT_TRUE(dual.areUserBanksReceived());
    for (auto& f : dual.userBanksReceived)
        EXPECT_TRUE(f.load());
    EXPECT_EQ(dual.userBanks[0][1].name, juce::String::fromUTF8("Caf\xc3\xa9"));
    EXPECT_EQ(dual.userBanks[0][0].name, juce::String::fromUTF8("Caf\xc3\xa9")); // not UTF-8: read as Latin-1
    EXPECT_FALSE(dual.setUnitUserImpulses(banks.bytes.data(), 4));
}

TEST(FilterPass, MergesTheThreeSourcesIntoOneListInItsOrder)
{
    Sources s;
    FilterThread filter(-1);
    s.feed(filter);
    runPass(filter);

    const auto all = filter.getAllEntries();
    EXPECT_EQ(namesOf(all).joinIntoString("|"),
              "BadSize|../evil|Brit|Comp+Unit|UnitOnly|CompOnly|StoreOnly"
              "|Room A|Room B|a.WAV|b.aiff|c.tur|dtur|e.wav");
    ASSERT_EQ(filter.getCabinetCount(), 7);
    for (int i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].listIndex, i);

    const auto& brit = all.getReference(2);                   // store, computer and unit: one entry
    EXPECT_EQ(brit.storeId, 11);
    EXPECT_EQ(brit.location, locationUnit);
    EXPECT_EQ(brit.index, 0);
    EXPECT_EQ(brit.computerIndex, 0);
    EXPECT_EQ(brit.sizeName, "4x12");
    EXPECT_EQ(filter.getSpeakerConfigs()[brit.sizeIndex], "4x12");
    EXPECT_EQ(brit.picture.getWidth(), 2);                    // the default cabinet picture

    const auto& compUnit = all.getReference(3);               // computer and unit
    EXPECT_EQ(compUnit.location, locationUnit);
    EXPECT_EQ(compUnit.index, 1);
    EXPECT_EQ(compUnit.computerIndex, 1);
    EXPECT_EQ(compUnit.storeId, -1);

    EXPECT_EQ(all[0].sizeName, " -- ");                        // "Size" 99
    EXPECT_EQ(all[0].location, locationComputer);
    EXPECT_EQ(all[5].location, locationComputer);
    EXPECT_EQ(all[6].location, locationOnline);

    const auto& unitOnly = all.getReference(4);
    EXPECT_EQ(unitOnly.description, "You must be logged to a Quorle Account to get Quorle cabinet descriptions.");
    EXPECT_EQ(unitOnly.picture.getWidth(), 5);                // "UnitOnlyC" in the data folder
    EXPECT_EQ(all[1].picture.getWidth(), 3);                  // "../evil" is not looked up

    EXPECT_EQ(all[7].userBank, 0);
    EXPECT_EQ(all[7].index, 0);
    EXPECT_EQ(all[8].userBank, 2);
    EXPECT_EQ(all[8].index, 0);                               // position in the bank's list
    EXPECT_EQ(all[9].location, locationComputer);
    EXPECT_EQ(all[9].userPath, s.impulses.getChildFile("a.WAV"));
    EXPECT_EQ(all[13].index, 4);

    // No unit list yet and so no configuration list: only user impulses.
    FilterThread early(-1);
    early.setImpulseFolder(s.impulses);
    ASSERT_TRUE(early.setCabinetFileList(s.computer));
    runPass(early);
    EXPECT_EQ(early.getCabinetCount(), 0);
    EXPECT_EQ(early.getAllEntries().size(), 5);

    // Guest mode drops the computer's and the store's cabinets.
    filter.setGuestMode(true);
    runPass(filter);
    EXPECT_EQ(namesOf(filter.getAllEntries()).joinIntoString("|").upToFirstOccurrenceOf("|Room", false, false),
              "../evil|Brit|Comp+Unit|UnitOnly");
    EXPECT_TRUE(filter.computerNames.isEmpty());
}

TEST(FilterPass, ANameListedTwiceStandsAtItsFirstPlace)
{
    UnitTable unit { 32 };
    unit.set(0, 1, "Other", 6, 0);
    unit.set(2, 1, "Twin", 6, 0);
    unit.set(5, 1, "Twin", 6, 0);
    juce::Array<CabinetListEntry> computer, store;
    computer.add(record("Twin", 6, 0));
    computer.add(record("Twin", 6, 0));
    store.add(record("Shared", 6, 0, "4x12", 3));
    computer.add(record("Shared", 6, 0));

    FilterThread filter(-1);
    ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 32));
    ASSERT_TRUE(filter.setCabinetFileList(computer));
    ASSERT_TRUE(filter.setOnlineCabinets(store));
    runPass(filter);

    const auto all = filter.getAllEntries();
    ASSERT_EQ(namesOf(all).joinIntoString("|"), "Shared|Twin|Twin|Other"); // store, computer, unit
    EXPECT_EQ(all[0].computerIndex, 2);
    for (int i : { 1, 2 })
    {
        EXPECT_EQ(all[i].index, 1);         // the first "Twin" of the unit's names
        EXPECT_EQ(all[i].computerIndex, 0); // the first "Twin" of the computer's
    }
}

// The unit's list comes again after the store's (a cabinet replaced in the unit, a reset): the
// store's own size texts stay in the configuration list, so the store's cabinets of those sizes,
// and the computer's and the unit's cabinets of their names, stay in the merge.
TEST(FilterPass, StoreSizeTextsOutliveANewUnitList)
{
    UnitTable unit { 32 };
    unit.set(0, 1, "Open Back", 22, 0);
    juce::Array<CabinetListEntry> computer, store;
    for (auto* name : { "Tube Room", "Open Back", "Brit" })
        computer.add(record(name, 6, 0));
    store.add(record("Tube Room", 4, 0, "", 150));
    store.add(record("Open Back", 4, 0, "", 149));
    store.add(record("Odd", 4, 1, "Custom 3x11", 12));
    store.add(record("Brit", 6, 0, "4x12", 11));

    for (const bool unitListBefore : { true, false })
    {
        FilterThread filter(-1);
        if (unitListBefore)
        {
            ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 32));
        }
        ASSERT_TRUE(filter.setCabinetFileList(computer));
        ASSERT_TRUE(filter.setOnlineCabinets(store));
        ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 32));
        runPass(filter);

        const auto configs = filter.getSpeakerConfigs();
        EXPECT_EQ(configs.size(), 24) << configs.joinIntoString(",");
        EXPECT_TRUE(configs.contains("Custom 3x11"));
        auto names = namesOf(filter.getAllEntries());
        names.sort(true);
        EXPECT_EQ(names.joinIntoString("|"), "Brit|Odd|Open Back|Tube Room") << unitListBefore;
        const auto all = filter.getAllEntries();
        for (const auto& e : all)
            EXPECT_EQ(configs[e.sizeIndex], e.sizeName) << e.name;
    }
}

// A store list that brings a new size text changes the list of speaker configurations at once,
// the entries only at the next full pass: a filtering pass meanwhile finds each cabinet by its
// own size still, and the results come with the list their sizes index.
TEST(FilterPass, ANewStoreSizeTextShiftsNoSizeBeforeTheNextFullPass)
{
    UnitTable unit { 32 };
    unit.set(0, 1, "Crate", 6, 0);
    juce::Array<CabinetListEntry> computer;
    computer.add(record("Foo Bar", 6, 0));                     // 4x12
    computer.add(record("Blue Note", 5, 0));                   // 2x12
    FilterThread filter(-1);
    ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 32));
    ASSERT_TRUE(filter.setCabinetFileList(computer));
    runPass(filter);

    juce::Array<CabinetListEntry> store;
    store.add(record("Odd Box", 4, 0, "3x12", 150));           // before "4x12"
    ASSERT_TRUE(filter.setOnlineCabinets(store));
    ASSERT_LT(filter.getSpeakerConfigs().indexOf("3x12"), filter.getSpeakerConfigs().indexOf("4x12"));
    filter.setSearchText("4x12");
    runPass(filter, FilterThread::filterPass);
    EXPECT_EQ(namesOf(filter.getResults()).joinIntoString("|"), "Foo Bar|Crate");

    filter.setSearchText({});
    runPass(filter, FilterThread::filterPass);
    const auto configs = filter.getResultsSpeakerConfigs();
    for (const auto& e : filter.getResults())
        EXPECT_EQ(configs[e.sizeIndex], e.sizeName) << e.name;

    // The next full pass takes the new list in, the store's cabinet with it.
    runPass(filter);
    EXPECT_EQ(filter.getResultsSpeakerConfigs(), filter.getSpeakerConfigs());
    EXPECT_TRUE(namesOf(filter.getResults()).contains("Odd Box"));
}

// A store cabinet whose size text shows nothing stands where the unit's cabinets of no known
// configuration stand, under the unit's text for them: the menus grouped by size would show an
// entry without a label. A store cabinet the unit holds too is the same size in both.
TEST(FilterPass, AStoreCabinetWithoutASizeTextStandsWithTheUnitsCabinetsOfNoSize)
{
    for (const char* text : { "", " ", "\t \n" })
    {
        SCOPED_TRACE("\"" + juce::String(text) + "\"");
        UnitTable unit { 32 };
        unit.set(0, 1, "Open Back", 22, 0);
        unit.set(1, 1, "Acoustic", 30, 0);
        juce::Array<CabinetListEntry> store;
        store.add(record("Open Back", 22, 0, text, 149));
        store.add(record("Tube Room", 22, 0, text, 150));
        store.add(record("Mixed Bass", 10, 1, "Mixed", 151));
        FilterThread filter(-1);
        ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 32));
        ASSERT_TRUE(filter.setCabinetFileList({}));
        ASSERT_TRUE(filter.setOnlineCabinets(store));
        runPass(filter);

        const auto configs = filter.getSpeakerConfigs();
        EXPECT_EQ(configs.size(), 23) << configs.joinIntoString(",");
        for (const auto& config : configs)
            EXPECT_TRUE(config.containsNonWhitespaceChars()) << configs.joinIntoString(",");
        juce::StringArray sizes;
        for (const auto& e : filter.getAllEntries())
        {
            EXPECT_EQ(configs[e.sizeIndex], e.sizeName) << e.name;
            sizes.add(e.name + ":" + e.sizeName);
        }
        EXPECT_EQ(sizes.joinIntoString("|"), "Open Back: -- |Tube Room: -- |Acoustic: -- |Mixed Bass:Mixed");
    }
}

TEST(FilterPass, SearchWords)
{
    FilterThread filter(-1);
    UnitTable unit(1);
    ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 1)); // fills the configuration list
    const int size4x12 = filter.getSpeakerConfigs().indexOf("4x12");

    auto cabinet = [&](const char* name, int type, int location)
    {
        CabinetDescription d;
        d.name = name;
        d.isCabinet = true;
        d.type = type;
        d.location = location;
        d.sizeIndex = size4x12;
        return d;
    };
    auto impulse = [](const char* name, int location, int bank)
    {
        CabinetDescription d;
        d.name = name;
        d.type = cabinetTypeUserImpulse;
        d.location = location;
        d.userBank = bank;
        return d;
    };

    const auto bass = cabinet("Fridge", 1, 0);
    auto guitar = cabinet("Brit", 0, 1);
    guitar.description = "British voiced";
    auto modelled = cabinet("Sim", 0, 2);
    modelled.description = "Computer-modelled";
    modelled.microphones.add("SM57");
    modelled.categories.add("Vintage");
    modelled.studio = "Abbey";
    const auto onComputer = impulse("hall.wav", 1, -1);
    const auto bank2 = impulse("Room", 0, 2);
    const auto bank1 = impulse("Room", 0, 1);
    const auto twoBlanks = impulse("My  IR", 0, 0);

    struct Case { const char* text; const CabinetDescription* entry; bool singleChannel; bool expected; };
    const Case cases[] = {
        { "4x12 Bass", &bass, true, true },
        { "4x12 Bass", &guitar, true, false },
        { "COMPUTER", &onComputer, true, true },
        { "COMPUTER", &guitar, true, false },       // a cabinet is not found by its location
        { "COMPUTER", &modelled, true, true },      // ... only by its own texts
        { "COMPUTER", &bank2, true, false },
        { "bank 2", &bank2, true, true },
        { "bank 2", &bank1, true, false },
        { "bank 2", &bank2, false, false },         // two-channel units have no bank names
        { "  ", &twoBlanks, true, true },           // blanks only: that run of blanks
        { "  ", &guitar, true, false },
        { "", &bass, true, true },
        { " brit  VOICED ", &guitar, true, true },  // trimmed; two blanks make an empty word
        { "sm57 vintage abbey", &modelled, true, true },
        { "user corvane", &bank1, true, true },
        { "guitar", &bass, true, false },
    };
    for (const auto& c : cases)
    {
        filter.setSingleChannelDevice(c.singleChannel);
        EXPECT_EQ(filter.matchesSearch(*c.entry, c.text), c.expected)
            << "\"" << c.text << "\" on " << c.entry->name << (c.singleChannel ? " (single)" : " (two-channel)");
    }
}

TEST(FilterPass, FilteringFillsTheResultLists)
{
    Sources s;
    FilterThread filter(-1);
    s.feed(filter);
    runPass(filter);

    filter.setSearchText("wav");
    runPass(filter, 1);
    EXPECT_EQ(namesOf(filter.getResults()), juce::StringArray({ "a.WAV", "e.wav" }));
    EXPECT_EQ(filter.getUserFileResults(), juce::Array<juce::File>({ s.impulses.getChildFile("a.WAV"), s.impulses.getChildFile("sub/e.wav") }));
    EXPECT_TRUE(filter.getCabinetResults().isEmpty());

    filter.setSearchText("room");
    runPass(filter, 1);
    EXPECT_EQ(namesOf(filter.getResults()), juce::StringArray({ "Room A", "Room B" }));
    EXPECT_TRUE(filter.getUserFileResults().isEmpty());       // unit impulses are no files

    filter.setSearchText({});
    filter.setTypeFilter(cabinetTypeUserImpulse, false);
    filter.setTypeFilter(cabinetTypeBass, false);
    filter.setLocationFilter(locationComputer, false);
    runPass(filter, 1);
    EXPECT_EQ(namesOf(filter.getCabinetResults()), juce::StringArray({ "../evil", "Brit", "Comp+Unit" }));
    EXPECT_EQ(filter.getResults().size(), 3);

    auto entry = filter.getResults()[1];
    filter.toggleFavourite(entry);
    runPass(filter, 1);
    EXPECT_EQ(namesOf(filter.getFavouriteResults()), juce::StringArray({ "Brit" }));
    filter.setShowFavourites(false);
    runPass(filter, 1);
    EXPECT_TRUE(filter.getFavouriteResults().isEmpty());
}

// A page that browses cabinets only keeps the user impulses out of the results without touching
// their type filter, the player's "User" toggle; once it lets them back, the toggle decides again.
TEST(FilterPass, CabinetsOnlyLeavesTheUserTypeFilterAsThePlayerSetIt)
{
    Sources s;
    FilterThread filter(-1);
    s.feed(filter);
    runPass(filter);
    const auto everything = filter.getResults().size();
    const auto cabinets = filter.getCabinetResults().size();
    ASSERT_GT(everything, cabinets);

    for (const bool userTicked : { true, false })
    {
        SCOPED_TRACE(userTicked ? "User ticked" : "User unticked");
        filter.setTypeFilter(cabinetTypeUserImpulse, userTicked);
        filter.setCabinetsOnly(true);
        runPass(filter, 1);
        EXPECT_EQ(filter.getResults().size(), cabinets);
        EXPECT_TRUE(filter.getUserFileResults().isEmpty());
        EXPECT_EQ(filter.getTypeFilter(cabinetTypeUserImpulse), userTicked);

        filter.setCabinetsOnly(false);
        runPass(filter, 1);
        EXPECT_EQ(filter.getResults().size(), userTicked ? everything : cabinets);
    }
}

TEST(FilterFavourites, ToggleAddsAndRemovesAndMarksTheMergedEntry)
{
    Sources s;
    FilterThread filter(-1);
    s.feed(filter);
    runPass(filter);

    auto brit = filter.getAllEntries()[2];
    EXPECT_FALSE(filter.toggleFavourite(brit));
    EXPECT_TRUE(brit.favourite);
    EXPECT_TRUE(filter.getAllEntries()[2].favourite);
    EXPECT_EQ(filter.getFavourites().size(), 1);
    EXPECT_TRUE(filter.toggleFavourite(brit));
    EXPECT_FALSE(filter.getAllEntries()[2].favourite);
    EXPECT_TRUE(filter.getFavourites().isEmpty());

    // An index outside the merged list: logged, the favourites change, the list does not.
    zavori::test::ScopedLogCapture log;
    auto stray = brit;
    stray.listIndex = filter.getAllEntries().size();
    EXPECT_FALSE(filter.toggleFavourite(stray));
    EXPECT_EQ(log.lines(), juce::StringArray({ "FilterThread Err 05 Arg = 14" }));
    EXPECT_EQ(filter.getFavourites().size(), 1);
    for (const auto& e : filter.getAllEntries())
        EXPECT_FALSE(e.favourite);
}

TEST(FilterFavourites, SameNamedUserImpulsesElsewhereAreOtherImpulses)
{
    FilterThread filter(-1);
    auto impulse = [](int bank, const char* path)
    {
        CabinetDescription d;
        d.name = "ir.wav";
        d.type = cabinetTypeUserImpulse;
        d.userBank = bank;
        d.location = bank >= 0 ? 0 : 1;
        d.userPath = path != nullptr ? juce::File(path) : juce::File();
        return d;
    };
    auto inA = impulse(-1, "/irs/a/ir.wav");
    auto inB = impulse(-1, "/irs/b/ir.wav");
    auto bank0 = impulse(0, nullptr);
    auto bank1 = impulse(1, nullptr);
    auto inAOtherCase = impulse(-1, "/IRS/A/ir.wav");

    zavori::test::ScopedLogCapture quiet; // the entries are not in a merged list
    for (auto* e : { &inA, &inB, &bank0, &bank1 })
        EXPECT_FALSE(filter.toggleFavourite(*e)) << e->userPath.getFullPathName() << " bank " << e->userBank;
    EXPECT_EQ(filter.getFavourites().size(), 4);

    EXPECT_TRUE(filter.toggleFavourite(bank1));
    EXPECT_TRUE(filter.toggleFavourite(inAOtherCase));        // paths compare ignoring case
    const auto left = filter.getFavourites();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].userPath, inB.userPath);
    EXPECT_EQ(left[1].userBank, 0);
}

TEST(FilterFavourites, FullPassTakesTheSavedFavourites)
{
    Sources s;
    FilterThread filter(-1);
    s.feed(filter);

    juce::Array<CabinetDescription> saved;
    CabinetDescription brit, room, file, wrongBank;
    brit.name = "Brit";
    brit.type = cabinetTypeGuitar;
    room.name = "Room B";
    room.type = cabinetTypeUserImpulse;
    room.userBank = 2;
    wrongBank = room;
    wrongBank.name = "Room A";                                // Room A is in bank 0
    file.name = "c.tur";
    file.type = cabinetTypeUserImpulse;
    file.userPath = juce::File(s.impulses.getFullPathName().toUpperCase() + "/c.tur");
    saved.add(brit, room, file, wrongBank);
    filter.setSavedFavourites(saved);

    auto extra = CabinetDescription();
    extra.name = "toggled before the pass";
    extra.type = cabinetTypeGuitar;
    zavori::test::ScopedLogCapture quiet;
    filter.toggleFavourite(extra);

    runPass(filter);
    EXPECT_EQ(namesOf(filter.getFavourites()), juce::StringArray({ "Brit", "Room B", "c.tur" }));
    int marked = 0;
    for (const auto& e : filter.getAllEntries())
        marked += e.favourite ? 1 : 0;
    EXPECT_EQ(marked, 3);
}

TEST(FilterListeners, RegistrationRules)
{
    FilterThread filter(-1);
    CountingListener a, b;
    filter.addListener(&a);
    filter.addListener(&a);
    filter.addListener(nullptr);
    filter.addListener(&b);
    filter.removeListener(&b);
    filter.removeListener(&b);
    EXPECT_TRUE(filter.isListening(&a));
    EXPECT_FALSE(filter.isListening(&b));
    EXPECT_EQ(filter.getListener(0), &a);
    EXPECT_EQ(filter.getListener(1), nullptr);
    EXPECT_EQ(filter.getListener(-1), nullptr);

    filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(a.finished.wait(waitMs));
    ASSERT_TRUE(filter.waitForThreadToExit(waitMs));
    EXPECT_EQ(a.calls.load(), 1);
    filter.removeListener(&a);
}

TEST(FilterListeners, ARemovalWaitsForTheCallUnderWay)
{
    // A page removes itself in its destructor while the filter's thread may be calling it: once
    // the removal returns, the call must be over, or it would write into a deleted page.
    struct SlowListener : FilterThread::Listener
    {
        void filterFinished(FilterThread*) override
        {
            entered.signal();
            removerStarted.wait(waitMs);
            // Long enough for a removal that does not wait to return before this call ends.
            juce::WaitableEvent().wait(200);
            removedDuringCall = removed.load();
            finished.signal();
        }
        juce::WaitableEvent entered, removerStarted, finished;
        std::atomic<bool> removed { false }, removedDuringCall { false };
    };

    FilterThread filter(-1);
    SlowListener listener;
    filter.addListener(&listener);
    filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(listener.entered.wait(waitMs));

    std::thread remover([&] {
        listener.removerStarted.signal();
        filter.removeListener(&listener);
        listener.removed = true;
    });
    remover.join();
    ASSERT_TRUE(listener.finished.wait(waitMs));
    EXPECT_FALSE(listener.removedDuringCall.load());
    EXPECT_FALSE(filter.isListening(&listener));
    ASSERT_TRUE(filter.waitForThreadToExit(waitMs));
}

//==================================================================================================
namespace
{
/** A filter whose full pass holds in its folder walk until released, so that tests can act
    while a pass runs. With honourStop false it also ignores the request to exit. */
struct HeldFilter : FilterThread
{
    HeldFilter() : FilterThread(-1) {}
    ~HeldFilter() override
    {
        release.signal();
        stopThread(waitMs);
    }

    juce::Array<juce::File> findImpulseFiles(const juce::File&) override
    {
        ++walks;
        entered.signal();
        while (!release.wait(5))
            if (honourStop && threadShouldExit())
                return {};
        return {};
    }

    std::atomic<bool> honourStop { true };
    std::atomic<int> walks { 0 };
    juce::WaitableEvent entered, release { true };
};
} // namespace

TEST(FilterPasses, ChangingASourceStopsTheRunningPassWithoutItsCallbacks)
{
    HeldFilter filter;
    CountingListener listener;
    filter.addListener(&listener);
    UnitTable unit(2);
    unit.set(1, 1, "New", 6, 0);

    filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(filter.entered.wait(waitMs));
    EXPECT_EQ(filter.passState.load(), FilterThread::passStarted);
    ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 2));
    EXPECT_EQ(filter.unitNames, juce::StringArray({ "New" }));
    EXPECT_EQ(filter.passState.load(), FilterThread::passEnded);
    EXPECT_EQ(listener.calls.load(), 0);
    EXPECT_TRUE(filter.getAllEntries().isEmpty());            // the stopped pass changed nothing

    // A full pass asked for while one runs replaces it: one round of callbacks, the new pass's.
    filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(filter.entered.wait(waitMs));
    filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(filter.entered.wait(waitMs));
    filter.release.signal();
    ASSERT_TRUE(listener.finished.wait(waitMs));
    ASSERT_TRUE(filter.waitForThreadToExit(waitMs));
    EXPECT_EQ(listener.calls.load(), 1);
    EXPECT_EQ(namesOf(filter.getAllEntries()), juce::StringArray({ "New" }));
    filter.removeListener(&listener);
}

TEST(FilterPasses, FilterOnlyRequestDuringAFullPassJoinsIt)
{
    HeldFilter filter;
    CountingListener listener;
    filter.addListener(&listener);
    UnitTable unit(1);
    unit.set(0, 1, "Brit", 6, 1);
    ASSERT_TRUE(filter.setUnitCabinets(unit.bytes.data(), 1));

    filter.startFiltering(FilterThread::filterPass); // empty list: runs a full pass
    ASSERT_TRUE(filter.entered.wait(waitMs));
    filter.setTypeFilter(cabinetTypeBass, false); // changed while the pass runs
    filter.startFiltering(FilterThread::filterPass);
    // Emptying the store list needs no stop: the pass has its own copy.
    EXPECT_TRUE(filter.setOnlineCabinets({}));
    filter.release.signal();
    ASSERT_TRUE(listener.finished.wait(waitMs));
    ASSERT_TRUE(filter.waitForThreadToExit(waitMs));
    EXPECT_EQ(listener.calls.load(), 1);
    EXPECT_EQ(filter.walks.load(), 1);
    EXPECT_EQ(filter.getAllEntries().size(), 1);
    EXPECT_TRUE(filter.getResults().isEmpty());               // the later settings were applied
    filter.removeListener(&listener);
}

TEST(FilterPasses, SourceChangeGivesUpWhenThePassDoesNotStop)
{
    HeldFilter filter;
    filter.honourStop = false;
    filter.release.reset();
    CountingListener listener;
    filter.addListener(&listener);
    UnitTable unit(1);
    unit.set(0, 1, "Brit", 6, 1);

    filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(filter.entered.wait(waitMs));
    zavori::test::ScopedLogCapture log;
    EXPECT_FALSE(filter.setUnitCabinets(unit.bytes.data(), 1)); // waits its 2000 ms
    EXPECT_EQ(log.lines(), juce::StringArray({ "FilterThread Err 01" }));
    EXPECT_TRUE(filter.unitNames.isEmpty());
    EXPECT_FALSE(filter.unitCabinetsReceived);

    filter.release.signal();
    ASSERT_TRUE(filter.waitForThreadToExit(waitMs));
    EXPECT_EQ(filter.passState.load(), FilterThread::passEnded);
    EXPECT_EQ(listener.calls.load(), 0);                      // the stop request stayed set
    filter.removeListener(&listener);
}

TEST(FilterPasses, ResetKeepsOrDropsTheComputerAndStoreLists)
{
    Sources s;
    FilterThread filter(-1);
    s.feed(filter);

    filter.reset(true);
    EXPECT_EQ(filter.passState.load(), FilterThread::passIdle);
    EXPECT_TRUE(filter.computerCabinetsReceived);
    EXPECT_EQ(filter.computerNames.size(), 4);

    filter.reset(false);
    EXPECT_FALSE(filter.computerCabinetsReceived);
    EXPECT_FALSE(filter.onlineCabinetsReceived);
    EXPECT_TRUE(filter.computerCabinets.isEmpty());
    EXPECT_TRUE(filter.onlineNames.isEmpty());
    EXPECT_EQ(filter.unitCabinets.size(), 4);
    EXPECT_TRUE(filter.areUserBanksReceived());
}

// Another unit is selected: the filter forgets the lists of the unit that was, keeps the
// computer's and the store's, and its next pass merges nothing of that unit.
TEST(FilterPasses, ForgettingTheUnitDropsItsListsAlone)
{
    Sources s;
    FilterThread filter(-1);
    s.feed(filter);
    runPass(filter);

    filter.forgetUnit();
    EXPECT_EQ(filter.passState.load(), FilterThread::passIdle);
    EXPECT_FALSE(filter.unitCabinetsReceived);
    EXPECT_FALSE(filter.areUserBanksReceived());
    EXPECT_TRUE(filter.unitCabinets.isEmpty());
    EXPECT_TRUE(filter.unitNames.isEmpty());
    for (const auto& bank : filter.userBanks)
        EXPECT_TRUE(bank.isEmpty());
    EXPECT_TRUE(filter.computerCabinetsReceived);
    EXPECT_TRUE(filter.onlineCabinetsReceived);
    EXPECT_EQ(filter.computerNames.size(), 4);
    EXPECT_EQ(filter.onlineNames.size(), 2);

    runPass(filter);
    EXPECT_FALSE(filter.allEntries.isEmpty());
    for (const auto& e : filter.allEntries)
        EXPECT_NE(e.location, locationUnit) << e.name;
}
