#include "platform/TextCut.h"

#include "platform/CombiningMarks.h"

namespace zavori
{
namespace
{
constexpr juce::juce_wchar zeroWidthJoiner = 0x200d;

bool continuesACharacter(char byte) noexcept
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

/** The character that begins at offset, or 0 when it does not end within size. */
juce::juce_wchar characterAt(const char* utf8, size_t size, size_t offset) noexcept
{
    const auto lead = static_cast<unsigned char>(utf8[offset]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    if (offset + length > size)
        return 0;
    return juce::CharPointer_UTF8(utf8 + offset).getAndAdvance();
}

size_t startOfCharacterBefore(const char* utf8, size_t offset) noexcept
{
    do
        --offset;
    while (offset > 0 && continuesACharacter(utf8[offset]));
    return offset;
}

bool isRegionalIndicator(juce::juce_wchar c) noexcept
{
    return c >= 0x1f1e6 && c <= 0x1f1ff;
}

/** A flag is two regional indicators, paired from the start of their run: a cut before one that
    follows an odd number of them would keep half a flag, a letter of a country's code. */
bool partsAFlag(const char* utf8, size_t size, size_t cut) noexcept
{
    if (! isRegionalIndicator(characterAt(utf8, size, cut)))
        return false;
    bool odd = false;
    for (auto at = cut; at > 0;)
    {
        at = startOfCharacterBefore(utf8, at);
        if (! isRegionalIndicator(characterAt(utf8, size, at)))
            break;
        odd = ! odd;
    }
    return odd;
}
} // namespace

size_t TextCut::wholeCharacters(const char* utf8, size_t size, size_t room) noexcept
{
    if (size <= room)
        return size;
    // The byte after the cut continues a character (10xxxxxx): that character goes too.
    while (room > 0 && continuesACharacter(utf8[room]))
        --room;
    return room;
}

size_t TextCut::wholeClusters(const char* utf8, size_t size, size_t room) noexcept
{
    auto cut = wholeCharacters(utf8, size, room);
    if (cut == size)
        return cut;
    while (cut > 0)
    {
        const auto before = startOfCharacterBefore(utf8, cut);
        if (! extendsCharacterBefore(characterAt(utf8, size, cut)) && characterAt(utf8, size, before) != zeroWidthJoiner
            && ! partsAFlag(utf8, size, cut))
            break;
        cut = before;
    }
    return cut;
}
} // namespace zavori
