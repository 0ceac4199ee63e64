#include <gtest/gtest.h>

#include "platform/PictureOnDemand.h"
#include "platform/SafePngDecoder.h"
#include "support/PngFixtures.h"
#include "support/SamePixels.h"
#include "support/TestSupport.h"

using namespace zavori;
using zavori::test::samePixels;

namespace
{
/** A PNG file of w x h whose pixels differ from one another (a gradient with half alpha). */
juce::File writePicture(const test::TemporaryFolder& temp, const juce::String& name, int w, int h, juce::uint8 seed)
{
    juce::Image source(juce::Image::ARGB, w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source.setPixelAt(x, y, juce::Colour((juce::uint8) (x * 7 + seed), (juce::uint8) (y * 5), seed, (juce::uint8) (128 + (x + y) % 128)));
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(source, png);
    const auto file = temp.file(name);
    file.replaceWithData(png.getData(), png.getDataSize());
    return file;
}

} // namespace

// A picture is known by its size before anything reads its pixels, decodes at the first read
// and then shows exactly what the guarded decoder gives: read, copied, or drawn onto a page.
TEST(PictureOnDemand, DecodesWhenShownAndShowsTheDecodersPixels)
{
    test::TemporaryFolder temp;
    PictureCache cache;
    const auto file = writePicture(temp, "CabF", 40, 30, 9);
    const auto decoded = decodePngFileSafely(file);

    const auto picture = loadPictureOnDemand(file, cache);
    ASSERT_TRUE(picture.isValid());
    EXPECT_TRUE(isPictureOnDemand(picture));
    EXPECT_EQ(picture.getWidth(), 40);
    EXPECT_EQ(picture.getHeight(), 30);
    EXPECT_EQ(picture.getFormat(), juce::Image::ARGB);
    EXPECT_EQ(cache.getDecodeCount(), 0);
    EXPECT_EQ(cache.getHeldBytes(), 0u);

    EXPECT_TRUE(samePixels(picture, decoded));
    EXPECT_EQ(cache.getDecodeCount(), 1);
    EXPECT_EQ(cache.getHeldBytes(), 40u * 30u * 4u);
    EXPECT_TRUE(samePixels(picture.createCopy(), decoded));

    juce::Image page(juce::Image::ARGB, 60, 50, true), expected(juce::Image::ARGB, 60, 50, true);
    juce::Graphics(page).drawImageAt(picture, 10, 10);
    juce::Graphics(expected).drawImageAt(decoded, 10, 10);
    EXPECT_TRUE(samePixels(page, expected));
    EXPECT_EQ(cache.getDecodeCount(), 1); // held since
}

// The cache keeps no more than its limit: the picture read least recently goes, the one being
// drawn keeps its pixels while it is drawn, and a picture let go decodes again, the same.
TEST(PictureOnDemand, TheBoundedCacheLetsTheLeastRecentlyReadGo)
{
    test::TemporaryFolder temp;
    const size_t oneBytes = 32 * 32 * 4;
    PictureCache cache(2 * oneBytes);
    std::vector<juce::Image> pictures, decoded;
    for (int i = 0; i < 3; ++i)
    {
        const auto file = writePicture(temp, "Cab" + juce::String(i), 32, 32, (juce::uint8) (40 * i));
        pictures.push_back(loadPictureOnDemand(file, cache));
        decoded.push_back(decodePngFileSafely(file));
    }

    pictures[0].getPixelAt(0, 0);
    {
        const juce::Image::BitmapData beingDrawn(pictures[1], juce::Image::BitmapData::readOnly);
        pictures[0].getPixelAt(0, 0); // picture 1 is now the least recently read
        EXPECT_EQ(cache.getHeldCount(), 2);
        pictures[2].getPixelAt(0, 0); // over the limit: picture 1 goes from the cache
        EXPECT_EQ(cache.getHeldCount(), 2);
        EXPECT_LE(cache.getHeldBytes(), 2 * oneBytes);
        EXPECT_EQ(beingDrawn.getPixelColour(5, 7), decoded[1].getPixelAt(5, 7)); // still its pixels
    }
    EXPECT_EQ(cache.getDecodeCount(), 3);
    EXPECT_TRUE(samePixels(pictures[0], decoded[0])); // kept: no new decode
    EXPECT_EQ(cache.getDecodeCount(), 3);
    EXPECT_TRUE(samePixels(pictures[1], decoded[1])); // decoded again
    EXPECT_EQ(cache.getDecodeCount(), 4);
    EXPECT_EQ(cache.getHeldCount(), 2);

    // A picture that goes takes its pixels out of the cache; a lower limit trims at once.
    pictures[1] = {};
    EXPECT_EQ(cache.getHeldCount(), 1);
    cache.setLimitBytes(0);
    EXPECT_EQ(cache.getHeldCount(), 1); // the last read stays: it may be being drawn
    pictures.clear();
    EXPECT_EQ(cache.getHeldCount(), 0);
    EXPECT_EQ(cache.getHeldBytes(), 0u);
}

// A file gives a picture exactly when the guarded decoder would give one, of the same size:
// damaged, truncated, lying and oversized files give none, though their headers may look sound.
TEST(PictureOnDemand, GivesAPictureExactlyWhenTheDecoderWould)
{
    test::TemporaryFolder temp;
    PictureCache cache;
    int i = 0;
    for (const auto& hostile : test::hostilePictures())
    {
        SCOPED_TRACE(hostile.name);
        const auto file = temp.file("picture " + juce::String(i++));
        ASSERT_TRUE(file.replaceWithData(hostile.bytes.getData(), hostile.bytes.getSize()));
        const auto picture = loadPictureOnDemand(file, cache);
        EXPECT_EQ(picture.isValid(), hostile.decodes);
        if (hostile.decodes)
        {
            EXPECT_EQ(picture.getWidth(), hostile.width);
            EXPECT_EQ(picture.getHeight(), hostile.height);
        }
    }
    EXPECT_FALSE(loadPictureOnDemand(temp.file("missing"), cache).isValid());
    EXPECT_EQ(cache.getDecodeCount(), 0);

    // A file that turned into something else once loaded shows as a clear picture of its size.
    const auto file = writePicture(temp, "CabT", 20, 10, 3);
    const auto picture = loadPictureOnDemand(file, cache);
    file.replaceWithText("no longer a picture");
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getPixelAt(4, 4), juce::Colours::transparentBlack);
}
