#include "resources/EmbeddedTypeface.h"

#include "resources/NamedResources.h"

namespace zavori
{
juce::Typeface::Ptr loadEmbeddedTypeface(const char* data, int size)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    // The stream decompresses itself: CustomTypeface reads through a zlib decompressor.
    juce::MemoryInputStream in(data, static_cast<size_t>(size), false);
    return new juce::CustomTypeface(in);
}

juce::Typeface::Ptr loadEmbeddedTypeface(const char* resourceName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(resourceName, size);
    return loadEmbeddedTypeface(data, size);
}
} // namespace zavori
