#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Whether a character belongs to the one before it, so that a text cut between the two would
    change that character: a combining mark (Unicode's general categories Mn, Mc and Me: an
    accent written after its letter, a vowel sign of an Indic script), a variation selector, an
    emoji's skin tone or tag, and the joiners (U+200C, U+200D). The framework's character
    functions know none of them. */
bool extendsCharacterBefore(juce::juce_wchar c) noexcept;
} // namespace zavori
