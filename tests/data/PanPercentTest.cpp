#include <gtest/gtest.h>

#include "data/PanPercent.h"

#include <string>

using namespace zavori;

// The simulation page's pan knobs run -100..100 and the arcade page's 0..200, both in steps
// of 2; each row is one knob position, its percentage and the linked channel's pan.
TEST(PanPercent, KnobPositionsGiveThePercentAndItsMirror)
{
    struct Case
    {
        double value, minimum, maximum;
        int percent, mirrored;
    };
    const Case cases[] = {
        { -100.0, -100.0, 100.0, 0, 100 }, // hard left
        { 0.0, -100.0, 100.0, 50, 50 },    // centre
        { 100.0, -100.0, 100.0, 100, 0 },  // hard right
        { -98.0, -100.0, 100.0, 1, 99 },   // one step off the edge: an odd percent
        { 98.0, -100.0, 100.0, 99, 1 },
        { -42.0, -100.0, 100.0, 29, 71 }, // 28.999999999999996 in double precision
        { 14.0, -100.0, 100.0, 57, 43 },
        { 0.0, 0.0, 200.0, 0, 100 },
        { 100.0, 0.0, 200.0, 50, 50 },
        { 200.0, 0.0, 200.0, 100, 0 },
        { 2.0, 0.0, 200.0, 1, 99 },
        { 58.0, 0.0, 200.0, 29, 71 },
        { 116.0, 0.0, 200.0, 58, 42 },
        { 5.0, 5.0, 5.0, 0, 100 }, // an empty range
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("value " + std::to_string(c.value) + " of " + std::to_string(c.minimum) + ".."
                     + std::to_string(c.maximum));
        const int percent = PanPercent::of(c.value, c.minimum, c.maximum);
        EXPECT_EQ(percent, c.percent);
        EXPECT_EQ(PanPercent::mirrored(percent), c.mirrored);
    }
}

// On a knob centred on 0 the mirror is the percentage of the negated value, at every position
// the knob can take.
TEST(PanPercent, MirrorIsThePercentOfTheNegatedValueOnACentredKnob)
{
    for (int value = -100; value <= 100; value += 2)
    {
        SCOPED_TRACE("value " + std::to_string(value));
        EXPECT_EQ(PanPercent::mirrored(PanPercent::of(value, -100.0, 100.0)), PanPercent::of(-value, -100.0, 100.0));
    }
}
