#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zavori
{
/** True when a file name matches one of the wildcards of a ";"-separated list ("*.wav;*.aif"),
    letter case ignored. The framework's own wildcard match is case-sensitive on Linux, where a
    user's "IR.WAV" must still count as a WAV file. */
bool fileNameMatchesIgnoringCase(const juce::String& fileName, const juce::StringArray& wildcards);

/** The files under a folder whose names match a ";"-separated wildcard list without regard to
    case. Hidden files and everything inside hidden folders are skipped; symbolic links to
    folders are followed unless they lead back into the walk. The files come sorted by their
    full path (ignoring case), so a walk over the same tree always yields the same order.
    shouldStop, when given, is asked before each entry; when it says yes the walk ends with what
    it has found so far. A missing or empty folder gives an empty list. */
juce::Array<juce::File> findFilesIgnoringCase(const juce::File& folder, const juce::String& wildcardList,
                                              bool recursive, const std::function<bool()>& shouldStop = {});

/** The files in the order findFilesIgnoringCase gives: by full path in the framework's natural
    order, letter case ignored, equal paths as they came. */
juce::Array<juce::File> sortedByPathNaturally(const juce::File& folder, const juce::Array<juce::File>& files);
} // namespace zavori
