#pragma once

#include "web/StoreCategory.h"
#include "web/StoreDiscount.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <deque>
#include <memory>

namespace zavori
{
/** One product of the catalogue reply, its attributes read. */
struct StoreProduct
{
    juce::String name;
    juce::String cabSize;
    juce::String infDate; // "YYYY-MM-DD"; empty when the product has none
    double cabRate = 0.0;
    double cabPrice = 0.0;
    int id = 0;
    bool onSale = false;
    bool cabBought = false;
    bool rated = false;
    bool hasInfDate = false;
};

/** A catalogue's products in reply order. Held in blocks: it grows without moving what it
    holds, so a catalogue at its cap never holds two copies of its products at once. */
using StoreProducts = std::deque<StoreProduct>;

/** The catalogue reply ("opt=lic"): "false", or XML whose root holds "taxRate" (attribute
    "value", percent) and "products" (one child element per product, any tag). The first child
    of each of those names counts; tag names are matched ignoring case, attribute names exactly.

    The reply is read as the parser meets its elements, each product straight into its record:
    a reply at its cap holds some 30,000 products, which as the framework's elements took six
    times the reply's size, and a few readers may hold one at once. */
struct CatalogueReply
{
    enum class Status
    {
        refused,    // the reply was "false": the account is not accepted
        notXml,     // empty, or no XML root
        noProducts, // XML without "products" (the tax rate was read)
        tooManyProducts, // more than maxProducts: nothing was kept
        ok
    };

    /** A product the store sends carries nine attributes, a hundred bytes and more: the largest
        reply the size cap lets through names some 38,000. One that names more is refused whole,
        as a larger reply is, so that what its products cost the program (the account's list, the
        missing cabinets, the information files) stays bounded. */
    static constexpr int maxProducts = 40000;

    Status status = Status::notXml;
    float taxRate = 0.0f;
    StoreProducts products; // empty unless ok

    static CatalogueReply read(const juce::String& reply);
};

/** Reading the store service's replies into records, and the rules of its numbers. */
struct StoreReplies
{
    using StopCheck = std::function<bool()>;

    /** Room for a store of well over 10,000 cabinets, each in a few categories. */
    static constexpr juce::int64 maxCategoriesReplyBytes = 4 * 1024 * 1024;
    /** The longest attribute of a categories or discounts reply: far beyond any id, name or
        description of the store's. A reply with a longer one is refused. */
    static constexpr size_t maxListAttributeBytes = 64 * 1024;

    /** What a categories or discounts reply says of the store's list. */
    enum class ListReply
    {
        read,       // the store's list (which may hold nothing)
        none,       // "false": the store has none
        notReadable // nothing that tells what the store holds: empty, cut, not XML, refused by the
                    // reader (an attribute past maxListAttributeBytes), or a document other than
                    // the store's list (a web page)
    };

    /** "opt=glct": each "category" of the root with at least one cabinet id, in reply order;
        ids come from the attribute values of "cabsNotBought", then of "cabsBought". Nothing is
        read unless the answer is ListReply::read. Asks shouldStop before every element and
        every few thousand ids, and stops at once when it answers true, with the categories read
        whole until then. A category lists every cabinet it holds, one attribute each, so the
        reply is bounded by its size (maxCategoriesReplyBytes), not by a count; reading it takes
        time in proportion to its size. */
    static ListReply readCategories(const juce::String& reply, juce::Array<StoreCategory>& categories,
                                    const StopCheck& shouldStop);

    /** "opt=gpi": each "discount" of the root, in reply order; nothing unless ListReply::read. */
    static ListReply readDiscounts(const juce::String& reply, juce::Array<StoreDiscount>& discounts,
                                   const StopCheck& shouldStop);

    /** A document whose root is an HTML page's ("html", in any case, with or without a prefix):
        what a server or a proxy in front of it sends when the service is down. The store's lists
        come under a root of any other name. */
    static bool isWebPageRoot(const juce::String& rootTagName);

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
