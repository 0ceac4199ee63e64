/*
 * Builds each of the knob tables once, on its first call, inside a function-local static, and
 * returns it by reference after that; C++ makes that first build thread-safe. A table maps a raw
 * value 0..127 to the number shown. Most tables start with a linear run, continue with
 * fillGeometric between anchor values and end with a rounding pass. The rounding runs last, so the
 * anchors themselves may carry more precision than is shown.
 */
#include "editors/ZTDisplayTables.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace zavori
{
namespace
{
using Anchor = std::pair<int, double>;

/** Fills the entries between consecutive anchors geometrically (each segment at a constant
    ratio), so that a table through a few known values rises smoothly on a log scale. */
void fillGeometric(DisplayTable& table, std::initializer_list<Anchor> anchors)
{
    // Anchors must be in rising index order with positive values, since each segment works from
    // their ratio. Each segment writes both its ends, so an anchor shared by two segments is
    // written twice and keeps its own value. Example, between {2, 34} and {10, 103}: entry 6 has t
    // = 0.5 and gets 34 * sqrt(103 / 34), about 59.2.
    const auto* a = anchors.begin();
    for (const auto* b = a + 1; b != anchors.end(); a = b++)
        for (int v = a->first; v <= b->first; ++v)
        {
            const double t = double(v - a->first) / double(b->first - a->first);
            table[(size_t) v] = a->second * std::pow(b->second / a->second, t);
        }
}

// Rounds to the nearest multiple of step, e.g. roundTo(15.04, 0.1) gives 15.0; this also clears
// sums such as 1.0 + 3 / 10.0 that land just off a tenth.
double roundTo(double value, double step)
{
    return std::round(value / step) * step;
}

double significantFigures(double value, int figures)
{
    // Values under 100 are rounded to whole numbers; above that, magnitude is the place of the
    // last kept figure. Example for 1385.8 with three figures: floor(log10) is 3, so magnitude is
    // 10^(3 + 1 - 3) = 10 and the result is 1390.
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)) + 1 - figures);
    return value < 100.0 ? std::round(value) : roundTo(value, magnitude);
}
} // namespace

namespace ztDisplay
{
const DisplayTable& percent()
{
    static const DisplayTable table = [] {
        DisplayTable t {};
        // Example: 64 gives 6400 / 127 = 50.39, shown as 50; 127 gives exactly 100.
        for (int v = 0; v < 128; ++v)
            t[(size_t) v] = std::round(v * 100.0 / 127.0);
        return t;
    }();
    return table;
}

const DisplayTable& eqFrequency()
{
    static const DisplayTable table = [] {
        DisplayTable t {};
        // The anchors cover 0 and 127, so every entry is filled. Entry 57 lies between {49, 1000}
        // and {66, 2000}: t = 8 / 17 gives about 1385.8, which becomes 1390 below.
        fillGeometric(t,
                      { { 0, 20.0 },
                        { 1, 26.0 },
                        { 2, 34.0 },
                        { 10, 103.0 },
                        { 20, 230.0 },
                        { 30, 410.0 },
                        { 40, 670.0 },
                        { 49, 1000.0 },
                        { 66, 2000.0 },
                        { 80, 3420.0 },
                        { 90, 5000.0 },
                        { 100, 7300.0 },
                        { 110, 10600.0 },
                        { 120, 15300.0 },
                        { 127, 20000.0 } });
        for (auto& entry : t)
            entry = significantFigures(entry, 3);
        return t;
    }();
    return table;
}

const DisplayTable& eqWidth()
{
    static const DisplayTable table = [] {
        // The added 1e-6 keeps a product that should be a whole number of hundredths, but comes
        // out a hair below it, from being cut one hundredth low. Example: v = 32 gives 101.535
        // hundredths, cut to 1.01.
        DisplayTable t {};
        // Cut, not rounded, to two decimals: 1.01 at 32 and 2.02 at 64.
        for (int v = 0; v < 128; ++v)
            t[(size_t) v] = std::floor((0.01 + v * (4.0 - 0.01) / 127.0) * 100.0 + 1.0e-6) / 100.0;
        return t;
    }();
    return table;
}

const DisplayTable& ratio()
{
    static const DisplayTable table = [] {
        DisplayTable t {};
        // Entries 0..104 run linearly up to 11.4. The geometric part then starts at that same
        // 11.4, so the curve has no jump; entry 115 becomes 13.3 * sqrt(17 / 13.3), about 15.04,
        // shown as 15.0.
        for (int v = 0; v <= 104; ++v)
            t[(size_t) v] = 1.0 + v / 10.0;
        fillGeometric(t, { { 104, 11.4 }, { 105, 11.7 }, { 110, 13.3 }, { 120, 17.0 }, { 127, 20.0 } });
        for (auto& entry : t)
            entry = roundTo(entry, 0.1);
        return t;
    }();
    return table;
}

const DisplayTable& attack()
{
    static const DisplayTable table = [] {
        DisplayTable t {};
        for (int v = 0; v <= 32; ++v)
            t[(size_t) v] = (v + 1) / 10.0;
        fillGeometric(t, { { 32, 3.3 }, { 33, 3.6 }, { 34, 3.9 }, { 35, 4.3 }, { 47, 10.0 }, { 48, 11.0 } });
        // From 11 ms on the steps grow by a little more than 1 ms each: every entry a new whole
        // number, 200 at the end.
        constexpr double growth = (200.0 - 11.0 - 79.0) / (79.0 * 79.0);
        // This overwrites entry 48 from the geometric fill with the same 11. Here d = v - 48 gives
        // 11 + d + growth * d², so d = 79 reaches 11 + 79 + 110 = 200, and v = 88 gives 51 + 28.2,
        // shown as 79.
        for (int v = 48; v < 128; ++v)
            t[(size_t) v] = 11.0 + (v - 48) + growth * (v - 48) * (v - 48);
        // Entries below 47 keep one decimal and the rest become whole numbers, so 10 at 47 is
        // shown without a decimal.
        for (int v = 0; v < 128; ++v)
            t[(size_t) v] = v < 47 ? roundTo(t[(size_t) v], 0.1) : std::round(t[(size_t) v]);
        return t;
    }();
    return table;
}

const DisplayTable& release()
{
    static const DisplayTable table = [] {
        DisplayTable t {};
        for (int v = 0; v <= 64; ++v)
            t[(size_t) v] = 10.0 + v;
        // Example: entry 90 lies midway between {80, 132} and {100, 249}, giving 132 * sqrt(249 /
        // 132), about 181.3, shown as 181.
        fillGeometric(t, { { 64, 74.0 }, { 65, 76.0 }, { 80, 132.0 }, { 100, 249.0 }, { 127, 500.0 } });
        for (auto& entry : t)
            entry = std::round(entry);
        return t;
    }();
    return table;
}
} // namespace ztDisplay
} // namespace zavori
