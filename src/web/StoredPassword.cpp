/*
 * Converts a remembered password to and from its stored hexadecimal form by XORing its UTF-8 bytes
 * with a repeating key. Scrambling XORs and then writes hex; unscrambling reads the hex pairs,
 * XORs again with the same key, and keeps the result only if it is valid UTF-8. The same key must
 * be used both ways.
 */
#include "web/StoredPassword.h"

namespace zavori
{
namespace
{
juce::MemoryBlock keyBytes(const juce::String& key)
{
    // An empty key is replaced by the default before its bytes are taken.
    const auto& k = key.isNotEmpty() ? key : juce::String(defaultPasswordKey);
    return juce::MemoryBlock(k.toRawUTF8(), k.getNumBytesAsUTF8());
}

void xorWithKey(juce::MemoryBlock& data, const juce::MemoryBlock& key)
{
    auto* bytes = static_cast<juce::uint8*>(data.getData());
    const auto* k = static_cast<const juce::uint8*>(key.getData());
    // The key repeats: with a 12-byte key, data byte 13 is XORed with key byte 1.
    for (size_t i = 0; i < data.getSize(); ++i)
        bytes[i] ^= k[i % key.getSize()];
}
} // namespace

juce::MemoryBlock bytesFromHexPairs(const char* text, size_t length)
{
    juce::MemoryBlock bytes(length / 2, true);
    auto* out = static_cast<juce::uint8*>(bytes.getData());
    for (size_t k = 0; k < length / 2; ++k)
    {
        int value = 0;
        // Non-digits add nothing, so the pair "4g" gives 4 and "a1" gives 10 × 16 + 1 = 161.
        for (size_t i = 2 * k; i < 2 * k + 2; ++i)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue(static_cast<juce::juce_wchar>(static_cast<unsigned char>(text[i])));
            if (digit >= 0)
                value = value * 16 + digit;
        }
        out[k] = static_cast<juce::uint8>(value);
    }
    return bytes;
}

juce::String scramblePassword(const juce::String& plainPassword, const juce::String& key)
{
    juce::MemoryBlock data(plainPassword.toRawUTF8(), plainPassword.getNumBytesAsUTF8());
    xorWithKey(data, keyBytes(key));
    return juce::String::toHexString(data.getData(), static_cast<int>(data.getSize()), 0);
}

juce::String unscramblePassword(const juce::String& storedPassword, const juce::String& key)
{
    const auto* text = storedPassword.toRawUTF8();
    // The length is in UTF-8 bytes, and an odd count drops its last character through the halving
    // in bytesFromHexPairs.
    auto data = bytesFromHexPairs(text, storedPassword.getNumBytesAsUTF8());
    xorWithKey(data, keyBytes(key));
    const auto* chars = static_cast<const char*>(data.getData());
    const auto size = static_cast<int>(data.getSize());
    // A wrong key or corrupted text usually yields bytes that are not UTF-8; these give the empty
    // password rather than garbage.
    if (!juce::CharPointer_UTF8::isValidString(chars, size))
        return {};
    return juce::String::fromUTF8(chars, size).trim();
}
} // namespace zavori
