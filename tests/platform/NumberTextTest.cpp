#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zavori;

namespace
{
constexpr auto intMax = std::numeric_limits<int>::max();
constexpr auto intMin = std::numeric_limits<int>::min();
constexpr auto int64Max = std::numeric_limits<juce::int64>::max();
constexpr auto int64Min = std::numeric_limits<juce::int64>::min();
} // namespace

// Integers are read as the framework reads them, up to the bounds of the type; what lies beyond
// them (where the framework's reader overflows) is refused, not wrapped.
TEST(NumberText, ReadsIntegersUpToTheBoundsOfTheirType)
{
    struct Case { const char* text; std::optional<int> value; };
    const Case cases[] = {
        { "42", 42 }, { "  -7x", -7 }, { "+3", 3 }, { "007", 7 }, { "3.9", 3 }, { "\t12 34", 12 },
        { "2147483647", intMax }, { "-2147483648", intMin },
        { "2147483648", std::nullopt }, { "-2147483649", std::nullopt }, { "99999999999", std::nullopt },
        { "4294967338", std::nullopt }, // 42 beyond 2^32: the framework's reader wraps it round to 42
        { "", std::nullopt }, { "x1", std::nullopt }, { "-", std::nullopt }, { "+-1", std::nullopt }, { "- 3", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::readInt(c.text), c.value) << c.text;

    EXPECT_EQ(NumberText::readInt64("9223372036854775807"), int64Max);
    EXPECT_EQ(NumberText::readInt64("-9223372036854775808"), int64Min);
    EXPECT_EQ(NumberText::readInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(NumberText::readInt64("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(NumberText::readInt64(juce::String::repeatedString("9", 100000)), std::nullopt);
    EXPECT_EQ(NumberText::readInt("x", -1), -1);
    EXPECT_EQ(NumberText::readInt("99999999999", -1), -1);
}

// Decimals likewise: a fraction and an exponent, "nan" and "inf" as the framework has them; an
// exponent of any length is read without overflow, and a value beyond a double's range is
// refused.
TEST(NumberText, ReadsDecimalsWithinTheRangeOfADouble)
{
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = {
        { "20", 20.0 }, { "19.6 %", 19.6 }, { " 2.5e1", 25.0 }, { "-0.125", -0.125 }, { ".5", 0.5 }, { "5.", 5.0 },
        { "1E3", 1000.0 }, { "1e+3", 1000.0 }, { "1e-3", 0.001 }, { "1e", 1.0 }, { "1e+", 1.0 }, { "1e 5", 1.0 },
        { "1.5.5", 1.5 }, { "0.000", 0.0 }, { "1e308", 1e308 }, { "1.7976931348623157e308", 1.7976931348623157e308 },
        { "1e-400", 0.0 }, { "1e-99999999999", 0.0 }, { "0e99999999999", 0.0 },
        { "0.0000000000000000000000000000000000000000000000000012345678901234567890123456789", 1.2345678901234567e-51 },
        { "123456789012345678901234567890123456789012345678901234567890", 1.2345678901234568e59 },
        { "1e99999999999", std::nullopt }, { "-1e99999999999", std::nullopt }, { "1e400", std::nullopt },
        { "1e2147483648", std::nullopt }, { "1.8e308", std::nullopt },
        { "", std::nullopt }, { "abc", std::nullopt }, { ".", std::nullopt }, { "-", std::nullopt }, { "e5", std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto value = NumberText::readDouble(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value.has_value())
        {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
        }
    }

    EXPECT_TRUE(std::isnan(*NumberText::readDouble("nan")));
    EXPECT_TRUE(std::isnan(*NumberText::readDouble(" -NaN")));
    EXPECT_EQ(*NumberText::readDouble("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*NumberText::readDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(NumberText::readDouble("1" + juce::String::repeatedString("0", 400)), std::nullopt);
    EXPECT_DOUBLE_EQ(*NumberText::readDouble("0." + juce::String::repeatedString("0", 400) + "1e400"), 0.1);
    EXPECT_EQ(NumberText::readDouble("1e99999999999", 7.0), 7.0);

    // A double as a 64-bit integer, where a cast would be undefined.
    EXPECT_EQ(NumberText::toInt64(-2.9), -2);
    EXPECT_EQ(NumberText::toInt64(-9223372036854775808.0), int64Min);
    EXPECT_EQ(NumberText::toInt64(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(NumberText::toInt64(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(NumberText::toInt64(-std::numeric_limits<double>::infinity()), std::nullopt);
}
