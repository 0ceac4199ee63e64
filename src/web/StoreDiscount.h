#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** One discount of the store. */
struct StoreDiscount
{
    int discountID = 0;
    juce::String discountName;
    int discountPriority = 0;
    int discountQuantity = 0;
    int discountPercent = 0;
};

/** Orders discounts by id, smallest first; nothing else plays a part. */
struct StoreDiscountIdComparator
{
    static int compareElements(const StoreDiscount& first, const StoreDiscount& second) noexcept
    {
        return first.discountID < second.discountID ? -1 : (first.discountID > second.discountID ? 1 : 0);
    }
};
} // namespace zavori
