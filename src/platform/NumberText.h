#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace zavori
{
/** Numbers in text that came from outside the program (a server's reply, a file, a file's name,
    what a user typed), read with every bound checked.

    The framework's readers (String::getIntValue, getLargeIntValue, getDoubleValue and the XML
    element's number attributes built on them) let a signed integer overflow on some texts: the
    exponent of "1e99999999999", the negation of "-2147483648". That is undefined behaviour, so
    no text from outside goes to them. These read a number the way the framework does, from the
    start of the text (leading white space, then a sign, then the number up to the first other
    character), and give nothing when the text starts with no number or the number does not fit
    the type asked for. */
struct NumberText
{
    /** An integer: optional sign and decimal digits. */
    static std::optional<int> readInt(const juce::String& text);
    static std::optional<juce::int64> readInt64(const juce::String& text);

    /** A decimal: optional sign, digits with at most one '.' (at least one digit), then an
        optional exponent ('e' or 'E', optional sign, digits); or "nan", "inf" in any case, as the
        framework reads them. A value too large for a double does not fit; one too small for it
        reads as 0 (or the nearest double). */
    static std::optional<double> readDouble(const juce::String& text);

    /** The same, with a fallback for text without a number that fits. */
    static int readInt(const juce::String& text, int fallback) { return readInt(text).value_or(fallback); }
    static double readDouble(const juce::String& text, double fallback) { return readDouble(text).value_or(fallback); }

    /** A double as a 64-bit integer, towards zero; nothing for one that is not a number or out of
        range (a plain cast would be undefined there). */
    static std::optional<juce::int64> toInt64(double value) noexcept;
};
} // namespace zavori
