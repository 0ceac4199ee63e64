#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** How the store service and the cabinet description files write values in attributes.

    Integers are read the C way (leading blanks and a sign, digits up to the first other
    character, no digits give 0; values beyond the int range saturate); decimals likewise with a
    fraction and an exponent (one beyond a double's range reads as none: 0); a flag is
    true when its first character after blanks is "1", "t", "T", "y" or "Y". Dates are
    "YYYY-MM-DD", read as local midnight of that calendar day; "0000-00-00" means no date. */
struct ValueText
{
    static int integer(const juce::String& text);
    static double decimal(const juce::String& text);
    static bool flag(const juce::String& text);

    /** The zero time for "0000-00-00" and for text without any number; otherwise local
        midnight of the day (pieces missing read 0; out-of-range pieces roll over the way a
        calendar does, within years 0 to 9999). */
    static juce::Time date(const juce::String& text);

    /** The attribute's text read as above; a missing attribute gives the fallback. */
    static int integerAttribute(const juce::XmlElement& element, const char* name, int fallback = 0);
    static bool flagAttribute(const juce::XmlElement& element, const char* name);
};
} // namespace zavori
