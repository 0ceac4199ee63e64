#pragma once

#include <array>

namespace zavori
{
/** What the knobs of the two-channel page show for a raw value 0..127 in place of the value:
    each table is indexed by the knob's rounded value (CorvaneSlider::setDisplayTable). */
using DisplayTable = std::array<double, 128>;

namespace ztDisplay
{
/** 0..127 as 0..100 (round(v * 100 / 127)): the cabinet's Quavel, Overload and Dry/Wet. */
const DisplayTable& percent();
/** 20 Hz to 20 kHz, evenly in octaves on each side of 1 kHz (entry 49), the lower half in
    steps about twice as large; three significant figures. The EQ bands' frequencies. */
const DisplayTable& eqFrequency();
/** 0.01 to 4, evenly, two decimals. The EQ bands' widths. */
const DisplayTable& eqWidth();
/** 1.0 + v / 10 up to 11.4 at 104, then faster up to 20 at 127; one decimal. The compressor's
    ratio and the EQ's high frequency in kHz. */
const DisplayTable& ratio();
/** (v + 1) / 10 up to 3.3 at 32, then faster to 10 at 47 and whole numbers up to 200 at 127.
    The compressor's attack in ms. */
const DisplayTable& attack();
/** 10 + v up to 74 at 64, then faster up to 500 at 127; whole numbers. The compressor's release
    in ms and the EQ's low frequency in Hz. */
const DisplayTable& release();
} // namespace ztDisplay
} // namespace zavori
