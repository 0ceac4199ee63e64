#include "store/StoreData.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
StoreCabinet cabinet(int id, const char* utf8Name, bool bought = false)
{
    StoreCabinet c;
    c.id = id;
    c.name = juce::String::fromUTF8(utf8Name);
    c.bought = bought;
    return c;
}

juce::StringArray namesOf(const juce::Array<StoreCabinet>& list)
{
    juce::StringArray names;
    for (const auto& c : list)
        names.add(c.name + (c.bought ? "*" : ""));
    return names;
}

CabinetDescription passing(int storeId)
{
    CabinetDescription d;
    d.storeId = storeId;
    return d;
}
} // namespace

TEST(StoreCabComparator, NotBoughtFirstThenAsciiFoldedBytesStableAmongEquals)
{
    // The names as the store sends them; JUCE's Unicode-folding comparison would put "Émile"
    // next to "emma" and "ß" among the s.
    juce::Array<StoreCabinet> list {
        cabinet(1, "zeta"),          cabinet(2, "\xc3\x89mile"),  cabinet(3, "Alpha", true),
        cabinet(4, "emma"),          cabinet(5, "EMMA"),          cabinet(6, "stra\xc3\x9f" "e"),
        cabinet(7, "Strasse"),       cabinet(8, "_under"),        cabinet(9, "9 Nine"),
        cabinet(10, "Emm"),          cabinet(11, "\xc3\xa9mile"), cabinet(12, "Emma"),
    };
    StoreCabComparator order;
    list.sort(order, true);

    EXPECT_EQ(namesOf(list).joinIntoString("|"),
              juce::String::fromUTF8("9 Nine|_under|Emm|emma|EMMA|Emma|Strasse|stra\xc3\x9f" "e|zeta|"
                                     "\xc3\x89mile|\xc3\xa9mile|Alpha*"));
}

TEST(StorePageLists, CatalogueViewFollowsTheCategoryTheCatalogueAndTheFilter)
{
    const juce::Array<StoreCabinet> catalogue { cabinet(1, "Bravo"), cabinet(2, "alpha", true), cabinet(3, "Charlie"),
                                                cabinet(3, "Charlie second record"), cabinet(4, "Delta") };
    StoreCategory category;
    category.cabinetIds = { 3, 9, 1, 4, 2, 3 }; // 9 is not in the catalogue; 3 stands twice
    const juce::Array<CabinetDescription> results { passing(1), passing(2), passing(3), passing(3) };

    StorePageLists lists;
    lists.pageCabList.add(cabinet(99, "left over"));
    lists.rebuildCabList(category, catalogue, results);
    EXPECT_EQ(namesOf(lists.pageCabList).joinIntoString("|"), "Bravo|Charlie|Charlie|alpha*");

    // A category whose cabinets the filter all rejects, and one with no ids, give nothing;
    // reading past the end gives the empty record.
    lists.rebuildCabList(category, catalogue, {});
    EXPECT_TRUE(lists.pageCabList.isEmpty());
    lists.rebuildCabList(StoreCategory {}, catalogue, results);
    EXPECT_TRUE(lists.pageCabList.isEmpty());
    EXPECT_EQ(lists.pageCabList[0].id, 0);
    EXPECT_EQ(lists.pageCabList[0].price, 0.0f);
}

TEST(StorePictures, FamiliesOutsideTheTableTakeTheNearerEndAndModelsOutsideShowNone)
{
    EXPECT_EQ(storeMicrophonePicture(5).getWidth(), 128);
    EXPECT_TRUE(storeMicrophonePicture(-2).isValid());
    EXPECT_TRUE(storePowerAmpPicture(7).isValid());
    EXPECT_FALSE(storePowerAmpPicture(8).isValid());
    EXPECT_FALSE(storePowerAmpPicture(-1).isValid());
}
