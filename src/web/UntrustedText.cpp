#include "web/UntrustedText.h"

namespace zavori
{
namespace
{
// The length of the well-formed UTF-8 sequence at p (at most end - p bytes), 0 when there is none.
size_t sequenceLength(const juce::uint8* p, const juce::uint8* end)
{
    const auto b = *p;
    size_t length = 0;
    juce::uint8 low = 0x80, high = 0xbf; // the range of the second byte

    if (b >= 0x01 && b <= 0x7f) return 1;
    if (b >= 0xc2 && b <= 0xdf) length = 2;
    else if (b >= 0xe0 && b <= 0xef) { length = 3; if (b == 0xe0) low = 0xa0; if (b == 0xed) high = 0x9f; }
    else if (b >= 0xf0 && b <= 0xf4) { length = 4; if (b == 0xf0) low = 0x90; if (b == 0xf4) high = 0x8f; }
    else return 0;

    if ((size_t) (end - p) < length || p[1] < low || p[1] > high)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xbf)
            return 0;

    return length;
}
} // namespace

juce::String textFromUntrustedBytes(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    auto* p = static_cast<const juce::uint8*>(data);
    auto* end = p + size;

    if (size >= 3 && p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        p += 3;

    // Text that is UTF-8 throughout, as replies are, becomes a string without a copy between.
    bool valid = true;
    for (auto* q = p; q < end && valid;)
    {
        const auto length = sequenceLength(q, end);
        valid = length != 0;
        q += length;
    }
    if (valid)
        return juce::String::fromUTF8(reinterpret_cast<const char*>(p), (int) (end - p));

    juce::MemoryOutputStream text(size + 16);
    static const char replacement[] = "\xef\xbf\xbd";

    while (p < end)
    {
        const auto length = sequenceLength(p, end);
        if (length == 0)
        {
            text.write(replacement, 3);
            ++p;
        }
        else
        {
            text.write(p, length);
            p += length;
        }
    }

    return juce::String::fromUTF8(static_cast<const char*>(text.getData()), (int) text.getDataSize());
}
} // namespace zavori
