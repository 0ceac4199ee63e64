/*
 * Holds the store page's data rules apart from its drawing: the order and filtering of the
 * catalogue view, the discount in force, the cart total and its texts, the in-cart count of a
 * category, and the microphone and power-amp pictures. takeServiceLists fills the categories that
 * a caller then hands back to rebuildCabList. CartSum::total uses the number of prices as the cart
 * size when it asks chooseDiscount.
 */
#include "store/StoreData.h"

#include "editors/SimulationPictures.h"
#include "widgets/WidgetResources.h"

#include <cmath>

namespace
{
juce::String euroSign()
{
    return juce::String::fromUTF8("\xe2\x82\xac");
}
}

namespace zavori
{
int StoreCabComparator::compareElements(const StoreCabinet& first, const StoreCabinet& second) noexcept
{
    // When the bought marks differ, false counts as 0 and true as 1, so an unbought cabinet
    // compares as -1 against a bought one and sorts first.
    if (first.bought != second.bought)
        return (first.bought ? 1 : 0) - (second.bought ? 1 : 0);
    return StoreCabinetNameComparator::compareNames(first.name, second.name);
}

void StorePageLists::takeServiceLists(const juce::Array<StoreCategory>& categories, const juce::Array<StoreDiscount>& discounts)
{
    pageCatList = categories;
    pageDiscountList = discounts;
}

void StorePageLists::rebuildCabList(const StoreCategory& category, const juce::Array<StoreCabinet>& catalogue,
                                    const juce::Array<CabinetDescription>& filterResults)
{
    pageCabList.clear();
    for (const int id : category.cabinetIds)
    {
        // This is a linear search for each id. The first record with that id wins, and an id
        // missing from the catalogue adds nothing.
        const auto* record = std::find_if(catalogue.begin(), catalogue.end(), [id](const StoreCabinet& c) { return c.id == id; });
        if (record == catalogue.end())
            continue;
        // A record is kept only if some filter result has the same storeId, so an empty filter
        // result list empties the view.
        const bool passes = std::any_of(filterResults.begin(), filterResults.end(),
                                        [id](const CabinetDescription& d) { return d.storeId == id; });
        if (passes)
            pageCabList.add(*record);
    }
    StoreCabComparator order;
    // Passing true asks juce's sort to keep equal elements in their existing order.
    pageCabList.sort(order, true);
}

int CartSum::chooseDiscount(const juce::Array<StoreDiscount>& discounts, int cartSize)
{
    const int m = discounts.size();
    // With quantities (3, 5, 10), a cart of 2 falls below the first quantity and gets -1.
    if (m == 0 || cartSize < discounts.getReference(0).discountQuantity)
        return -1;
    // A cart of 12 is at or past the last quantity, so it gets index 2 without the loop.
    if (cartSize >= discounts.getReference(m - 1).discountQuantity)
        return m - 1;
    int chosen = -1;
    // Each neighbouring pair [q(i-1), q(i)) is tested, and a cart of 7 falls in [5, 10), giving 1.
    // If quantities do not rise and several pairs match, the last match wins.
    for (int i = 1; i < m; ++i)
        if (discounts.getReference(i - 1).discountQuantity <= cartSize && cartSize < discounts.getReference(i).discountQuantity)
            chosen = i - 1;
    return chosen;
}

float CartSum::total(const juce::Array<float>& prices, const juce::Array<StoreDiscount>& discounts)
{
    float sum = 0.0f;
    for (const float price : prices)
        sum += std::nearbyint(price * 100.0f) / 100.0f;
    const int chosen = chooseDiscount(discounts, prices.size());
    if (chosen >= 0)
        sum *= (float) discounts.getReference(chosen).discountPercent / -100.0f + 1.0f;
    return sum;
}

juce::String CartSum::formatTotal(float total)
{
    // The magnitude is rounded in doubles by adding 0.5, so -3.456 becomes 346 cents.
    const auto cents = (juce::int64) (std::abs((double) total) * 100.0 + 0.5);
    // The minus sign appears only when a nonzero cent count remains, so a tiny negative total
    // prints 0.00 rather than -0.00.
    juce::String text = total < 0.0f && cents > 0 ? "-" : "";
    // 4590 cents prints 45 then 90, and 5 cents prints 0.05 because the cents are padded to two
    // digits.
    text << juce::String(cents / 100) << "." << juce::String(cents % 100).paddedLeft('0', 2);
    return text + " " + euroSign();
}

juce::String CartSum::formatPrice(float price)
{
    return juce::String(price, 2) + euroSign();
}

juce::String CartSum::discountText(const juce::Array<StoreDiscount>& discounts)
{
    juce::String text = "         Discounts:\n";
    for (const auto& d : discounts)
        text << juce::String(d.discountQuantity) << " cabinets: " << d.discountName << "\n";
    return text;
}

int inCartCount(const StoreCategory& category, const juce::Array<int>& cartIds)
{
    int count = 0;
    // An id that appears twice in cartIds is counted twice.
    for (const int id : cartIds)
        if (category.cabinetIds.contains(id))
            ++count;
    return count;
}

juce::Image storeMicrophonePicture(int family)
{
    // jlimit clamps the code, so -2 picks family 0 and 9 picks family 3.
    return loadResourceImage(micKindPictures[juce::jlimit(0, 3, family)].large);
}

juce::Image storePowerAmpPicture(int model)
{
    // Models outside 0..7 return a null juce::Image instead of indexing the name table.
    return juce::isPositiveAndBelow(model, 8) ? loadResourceImage(powerAmpPictureNames[model]) : juce::Image();
}
} // namespace zavori
