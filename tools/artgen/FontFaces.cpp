/*
 * Finds the installed Debian font file for each face, loads it once into a cached JUCE typeface,
 * and builds embedded typeface resources from those typefaces. sourceOf gives each face its file
 * name, package and search folders, and fontFileFor searches those folders. typefaceFor loads and
 * caches each face under one mutex, so fontFor and makeTypefaceResource share the same loaded
 * typefaces.
 */
#include "FontFaces.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace zavori::artgen
{
namespace
{
struct FaceSource
{
    const char* fileName;
    const char* package;
    std::vector<const char*> folders;
};

const std::vector<const char*> texGyreFolders { "/usr/share/texmf/fonts/opentype/public/tex-gyre",
                                                "/usr/share/fonts/opentype/texgyre",
                                                "/usr/share/fonts/opentype/tex-gyre" };
const std::vector<const char*> dejaVuFolders { "/usr/share/fonts/truetype/dejavu" };
const std::vector<const char*> spartanFolders { "/usr/share/fonts/opentype/league-spartan" };

FaceSource sourceOf(Face face)
{
    switch (face)
    {
        case Face::sansRegular:    return { "texgyreadventor-regular.otf", "fonts-texgyre", texGyreFolders };
        case Face::sansBold:       return { "texgyreadventor-bold.otf", "fonts-texgyre", texGyreFolders };
        case Face::sansItalic:     return { "texgyreadventor-italic.otf", "fonts-texgyre", texGyreFolders };
        case Face::sansBoldItalic: return { "texgyreadventor-bolditalic.otf", "fonts-texgyre", texGyreFolders };
        case Face::display:        return { "DejaVuSansMono.ttf", "fonts-dejavu-core", dejaVuFolders };
        case Face::displayBold:    return { "DejaVuSansMono-Bold.ttf", "fonts-dejavu-core", dejaVuFolders };
        case Face::brand:          return { "LeagueSpartan-Bold.otf", "fonts-league-spartan", spartanFolders };
    }
    // Only a value outside the enumerators gets here, since every case returns.
    throw std::logic_error("unknown face");
}

// Latin-1 and the punctuation that preset, cabinet and user names bring along.
const std::vector<std::pair<juce::juce_wchar, int>> characterRanges {
    { 0x20, 0x7f - 0x20 }, { 0xa0, 0x100 - 0xa0 }, { 0x2013, 2 }, { 0x2018, 2 }, { 0x201c, 2 },
    { 0x2022, 1 }, { 0x2026, 1 }, { 0x20ac, 1 }, { 0x2122, 1 },
};
} // namespace

juce::File fontFileFor(Face face)
{
    const auto source = sourceOf(face);

    // Folders are tried in listed order and the first one holding the file wins, so an earlier
    // folder takes priority over a later one.
    for (auto* folder : source.folders)
    {
        const auto file = juce::File(folder).getChildFile(source.fileName);
        if (file.existsAsFile())
            return file;
    }

    throw std::runtime_error(std::string("font ") + source.fileName + " not found: install the Debian package "
                             + source.package + " (scripts/setup.sh)");
}

juce::Typeface::Ptr typefaceFor(Face face)
{
    static std::mutex lock;
    // The lock guards both the map and the loading, so concurrent callers never load the same face
    // twice.
    static std::map<Face, juce::Typeface::Ptr> loaded;

    const std::lock_guard<std::mutex> guard(lock);
    // operator[] inserts a null pointer on the first lookup of a face. If loading then throws,
    // that entry stays null and a later call tries the load again.
    auto& typeface = loaded[face];

    if (typeface == nullptr)
    {
        juce::MemoryBlock data;
        // Each fontFileFor call here searches the folders again, including the calls that only
        // build the error text.
        if (!fontFileFor(face).loadFileAsData(data))
            throw std::runtime_error("cannot read " + fontFileFor(face).getFullPathName().toStdString());

        typeface = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
        if (typeface == nullptr)
            throw std::runtime_error("cannot load " + fontFileFor(face).getFullPathName().toStdString());
    }

    return typeface;
}

juce::Font fontFor(Face face, float height)
{
    return juce::Font(typefaceFor(face)).withHeight(height);
}

const std::vector<FontRecipe>& fontRecipes()
{
    // The four Corvane Sans entries share one family name and differ only in their bold and italic
    // flags. No recipe here uses displayBold or brand.
    static const std::vector<FontRecipe> recipes {
        { "corvane_sans_0", Face::sansRegular, "Corvane Sans", false, false },
        { "corvane_sans_1", Face::sansBold, "Corvane Sans", true, false },
        { "corvane_sans_2", Face::sansItalic, "Corvane Sans", false, true },
        { "corvane_sans_3", Face::sansBoldItalic, "Corvane Sans", true, true },
        { "displaytf", Face::display, "Corvane Display", false, false },
    };
    return recipes;
}

juce::MemoryBlock makeTypefaceResource(const FontRecipe& recipe)
{
    auto source = typefaceFor(recipe.face);

    juce::CustomTypeface typeface;
    // The ascent is taken from the source face, so the custom typeface keeps its vertical metrics.
    typeface.setCharacteristics(recipe.familyName, source->getAscent(), recipe.bold, recipe.italic, 0);

    // Each pair is a first code point and a count. For example, {0x20, 0x7f - 0x20} copies 95
    // characters, 0x20 through 0x7e, and {0x2013, 2} copies 0x2013 and 0x2014.
    for (const auto& [first, count] : characterRanges)
        typeface.addGlyphsFromOtherTypeface(*source, first, count);

    juce::MemoryOutputStream out;
    typeface.writeToStream(out);
    return out.getMemoryBlock();
}
} // namespace zavori::artgen
