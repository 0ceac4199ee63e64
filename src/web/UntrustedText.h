#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Text from outside (a server reply, a file) as a string. The framework takes its UTF-8 on
    trust, and bytes that are not UTF-8 can make it read past the text or loop for ever; so every
    byte sequence that is not well-formed UTF-8, and every NUL, becomes U+FFFD here. A leading
    byte-order mark is dropped. */
juce::String textFromUntrustedBytes(const void* data, size_t size);
} // namespace zavori
