#pragma once

#include <juce_core/juce_core.h>

namespace zavori::test
{
/** The names of a list's entries (anything with a `name`), in the list's order, for comparing a
    list with the names a test expects in one message. */
template <typename List>
juce::StringArray namesOf(const List& list)
{
    juce::StringArray names;
    for (const auto& entry : list)
        names.add(entry.name);
    return names;
}

/** The files' names without their folders, in the list's order. */
inline juce::StringArray fileNamesOf(const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add(file.getFileName());
    return names;
}
} // namespace zavori::test
