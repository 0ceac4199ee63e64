#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Replaces a file's content with data that only its owner may read (mode 0600), through
    writeFileAtomically: a reader sees either the old or the new content, never a mixture, and
    the data is never readable by others, not even briefly. Creates the parent folder when it is
    missing. Returns false, leaving the old file as it was, when any step fails. */
bool replaceFileWithPrivateData(const juce::File& target, const void* data, size_t size);
} // namespace zavori
