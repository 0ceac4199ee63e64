#include "PictureTestSupport.h"

namespace zavori
{
namespace
{
using test::decodePicture;

struct PictureCase
{
    const char* name;
    int width;
    int height;
};

// Sizes the pages lay out and hit-test with.
const PictureCase measuredPictures[] = {
    { "activation_top_png", 610, 95 }, { "activation_bottom_png", 610, 48 }, { "whitepixel_png", 1000, 1000 },
    { "logo_Quorle_gauche_png", 300, 80 }, { "facebook_png", 32, 32 }, { "twitter_png", 32, 32 },
    { "soundcloud_png", 32, 32 }, { "youtube_png", 32, 32 }, { "help3_png", 24, 24 },
    { "scroll_up_png", 30, 30 }, { "scroll_up_pushed_png", 30, 30 }, { "scroll_down_png", 30, 30 },
    { "scroll_down_pushed_png", 30, 30 }, { "bootloader_png", 800, 376 }, { "infos_up_png", 26, 26 },
    { "infos_survol_png", 26, 26 }, { "pelkasavepreset_png", 180, 222 }, { "ztsavepreset_png", 180, 222 },
    { "mic_cond1_png", 128, 128 }, { "mic_dyn1_png", 128, 128 }, { "mic_ribb1_png", 128, 128 },
    { "mic_cond2_png", 60, 60 }, { "mic_dyn2_png", 60, 60 }, { "mic_ribb2_png", 60, 60 },
    { "mic_def2_png", 128, 128 }, { "mic_stand_png", 129, 109 }, { "trapeze_png", 524, 405 },
    { "reverb_off_simu_png", 524, 405 }, { "cabimgdefault_png", 341, 360 }, { "cabimgdefault_b_png", 341, 360 },
    { "background_idle_m_png", 750, 423 },
    { "studio_a_l_jpg", 1099, 1260 }, { "studio_a_r_jpg", 1100, 1260 }, { "studio_b_l_jpg", 1099, 1260 },
    { "studio_b_r_jpg", 1100, 1260 }, { "basement_l_jpg", 1099, 1260 }, { "basement_r_jpg", 1100, 1260 },
    { "loft_l_jpg", 1099, 1260 }, { "loft_r_jpg", 1100, 1260 }, { "hall_1_l_jpg", 1099, 1260 },
    { "hall_1_r_jpg", 1100, 1260 }, { "hall_2_l_jpg", 1099, 1260 }, { "hall_2_r_jpg", 1100, 1260 },
    { "crypt_l_jpg", 1099, 1260 }, { "crypt_r_jpg", 1100, 1260 }, { "cathedral_l_jpg", 1099, 1260 },
    { "cathedral_r_jpg", 1100, 1260 },
};

// Pictures the widgets and dialogs use without a stated size; they must exist and decode.
const char* const otherPictures[] = {
    "background_empty_grey_png", "btnyes_up_png", "btnyes_down_png", "btnno_up_png", "btnno_down_png",
    "button_yes_for_all_png", "button_yes_for_all_pressed_png", "button_no_for_all_png",
    "button_no_for_all_pressed_png", "button_ok_png", "button_ok_pressed_png", "button_cancel_png",
    "button_cancel_pressed_png", "button_computer_png", "button_computer_pressed_png", "button_corvane_png",
    "button_corvane_pressed_png", "pelkasavepreset_m_png", "pelkasavepreset_s_png", "ztsavepreset_m_png",
};

TEST(PictureResources, EveryPictureThePagesAskForHasItsSize)
{
    for (const auto& c : measuredPictures)
        EXPECT_TRUE(test::pictureHasSize(c.name, c.width, c.height));
    for (const char* name : otherPictures)
        EXPECT_TRUE(decodePicture(name).isValid()) << name;
}

TEST(PictureResources, PanelsCoverTheRegionsTheirPagesDraw)
{
    // The alert, rename and replace dialogs draw (100, 100, 700, 300) of the grey background;
    // the save panel draws (2, 3, 135, 167) of its middle size and (1, 1, 90, 111) of its small one.
    const auto grey = decodePicture("background_empty_grey_png");
    EXPECT_GE(grey.getWidth(), 800);
    EXPECT_GE(grey.getHeight(), 400);
    const auto middle = decodePicture("pelkasavepreset_m_png");
    EXPECT_GE(middle.getWidth(), 2 + 135);
    EXPECT_GE(middle.getHeight(), 3 + 167);
    const auto small = decodePicture("pelkasavepreset_s_png");
    EXPECT_GE(small.getWidth(), 1 + 90);
    EXPECT_GE(small.getHeight(), 1 + 111);
    // Buttons the save panel places at their own size must fit inside its 180 x 222.
    EXPECT_LE(132 + decodePicture("button_ok_png").getWidth(), 180);
    EXPECT_LE(12 + decodePicture("button_cancel_png").getWidth(), 132);
    EXPECT_LE(36 + decodePicture("button_computer_png").getWidth(), 180);
}

TEST(PictureResources, FilmStripsHaveTheirFrames)
{
    struct Strip { const char* name; int frames; int frameWidth; int frameHeight; };
    const Strip strips[] = {
        { "loading_circlelist6_png", 31, 64, 64 },
        { "download_button_frames_png", 31, 103, 95 },
    };

    for (const auto& s : strips)
    {
        ASSERT_TRUE(test::pictureHasSize(s.name, s.frameWidth, s.frameHeight, s.frames));
        const auto image = decodePicture(s.name);
        // Stacked frames differ from one another: an animation, not a repeated picture.
        const auto first = image.getClippedImage({ 0, 0, s.frameWidth, s.frameHeight });
        const auto middle = image.getClippedImage({ 0, s.frameHeight * (s.frames / 2), s.frameWidth, s.frameHeight });
        bool differs = false;
        for (int y = 0; y < s.frameHeight && !differs; ++y)
            for (int x = 0; x < s.frameWidth && !differs; ++x)
                differs = first.getPixelAt(x, y) != middle.getPixelAt(x, y);
        EXPECT_TRUE(differs) << s.name;
    }
}

TEST(PictureResources, MicrophoneStandPoleRowStretchesCleanly)
{
    // The positioner stretches row 63 between the head (rows 0-62) and the foot (64 on):
    // the rows around it hold the pole alone, so the stretched stand has no seam.
    const auto stand = decodePicture("mic_stand_png");
    ASSERT_TRUE(stand.isValid());
    for (int y = 58; y <= 68; ++y)
        for (int x = 0; x < stand.getWidth(); ++x)
            ASSERT_EQ(stand.getPixelAt(x, y), stand.getPixelAt(x, 63)) << "row " << y << ", x " << x;

    int opaque = 0;
    for (int x = 0; x < stand.getWidth(); ++x)
        opaque += stand.getPixelAt(x, 63).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT(opaque, 0);
    EXPECT_LT(opaque, 10);
}

TEST(PictureResources, TransparencyWhereThePagesRelyOnIt)
{
    // The dialog frame's header and footer have transparent corners; the white band and the
    // idle background are opaque.
    EXPECT_EQ(decodePicture("activation_top_png").getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(decodePicture("activation_bottom_png").getPixelAt(0, 47).getAlpha(), 0);
    EXPECT_EQ(decodePicture("activation_top_png").getPixelAt(300, 50).getAlpha(), 255);
    const auto white = decodePicture("whitepixel_png");
    EXPECT_FALSE(white.hasAlphaChannel());
    EXPECT_EQ(white.getPixelAt(500, 500), juce::Colours::white);
    EXPECT_FALSE(decodePicture("background_idle_m_png").hasAlphaChannel());
}
} // namespace
} // namespace zavori
