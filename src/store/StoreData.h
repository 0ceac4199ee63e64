#pragma once

#include "web/CabinetDescription.h"
#include "web/StoreCabinet.h"
#include "web/StoreCategory.h"
#include "web/StoreDiscount.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** The catalogue order of a store page: cabinets not bought before bought ones, each group by
    name with only the ASCII letters folded (the store thread's name order). Use it with a stable
    sort, so that names equal but for case keep their order. */
struct StoreCabComparator
{
    static int compareElements(const StoreCabinet& first, const StoreCabinet& second) noexcept;
};

/** What a store page shows of the store: copies of the service's discounts and categories,
    taken at the sign-in result, and the catalogue view of the selected category. Each page
    family keeps its own (the lists outlive the page: a page opened without a new sign-in shows
    what the last one took). Reading past the end of a list gives the empty record. Message
    thread only. */
struct StorePageLists
{
    juce::Array<StoreDiscount> pageDiscountList;
    juce::Array<StoreCabinet> pageCabList;
    juce::Array<StoreCategory> pageCatList;

    /** Replaces the discounts and categories with copies of the service's; every in-cart count
        is 0 as the service fills it. */
    void takeServiceLists(const juce::Array<StoreCategory>& categories, const juce::Array<StoreDiscount>& discounts);

    /** Rebuilds the catalogue view of one category: for each of its ids in order (not bought,
        then bought), the first catalogue record with that id, kept when the filter's results
        hold a store cabinet of that id; then sorted with StoreCabComparator. An id listed twice
        gives its record twice; ids the catalogue lacks are skipped. */
    void rebuildCabList(const StoreCategory& category, const juce::Array<StoreCabinet>& catalogue,
                        const juce::Array<CabinetDescription>& filterResults);
};

/** The cart's texts: the total to the cent and the discount in force. */
struct CartSum
{
    /** Index in the discount list of the discount in force, -1 for none. With quantities rising
        in list order (3, 5, 10) carts of 0 to 2 cabinets get none, 3 to 4 the first, 5 to 9 the
        second, 10 or more the last; only neighbours in list order make a bracket. */
    static int chooseDiscount(const juce::Array<StoreDiscount>& discounts, int cartSize);
    /** Each price counted to the cent (halves to even, as the store counts), summed, then the
        discount in force taken off. */
    static float total(const juce::Array<float>& prices, const juce::Array<StoreDiscount>& discounts);
    /** "45.90 €": two decimals, halves away from zero, a blank before the sign. */
    static juce::String formatTotal(float total);
    /** "12.50€": a cabinet's price, without the blank. */
    static juce::String formatPrice(float price);
    /** The discount table for the help button's tooltip. */
    static juce::String discountText(const juce::Array<StoreDiscount>& discounts);
};

/** How many cabinets of a category the cart holds, each id counted once: counted from the cart
    each time, since the cart outlives the page and its copies of the categories. */
int inCartCount(const StoreCategory& category, const juce::Array<int>& cartIds);

/** The store list boxes' places in design pixels and the rows each shows. */
struct StoreListBounds
{
    juce::Rectangle<int> bounds;
    int rowsShown;
};
inline const StoreListBounds categoryListBoxBounds { { 106, 748, 504, 185 }, 5 };
inline const StoreListBounds cartListBoxBounds { { 1121, 748, 410, 185 }, 5 };
inline const StoreListBounds cabListBoxBounds { { 659, 421, 413, 512 }, 8 };

/** The microphone picture of a family (0 condenser, 1 dynamic, 2 ribbon, 3 default), 128 x 128;
    codes outside 0..3 take the nearer end. */
juce::Image storeMicrophonePicture(int family);
/** The picture of a power-amp model 0..7; none outside. */
juce::Image storePowerAmpPicture(int model);
} // namespace zavori
