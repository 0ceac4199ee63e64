#include "widgets/WidgetResources.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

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
