#pragma once

namespace zavori
{
/** The pan of a two-channel unit as the unit takes it: a percentage, 0 (left) to 100 (right),
    50 the centre. Both kinds of page turn their pan knob's value into it the same way, and with
    the channels linked the other channel gets the mirrored pan. */
struct PanPercent
{
    /** Where value stands between minimum and maximum, in percent, truncated. The fraction is
        computed in double precision and taken to single precision before the truncation, so
        that a knob standing at an exact percentage is not sent one less (0.29 x 100 is
        28.999999999999996 in double precision). 0 for an empty range. */
    static int of(double value, double minimum, double maximum) noexcept
    {
        const double span = maximum - minimum;
        if (! (span > 0.0))
            return 0;
        return static_cast<int>(static_cast<float>((value - minimum) / span * 100.0));
    }

    /** The linked channel's pan: as far from the centre, on the other side. */
    static constexpr int mirrored(int percent) noexcept { return 100 - percent; }
};
} // namespace zavori
