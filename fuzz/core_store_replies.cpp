// Reads arbitrary text as each of the store service's replies: the catalogue (with every
// product's price and rating), the categories and the discounts.

#include "web/StoreCabinet.h"
#include "web/StoreReplies.h"
#include "web/UntrustedText.h"
#include "web/ValueText.h"

#include <juce_core/juce_core.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const auto text = zavori::textFromUntrustedBytes(data, size); // as the program reads every reply

    const auto catalogue = zavori::CatalogueReply::read(text);
    juce::Array<zavori::StoreCabinet> cabinets;
    for (const auto& product : catalogue.products)
    {
        zavori::StoreCabinet cabinet;
        cabinet.name = product.name;
        cabinet.price = zavori::StoreReplies::priceWithTax(product.cabPrice, catalogue.taxRate);
        cabinet.rating = zavori::StoreReplies::roundRating(product.cabRate);
        zavori::ValueText::date(product.infDate);
        cabinets.add(cabinet);
    }
    zavori::StoreCabinetNameComparator byName;
    cabinets.sort(byName, false);

    juce::Array<zavori::StoreCategory> categories;
    if (zavori::StoreReplies::readCategories(text, categories, {}) == zavori::StoreReplies::ListReply::read)
    {
        zavori::StoreCategoryCountComparator bySize;
        categories.sort(bySize, true);
    }

    juce::Array<zavori::StoreDiscount> discounts;
    if (zavori::StoreReplies::readDiscounts(text, discounts, {}) == zavori::StoreReplies::ListReply::read)
    {
        zavori::StoreDiscountIdComparator byId;
        discounts.sort(byId, false);
    }
    return 0;
}
