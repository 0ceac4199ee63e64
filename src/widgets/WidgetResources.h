#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** The embedded block of that name (resource names end in "_png", "_jpg", ...), or nullptr with
    size 0 when the program carries no such resource. */
const void* findResourceData(const char* name, int& size);

/** The embedded picture of that name; a null image when the resource is missing or is not a
    picture. Widgets draw nothing (or a plain stand-in) for a null picture. A picture is decoded
    when first asked for and shared by everyone who asks while anyone still holds it (the same
    image, so widgets can tell pictures apart by identity); releaseUnusedResourceImages lets the
    ones nobody holds go. A large picture's pixels are a mapping of their own (MappedImageType),
    given back to the system as it goes. Any thread. */
juce::Image loadResourceImage(const char* name);

/** Forgets every decoded picture that only this cache still holds (a page that went took its
    pictures with it). Any thread. */
void releaseUnusedResourceImages();

/** How many decoded pictures the cache holds. */
int decodedResourceImageCount();

/** The embedded picture of that name or, while the program lacks it, a plain stand-in of the
    picture's known size (a grey panel with the text, if any, in its middle), so that layouts and
    buttons keep working. A missing picture is logged once. */
juce::Image loadResourceImageOrStandIn(const char* name, int width, int height, const juce::String& text = {});

/** A copy of the picture with every alpha multiplied by factor (a button's "over" picture made
    from its normal one); a null image for a null picture. */
juce::Image imageWithAlphaScaled(const juce::Image& picture, float factor);

/** The embedded typeface of that name ("corvane_sans_0" regular, "corvane_sans_1" bold, ...), or
    nullptr when it is missing or cannot be read. Decoded once and kept for the run. */
juce::Typeface::Ptr loadResourceTypeface(const char* name);

/** A font of the given height on the embedded typeface; the default sans-serif font of that
    height when the typeface is missing. */
juce::Font makeResourceFont(const char* name, float height);
} // namespace zavori
