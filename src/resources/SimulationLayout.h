#pragma once

// Where the controls of the two simulation editor pages sit, in design pixels (the pixels of
// the page's background picture at window scale 1.0). The backgrounds draw their section
// plates, knob seats, meter wells and captions from these numbers, so a page that places its
// children at the same numbers finds each one on its own spot of the panel: tools/artgen draws
// from this header and the editor pages lay themselves out by it.
//
// Knobs are CorvaneSliders with the value box below: 68 x 104 (value box 56 x 20 at y 70) or,
// for the large ones, 86 x 116 (value box 72 x 20 at y 84). The look-and-feel draws only the
// value arc, the track and the pointer; the knob's cap is part of the background, centred on
// the slider's rotary area (the bounds without the value box height).
namespace zavori::layout
{
struct Box
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr int right() const noexcept { return x + w; }
    constexpr int bottom() const noexcept { return y + h; }
    constexpr Box translated(int dx, int dy) const noexcept { return { x + dx, y + dy, w, h }; }
};

/** A knob's bounds and its engraved caption. */
struct Knob
{
    Box bounds;
    const char* caption;
};

constexpr Box knob(int x, int y) noexcept { return { x, y, 68, 104 }; }
constexpr Box largeKnob(int x, int y) noexcept { return { x, y, 86, 116 }; }

/** The rotary area's centre and the look-and-feel's ring radius, min(w, h) / 2 - 2, for a
    slider of the given bounds whose value box is 20 high. */
struct KnobGeometry
{
    float centreX, centreY, radius;
};
constexpr KnobGeometry geometryOf(const Box& k) noexcept
{
    const int rotaryHeight = k.h - 20;
    const int half = (k.w < rotaryHeight ? k.w : rotaryHeight) / 2;
    return { float(k.x) + float(k.w) * 0.5f, float(k.y) + float(rotaryHeight) * 0.5f, float(half - 2) };
}

// A level meter is a column of 10 LED pictures 28 x 33, one every 20 pixels. The lit part of
// an LED picture is the segment below; the rest of the picture is its glow. A meter is 28 x 204.
constexpr int meterLeds = 10;
constexpr int ledSpacing = 20;
constexpr Box ledPicture { 0, 0, 28, 33 };
constexpr Box ledSegment { 3, 8, 22, 16 };
constexpr Box meterSize { 0, 0, 28, 204 };

/** Thresholds (dB) the LEDs of a signal meter light at, LED 0 (top) first. */
constexpr int signalMeterThresholds[meterLeds] { 0, -3, -6, -9, -12, -15, -18, -24, -30, -36 };
/** Thresholds (dB) of a gain-reduction meter. */
constexpr int reductionMeterThresholds[meterLeds] { -2, -4, -6, -8, -10, -12, -15, -18, -24, -30 };

/** A titled section plate of the panel. */
struct Section
{
    Box bounds;
    const char* title;
};

/** The cabinet column's switch, search, filters and menus: the same on both pages. */
namespace cabinetColumn
{
constexpr Box mikingOnOff { 512, 110, 57, 28 };
constexpr Box filterPanel { 440, 166, 186, 176 };       // light: the search and filter texts are black
constexpr Box searchField { 450, 175, 160, 22 };
constexpr Box clearButton { 589, 177, 19, 19 };         // 591, 179, 15 x 15 while the field holds text
constexpr Box searchLabel { 480, 210, 140, 22 };
constexpr Box waitIcon { 456, 210, 19, 19 };
constexpr Box filterSeparator { 444, 234, 175, 105 };
constexpr Box filterTypeLabel { 468, 235, 76, 22 };
constexpr Box filterLocationLabel { 546, 235, 76, 22 };
constexpr Box typeToggles[3] { { 450, 265, 80, 22 }, { 450, 285, 80, 22 }, { 450, 305, 80, 22 } };
constexpr Box locationToggles[3] { { 528, 265, 90, 22 }, { 528, 285, 90, 22 }, { 528, 305, 90, 22 } };
constexpr Box cabinetPicture { 462, 350, 142, 112 };
constexpr Box cabinetArrows[2] { { 437, 397, 15, 17 }, { 614, 397, 15, 17 } };
constexpr Box cabinetBox { 450, 472, 166, 22 };
constexpr Box micPicture { 462, 522, 142, 112 };
constexpr Box micArrows[2] { { 437, 569, 15, 17 }, { 614, 569, 15, 17 } };
constexpr Box micBox { 450, 646, 166, 22 };
} // namespace cabinetColumn

/** The cabinet view's parts that both pages place alike, from the page's own boxes. */
struct CabinetView
{
    Box favouriteButton, infoButton, viewCartButton, loadButton, header, cabinetName, cabinetTypeAndSize, positioner,
        details, detailsBack, detailsTitle, detailsStudio, detailsPicture, detailsDescription, waitLabel;
};

// ---- Single-channel page (Pelka, D.R.X.): background_Pelka_Simu_png ------------------------

namespace pelka
{
constexpr int width = 1640;
constexpr int height = 760;

constexpr Box topBar { 34, 0, 1572, 86 };
constexpr Box modelLabel { 100, 14, 189, 61 };          // drawn by the page at window scale 1.0
constexpr Box storeButton { 1140, 8, 166, 69 };
constexpr Box onlineIndicator { 1318, 3, 182, 75 };

constexpr Section preset { { 82, 92, 176, 224 }, "PRESET" };
constexpr Box presetBox { 94, 126, 152, 24 };
constexpr Box saveButton { 94, 166, 72, 28 };
constexpr Box convertButton { 174, 166, 72, 28 };
constexpr Box savePanel { 82, 82, 180, 222 };           // the save-preset panel, over the preset plate

constexpr Section input { { 82, 324, 176, 422 }, "INPUT" };
constexpr Box inputMeters[2] { { 133, 362, 28, 204 }, { 184, 362, 28, 204 } };

constexpr Section powerAmp { { 266, 92, 154, 654 }, "POWER AMP" };   // also its cover
constexpr Box powerAmpOnOff { 322, 110, 57, 28 };
constexpr Box powerAmpPicture { 295, 144, 101, 101 };   // 0.72 of the 140 x 140 pictures
constexpr Box powerAmpArrows[2] { { 274, 184, 15, 17 }, { 400, 184, 15, 17 } };
constexpr Box powerAmpModels { 291, 250, 110, 22 };
constexpr Knob powerAmpKnobs[3] { { knob(310, 294), "VOLUME" }, { knob(310, 392), "PRESENCE" }, { knob(310, 490), "DEPTH" } };
constexpr Box presenceCover { 297, 378, 96, 96 };
constexpr Box pentodeSwitch { 333, 605, 31, 57 };

constexpr Section cabinetAndMic { { 428, 92, 210, 654 }, "CABINET" };
using namespace cabinetColumn;

constexpr Section cabinetView { { 644, 92, 540, 654 }, nullptr };
constexpr Box favouriteButton { 652, 96, 26, 26 };
constexpr Box infoButton { 684, 96, 26, 26 };
constexpr Box viewCartButton { 966, 96, 104, 26 };
constexpr Box loadButton { 1072, 96, 104, 26 };         // the cart button takes the same place
constexpr Box header { 652, 124, 524, 70 };             // the banner picture at 0.7 of its height
constexpr Box cabinetIcon { 1140, 132, 32, 32 };
constexpr Box cabinetName { 664, 130, 460, 26 };
constexpr Box cabinetTypeAndSize { 664, 158, 460, 26 };
constexpr Box positioner { 652, 194, 524, 405 };
constexpr Box details { 652, 124, 524, 475 };           // the details panel covers header and pad
constexpr Box detailsBack { 660, 132, 64, 40 };         // hot spot of "info back Button"
constexpr Box detailsTitle { 732, 130, 364, 40 };
constexpr Box detailsStudio { 732, 170, 364, 24 };
constexpr Box detailsPicture { 660, 208, 190, 383 };    // "Cab details cab image"
constexpr Box detailsDescription { 858, 208, 310, 383 };
constexpr Box waitLabel { 654, 450, 521, 50 };          // 854, 450, 321 x 50 while the details show
constexpr Knob micPositionKnobs[2] { { knob(690, 616), "DISTANCE" }, { knob(786, 616), "CENTER" } };
constexpr Box frontBackSwitch { 884, 640, 57, 31 };
constexpr Box micPlacementCover { 676, 606, 276, 134 };
constexpr CabinetView cabinetViewBoxes { favouriteButton, infoButton, viewCartButton, loadButton, header, cabinetName,
                                          cabinetTypeAndSize, positioner, details, detailsBack, detailsTitle,
                                          detailsStudio, detailsPicture, detailsDescription, waitLabel };

constexpr Section room { { 980, 606, 196, 136 }, "ROOM" };
constexpr Box reverbOnOff { 990, 628, 57, 28 };
constexpr Box reverbTypeBox { 990, 668, 106, 22 };
constexpr Knob reverbKnob { knob(1102, 624), "DRY/WET" };

constexpr Section equalizer { { 1192, 92, 176, 654 }, "EQUALIZER" };
constexpr Box eqOnOff { 1204, 110, 57, 28 };
constexpr Box guitarBassSwitch { 1298, 106, 57, 31 };
constexpr Box eqVoicing { 1232, 150, 96, 26 };          // guitar_eq / bass_eq, drawn by the page
constexpr Knob eqKnobs[5] { { knob(1246, 186), "LOW" }, { knob(1246, 284), "LOW MID" }, { knob(1246, 382), "MID" },
                            { knob(1246, 480), "HIGH MID" }, { knob(1246, 578), "HIGH" } };

constexpr Section output { { 1376, 92, 222, 654 }, "OUTPUT" };
constexpr Box outputMeters[2] { { 1398, 130, 28, 204 }, { 1449, 130, 28, 204 } };
constexpr Knob levelKnob { knob(1512, 130), "LEVEL" };
constexpr Box muteButton { 1518, 262, 57, 28 };
constexpr Knob masterKnob { largeKnob(1444, 392), "MASTER" };
} // namespace pelka

// ---- Two-channel page (ZT-515, Halvo): background_simu_png ----------------------------------

namespace zt
{
constexpr int width = 1956;
constexpr int height = 956;

constexpr Box topBar { 34, 0, 1888, 86 };
constexpr Box storeButton { 1500, 8, 166, 69 };
constexpr Box onlineIndicator { 1688, 3, 182, 75 };

constexpr Section preset { { 82, 92, 176, 224 }, "PRESET" };
constexpr Box presetBox { 94, 126, 152, 24 };
constexpr Box saveButton { 94, 166, 72, 28 };
constexpr Box compareButton { 174, 166, 72, 28 };
constexpr Box convertButton { 134, 206, 72, 28 };

constexpr Section input { { 82, 324, 176, 452 }, "INPUT" };
constexpr Box inputMeters[2] { { 133, 362, 28, 204 }, { 184, 362, 28, 204 } };
constexpr Knob inputKnob { largeKnob(130, 598), "INPUT" };

constexpr Section powerAmp { { 266, 92, 154, 684 }, "POWER AMP" };
constexpr Box powerAmpOnOff { 322, 110, 57, 28 };
constexpr Box powerAmpPicture { 295, 144, 101, 101 };
constexpr Box powerAmpArrows[2] { { 274, 184, 15, 17 }, { 400, 184, 15, 17 } };
constexpr Box powerAmpModels { 291, 250, 110, 22 };
constexpr Knob powerAmpKnobs[3] { { knob(310, 294), "VOLUME" }, { knob(310, 392), "PRESENCE" }, { knob(310, 490), "DEPTH" } };
constexpr Box presenceCover { 297, 378, 96, 96 };
constexpr Box pentodeSwitch { 333, 605, 31, 57 };

constexpr Section cabinetAndMic { { 428, 92, 210, 684 }, "CABINET" };
using namespace cabinetColumn;

constexpr Section cabinetView { { 644, 92, 548, 684 }, nullptr };
constexpr Box favouriteButton { 658, 96, 26, 26 };
constexpr Box infoButton { 690, 96, 26, 26 };
constexpr Box viewCartButton { 972, 96, 104, 26 };
constexpr Box loadButton { 1078, 96, 104, 26 };
constexpr Box header { 658, 124, 524, 70 };
constexpr Box cabinetName { 670, 130, 500, 26 };
constexpr Box cabinetTypeAndSize { 670, 158, 500, 26 };
constexpr Box positioner { 658, 194, 524, 405 };
constexpr Box details { 658, 124, 524, 475 };
constexpr Box detailsBack { 666, 132, 64, 40 };
constexpr Box detailsTitle { 738, 130, 364, 40 };
constexpr Box detailsStudio { 738, 170, 364, 24 };
constexpr Box detailsPicture { 666, 208, 190, 383 };
constexpr Box detailsDescription { 864, 208, 310, 383 };
constexpr Box waitLabel { 660, 450, 521, 50 };          // 860, 450, 321 x 50 while the details show
constexpr Box previewCabinetIcon { 664, 200, 169, 42 };
constexpr Box previewHelpButton { 837, 209, 24, 24 };
constexpr CabinetView cabinetViewBoxes { favouriteButton, infoButton, viewCartButton, loadButton, header, cabinetName,
                                          cabinetTypeAndSize, positioner, details, detailsBack, detailsTitle,
                                          detailsStudio, detailsPicture, detailsDescription, waitLabel };
constexpr Knob micPositionKnobs[2] { { knob(664, 618), "DISTANCE" }, { knob(748, 618), "CENTER" } };
constexpr Box frontBackSwitch { 836, 628, 31, 57 };
constexpr Box micPlacementCover { 656, 606, 220, 136 };
constexpr Knob cabinetKnobs[3] { { knob(890, 618), "QUAVEL" }, { knob(974, 618), "OVERLOAD" }, { knob(1058, 618), "DRY/WET" } };
constexpr Box overloadCover { 970, 608, 76, 112 };

constexpr Section equalizer { { 1198, 92, 142, 684 }, "EQ" };
constexpr Box eqOnOff { 1206, 106, 57, 28 };
constexpr Box eqExpand { 1276, 106, 57, 28 };
constexpr Box eqFace { 1198, 134, 142, 642 };           // eq_bck_guitare / basse / param
constexpr Box eqTypeSwitch { 1240, 146, 57, 31 };
constexpr int eqRows = 6;
constexpr int eqRowY[eqRows] { 178, 276, 374, 472, 570, 668 };   // knobs 98 apart
constexpr int eqKnobX = 1235;

constexpr Box effects { 1346, 92, 368, 684 };           // exciter, compressor and reverb columns
constexpr Box eqExpanded { 1344, 92, 372, 684 };        // eq_bck_expanded covers the effects
constexpr int eqBandButtonX = 1356;
constexpr int eqFreqKnobX = 1434;
constexpr int eqWidthKnobX = 1526;
constexpr int eqBandTypeX = 1531;

constexpr Section exciter { { 1346, 92, 118, 684 }, "EXCITER" };
constexpr Box exciterOnOff { 1376, 110, 57, 28 };
constexpr Knob exciterKnobs[2] { { knob(1371, 150), "GAIN" }, { knob(1371, 248), "FREQ" } };

constexpr Section compressor { { 1470, 92, 120, 684 }, "COMP" };
constexpr Box compOnOff { 1501, 110, 57, 28 };
constexpr Knob compKnobs[5] { { knob(1478, 150), "THRESHOLD" }, { knob(1478, 248), "RATIO" }, { knob(1478, 346), "ATTACK" },
                              { knob(1478, 444), "RELEASE" }, { knob(1478, 542), "MAKE-UP" } };
constexpr Box compMeter { 1555, 158, 28, 204 };

constexpr Section reverb { { 1596, 92, 118, 684 }, "REVERB" };
constexpr Box reverbOnOff { 1626, 110, 57, 28 };
constexpr Box reverbTypeBox { 1604, 150, 102, 22 };
constexpr Knob reverbKnobs[4] { { knob(1621, 182), "DRY/WET" }, { knob(1621, 280), "DELAY" }, { knob(1621, 378), "FEEDBACK" },
                                { knob(1621, 476), "LOW PASS" } };
constexpr Box reverbDelayCover { 1602, 272, 106, 308 };

constexpr Section output { { 1720, 92, 194, 684 }, "OUTPUT" };
constexpr Box spkrMicOnOff { 1728, 110, 80, 28 };
constexpr Box postFxOnOff { 1826, 110, 80, 28 };
constexpr Box outputMeters[2] { { 1778, 176, 28, 204 }, { 1829, 176, 28, 204 } };
constexpr Knob outputKnob { largeKnob(1774, 426), "OUTPUT" };

// The mixer strips: B is A moved 955 to the right. paint() draws the red halo (halo_red_png)
// at (108, 782) or (1063, 782) and the glass of the displays (reflet_lcd_png) at (191, 814)
// and (1146, 814); a click inside (127..855, 798..878) or (1082..1810, 798..878) picks the channel.
constexpr Box mixer { 82, 780, 1832, 124 };
constexpr int channelBOffset = 955;
constexpr Box halo { 108, 782, 766, 116 };
constexpr Box strip { 116, 790, 750, 100 };
constexpr Box channelBadge { 126, 806, 56, 60 };
constexpr Box display { 191, 814, 236, 56 };
constexpr Box cabinetLabel { 199, 816, 222, 25 };
constexpr Box micLabel { 199, 843, 222, 25 };
constexpr Box stripButtonsTop[3] { { 440, 806, 52, 26 }, { 496, 806, 52, 26 }, { 552, 806, 52, 26 } };   // Amp, Miking, Solo
constexpr Box stripButtonsBottom[5] { { 440, 840, 52, 26 }, { 496, 840, 52, 26 }, { 552, 840, 52, 26 },
                                      { 608, 840, 52, 26 }, { 664, 840, 52, 26 } };                       // EQ, Exc, Comp, Reverb, Mute
constexpr Knob stripKnobs[2] { { knob(722, 790), "PAN" }, { knob(790, 790), "LEVEL" } };
} // namespace zt
} // namespace zavori::layout
