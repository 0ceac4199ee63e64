#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** One category of the store: its cabinets' product ids, those not bought first. */
struct StoreCategory
{
    int catID = 0;
    juce::String catName;
    juce::String catDescription;
    int cabinetCount = 0;
    juce::Array<int> cabinetIds;
    int boughtCount = 0;
    int spareCount = 0;
};

/** Orders categories by their number of cabinets, largest first; use it with a stable sort so
    that categories of the same size keep the store's order. */
struct StoreCategoryCountComparator
{
    static int compareElements(const StoreCategory& first, const StoreCategory& second) noexcept
    {
        return first.cabinetCount > second.cabinetCount ? -1 : (first.cabinetCount < second.cabinetCount ? 1 : 0);
    }
};
} // namespace zavori
