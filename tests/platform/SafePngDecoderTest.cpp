/*
 * Checks decodePngSafely and decodePngFileSafely. Each accepted PNG layout, whether written by the
 * framework or assembled chunk by chunk from the fixtures, comes back as a premultiplied ARGB
 * image of its own size. Each refused source gives an invalid image and exactly one log line
 * naming where the bytes came from: the caller's label for memory, the full path for a file.
 */
#include <gtest/gtest.h>

#include "platform/SafePngDecoder.h"
#include "support/PngFixtures.h"
#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"

using namespace zavori;

namespace
{
// append copies the first byte of each int, which on a little-endian machine is its low byte, so
// each value becomes one byte and must lie in 0 to 255.
juce::MemoryBlock bytes(std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (int v : values)
        block.append(&v, 1); // little-endian: the low byte
    return block;
}
} // namespace

TEST(SafePngDecoder, DecodesEveryPixelLayoutToPremultipliedArgb)
{
    // The framework's writer: RGBA at half alpha.
    juce::Image source(juce::Image::ARGB, 7, 5, true);
    // The colour is alpha 0x80, red 0xff, green 0x80 and blue 0, as the expectations below check.
    source.clear(source.getBounds(), juce::Colour(0x80ff8000));
    juce::MemoryOutputStream written;
    juce::PNGImageFormat().writeImageToStream(source, written);

    const auto rgba = decodePngSafely(written.getData(), written.getDataSize(), "rgba");
    ASSERT_TRUE(rgba.isValid());
    EXPECT_EQ(rgba.getBounds(), juce::Rectangle<int>(0, 0, 7, 5));
    EXPECT_EQ(rgba.getFormat(), juce::Image::ARGB);
    const auto half = rgba.getPixelAt(6, 4);
    // The tolerances allow for rounding when the alpha is multiplied in and divided out again.
    EXPECT_NEAR(half.getAlpha(), 0x80, 1);
    EXPECT_NEAR(half.getRed(), 0xff, 5);
    EXPECT_NEAR(half.getGreen(), 0x80, 5);
    EXPECT_EQ(half.getBlue(), 0);
    // Stored premultiplied, as the framework draws it.
    const juce::Image::BitmapData data(rgba, juce::Image::BitmapData::readOnly);
    // A stored red of 0xff times 0x80 / 0xff gives 0x80, which shows the pixel is held
    // premultiplied.
    EXPECT_NEAR(reinterpret_cast<const juce::PixelARGB*>(data.getPixelPointer(0, 0))->getRed(), 0x80, 2);

    // A palette with transparency: index 1 is blue at alpha 0x40.
    const auto palette = test::pngFile({ test::pngHeaderChunk(3, 2, 8, 3),
                                         test::pngChunk("PLTE", bytes({ 255, 0, 0, 0, 0, 255 })),
                                         test::pngChunk("tRNS", bytes({ 255, 0x40 })),
                                         test::pngDataChunk(3, 2, 1, 1), test::pngEndChunk() });
    const auto indexed = decodePngSafely(palette.getData(), palette.getSize(), "palette");
    ASSERT_TRUE(indexed.isValid());
    // Index 1 resolves to the second palette entry, blue, with the second tRNS value 0x40 as its
    // alpha.
    EXPECT_EQ(indexed.getPixelAt(2, 1).getAlpha(), 0x40);
    EXPECT_EQ(indexed.getPixelAt(2, 1).getBlue(), 0xff);
    EXPECT_EQ(indexed.getPixelAt(2, 1).getRed(), 0);

    // 16-bit grey without alpha: opaque grey of the high byte.
    const auto grey = test::pngFile({ test::pngHeaderChunk(4, 4, 16, 0), test::pngDataChunk(4, 4, 2, 0x40), test::pngEndChunk() });
    const auto opaque = decodePngSafely(grey.getData(), grey.getSize(), "grey");
    ASSERT_TRUE(opaque.isValid());
    // Only the high byte of each 16-bit sample is kept, giving grey 0x40 at full alpha.
    EXPECT_EQ(opaque.getPixelAt(3, 3), juce::Colour(0xff404040));

    // Opaque RGB.
    const auto rgb = test::pngFile({ test::pngHeaderChunk(2, 3, 8, 2), test::pngDataChunk(2, 3, 3, 0x20), test::pngEndChunk() });
    EXPECT_EQ(decodePngSafely(rgb.getData(), rgb.getSize(), "rgb").getPixelAt(1, 2), juce::Colour(0xff202020));
}

TEST(SafePngDecoder, ARefusedPictureIsOneLogLineNamingItsSource)
{
    // The header is well formed but no image data follows it.
    const auto cut = test::pngFile({ test::pngHeaderChunk(5, 4) }); // cut after its header
    test::TemporaryFolder folder;
    const auto file = folder.file("BoxF");
    ASSERT_TRUE(file.replaceWithData(cut.getData(), cut.getSize()));

    struct Case
    {
        const char* name;
        std::function<juce::Image()> decode;
        juce::String source;
    };
    const juce::String text = "definitely not a picture";
    // Memory sources are named by the label passed in, and files by their full path even when the
    // file does not exist.
    const Case cases[] = {
        { "cut short", [&] { return decodePngSafely(cut.getData(), cut.getSize(), "front picture"); }, "front picture" },
        { "no data", [&] { return decodePngSafely(nullptr, 10, "front picture"); }, "front picture" },
        { "not a PNG", [&] { return decodePngSafely(text.toRawUTF8(), text.getNumBytesAsUTF8(), "front picture"); }, "front picture" },
        { "a file", [&] { return decodePngFileSafely(file); }, file.getFullPathName() },
        { "a missing file", [&] { return decodePngFileSafely(folder.file("none")); }, folder.file("none").getFullPathName() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The capture is made per case, so each refusal must produce exactly one line, starting
        // with Picture, the source and refused.
        test::ScopedLogCapture log;
        EXPECT_FALSE(c.decode().isValid());
        ASSERT_EQ(log.lines().size(), 1) << log.lines().joinIntoString(" | ");
        EXPECT_TRUE(log.lines()[0].startsWith("Picture " + c.source + " refused: ")) << log.lines()[0];
    }
}
