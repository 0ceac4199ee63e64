#pragma once

// Pictures that the simulation pages and the store pages pick by a unit value.
namespace zavori
{
/** By power-amp model (the index into powerAmpModels, 0..7): single-ended, then push-pull. */
inline constexpr const char* powerAmpPictureNames[8] = {
    "poweramp_6l6_png", "poweramp_el34_png", "poweramp_el84_png", "poweramp_kt88_png",
    "poweramp_2_6l6_png", "poweramp_2_el34_png", "poweramp_2_el84_png", "poweramp_2_kt88_png",
};

/** By room (the reverb's room, 0..8). */
inline constexpr const char* roomPictureNames[9] = {
    "studio_a_simu_png", "studio_b_simu_png", "basement_simu_png",  "loft_simu_png",       "hall_a_simu_png",
    "hall_b_simu_png",   "crypt_simu_png",    "cathedral_simu_png", "white_room_simu_png",
};

/** By microphone family (0 condenser, 1 dynamic, 2 ribbon, 3 default): 128 x 128 and 60 x 60. */
struct MicKindPictures
{
    const char* large;
    const char* small;
};
inline constexpr MicKindPictures micKindPictures[4] = {
    { "mic_cond1_png", "mic_cond2_png" },
    { "mic_dyn1_png", "mic_dyn2_png" },
    { "mic_ribb1_png", "mic_ribb2_png" },
    { "mic_def2_png", "mic_def2_png" },
};
} // namespace zavori
