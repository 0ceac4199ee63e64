/*
 * Finds an embedded resource by name: hashes the name and binary-searches the build's hash-sorted
 * index, comparing hashes only, never names.
 */
#include "resources/NamedResources.h"

#include <algorithm>

namespace zavori::BinaryData
{
const char* getNamedResource(const char* resourceNameUTF8, int& dataSizeInBytes) noexcept
{
    // Zeroed first so that every null return below leaves the size at 0.
    dataSizeInBytes = 0;

    if (resourceNameUTF8 == nullptr || *resourceNameUTF8 == 0)
        return nullptr;

    const auto hash = hashResourceName(resourceNameUTF8);
    const auto* end = resourceIndex + resourceIndexSize;
    const auto* found = std::lower_bound(resourceIndex, end, hash,
                                         [](const ResourceEntry& e, std::uint32_t h) { return e.hash < h; });

    // lower_bound gives the first entry not below the hash; if that entry's hash differs, no
    // resource has this name.
    if (found == end || found->hash != hash)
        return nullptr;

    dataSizeInBytes = found->size;
    return found->data;
}
} // namespace zavori::BinaryData
