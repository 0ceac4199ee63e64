#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zavori
{
/** A text the unit sends as one byte per character, 0-padded: the bytes up to the first 0 (at
    most maxLength), each byte taken as the character of that code (Latin-1). */
juce::String unitBytesToText(const std::uint8_t* bytes, int maxLength);
} // namespace zavori
