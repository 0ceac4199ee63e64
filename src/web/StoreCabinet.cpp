/*
 * Compares cabinet names as UTF-8 bytes with only the ASCII capitals folded, to order cabinets by
 * name.
 */
#include "web/StoreCabinet.h"

namespace zavori
{
int StoreCabinetNameComparator::compareElements(const StoreCabinet& first, const StoreCabinet& second) noexcept
{
    return compareNames(first.name, second.name);
}

int StoreCabinetNameComparator::compareNames(const juce::String& first, const juce::String& second) noexcept
{
    auto fold = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : (int) b;
    };

    const char* a = first.toRawUTF8();
    const char* b = second.toRawUTF8();

    for (;; ++a, ++b)
    {
        const int x = fold(*a);
        const int y = fold(*b);
        if (x != y)
            return x < y ? -1 : 1;
        // Matching bytes reach 0 only when both names end together; a shorter name meets its 0
        // first and sorts first, "amp" before "amp2".
        if (x == 0)
            return 0;
    }
}
} // namespace zavori
