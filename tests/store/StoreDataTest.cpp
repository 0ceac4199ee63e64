/*
 * Tests the store page's data rules: the order cabinets are listed in, how a category's page list
 * is built from the catalogue and filter results, picture bounds, cart totals and discount texts,
 * in-cart counts and reading a vote reply. Small builders set only the fields a test needs, and
 * the table-driven tests name each case with SCOPED_TRACE.
 */
#include "store/StoreData.h"
#include "web/StoreReplies.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
// Builds a catalogue record with only id, name and bought set; the name goes through fromUTF8 so
// escaped byte names arrive as the store sends them.
StoreCabinet cabinet(int id, const char* utf8Name, bool bought = false)
{
    StoreCabinet c;
    c.id = id;
    c.name = juce::String::fromUTF8(utf8Name);
    c.bought = bought;
    return c;
}

/** The cabinets' names, a bought one's marked with "*". */
juce::StringArray namesMarkingBought(const juce::Array<StoreCabinet>& list)
{
    juce::StringArray names;
    for (const auto& c : list)
        names.add(c.name + (c.bought ? "*" : ""));
    return names;
}

// A filter result that lets through the cabinet with this store id.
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
    // Retaining the order of equal items keeps emma, EMMA and Emma in input order (ids 4, 5, 12)
    // once ASCII folding makes them equal. The bought Alpha goes last. Folding only ASCII is why
    // "_under" (0x5F) precedes "Emm" (folded to 0x65), and why names starting with a byte of 0x80
    // or above sort after "zeta".
    list.sort(order, true);

    EXPECT_EQ(namesMarkingBought(list).joinIntoString("|"),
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
    // Ids 3, 1, 2 and 3 again pass; 9 has no record and 4 no result. Each id takes its first
    // catalogue record, so "Charlie second record" never shows and the repeated 3 gives Charlie
    // twice. The left-over 99 is cleared.
    EXPECT_EQ(namesMarkingBought(lists.pageCabList).joinIntoString("|"), "Bravo|Charlie|Charlie|alpha*");

    // A category whose cabinets the filter all rejects, and one with no ids, give nothing;
    // reading past the end gives the empty record.
    lists.rebuildCabList(category, catalogue, {});
    EXPECT_TRUE(lists.pageCabList.isEmpty());
    lists.rebuildCabList(StoreCategory {}, catalogue, results);
    EXPECT_TRUE(lists.pageCabList.isEmpty());
    // juce::Array's operator[] returns a default-constructed element out of range, so these read
    // the record's defaults.
    EXPECT_EQ(lists.pageCabList[0].id, 0);
    EXPECT_EQ(lists.pageCabList[0].price, 0.0f);
}

TEST(StorePictures, FamiliesOutsideTheTableTakeTheNearerEndAndModelsOutsideShowNone)
{
    // A microphone family on either side of the table takes the nearer end's picture, so -2 still
    // gives one; a power amp model outside its table gives an invalid image.
    EXPECT_EQ(storeMicrophonePicture(5).getWidth(), 128);
    EXPECT_TRUE(storeMicrophonePicture(-2).isValid());
    EXPECT_TRUE(storePowerAmpPicture(7).isValid());
    EXPECT_FALSE(storePowerAmpPicture(8).isValid());
    EXPECT_FALSE(storePowerAmpPicture(-1).isValid());
}

namespace
{
StoreDiscount discount(const char* name, int quantity, int percent)
{
    StoreDiscount d;
    d.discountName = name;
    d.discountQuantity = quantity;
    d.discountPercent = percent;
    return d;
}
} // namespace

TEST(CartSum, TotalsDiscountsAndTextsFollowTheStoresRules)
{
    // For rising brackets the largest one reached applies: five prices of 10 take Five's 20% (50
    // to 40.00), and eleven of 1 take Ten's 30% (11 to 7.70).
    const juce::Array<StoreDiscount> rising { discount("Three", 3, 10), discount("Five", 5, 20), discount("Ten", 10, 30) };
    struct Case
    {
        juce::Array<float> prices;
        juce::Array<StoreDiscount> discounts;
        const char* discountName;
        const char* total;
    };
    // Three prices of 0.125 count 0.12 each, 0.36, and with Three's 10% 0.324 shows as 0.32. With
    // brackets listed 5 then 3, four items get none and six take Three: 12.00 less 10% is 10.80.
    const std::vector<Case> cases {
        { {}, rising, "", "0.00 \xe2\x82\xac" },
        { { 12.5f, 33.4f }, rising, "", "45.90 \xe2\x82\xac" },
        // Each price counts to the cent, halves to even: 0.125 is 0.12.
        { { 0.125f, 0.125f, 0.125f }, {}, "", "0.36 \xe2\x82\xac" },
        { { 0.125f, 0.125f, 0.125f }, rising, "Three", "0.32 \xe2\x82\xac" },
        { { 10.0f, 10.0f, 10.0f, 10.0f, 10.0f }, rising, "Five", "40.00 \xe2\x82\xac" },
        { juce::Array<float>({ 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }), rising, "Ten", "7.70 \xe2\x82\xac" },
        // Brackets only between neighbours in list order: 4 falls between none of 5..3, 6 reaches the last.
        { { 1.0f, 1.0f, 1.0f, 1.0f }, { discount("Five", 5, 20), discount("Three", 3, 10) }, "", "4.00 \xe2\x82\xac" },
        { { 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f }, { discount("Five", 5, 20), discount("Three", 3, 10) }, "Three", "10.80 \xe2\x82\xac" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.prices.size()) + " prices, expecting " + c.total);
        // A negative index means no bracket applies, which the check turns into the empty name.
        const int chosen = CartSum::chooseDiscount(c.discounts, c.prices.size());
        EXPECT_EQ(chosen >= 0 ? c.discounts[chosen].discountName : juce::String(), c.discountName);
        EXPECT_EQ(CartSum::formatTotal(CartSum::total(c.prices, c.discounts)), juce::String::fromUTF8(c.total));
    }
    // The total's cents round half away from zero.
    EXPECT_EQ(CartSum::formatTotal(0.125f), juce::String::fromUTF8("0.13 \xe2\x82\xac"));
    // formatPrice, unlike formatTotal, puts no space before the suffix.
    EXPECT_EQ(CartSum::formatTotal(-2.5f), juce::String::fromUTF8("-2.50 \xe2\x82\xac"));
    EXPECT_EQ(CartSum::formatPrice(12.5f), juce::String::fromUTF8("12.50\xe2\x82\xac"));
    EXPECT_EQ(CartSum::discountText({}), "         Discounts:\n");
    EXPECT_EQ(CartSum::discountText({ discount("Three", 3, 10) }), "         Discounts:\n3 cabinets: Three\n");
}

TEST(StorePageLists, InCartCountsComeFromTheCartEachIdOnce)
{
    StoreCategory british;
    british.cabinetIds = { 11, 12, 12, 13 };
    EXPECT_EQ(inCartCount(british, {}), 0);
    // 11 and 12 count once each though 12 stands twice in the category; 40 is not in it.
    EXPECT_EQ(inCartCount(british, { 12, 40, 11 }), 2);
}

TEST(StoreVoteReply, TheStoreRefusesWithMinusOneAndAnswersWithAnXmlDocument)
{
    struct Case
    {
        const char* reply;
        bool refused, answered, rated;
        int rating;
    };
    // Tag names match regardless of case, ratings round halves to even (3.5 to 4, 2.5 to 2), rated
    // needs the value 1, and a number overflowing its type counts as absent.
    const std::vector<Case> cases {
        { "", false, false, false, 0 },
        { "-1", true, false, false, 0 },
        { "<html>oops", false, false, false, 0 },
        { "<r><rate>4</rate></r>", false, true, false, 4 },
        { "<r><RATED>1</RATED><Rate>3.5</Rate></r>", false, true, true, 4 },
        { "<r><rated>1</rated><rate>2.5</rate></r>", false, true, true, 2 },
        { "<r><rated>0</rated><rate>2</rate></r>", false, true, false, 2 },
        { "<r><rated>1</rated><rate>1e99999999999</rate></r>", false, true, true, 0 }, // beyond a double: none
        { "<r><rated>4294967297</rated><rate>3</rate></r>", false, true, false, 3 },    // beyond an int: none
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reply);
        const auto answer = StoreVoteReply::read(c.reply);
        EXPECT_EQ(answer.refused, c.refused);
        EXPECT_EQ(answer.answered, c.answered);
        EXPECT_EQ(answer.rated, c.rated);
        EXPECT_EQ(answer.rating, c.rating);
    }
}
