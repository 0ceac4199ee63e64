/*
 * Converts values between what .top files store and the program's parameters: half-to-even
 * rounding, the microphone numbering of files before version 7, the output level curve in both
 * directions, the FrontBack rule and product codes. The functions share no state;
 * levelFromCurveIndex rounds through roundHalfToEven, and curveIndexForLevel goes back by picking
 * the nearest curve entry.
 */
#include "data/TopConversions.h"

#include "data/UnitFamily.h"

#include <cmath>
#include <limits>

namespace zavori
{
int roundHalfToEven(double value) noexcept
{
    // NaN reads as 0, and values at or beyond the int limits saturate before any cast, so the cast
    // below always fits.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();

    // Rounding works from floor and the leftover fraction instead of the rounding mode: 96.5 gives
    // lower 96, fraction 0.5, even, so 96; 97.5 gives 98; -2.5 gives lower -3, odd, so -2.
    const double lower = std::floor(value);
    const double fraction = value - lower;
    auto result = static_cast<long long>(lower);
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0))
        ++result;
    return static_cast<int>(result);
}

std::optional<int> microphoneFromPre7FileValue(int fileValue) noexcept
{
    if (fileValue < 0 || fileValue >= static_cast<int>(micRemapPre7.size()))
        return std::nullopt;
    return micRemapPre7[static_cast<std::size_t>(fileValue)];
}

std::optional<int> levelFromCurveIndex(int curveIndex) noexcept
{
    if (curveIndex < 0 || curveIndex >= static_cast<int>(levelCurveDb.size()))
        return std::nullopt;
    // Index 90 is 0.00 dB and gives 95; index 127 gives 107 and index 0 gives -3. The table limits
    // are applied later.
    return roundHalfToEven(levelCurveDb[static_cast<std::size_t>(curveIndex)] + 95.0);
}

int curveIndexForLevel(int level) noexcept
{
    // Level 96 is +1.0 dB: k stops at entry 92 (0.76), and entry 93 (1.13) is 0.13 away against
    // 0.24, so 93 is chosen. An exact tie keeps the lower entry.
    const double db = static_cast<double>(level) - 95.0;
    if (db < levelCurveDb.front())
        return 0;
    if (db >= 12.0)
        return 127;

    int k = 0;
    while (k + 1 < static_cast<int>(levelCurveDb.size()) && levelCurveDb[static_cast<std::size_t>(k + 1)] <= db)
        ++k;
    // Keeps k + 1 inside the curve before both neighbours are read.
    if (k + 1 >= static_cast<int>(levelCurveDb.size()))
        return k;

    const double below = db - levelCurveDb[static_cast<std::size_t>(k)];
    const double above = levelCurveDb[static_cast<std::size_t>(k + 1)] - db;
    return above < below ? k + 1 : k;
}

bool frontBackStoredAsIs(int version, int product, int softwareMajor, int softwareIntermediate,
                         int softwareMinor) noexcept
{
    // All five values must match. Any other dialect version, product or editor version counts as
    // inverted.
    return version == 4 && product == 1 && softwareMajor == 3 && softwareIntermediate == 0
        && softwareMinor >= 3 && softwareMinor <= 5;
}

std::optional<int> productCodeForDeviceType(DeviceType deviceType) noexcept
{
    // The KY-626 has a code of its own but no row: the program has no pages for it.
    if (deviceType == DeviceType::ky626)
        return 2;
    // Device types without a family row give nothing.
    if (const auto* family = UnitFamily::forDeviceType(deviceType))
        return family->topProductCode;
    return std::nullopt;
}
} // namespace zavori
