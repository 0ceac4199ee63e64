#include "web/KeptDescription.h"

#include "platform/TextCut.h"

#include <cstring>

namespace zavori
{
namespace
{
const char* const ellipsis = "\xe2\x80\xa6";
constexpr size_t ellipsisBytes = 3;

/** The bytes of a UTF-8 text of which at most limit + 1 were looked at: all of them when they
    are limit or fewer, else the longest start that ends before a whole character with its marks
    and leaves room for the ellipsis, then the ellipsis. The cut lies at least 3 bytes before
    limit + 1, so the character after it was looked at whole. */
juce::String keptOf(const char* utf8, size_t size, size_t limit)
{
    if (size <= limit)
        return juce::String::fromUTF8(utf8, (int) size);
    const auto end = TextCut::wholeClusters(utf8, size, limit > ellipsisBytes ? limit - ellipsisBytes : 0);
    return juce::String::fromUTF8(utf8, (int) end) + juce::String::fromUTF8(ellipsis);
}

/** Appends the text of element and its nested elements in document order, until out holds more
    than limit bytes; false once it does. */
bool appendText(const juce::XmlElement& element, juce::MemoryOutputStream& out, size_t limit)
{
    if (element.isTextElement())
    {
        const char* text = element.getText().toRawUTF8();
        out.write(text, ::strnlen(text, limit + 1 - out.getDataSize()));
        return out.getDataSize() <= limit;
    }
    for (auto* child : element.getChildIterator())
        if (! appendText(*child, out, limit))
            return false;
    return true;
}
} // namespace

juce::String KeptDescription::of(const juce::XmlElement& element)
{
    juce::MemoryOutputStream text(maxBytes + 1);
    appendText(element, text, (size_t) maxBytes);
    return keptOf(static_cast<const char*>(text.getData()), text.getDataSize(), (size_t) maxBytes);
}

bool KeptDescription::cutInPlace(juce::XmlElement& element)
{
    juce::MemoryOutputStream text(maxBytes + 1);
    if (appendText(element, text, (size_t) maxBytes))
        return false;
    element.deleteAllChildElements();
    element.addTextElement(keptOf(static_cast<const char*>(text.getData()), text.getDataSize(), (size_t) maxBytes));
    return true;
}

juce::String KeptDescription::cut(const juce::String& text, int limit)
{
    const auto bytes = (size_t) juce::jmax(0, limit);
    const char* utf8 = text.toRawUTF8();
    return keptOf(utf8, ::strnlen(utf8, bytes + 1), bytes);
}
} // namespace zavori
