#pragma once

#include "data/DeviceType.h"

#include <array>
#include <optional>

namespace zavori
{
/** Old .top files (before version 7) number the microphones differently: indexed by the file
    value, this gives the microphone parameter. */
inline constexpr std::array<int, 8> micRemapPre7 { 7, 0, 3, 4, 2, 6, 5, 1 };

/** The inverse of micRemapPre7, indexed by the microphone parameter. The two-instance writers
    use it so that what they write reads back to the value written. */
inline constexpr std::array<int, 8> micRemapPre7Inverse { 1, 7, 4, 2, 3, 6, 5, 0 };

/** The output level curve of .top files of versions 5 to 7, in dB by curve index: strictly
    rising, entry 90 is 0 dB. A level parameter holds dB + 95. */
inline constexpr std::array<double, 128> levelCurveDb {
    -97.61, -92.65, -88.28, -84.37, -80.83, -77.60, -74.62, -71.87,
    -69.31, -66.91, -64.66, -62.54, -60.53, -58.63, -56.82, -55.09,
    -53.44, -51.86, -50.34, -48.88, -47.48, -46.13, -44.83, -43.57,
    -42.35, -41.17, -40.03, -38.92, -37.85, -36.80, -35.78, -34.79,
    -33.83, -32.89, -31.97, -31.08, -30.20, -29.35, -28.52, -27.70,
    -26.90, -26.12, -25.35, -24.60, -23.87, -23.15, -22.44, -21.75,
    -21.06, -20.40, -19.74, -19.09, -18.46, -17.83, -17.22, -16.62,
    -16.02, -15.44, -14.86, -14.29, -13.74, -13.19, -12.64, -12.11,
    -11.58, -11.06, -10.55, -10.05, -9.55, -9.06, -8.57, -8.09,
    -7.62, -7.15, -6.69, -6.23, -5.78, -5.34, -4.90, -4.47,
    -4.04, -3.61, -3.19, -2.78, -2.37, -1.96, -1.56, -1.16,
    -0.77, -0.38, 0.00, 0.38, 0.76, 1.13, 1.50, 1.87,
    2.23, 2.59, 2.95, 3.30, 3.65, 3.99, 4.33, 4.67,
    5.01, 5.34, 5.67, 6.00, 6.32, 6.65, 6.96, 7.28,
    7.59, 7.90, 8.21, 8.52, 8.82, 9.12, 9.42, 9.72,
    10.01, 10.30, 10.59, 10.88, 11.16, 11.44, 11.72, 12.00,
};

/** Nearest integer, an exact half going to the even neighbour (96.5 gives 96), whatever the
    floating-point environment's rounding mode. Values beyond the int range saturate. */
int roundHalfToEven(double value) noexcept;

/** The microphone parameter for a microphone value of a file older than version 7, or nothing
    when the file value has no place in the table. */
std::optional<int> microphoneFromPre7FileValue(int fileValue) noexcept;

/** The level parameter (dB + 95, rounded, not yet limited) for a curve index of a file of
    versions 5 to 7, or nothing when the index lies outside the curve. */
std::optional<int> levelFromCurveIndex(int curveIndex) noexcept;

/** The curve index nearest to a level parameter (dB + 95): 0 below the curve, 127 from +12 dB
    on; between two entries the upper one only when it is strictly nearer. */
int curveIndexForLevel(int level) noexcept;

/** Files written by editor versions 3.0.3 to 3.0.5 for a ZT-515 (dialect version 4, product
    code 1) store "FrontBack" the right way round; every other file stores it inverted. */
bool frontBackStoredAsIs(int version, int product, int softwareMajor, int softwareIntermediate,
                         int softwareMinor) noexcept;

/** The .top product code of a device type, or nothing for a type that has none. */
std::optional<int> productCodeForDeviceType(DeviceType deviceType) noexcept;

} // namespace zavori
