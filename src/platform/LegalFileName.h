#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** A name typed by the user or taken from a unit, made one file name of this system. Only what a
    file name here cannot hold is left out: the folder separator "/" and control characters.
    Everything else stays as typed (";", "|", ":", "?" and the like are all allowed), so a file
    saved under a name is found under that name. Cut to at most 255 bytes of UTF-8 (the longest
    name the file systems take), never inside a character. */
juce::String legalFileName(const juce::String& name);
} // namespace zavori
