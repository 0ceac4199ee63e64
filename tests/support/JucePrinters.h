#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Readable GoogleTest messages for JUCE types that have no printer of their own.
namespace juce
{
inline void PrintTo(const StringArray& lines, std::ostream* os)
{
    *os << "[" << lines.joinIntoString(" | ") << "]";
}

inline void PrintTo(const File& file, std::ostream* os)
{
    *os << file.getFullPathName();
}
} // namespace juce
