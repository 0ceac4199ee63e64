#include "web/StoreReplies.h"

#include "web/UntrustedXml.h"
#include "web/ValueText.h"

#include <cmath>
#include <limits>

namespace zavori
{
namespace
{
// A double beyond the float range becomes an infinity of its sign (a plain cast would be
// undefined there).
float toFloat(double value) noexcept
{
    if (std::isfinite(value) && std::abs(value) > (double) std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return (float) value;
}
} // namespace

StoreProduct StoreProduct::fromElement(const juce::XmlElement& element)
{
    StoreProduct product;
    product.name = element.getStringAttribute("name");
    product.id = ValueText::integerAttribute(element, "id");
    product.onSale = ValueText::flagAttribute(element, "onSale");
    product.cabBought = ValueText::flagAttribute(element, "cabBought");
    product.cabSize = element.getStringAttribute("cabSize");
    product.cabRate = ValueText::decimal(element.getStringAttribute("cabRate"));
    product.rated = ValueText::flagAttribute(element, "rated");
    product.cabPrice = ValueText::decimal(element.getStringAttribute("cabPrice"));
    product.hasInfDate = element.hasAttribute("infDate");
    product.infDate = element.getStringAttribute("infDate");
    return product;
}

CatalogueReply CatalogueReply::read(const juce::String& reply)
{
    CatalogueReply result;

    if (reply == "false")
    {
        result.status = Status::refused;
        return result;
    }

    result.document = parseUntrustedXml(reply);
    if (result.document == nullptr)
        return result;

    if (auto* tax = result.document->getChildByName("taxRate"))
        result.taxRate = toFloat(ValueText::decimal(tax->getStringAttribute("value")));

    result.products = result.document->getChildByName("products");
    result.status = result.products != nullptr ? Status::ok : Status::noProducts;
    return result;
}

bool StoreReplies::readCategories(const juce::String& reply, juce::Array<StoreCategory>& categories,
                                  const StopCheck& shouldStop)
{
    if (reply == "false")
        return false;

    if (reply.getNumBytesAsUTF8() > (size_t) maxCategoriesReplyBytes)
        return false;
    const auto document = parseUntrustedXml(reply, std::numeric_limits<int>::max());
    if (document == nullptr)
        return false;

    // The framework's element reaches attribute i by walking the i before it: the list is
    // taken from its front instead, each attribute read once.
    auto idsOf = [](juce::XmlElement* list, juce::Array<int>& ids) {
        if (list == nullptr)
            return;
        for (;;)
        {
            const auto name = list->getAttributeName(0);
            if (name.isEmpty())
                break;
            ids.add(ValueText::integer(list->getAttributeValue(0)));
            list->removeAttribute(name);
        }
    };

    for (auto* element : document->getChildWithTagNameIterator("category"))
    {
        if (shouldStop && shouldStop())
            break;

        StoreCategory category;
        category.catID = ValueText::integerAttribute(*element, "catID");
        category.catName = element->getStringAttribute("catName");
        category.catDescription = element->getStringAttribute("catDescription");

        juce::Array<int> bought;
        idsOf(element->getChildByName("cabsNotBought"), category.cabinetIds);
        idsOf(element->getChildByName("cabsBought"), bought);
        category.cabinetIds.addArray(bought);
        category.cabinetCount = category.cabinetIds.size();
        category.boughtCount = bought.size();

        if (category.cabinetCount > 0)
            categories.add(category);
    }
    return true;
}

bool StoreReplies::readDiscounts(const juce::String& reply, juce::Array<StoreDiscount>& discounts,
                                 const StopCheck& shouldStop)
{
    const auto document = parseUntrustedXml(reply);
    if (document == nullptr)
        return false;

    for (auto* element : document->getChildWithTagNameIterator("discount"))
    {
        if (shouldStop && shouldStop())
            break;

        StoreDiscount discount;
        discount.discountID = ValueText::integerAttribute(*element, "discountID");
        discount.discountName = element->getStringAttribute("discountName");
        discount.discountPriority = ValueText::integerAttribute(*element, "discountPriority");
        discount.discountQuantity = ValueText::integerAttribute(*element, "discountQuantity");
        discount.discountPercent = ValueText::integerAttribute(*element, "discountPercent");
        discounts.add(discount);
    }
    return true;
}

float StoreReplies::priceWithTax(double cabPrice, float taxRate) noexcept
{
    const float price = toFloat(cabPrice);
    if (taxRate == 0.0f)
        return price;

    const float factor = taxRate / 100.0f + 1.0f;
    return price * factor;
}

int StoreReplies::roundRating(double cabRate) noexcept
{
    if (! (cabRate > (double) std::numeric_limits<int>::min() - 1.0 && cabRate < (double) std::numeric_limits<int>::max() + 1.0))
        return 0;

    double whole = std::floor(cabRate);
    const double fraction = cabRate - whole;

    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;

    return (int) juce::jlimit((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), whole);
}

StoreVoteReply StoreVoteReply::read(const juce::String& reply)
{
    StoreVoteReply result;
    if (reply.trim() == "-1")
    {
        result.refused = true;
        return result;
    }
    const auto root = parseUntrustedXml(reply);
    if (root == nullptr)
        return result;
    auto childText = [&root](const char* tag) -> juce::String {
        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase(tag))
                return child->getAllSubText().trim();
        return {};
    };
    result.answered = true;
    result.rated = childText("rated").getIntValue() != 0;
    result.rating = StoreReplies::roundRating(childText("rate").getDoubleValue());
    return result;
}
} // namespace zavori
