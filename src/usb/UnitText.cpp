/*
 * Converts between the unit's one-byte-per-character text and juce::String: reading stops at the
 * first 0 byte or maxLength, whichever comes first.
 */
#include "usb/UnitText.h"

namespace zavori
{
juce::String unitBytesToText(const std::uint8_t* bytes, int maxLength)
{
    juce::String text;
    for (int i = 0; i < maxLength && bytes[i] != 0; ++i)
        text += juce::String::charToString(static_cast<juce::juce_wchar>(bytes[i]));
    return text;
}
juce::String unitPresetText(const juce::String& name)
{
    constexpr int unitNameLength = 32;
    juce::String text;
    for (auto c : name.toUpperCase())
    {
        // Checked before appending, so a 40-character name keeps only its first 32 upper-cased
        // characters.
        if (text.length() == unitNameLength)
            break;
        // Code points above 0xFF cannot fit one byte, so each becomes '?'.
        text += juce::String::charToString(c > 0xFF ? juce::juce_wchar('?') : c);
    }
    return text;
}
} // namespace zavori
