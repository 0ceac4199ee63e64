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
} // namespace zavori
