#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zavori::artgen
{
/** One embedded resource: its name (a C++ identifier) and its bytes. */
struct Resource
{
    juce::String name;
    juce::MemoryBlock data;
};

/** Writes BinaryData.h (named constants) and GeneratedResources.cpp (the bytes, the name list
    and the hash index) into folder. Files whose content would not change are left untouched so
    that nothing downstream rebuilds. Throws std::runtime_error on a bad or repeated name, or on
    two names with the same hash. */
void writeEmbeddedSources(const std::vector<Resource>& resources, const juce::File& folder);
} // namespace zavori::artgen
