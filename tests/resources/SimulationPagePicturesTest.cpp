/*
 * Checks the embedded pictures that the simulation pages load by resource name. Each must decode
 * at its expected width and total height, pictures standing for different states or choices must
 * differ in pixels, and chosen pixels must have the transparency the page drawing relies on. The
 * size table drives the first test. The other tests decode pictures one at a time through
 * decodePicture, then compare them with samePixels or read the alpha of single pixels. A resource
 * that is absent decodes to a null image, and pictureHasSize reports that as a failure, not a
 * skip.
 */
#include "PictureTestSupport.h"

#include <vector>

// The pictures the two simulation editor pages (single-channel and two-channel) take by name,
// with the sizes their layout, hit-testing and film strips rely on.
namespace zavori
{
namespace
{
using test::decodePicture;
using test::samePixels;

// One row of the size table: every name in it must decode to width by height * frames pixels,
// frames stacked top to bottom. For example, the loading animation must be 64 wide and 64 * 31 =
// 1984 high.
struct SizeGroup
{
    int width;
    // The expected image height is this value times frames, not this value alone.
    int height;   // of one frame
    // Number of frames in a film strip; 1 for a still picture, so the expected height is then just
    // height.
    int frames;   // stacked vertically
    // Several names share one row only when they must all have the same size, such as the states
    // of one button.
    std::vector<const char*> names;
};

// Adding a picture means adding its name to the row of its size, or a new row. A name listed here
// but absent from the resources fails EveryNameHasItsSizeAndFrames with "is missing or does not
// decode".
const SizeGroup pagePictures[] = {
    // Backgrounds and what the pages draw over them.
    { 1640, 760, 1, { "background_Pelka_Simu_png" } },
    { 1956, 956, 1, { "background_simu_png" } },
    { 524, 100, 1, { "bandeau_screen_png" } },
    { 524, 475, 1, { "description_screen_v2_2_png" } },
    { 766, 116, 1, { "halo_red_png" } },
    { 236, 56, 1, { "reflet_lcd_png" } },
    { 142, 642, 1, { "eq_bck_guitare_png", "eq_bck_basse_png", "eq_bck_param_png" } },
    { 372, 684, 1, { "eq_bck_expanded_png" } },
    { 96, 26, 1, { "guitar_eq_xl_png", "bass_eq_xl_png" } },
    { 72, 20, 1, { "guitar_eq_m_png", "bass_eq_m_png" } },
    { 48, 13, 1, { "guitar_eq_s_png", "bass_eq_s_png" } },
    { 189, 61, 1, { "corvane_pelka_label_xl_png", "corvane_drx_label_xl_png" } },
    { 142, 46, 1, { "corvane_pelka_label_m_png", "corvane_drx_label_m_png" } },
    { 95, 31, 1, { "corvane_pelka_label_s_png", "corvane_drx_label_s_png" } },

    // The microphone positioner's rooms and the pictures of the cabinet and microphone menus.
    { 524, 405, 1, { "studio_a_simu_png", "studio_b_simu_png", "basement_simu_png", "loft_simu_png", "hall_a_simu_png",
                     "hall_b_simu_png", "crypt_simu_png", "cathedral_simu_png", "white_room_simu_png", "room_fume4_png" } },
    { 140, 140, 1, { "poweramp_6l6_png", "poweramp_el34_png", "poweramp_el84_png", "poweramp_kt88_png", "poweramp_2_6l6_png",
                     "poweramp_2_el34_png", "poweramp_2_el84_png", "poweramp_2_kt88_png" } },
    { 341, 360, 1, { "cabimgdefault_png", "cabimgdefault_b_png" } },
    { 136, 144, 1, { "cabimgdefault_t_png" } },
    { 142, 112, 1, { "tur_user4_png" } },
    { 128, 128, 1, { "mic_cond1_png", "mic_dyn1_png", "mic_ribb1_png", "mic_def2_png" } },
    { 60, 60, 1, { "mic_cond2_png", "mic_dyn2_png", "mic_ribb2_png" } },
    { 32, 32, 1, { "computer2_png", "computer2_neg_png", "charriot_png", "charriot_neg_png" } },

    // Meters, animation.
    { 28, 33, 1, { "led_red_on_png", "led_orange_on_png", "led_green_on_png", "led_comp_on_png" } },
    { 64, 64, 31, { "loading_circlelist6_png" } },

    // Section switches and state buttons of the channel controls.
    { 57, 28, 1, { "on_off_png", "on_on_png", "on_off_pushed_png", "on_pushed_png",
                   "mute_off_png", "mute_on_png", "mute_off_pressed_png", "mute_on_pressed_png",
                   "onofflnk_off_png", "onofflnk_on_png", "onofflnk_lnk_png",
                   "onofflnk_off_pushed_png", "onofflnk_on_pushed_png", "onofflnk_lnk_pushed_png",
                   "eq2_off_png", "eq2_on_png", "eq2_lnk_png", "eq2_off_pushed_png", "eq2_on_pushed_png", "eq2_lnk_pushed_png",
                   "exciter_off_png", "exciter_on_png", "exciter_lnk_png",
                   "exciter_off_pushed_png", "exciter_on_pushed_png", "exciter_lnk_pushed_png",
                   "comp_off_png", "comp_on_png", "comp_lnk_png", "comp_off_pushed_png", "comp_on_pushed_png", "comp_lnk_pushed_png",
                   "reverb_off_png", "reverb_on_png", "reverb_lnk_png",
                   "reverb_off_pushed_png", "reverb_on_pushed_png", "reverb_lnk_pushed_png",
                   "edit_go_png", "edit_go_pushed_png", "edit_back_png", "edit_back_pushed_png" } },
    // The mixer strips' buttons.
    { 52, 26, 1, { "poweramp_off_png", "poweramp_on_png", "poweramp_lnk_png",
                   "poweramp_off_pushed_png", "poweramp_on_pushed_png", "poweramp_lnk_pushed_png",
                   "miking_off_png", "miking_on_png", "miking_lnk_png",
                   "miking_off_pushed_png", "miking_on_pushed_png", "miking_lnk_pushed_png",
                   "eq_off_png", "eq_on_png", "eq_lnk_png", "eq_off_pushed_png", "eq_on_pushed_png", "eq_lnk_pushed_png",
                   "exc_off_png", "exc_on_png", "exc_lnk_png", "exc_off_pushed_png", "exc_on_pushed_png", "exc_lnk_pushed_png",
                   "cmp_off_png", "cmp_on_png", "cmp_lnk_png", "cmp_off_pushed_png", "cmp_on_pushed_png", "cmp_lnk_pushed_png",
                   "rev_off_png", "rev_on_png", "rev_lnk_png", "rev_off_pushed_png", "rev_on_pushed_png", "rev_lnk_pushed_png",
                   "solo_off_png", "solo_on_png", "solo_off_pushed_png", "solo_pushed_png",
                   "mutenew_off_png", "mutenew_on_png", "mutenew_off_pushed_png", "mutenew_pushed_png" } },
    { 80, 28, 1, { "spkrmic_off_png", "spkrmic_on_png", "spkrmic_off_pushed_png", "spkrmic_on_pushed_png",
                   "postfx_off_png", "postfx_on_png", "postfx_off_pushed_png", "postfx_on_pushed_png" } },
    { 72, 28, 1, { "compare_off_png", "compare_on_png", "compare_off_pushed_png", "compare_pushed_png", "save1_png", "save2_png",
                   "save_simu_up_png", "save_simu_down_png", "arcade_2_off_up_png", "arcade_2_off_down_png" } },
    { 31, 57, 1, { "switch_v_down3_png", "switch_v_up3_png" } },
    { 57, 31, 1, { "switch_h_left3_png", "switch_h_right3_png", "SWITCH_left_png", "SWITCH_center_png", "SWITCH_right_png" } },
    { 15, 17, 1, { "button_left_png", "button_right_png" } },

    // Cabinet browser, search and filters, account, store.
    { 26, 26, 1, { "fav_off_up_png", "fav_off_up_survol_png", "fav_off_down_png", "fav_up_png", "fav_up_survol_png", "fav_down_png",
                   "infos_up_png", "infos_survol_png", "infos_down_png" } },
    { 104, 26, 1, { "cart_add_up_png", "cart_add_survol_png", "cart_add_down_png", "cart_min_up_png", "cart_min_survol_png",
                    "cart_min_down_png", "cart_view_up_png", "cart_view_survol_png", "cart_view_down_png",
                    "load_up_png", "load_up_survol_png", "load_down_png" } },
    { 30, 24, 1, { "loupe_grey_png" } },
    { 19, 19, 1, { "remove_line4_2_png" } },
    { 175, 105, 1, { "separator_simu_png" } },
    { 24, 24, 1, { "help3_png" } },
    { 182, 75, 1, { "online1_png", "online2_png" } },
    { 166, 69, 1, { "marketta_off_png", "marketta_off_pushed_png" } },
    { 260, 64, 1, { "marketta_off_up_png", "marketta_on_up_png" } },
};

// Each name is checked on its own with EXPECT_TRUE, so one wrong picture reports its name and
// actual size while the remaining names are still checked.
TEST(SimulationPagePictures, EveryNameHasItsSizeAndFrames)
{
    // The outer loop goes over groups and the inner one over the group's names, passing the
    // group's width, frame height and frame count unchanged to pictureHasSize.
    for (const auto& group : pagePictures)
        for (const char* name : group.names)
            EXPECT_TRUE(test::pictureHasSize(name, group.width, group.height, group.frames));
}

// Only pictures within the same set are compared, never pictures of different sets. A set of n
// names makes n(n-1)/2 comparisons: 36 for the eight power amp pictures, 6 for the four on/off
// states.
TEST(SimulationPagePictures, StatesAndChoicesLookDifferent)
{
    // A page shows one of these by a value; two alike would hide the value from the player.
    const std::vector<std::vector<const char*>> sets = {
        { "on_off_png", "on_on_png", "on_off_pushed_png", "on_pushed_png" },
        { "onofflnk_off_png", "onofflnk_on_png", "onofflnk_lnk_png", "onofflnk_on_pushed_png" },
        { "poweramp_off_png", "poweramp_on_png", "poweramp_lnk_png" },
        { "miking_off_png", "miking_on_png", "miking_lnk_png" },
        { "mutenew_off_png", "mutenew_on_png" },
        { "solo_off_png", "solo_on_png" },
        { "edit_go_png", "edit_back_png" },
        { "switch_v_down3_png", "switch_v_up3_png" },
        { "switch_h_left3_png", "switch_h_right3_png" },
        { "SWITCH_left_png", "SWITCH_center_png", "SWITCH_right_png" },
        { "fav_off_up_png", "fav_up_png", "fav_off_up_survol_png" },
        { "cart_add_up_png", "cart_min_up_png", "cart_view_up_png", "load_up_png" },
        { "online1_png", "online2_png" },
        { "marketta_off_up_png", "marketta_on_up_png" },
        { "guitar_eq_xl_png", "bass_eq_xl_png" },
        { "eq_bck_guitare_png", "eq_bck_basse_png", "eq_bck_param_png" },
        { "corvane_pelka_label_xl_png", "corvane_drx_label_xl_png" },
        { "poweramp_6l6_png", "poweramp_el34_png", "poweramp_el84_png", "poweramp_kt88_png", "poweramp_2_6l6_png",
          "poweramp_2_el34_png", "poweramp_2_el84_png", "poweramp_2_kt88_png" },
        { "studio_a_simu_png", "studio_b_simu_png", "basement_simu_png", "loft_simu_png", "hall_a_simu_png",
          "hall_b_simu_png", "crypt_simu_png", "cathedral_simu_png", "white_room_simu_png" },
    };
    // Starting j at i + 1 skips comparing a picture with itself and checking each pair twice. The
    // failure message names both pictures of the pair that matched.
    for (const auto& set : sets)
        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = i + 1; j < set.size(); ++j)
                EXPECT_FALSE(samePixels(decodePicture(set[i]), decodePicture(set[j]))) << set[i] << " and " << set[j];
}

// Full-cover pictures pass only if they have no alpha channel at all. Overlays are checked by the
// alpha of single pixels at spots that must be clear or solid. The equaliser faces are tested at
// the knob centre taken into face coordinates: 1235 + 34 - 1198 = 71 and 178 + 42 - 134 = 86, so
// pixel (71, 86) of each face must be fully transparent.
TEST(SimulationPagePictures, OverlaysLeaveThePageVisibleWhereItMatters)
{
    // Backgrounds, rooms and the expanded equaliser cover what lies under them.
    for (const char* name : { "background_Pelka_Simu_png", "background_simu_png", "eq_bck_expanded_png", "studio_a_simu_png",
                              "white_room_simu_png", "room_fume4_png" })
        EXPECT_FALSE(decodePicture(name).hasAlphaChannel()) << name;

    // The halo frames the mixer strip and the glass lies over the display: both clear inside.
    EXPECT_EQ(decodePicture("halo_red_png").getPixelAt(383, 58).getAlpha(), 0);
    // On the same row as the clear centre but near the left edge, alpha must exceed 200, so the
    // red frame is solid while its inside at x 383 is empty.
    EXPECT_GT(decodePicture("halo_red_png").getPixelAt(7, 58).getAlpha(), 200);
    // Alpha below 16 keeps the glass nearly invisible at this point, so the display under it stays
    // readable.
    EXPECT_LT(decodePicture("reflet_lcd_png").getPixelAt(220, 50).getAlpha(), 16);

    // The equaliser faces only letter the column: the knob seats of the background show
    // through at the knobs' centres (row 0 at x 1235 + 34, y 178 + 42, face at 1198, 134).
    for (const char* name : { "eq_bck_guitare_png", "eq_bck_basse_png", "eq_bck_param_png" })
        EXPECT_EQ(decodePicture(name).getPixelAt(1235 + 34 - 1198, 178 + 42 - 134).getAlpha(), 0) << name;

    // The filter grooves sit on the panel's own metal.
    EXPECT_EQ(decodePicture("separator_simu_png").getPixelAt(40, 60).getAlpha(), 0);
}

// The pictures of neighbouring LEDs overlap by 33 - 20 = 13 rows in total. Only the middle may be
// lit, or one LED's light would show on the next.
TEST(SimulationPagePictures, MeterLedsLightOnlyTheirOwnPitch)
{
    // LEDs are 20 pixels apart in a 28 x 33 picture: the lit segment fills the middle and
    // neither the top nor the bottom rows, which overlap the neighbouring LEDs.
    for (const char* name : { "led_red_on_png", "led_orange_on_png", "led_green_on_png", "led_comp_on_png" })
    {
        // Decoded once per name and reused for the three pixel reads below.
        const auto led = decodePicture(name);
        // ASSERT ends the test at the first picture that fails to decode, so the pixel reads only
        // run on a valid image.
        ASSERT_TRUE(led.isValid()) << name;
        // Column 14 is the horizontal middle of the 28-pixel width and row 16 the vertical middle
        // of 33. The lit segment must be fully opaque there.
        EXPECT_EQ(led.getPixelAt(14, 16).getAlpha(), 255) << name;
        // Row 1, just below the top edge, falls in the rows shared with the LED above and must be
        // fully transparent.
        EXPECT_EQ(led.getPixelAt(14, 1).getAlpha(), 0) << name;
        // Row 31, the second row from the bottom of 33, falls in the rows shared with the LED
        // below and must likewise be fully transparent.
        EXPECT_EQ(led.getPixelAt(14, 31).getAlpha(), 0) << name;
    }
}
} // namespace
} // namespace zavori
