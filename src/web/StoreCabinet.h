#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** One cabinet of the store catalogue (and of the cart): the product's facts from the store
    service, with the description, instrument, maker and card picture of its stored cabinet
    description. Pages look entries up by id. */
struct StoreCabinet
{
    int id = 0;
    juce::String name;
    juce::String spareText;
    juce::String description;
    juce::String cabSize;
    int instrument = 0;    // 0 guitar, 1 bass
    int rating = 0;
    bool bought = false;
    float price = 0.0f;    // tax included
    juce::Image picture;
    bool rated = false;
    juce::String madeBy;
};

/** Orders store cabinets by name, ignoring the case of the ASCII letters only: the names are
    compared byte by byte as UTF-8 with "A" to "Z" folded to lower case and every other byte by
    its unsigned value, so "_" and the digits come before the letters, a name before its own
    longer forms, and a name beginning with a non-ASCII character after all ASCII ones. */
struct StoreCabinetNameComparator
{
    static int compareElements(const StoreCabinet& first, const StoreCabinet& second) noexcept;
    /** The comparison of two names on its own. */
    static int compareNames(const juce::String& first, const juce::String& second) noexcept;
};
} // namespace zavori
