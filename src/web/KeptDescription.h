#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** What the program keeps of a cabinet's description ("CabDsc"): a paragraph for a panel.

    A description file may inflate to 16 MB of text, all of it in one element, and every list
    of cabinets keeps a copy of each description for as long as the program runs. A page shows
    one in a panel of a dozen lines, which scrolls, or in the memory manager's info bubble, which
    does not: 1 KB of prose is some 30 lines of the bubble, which scales with the page and holds
    them at every window size (a text of more, shorter lines shows what fits the page).
    At the catalogue's cap of products, descriptions of this size hold 40 MB.

    A longer text is cut before a character, never inside one nor between a letter and its
    accents nor between the two halves of a flag (TextCut::wholeClusters), and ends with an
    ellipsis. */
struct KeptDescription
{
    static constexpr int maxBytes = 1024;

    /** The text of a description element, the text of its nested elements joined as the
        framework's getAllSubText joins it, cut to maxBytes. Only the part kept is copied. */
    static juce::String of(const juce::XmlElement& element);

    /** Replaces the text of a description element longer than maxBytes by what of() keeps of
        it (nested elements go); true when it did. */
    static bool cutInPlace(juce::XmlElement& element);

    /** text when its UTF-8 is at most limit bytes; otherwise its longest start that ends on a
        whole character with its marks and leaves room for the ellipsis, then the ellipsis. */
    static juce::String cut(const juce::String& text, int limit = maxBytes);
};
} // namespace zavori
