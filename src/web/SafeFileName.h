#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** True when text from outside (the update list, a server) can be used as a file name as it
    stands: one path component, not empty, not "." or "..", without separators, control
    characters or more than 255 bytes. Such names are refused, never repaired, so a file always
    lands where its folder says. */
bool isSingleFileName(const juce::String& name);

/** The file called `name` inside `folder`, the name taken as it stands. Unlike
    juce::File::getChildFile, a name that starts with "~" (or "./") is not read as a path of its
    own: "~x" from a server stays a file in `folder` instead of landing in a home folder. */
juce::File childFileNamed(const juce::File& folder, const juce::String& name);
} // namespace zavori
