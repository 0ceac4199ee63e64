#pragma once

#include "web/StoreCategory.h"
#include "web/StoreDiscount.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace zavori
{
/** One product element of the catalogue reply, its attributes read. */
struct StoreProduct
{
    juce::String name;
    int id = 0;
    bool onSale = false;
    bool cabBought = false;
    juce::String cabSize;
    double cabRate = 0.0;
    bool rated = false;
    double cabPrice = 0.0;
    juce::String infDate; // "YYYY-MM-DD"; empty when the product has none
    bool hasInfDate = false;

    static StoreProduct fromElement(const juce::XmlElement& element);
};

/** The catalogue reply ("opt=lic"): "false", or XML whose root holds "taxRate" (attribute
    "value", percent) and "products" (one child element per product, any tag). */
struct CatalogueReply
{
    enum class Status
    {
        refused,    // the reply was "false": the account is not accepted
        notXml,     // empty, or no XML root
        noProducts, // XML without "products" (the tax rate was read)
        ok
    };

    Status status = Status::notXml;
    float taxRate = 0.0f;
    std::unique_ptr<juce::XmlElement> document;
    const juce::XmlElement* products = nullptr; // inside document; null unless ok

    static CatalogueReply read(const juce::String& reply);
};

/** Reading the store service's replies into records, and the rules of its numbers. */
struct StoreReplies
{
    using StopCheck = std::function<bool()>;

    /** Room for a store of well over 10,000 cabinets, each in a few categories. */
    static constexpr juce::int64 maxCategoriesReplyBytes = 4 * 1024 * 1024;

    /** "opt=glct": each "category" of the root with at least one cabinet id, in reply order;
        ids come from the attribute values of "cabsNotBought", then of "cabsBought". False when
        the reply is "false" or not XML (nothing was read). Asks shouldStop before every
        element and every few thousand ids, and stops at once when it answers true, with the
        categories read whole until then. A category lists every cabinet it holds, one
        attribute each, so the reply is bounded by its size (maxCategoriesReplyBytes), not by a
        count; reading it takes time in proportion to its size. */
    static bool readCategories(const juce::String& reply, juce::Array<StoreCategory>& categories,
                               const StopCheck& shouldStop);

    /** "opt=gpi": each "discount" of the root, in reply order. False when the reply is not XML. */
    static bool readDiscounts(const juce::String& reply, juce::Array<StoreDiscount>& discounts,
                              const StopCheck& shouldStop);

    /** The price with the tax added, each step in single precision; a tax rate of 0 adds
        nothing (one that is not a number counts as not 0). */
    static float priceWithTax(double cabPrice, float taxRate) noexcept;

    /** The rating rounded to the nearest integer, halves to the even one (2.5 gives 2, 3.5
        gives 4); values outside the int range (and not-a-number) give 0. */
    static int roundRating(double cabRate) noexcept;
};

/** The store's answer to a vote: "-1" (refused) or an XML document with "rated" and "rate" (a
    child missing reads as 0, tag names in any case). Anything else (empty, not XML) is no answer. */
struct StoreVoteReply
{
    bool refused = false;  // the store answered "-1"
    bool answered = false; // an XML document came
    bool rated = false;    // the store counts the account's vote for the cabinet
    int rating = 0;

    static StoreVoteReply read(const juce::String& reply);
};
} // namespace zavori
