#include "platform/CombiningMarks.h"

#include <gtest/gtest.h>

using namespace zavori;

// The blocks of marks at both ends (those a later Unicode fills included), the marks of other
// scripts, the joiners and selectors; and the characters beside them, which stand alone.
TEST(CombiningMarks, MarksAndJoinersBelongToTheCharacterBefore)
{
    const struct
    {
        juce::juce_wchar c;
        bool extends;
    } cases[] = {
        { 'e', false }, { 0x00e9, false }, { 0x02ff, false }, { 0x0300, true }, { 0x036f, true }, { 0x0370, false },
        { 0x0489, true },                                          // Me: combining cyrillic millions sign
        { 0x0903, true }, { 0x093e, true }, { 0x0905, false },     // Devanagari: Mc signs, a letter
        { 0x1aaf, false }, { 0x1ab0, true }, { 0x1aff, true },     // combining diacritical marks extended
        { 0x1dbf, false }, { 0x1dc0, true }, { 0x1dff, true }, { 0x1e00, false },
        { 0x20cf, false }, { 0x20d0, true }, { 0x20e3, true }, { 0x20ff, true }, { 0x2100, false },
        { 0xfe1f, false }, { 0xfe20, true }, { 0xfe2f, true }, { 0xfe30, false },
        { 0xfe00, true }, { 0xfe0f, true }, { 0xe0100, true },      // variation selectors
        { 0x200b, false }, { 0x200c, true }, { 0x200d, true }, { 0x200e, false },
        { 0x1f3fa, false }, { 0x1f3fb, true }, { 0x1f3ff, true }, // skin tones
        { 0x1f600, false }, { 0x10ffff, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(extendsCharacterBefore(c.c), c.extends) << std::hex << "U+" << (int) c.c;
}
