#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The key with which a remembered password is scrambled in the user-settings file. Files
    written by every earlier version use it, so it stays the default; a setting may replace it
    (UserSettingsFile::setPasswordKey). */
inline constexpr const char* defaultPasswordKey = "kmo83Q_tVyH6";

/** The stored form of a password: its UTF-8 bytes, byte i XORed with byte (i mod key length)
    of the key's UTF-8 bytes, as lower-case hexadecimal. An empty key means the default key. */
juce::String scramblePassword(const juce::String& plainPassword, const juce::String& key = defaultPasswordKey);

/** The plain password back from its stored form, trimmed. Pairs of characters are read as
    hexadecimal (a character that is not a digit counts as nothing); a lone last character is
    ignored; bytes that are not UTF-8 give the empty text. */
juce::String unscramblePassword(const juce::String& storedPassword, const juce::String& key = defaultPasswordKey);

/** The bytes of a hexadecimal text, two characters per byte. Characters that are not
    hexadecimal digits are skipped within their pair (a pair without a digit gives 0); a lone
    last character is ignored. */
juce::MemoryBlock bytesFromHexPairs(const char* text, size_t length);
} // namespace zavori
