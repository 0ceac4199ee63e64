#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zavori
{
/** A text the unit sends as one byte per character, 0-padded: the bytes up to the first 0 (at
    most maxLength), each byte taken as the character of that code (Latin-1). */
juce::String unitBytesToText(const std::uint8_t* bytes, int maxLength);
/** A preset name as the unit keeps it: upper case, at most 32 characters, each one byte (a
    character outside Latin-1 becomes "?"). What the program shows of a name it sends is this. */
juce::String unitPresetText(const juce::String& name);
} // namespace zavori
