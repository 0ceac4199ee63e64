#include "platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace zavori
{
namespace
{
using Pointer = juce::String::CharPointerType;

bool isDigit(juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

bool startsWithWord(Pointer p, const char* word) noexcept
{
    for (; *word != 0; ++word, ++p)
        if (juce::CharacterFunctions::toLowerCase(*p) != (juce::juce_wchar) *word)
            return false;
    return true;
}

/** Past white space and a sign; true for a minus. */
bool readSign(Pointer& p) noexcept
{
    p = p.findEndOfWhitespace();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    return negative;
}

// Digits kept of a decimal's significand: beyond what a double can tell apart, the others only
// move the exponent.
constexpr size_t keptDigits = 40;
// An exponent this large already over- or underflows every double; larger ones are held here.
constexpr juce::int64 exponentLimit = 1000000000;

double parseInCLocale(const std::string& text)
{
    // The framework's reader takes "." whatever the C locale says, and so does this one.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return ::strtod_l(text.c_str(), nullptr, cLocale);
}
} // namespace

std::optional<juce::int64> NumberText::readInt64(const juce::String& text)
{
    auto p = text.getCharPointer();
    const bool negative = readSign(p);
    if (! isDigit(*p))
        return std::nullopt;

    // The magnitude is gathered as a negative number, which reaches the type's least value.
    constexpr auto least = std::numeric_limits<juce::int64>::min();
    juce::int64 value = 0;
    for (; isDigit(*p); ++p)
    {
        const auto digit = (juce::int64) (*p - '0');
        if (value < (least + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == least)
        return std::nullopt;
    return -value;
}

std::optional<int> NumberText::readInt(const juce::String& text)
{
    const auto value = readInt64(text);
    if (! value.has_value() || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return (int) *value;
}

std::optional<double> NumberText::readDouble(const juce::String& text)
{
    auto p = text.getCharPointer();
    const bool negative = readSign(p);

    if (startsWithWord(p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithWord(p, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    // The significand's digits without leading zeros, and the power of ten they are short of.
    std::string digits;
    juce::int64 exponent = 0;
    bool anyDigit = false, point = false;
    for (;; ++p)
    {
        const auto c = *p;
        if (c == '.' && ! point)
        {
            point = true;
            continue;
        }
        if (! isDigit(c))
            break;
        anyDigit = true;
        if (digits.empty() && c == '0')
        {
            if (point)
                --exponent;
            continue;
        }
        if (digits.size() < keptDigits)
        {
            digits += (char) c;
            if (point)
                --exponent;
        }
        else if (! point)
        {
            ++exponent;
        }
    }
    if (! anyDigit)
        return std::nullopt;
    if (digits.empty())
        return negative ? -0.0 : 0.0;

    if (*p == 'e' || *p == 'E')
    {
        // A sign directly after the 'e', no white space, as the framework reads it.
        auto q = p + 1;
        const bool negativeExponent = *q == '-';
        if (*q == '-' || *q == '+')
            ++q;
        if (isDigit(*q))
        {
            juce::int64 written = 0;
            for (; isDigit(*q); ++q)
                written = std::min(exponentLimit, written * 10 + (*q - '0'));
            exponent += negativeExponent ? -written : written;
        }
    }
    exponent = juce::jlimit(-exponentLimit, exponentLimit, exponent);

    const auto value = parseInCLocale((negative ? "-" : "") + digits + "e" + std::to_string(exponent));
    if (! std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<juce::int64> NumberText::toInt64(double value) noexcept
{
    // 2^63 is exact in a double: every double from -2^63 up to below 2^63 converts.
    constexpr double limit = 9223372036854775808.0;
    if (! (value >= -limit && value < limit))
        return std::nullopt;
    return (juce::int64) std::trunc(value);
}
} // namespace zavori
