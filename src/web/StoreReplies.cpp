#include "web/StoreReplies.h"

#include "platform/NumberText.h"
#include "web/UntrustedXml.h"
#include "web/ValueText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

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

/** The catalogue reply read as the parser meets its elements and attributes, each product
    straight into its record. The few texts that products share (sizes, dates) are held once. */
class CatalogueReader final : public XmlElementVisitor
{
public:
    explicit CatalogueReader(CatalogueReply& out) : reply(out) {}

    bool openElement(const juce::String& name, int depth) override
    {
        target = Target::none;
        if (depth == 1)
        {
            // The first child of each name counts, matched as the framework matches tag names.
            inProducts = false;
            if (! seenTaxRate && name.equalsIgnoreCase("taxRate"))
            {
                seenTaxRate = true;
                target = Target::taxRate;
            }
            else if (! seenProducts && name.equalsIgnoreCase("products"))
            {
                seenProducts = inProducts = true;
            }
        }
        else if (depth == 2 && inProducts)
        {
            if ((int) reply.products.size() == CatalogueReply::maxProducts)
            {
                tooMany = true;
                return false;
            }
            reply.products.emplace_back();
            target = Target::product;
        }
        return true;
    }

    bool attribute(std::string_view name, std::string_view value) override
    {
        if (target == Target::taxRate)
        {
            if (name == "value")
                reply.taxRate = toFloat(ValueText::decimal(textOf(value)));
            return true;
        }
        if (target != Target::product)
            return true;

        auto& product = reply.products.back();
        if (name == "name")
            product.name = textOf(value);
        else if (name == "id")
            product.id = ValueText::integer(textOf(value));
        else if (name == "onSale")
            product.onSale = ValueText::flag(textOf(value));
        else if (name == "cabBought")
            product.cabBought = ValueText::flag(textOf(value));
        else if (name == "cabSize")
            product.cabSize = sharedText(value);
        else if (name == "cabRate")
            product.cabRate = ValueText::decimal(textOf(value));
        else if (name == "rated")
            product.rated = ValueText::flag(textOf(value));
        else if (name == "cabPrice")
            product.cabPrice = ValueText::decimal(textOf(value));
        else if (name == "infDate")
        {
            product.infDate = sharedText(value);
            product.hasInfDate = true;
        }
        return true;
    }

    bool sawProducts() const noexcept { return seenProducts; }
    bool sawTooMany() const noexcept { return tooMany; }

private:
    enum class Target { none, taxRate, product };

    static juce::String textOf(std::string_view value)
    {
        return juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
    }

    /** The one string held for a text met before; a few hundred texts are remembered. */
    juce::String sharedText(std::string_view value)
    {
        const std::string key(value);
        if (const auto found = shared.find(key); found != shared.end())
            return found->second;
        auto text = textOf(value);
        if (shared.size() < maxSharedTexts)
            shared.emplace(key, text);
        return text;
    }

    static constexpr size_t maxSharedTexts = 512;

    CatalogueReply& reply;
    Target target = Target::none;
    bool seenTaxRate = false, seenProducts = false, inProducts = false, tooMany = false;
    std::unordered_map<std::string, juce::String> shared;
};
} // namespace

CatalogueReply CatalogueReply::read(const juce::String& reply)
{
    CatalogueReply result;

    if (reply == "false")
    {
        result.status = Status::refused;
        return result;
    }

    CatalogueReader reader(result);
    const auto outcome = visitUntrustedXml(reply, XmlReadingRules {}.maxAttributes, XmlReadingRules {}.maxAttributeBytes, reader);
    if (outcome != XmlVisitOutcome::read)
    {
        // What was read before the fault counts for nothing, as for the framework's parser.
        result.products = {};
        result.taxRate = 0.0f;
        if (reader.sawTooMany())
            result.status = Status::tooManyProducts;
        return result;
    }

    result.status = reader.sawProducts() ? Status::ok : Status::noProducts;
    return result;
}

namespace
{
/** The categories reply read as the parser meets its elements and attributes. A category lists
    every cabinet it holds, one attribute each: read into the framework's elements, hundreds of
    thousands of attribute names would go into its global string pool one shift of the pool at
    a time, and held as strings they would take many times the reply's size. Each id is read
    from the reply's text as it comes. */
class CategoriesReader final : public XmlElementVisitor
{
public:
    CategoriesReader(juce::Array<StoreCategory>& out, const StoreReplies::StopCheck& stop)
        : categories(out), shouldStop(stop)
    {
    }

    bool openElement(const juce::String& name, int depth) override
    {
        target = Target::none;
        if (depth == 0)
            rootName = name;
        else if (depth == 1)
        {
            finishCategory();
            // Tag names are matched as the framework matches them, ignoring case.
            reading = name.equalsIgnoreCase("category");
            if (reading)
            {
                current = {};
                bought.clearQuick();
                seenNotBought = seenBought = false;
                target = Target::category;
            }
        }
        else if (depth == 2 && reading)
        {
            // The first list of each kind counts.
            if (name.equalsIgnoreCase("cabsNotBought") && ! seenNotBought)
            {
                seenNotBought = true;
                target = Target::notBought;
            }
            else if (name.equalsIgnoreCase("cabsBought") && ! seenBought)
            {
                seenBought = true;
                target = Target::bought;
            }
        }
        return true;
    }

    bool attribute(std::string_view name, std::string_view value) override
    {
        switch (target)
        {
            case Target::category:
                if (name == "catID")
                    current.catID = ValueText::integer(textOf(value));
                else if (name == "catName")
                    current.catName = textOf(value);
                else if (name == "catDescription")
                    current.catDescription = textOf(value);
                break;
            case Target::notBought: current.cabinetIds.add(idOf(value)); break;
            case Target::bought:    bought.add(idOf(value)); break;
            case Target::none:      break;
        }
        return true;
    }

    bool keepReading() override { return ! (shouldStop && shouldStop()); }

    const juce::String& getRootName() const noexcept { return rootName; }

    /** After the whole document: the last category. */
    void finishCategory()
    {
        if (! reading)
            return;
        reading = false;
        current.cabinetIds.addArray(bought);
        current.cabinetIds.minimiseStorageOverheads();
        current.cabinetCount = current.cabinetIds.size();
        current.boughtCount = bought.size();
        if (current.cabinetCount > 0)
            categories.add(std::move(current));
    }

private:
    enum class Target { none, category, notBought, bought };

    static juce::String textOf(std::string_view value)
    {
        return juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
    }

    /** An id as ValueText::integer reads it; plain digits, what the store sends, without a
        string made for them. */
    static int idOf(std::string_view value)
    {
        size_t i = 0;
        const bool negative = ! value.empty() && value[0] == '-';
        if (! value.empty() && (value[0] == '-' || value[0] == '+'))
            ++i;
        if (i == value.size() || value[i] < '0' || value[i] > '9')
            return ValueText::integer(textOf(value)); // leading blanks and the like

        std::int64_t number = 0;
        for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
            number = juce::jmin(number * 10 + (value[i] - '0'), (std::int64_t) std::numeric_limits<std::int32_t>::max() + 1);
        if (negative)
            number = -number;
        return (int) juce::jlimit((std::int64_t) std::numeric_limits<std::int32_t>::min(),
                                  (std::int64_t) std::numeric_limits<std::int32_t>::max(), number);
    }

    juce::Array<StoreCategory>& categories;
    const StoreReplies::StopCheck& shouldStop;
    juce::String rootName;
    StoreCategory current;
    juce::Array<int> bought;
    Target target = Target::none;
    bool reading = false, seenNotBought = false, seenBought = false;
};
} // namespace

StoreReplies::ListReply StoreReplies::readCategories(const juce::String& reply, juce::Array<StoreCategory>& categories,
                                                     const StopCheck& shouldStop)
{
    if (reply == "false")
        return ListReply::none;

    if (reply.getNumBytesAsUTF8() > (size_t) maxCategoriesReplyBytes)
        return ListReply::notReadable;

    // Only a whole document counts: what was read before a fault in it is dropped.
    juce::Array<StoreCategory> read;
    CategoriesReader reader(read, shouldStop);
    const auto outcome = visitUntrustedXml(reply, std::numeric_limits<int>::max(), maxListAttributeBytes, reader);
    if (outcome == XmlVisitOutcome::refused || isWebPageRoot(reader.getRootName()))
        return ListReply::notReadable;
    // Stopped: the categories read whole until then.
    if (outcome == XmlVisitOutcome::read)
        reader.finishCategory();
    categories.addArray(read);
    return ListReply::read;
}

StoreReplies::ListReply StoreReplies::readDiscounts(const juce::String& reply, juce::Array<StoreDiscount>& discounts,
                                                    const StopCheck& shouldStop)
{
    if (reply == "false")
        return ListReply::none;

    const auto document = parseUntrustedXml(reply, XmlReadingRules {}.maxAttributes, maxListAttributeBytes);
    if (document == nullptr || isWebPageRoot(document->getTagName()))
        return ListReply::notReadable;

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
    return ListReply::read;
}

bool StoreReplies::isWebPageRoot(const juce::String& rootTagName)
{
    return rootTagName.fromLastOccurrenceOf(":", false, false).equalsIgnoreCase("html");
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
    result.rated = NumberText::readInt(childText("rated"), 0) != 0;
    result.rating = StoreReplies::roundRating(ValueText::decimal(childText("rate")));
    return result;
}
} // namespace zavori
