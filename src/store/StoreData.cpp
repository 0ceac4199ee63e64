#include "store/StoreData.h"

#include "editors/SimulationPictures.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
int StoreCabComparator::compareElements(const StoreCabinet& first, const StoreCabinet& second) noexcept
{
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
        const auto* record = std::find_if(catalogue.begin(), catalogue.end(), [id](const StoreCabinet& c) { return c.id == id; });
        if (record == catalogue.end())
            continue;
        const bool passes = std::any_of(filterResults.begin(), filterResults.end(),
                                        [id](const CabinetDescription& d) { return d.storeId == id; });
        if (passes)
            pageCabList.add(*record);
    }
    StoreCabComparator order;
    pageCabList.sort(order, true);
}

juce::Image storeMicrophonePicture(int family)
{
    return loadResourceImage(micKindPictures[juce::jlimit(0, 3, family)].large);
}

juce::Image storePowerAmpPicture(int model)
{
    return juce::isPositiveAndBelow(model, 8) ? loadResourceImage(powerAmpPictureNames[model]) : juce::Image();
}
} // namespace zavori
