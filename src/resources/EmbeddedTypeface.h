#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** The typeface stored in an embedded font resource (JUCE's serialised custom-typeface stream,
    zlib-compressed), or null when there is no data. */
juce::Typeface::Ptr loadEmbeddedTypeface(const char* data, int size);

/** The same, found by resource name ("corvane_sans_0" ... "corvane_sans_3", "displaytf"). */
juce::Typeface::Ptr loadEmbeddedTypeface(const char* resourceName);
} // namespace zavori
