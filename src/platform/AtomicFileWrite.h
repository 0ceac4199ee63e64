#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Writes the bytes to "<target>.tmp" beside the target, flushes them to disk and then renames the
    temporary file over the target. The target therefore holds either its old content or the new
    content whole, never a part of it, and a failed write leaves it untouched. The result carries
    the system's error text. */
juce::Result writeFileAtomically(const juce::File& target, const void* data, size_t size);

/** The same for text, written as UTF-8 without a byte-order mark. */
juce::Result writeFileAtomically(const juce::File& target, const juce::String& text);
} // namespace zavori
