#pragma once

#include <array>
#include <cstddef>

namespace zavori
{
/** The largest value a unit keeps in a row of its value table; the smallest is 0. These are the
    unit's own ranges (switches with a "link" or "as channel A" position, modes the editor does
    not offer), wider than what the pages show. Single-channel: rows of the one instance;
    two-channel: rows of one channel, where channel B takes a third position on three switches.
    Rows past these tables take 127. */
inline constexpr std::array<int, 39> singleChannelUnitMaxima {
    1, 7, 30, 127, 127, 1, 1, 7, 31, 125, 125, 125, 125, 7, 127, 127, 1, 1, 1, 40,
    40, 40, 40, 40, 107, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 128
};
inline constexpr int bothChannelsDiffer = -1;
inline constexpr std::array<int, 39> twoChannelUnitMaxima {
    1, bothChannelsDiffer, 7, 30, 127, 127, 1, 6, 49, 127, 7, 127, 127, 1, 127, 127, 127, 1, 40, 127,
    4, 40, 40, 40, 40, 40, bothChannelsDiffer, 127, 127, bothChannelsDiffer, 63, 127, 127, 127, 63, 107, 107, 127, 1
};

inline constexpr int singleChannelUnitMaximum(int row)
{
    return row >= 0 && row < (int) singleChannelUnitMaxima.size() ? singleChannelUnitMaxima[(size_t) row] : 127;
}

/** n: the parameter number within its channel. */
inline constexpr int twoChannelUnitMaximum(int n, bool channelB)
{
    if (n < 0 || n >= (int) twoChannelUnitMaxima.size())
        return 127;
    const int maximum = twoChannelUnitMaxima[(size_t) n];
    return maximum == bothChannelsDiffer ? (channelB ? 2 : 1) : maximum;
}
} // namespace zavori
