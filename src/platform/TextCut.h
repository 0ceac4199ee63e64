#pragma once

#include <cstddef>

namespace zavori
{
/** Where a UTF-8 text may be cut short: how many of its size bytes to keep within room bytes.
    The bytes past room are looked at only as far as the first character they begin (four bytes
    at most), so a text read only that far past its bound cuts as the whole text would. */
struct TextCut
{
    /** Never inside a character. For a bound on what is held (a reader's), where a cut need
        only leave valid text. */
    static size_t wholeCharacters(const char* utf8, size_t size, size_t room) noexcept;

    /** Never inside a character, nor between a character and what belongs to it (its combining
        marks, an emoji's selectors and skin tones, the characters a joiner joins), nor between
        the two regional indicators of a flag (paired from the start of their run): such a cut
        goes back to before the whole. For a text shown cut, which must not show "e" where the
        text says "é". A text whose first character alone is longer than room keeps nothing. */
    static size_t wholeClusters(const char* utf8, size_t size, size_t room) noexcept;
};
} // namespace zavori
