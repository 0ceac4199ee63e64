/*
 * Reads attribute text as integers, decimals, flags and dates; the attribute helpers add only the
 * missing-attribute fallback.
 */
#include "web/ValueText.h"

#include "platform/NumberText.h"
#include "web/UpdateList.h"


namespace zavori
{
int ValueText::integer(const juce::String& text)
{
    return UpdateList::readDecimal(text);
}

double ValueText::decimal(const juce::String& text)
{
    return NumberText::readDouble(text, 0.0);
}

bool ValueText::flag(const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace(*p))
        ++p;

    // An empty or all-blank text leaves p on its terminator, so it reads false.
    const auto c = *p;
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

juce::Time ValueText::date(const juce::String& text)
{
    const auto pieces = juce::StringArray::fromTokens(text, "-", "");
    // A missing piece is an empty string and reads 0; the clamps leave month and day one past
    // their range so the Time constructor rolls them over.
    const int year = juce::jlimit(0, 9999, integer(pieces[0]));
    const int month = juce::jlimit(0, 13, integer(pieces[1]));
    const int day = juce::jlimit(0, 32, integer(pieces[2]));

    if (year == 0 && month == 0 && day == 0)
        return {};

    // Time counts months from 0; true asks for local time.
    return juce::Time(year, month - 1, day, 0, 0, 0, 0, true);
}

int ValueText::integerAttribute(const juce::XmlElement& element, const char* name, int fallback)
{
    return element.hasAttribute(name) ? integer(element.getStringAttribute(name)) : fallback;
}

bool ValueText::flagAttribute(const juce::XmlElement& element, const char* name)
{
    return flag(element.getStringAttribute(name));
}
} // namespace zavori
