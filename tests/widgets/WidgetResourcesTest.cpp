#include "widgets/WidgetResources.h"
#include "widgets/MappedImageType.h"

#include "WidgetTestSupport.h"
#include "resources/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace zavori;

// The widgets' geometry (the positioner's stand and default cabinet, the idle page, the
// animations' frame counts) is written for pictures of these sizes.
TEST(WidgetResources, PicturesTheLayoutsDependOnHaveTheirSizes)
{
    struct Case
    {
        const char* name;
        int w, h;
    };
    const Case cases[] = {
        { "mic_stand_png", 129, 109 },        { "cabimgdefault_png", 341, 360 },
        { "cabimgdefault_b_png", 341, 360 },  { "trapeze_png", 524, 405 },
        { "reverb_off_simu_png", 524, 405 },  { "mic_cond2_png", 60, 60 },
        { "mic_dyn2_png", 60, 60 },           { "mic_ribb2_png", 60, 60 },
        { "mic_def2_png", 128, 128 },         { "background_idle_m_png", 750, 423 },
        { "download_button_frames_png", 103, 2945 }, { "loading_circlelist6_png", 64, 1984 },
    };
    for (const auto& c : cases)
    {
        const auto picture = loadResourceImage(c.name);
        ASSERT_TRUE(picture.isValid()) << c.name;
        EXPECT_EQ(picture.getWidth(), c.w) << c.name;
        EXPECT_EQ(picture.getHeight(), c.h) << c.name;
    }
}

TEST(WidgetResources, MissingPicturesAndTypefacesFallBack)
{
    EXPECT_FALSE(loadResourceImage("no_such_picture_png").isValid());
    EXPECT_FALSE(loadResourceImage("").isValid());
    EXPECT_FALSE(loadResourceImage(nullptr).isValid());

    const auto standIn = loadResourceImageOrStandIn("no_such_button_png", 54, 24, "Ok");
    EXPECT_EQ(standIn.getWidth(), 54);
    EXPECT_EQ(standIn.getHeight(), 24);

    EXPECT_EQ(loadResourceTypeface("no_such_font"), nullptr);
    EXPECT_FLOAT_EQ(makeResourceFont("no_such_font", 13.0f).getHeight(), 13.0f);
    ASSERT_NE(loadResourceTypeface("corvane_sans_0"), nullptr);
    EXPECT_EQ(makeResourceFont("corvane_sans_0", 20.0f).getTypefacePtr(), loadResourceTypeface("corvane_sans_0"));
}

// A picture is decoded once and shared while anyone holds it; once nobody does, the cache lets it
// go when asked (a page that went takes its pictures with it).
TEST(WidgetResources, PicturesAreSharedWhileHeldAndLetGoAfter)
{
    releaseUnusedResourceImages();
    const int before = decodedResourceImageCount();
    {
        const auto held = loadResourceImage("trapeze_png");
        ASSERT_TRUE(held.isValid());
        EXPECT_TRUE(loadResourceImage("trapeze_png") == held);
        EXPECT_EQ(decodedResourceImageCount(), before + 1);
        releaseUnusedResourceImages();
        EXPECT_TRUE(loadResourceImage("trapeze_png") == held) << "a picture in use stays";
    }
    releaseUnusedResourceImages();
    EXPECT_EQ(decodedResourceImageCount(), before);
}

namespace
{
/** How many bytes of [start, start + size) are resident in this process (none once unmapped). */
size_t residentBytes(const void* start, size_t size)
{
    const auto page = (uintptr_t) sysconf(_SC_PAGESIZE);
    const auto first = (uintptr_t) start & ~(page - 1);
    const auto pages = ((uintptr_t) start + size - first + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    if (mincore((void*) first, pages * page, resident.data()) != 0)
        return 0;
    return (size_t) std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }) * page;
}
} // namespace

// A page that went leaves the heap with a large free stretch below memory still in use: the
// system only gets that stretch back from a trim. The next page's pictures must not live there,
// or they stay resident after that page goes too.
TEST(WidgetResources, APicturesMemoryLeavesTheProcessWithThePicture)
{
    constexpr size_t blockBytes = 100 * 1024; // below the size the heap maps on its own
    std::vector<void*> blocks;
    for (int i = 0; i < 401; ++i)
    {
        blocks.push_back(std::malloc(blockBytes));
        std::memset(blocks.back(), 1, blockBytes);
    }
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        std::free(blocks[i]);

    const juce::uint8* pixels = nullptr;
    size_t pixelBytes = 0;
    {
        const auto picture = loadResourceImage("fly_case_empty_png");
        ASSERT_TRUE(picture.isValid());
        const juce::Image::BitmapData data(picture, juce::Image::BitmapData::readOnly);
        pixels = data.data;
        pixelBytes = (size_t) data.lineStride * (size_t) data.height;
        EXPECT_GE(residentBytes(pixels, pixelBytes), pixelBytes / 2);
    }
    releaseUnusedResourceImages();
    EXPECT_EQ(residentBytes(pixels, pixelBytes), 0u);
    std::free(blocks.back());
}

// Mapped pictures are drawn, copied and converted as the framework's own are, and stay mapped.
TEST(WidgetResources, MappedPicturesBehaveAsTheFrameworksOwn)
{
    // A picture with soft edges and alpha, decoded by the framework alone.
    int size = 0;
    const void* data = findResourceData("halo_60_png", size);
    const auto design = juce::ImageFileFormat::loadFrom(data, (size_t) size);
    ASSERT_TRUE(design.isValid());
    const auto mapped = MappedImageType::adopt(design);
    EXPECT_EQ(mapped.getPixelData()->createType()->getTypeID(), MappedImageType().getTypeID());

    auto sameType = [&](const juce::Image& image) {
        return image.getPixelData()->createType()->getTypeID() == MappedImageType().getTypeID();
    };
    using test::samePixels;
    EXPECT_TRUE(samePixels(mapped, design));
    EXPECT_TRUE(sameType(mapped.createCopy()));
    EXPECT_TRUE(samePixels(mapped.createCopy(), design));
    EXPECT_TRUE(sameType(mapped.convertedToFormat(juce::Image::RGB)));
    EXPECT_TRUE(samePixels(mapped.convertedToFormat(juce::Image::RGB), design.convertedToFormat(juce::Image::RGB)));

    // Drawn into, scaled, at an opacity: the same pixels as a picture of the framework's.
    auto drawn = [&](const juce::ImageType& type) {
        juce::Image target(juce::Image::ARGB, 200, 150, true, type);
        juce::Graphics g(target);
        g.fillAll(juce::Colour(0xff203040));
        g.setOpacity(0.7f);
        g.drawImage(mapped, 3, 5, 123, 140, 0, 0, design.getWidth(), design.getHeight() / 9);
        return target;
    };
    const auto intoMapped = drawn(MappedImageType());
    EXPECT_TRUE(sameType(intoMapped));
    EXPECT_TRUE(samePixels(intoMapped, drawn(juce::SoftwareImageType())));
}

// A large embedded picture is read a row at a time straight into its own mapping: the same
// format, size and pixels as the framework's reader gives, with and without alpha.
TEST(WidgetResources, LargePicturesReadAsTheFrameworksReaderReadsThem)
{
    int checked = 0;
    for (const char* name : { "fly_case_empty_png", "level_pan_png", "background_simu_png", "memory_manager_panels_png",
                              "background_empty_wide_png", "whitepixel_png", "p_amp_png", "fly_case_nav_masque_png" })
    {
        int size = 0;
        const void* data = findResourceData(name, size);
        if (data == nullptr)
            continue;
        releaseUnusedResourceImages();
        const auto read = loadResourceImage(name);
        const auto framework = juce::ImageFileFormat::loadFrom(data, (size_t) size);
        ASSERT_TRUE(read.isValid() && framework.isValid()) << name;
        ASSERT_EQ(read.getFormat(), framework.getFormat()) << name;
        ASSERT_EQ(read.getBounds(), framework.getBounds()) << name;
        const juce::Image::BitmapData a(read, juce::Image::BitmapData::readOnly), b(framework, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int y = 0; y < read.getHeight(); ++y)
            differing += std::memcmp(a.getLinePointer(y), b.getLinePointer(y), (size_t) (read.getWidth() * a.pixelStride)) != 0 ? 1 : 0;
        EXPECT_EQ(differing, 0) << name << ": rows that differ";
        ++checked;
    }
    EXPECT_GE(checked, 6);
}
