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
