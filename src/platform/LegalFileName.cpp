#include "platform/LegalFileName.h"

namespace zavori
{
// Drops "/" and control characters, then stops before the first character that would push the
// UTF-8 total past 255 bytes.
juce::String legalFileName(const juce::String& name)
{
    constexpr size_t maximumBytes = 255;
    juce::String legal;
    size_t bytes = 0;
    for (auto c : name)
    {
        if (c == '/' || c < 0x20 || c == 0x7f)
            continue;
        const auto character = juce::String::charToString(c);
        bytes += character.getNumBytesAsUTF8();
        if (bytes > maximumBytes)
            break;
        legal += character;
    }
    return legal;
}
} // namespace zavori
