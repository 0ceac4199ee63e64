#pragma once

#include "resources/ResourceNameHash.h"

namespace zavori::BinaryData
{
/** One embedded resource as the lookup sees it. */
struct ResourceEntry
{
    std::uint32_t hash;
    const char* data;
    int size;
};

// Written by the build (tools/artgen): the entries sorted by hash, and every name in a fixed
// order (within a family of factory presets in ascending preset number).
extern const ResourceEntry resourceIndex[];
extern const int resourceIndexSize;
extern const char* const namedResourceList[];
extern const int namedResourceListSize;

/** The embedded resource whose name hashes like resourceNameUTF8, or null with a size of 0.
    The bytes are constant and live as long as the program; any thread may ask. */
const char* getNamedResource(const char* resourceNameUTF8, int& dataSizeInBytes) noexcept;
} // namespace zavori::BinaryData
