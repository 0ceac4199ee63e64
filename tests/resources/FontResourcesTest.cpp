/*
 * Checks that each embedded font resource loads as a typeface of its stated family and style, has
 * glyphs for the characters the pages print, and gives text a real width. glyphCharacters reads
 * the serialised typeface straight from its gzipped resource, skipping the header and collecting
 * each glyph's character code while it reads past the glyph's advance and outline. Two further
 * tests check that missing data gives no typeface and that the display face is monospaced.
 */
#include "resources/EmbeddedTypeface.h"
#include "resources/NamedResources.h"

#include <gtest/gtest.h>

#include <set>

namespace zavori
{
namespace
{
/** The characters a serialised typeface carries glyphs for, read the way CustomTypeface reads
    them, so that a glyph borrowed from a fallback font at run time does not count. */
std::set<juce::juce_wchar> glyphCharacters(const char* resource)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(resource, size);
    juce::MemoryInputStream raw(data, size_t(size), false);
    juce::GZIPDecompressorInputStream in(raw);
    // The header fields (a name, two style flags, a float and a short) are read and dropped so
    // that the glyph count is read from the right place.
    in.readString();
    in.readBool();
    in.readBool();
    in.readFloat();
    in.readShort();
    std::set<juce::juce_wchar> characters;
    // Each glyph's advance and outline path must be read in full, or the next character code would
    // be read from the middle of the previous glyph.
    for (int i = in.readInt(); --i >= 0;)
    {
        // The cast through uint16 keeps codes above 0x7fff, such as 0x2026, from turning negative
        // when read as a short.
        characters.insert(juce::juce_wchar(juce::uint16(in.readShort())));
        in.readFloat();
        juce::Path glyph;
        glyph.loadPathFromStream(in);
    }
    return characters;
}

struct FontCase
{
    const char* resource;
    const char* family;
    bool bold;
    bool italic;
};

TEST(FontResources, EachLoadsAsATypefaceOfItsFamilyAndStyle)
{
    const FontCase cases[] = {
        { "corvane_sans_0", "Corvane Sans", false, false },
        { "corvane_sans_1", "Corvane Sans", true, false },
        { "corvane_sans_2", "Corvane Sans", false, true },
        { "corvane_sans_3", "Corvane Sans", true, true },
        { "displaytf", "Corvane Display", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.resource);
        auto typeface = loadEmbeddedTypeface(c.resource);
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), c.family);
        EXPECT_EQ(juce::Font(typeface).isBold(), c.bold);
        EXPECT_EQ(juce::Font(typeface).isItalic(), c.italic);

        // Printable ASCII and Latin-1, and the punctuation names bring along.
        const auto characters = glyphCharacters(c.resource);
        // 0x21 to 0x7e is printable ASCII without the space.
        for (juce::juce_wchar ch = 0x21; ch < 0x7f; ++ch)
            EXPECT_EQ(characters.count(ch), 1u) << "no glyph for " << char(ch);
        for (juce::juce_wchar ch : { 0xe9, 0xfc, 0xdf, 0x2019, 0x2026, 0x20ac })
            EXPECT_EQ(characters.count(ch), 1u) << "no glyph for U+" << juce::String::toHexString(int(ch));

        juce::Path outline;
        EXPECT_TRUE(typeface->getOutlineForGlyph('A', outline));
        EXPECT_FALSE(outline.isEmpty());

        const juce::Font font(typeface);
        // A width above 40 at height 18 shows that the glyph advances are not zero.
        EXPECT_GT(font.withHeight(18.0f).getStringWidthFloat("Initializing ..."), 40.0f);
    }
}

TEST(FontResources, MissingDataGivesNoTypeface)
{
    // A null pointer must give no typeface even with a nonzero size.
    EXPECT_EQ(loadEmbeddedTypeface(nullptr, 10), nullptr);
    EXPECT_EQ(loadEmbeddedTypeface("no_such_font"), nullptr);
}

TEST(FontResources, DisplayFaceIsMonospaced)
{
    const juce::Font font(loadEmbeddedTypeface("displaytf"));
    // Equal widths for the narrowest and widest letters mean the advances are the same.
    EXPECT_FLOAT_EQ(font.getStringWidthFloat("iiii"), font.getStringWidthFloat("WWWW"));
}
} // namespace
} // namespace zavori
