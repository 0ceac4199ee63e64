#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** Decodes PNG data from outside the program (files in the user's folders) into an ARGB image; a
    null image for anything that is not a complete, sound PNG of at most 8192 x 8192 pixels.
    The framework's own PNG reader must not see such data: with the system's libpng its error
    handler returns into libpng, which then jumps through an unset buffer and crashes the process
    on the first damaged or truncated file. Any thread. */
juce::Image decodePngSafely(const void* data, size_t size);

/** The same for a whole file; a null image when it cannot be read or is over 64 MB. */
juce::Image decodePngFileSafely(const juce::File& file);
} // namespace zavori
