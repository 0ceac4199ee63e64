#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace zavori::artgen
{
/** The free fonts of Debian packages that our typefaces and the lettering of our pictures are
    made from. */
enum class Face
{
    sansRegular,    // TeX Gyre Adventor (fonts-texgyre)
    sansBold,
    sansItalic,
    sansBoldItalic,
    display,        // DejaVu Sans Mono (fonts-dejavu-core)
    displayBold,
    brand           // League Spartan Bold (fonts-league-spartan)
};

/** The installed font file of a face; throws std::runtime_error naming the package when missing. */
juce::File fontFileFor(Face face);

/** The face loaded from its font file, for lettering pictures. Loaded once. */
juce::Typeface::Ptr typefaceFor(Face face);

/** A font of the face at a height in pixels. */
juce::Font fontFor(Face face, float height);

/** How one embedded typeface resource is made. */
struct FontRecipe
{
    const char* resourceName;
    Face face;
    const char* familyName;
    bool bold;
    bool italic;
};

const std::vector<FontRecipe>& fontRecipes();

/** The serialised custom typeface (zlib-compressed, as CustomTypeface::writeToStream writes it). */
juce::MemoryBlock makeTypefaceResource(const FontRecipe& recipe);
} // namespace zavori::artgen
