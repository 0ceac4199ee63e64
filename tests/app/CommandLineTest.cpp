#include "app/CommandLine.h"
#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(CommandLine, WellFormedFieldsAreTaken)
{
    const auto fields = parseCommandLine("1#0A1B2C3D#3");
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->cabinetInstallMode, 1);
    EXPECT_EQ(fields->unitSerial, "0A1B2C3D");
    EXPECT_EQ(fields->deviceType, 3);

    // A fourth field is accepted and has no meaning; blanks from joined arguments do not matter.
    const auto withFourth = parseCommandLine(" 0 # 0a1b2c3d # 6 # whatever ");
    ASSERT_TRUE(withFourth.has_value());
    EXPECT_EQ(withFourth->cabinetInstallMode, 0);
    EXPECT_EQ(withFourth->unitSerial, "0a1b2c3d");
    EXPECT_EQ(withFourth->deviceType, 6);

    // Empty fields are absent ones: a lone "#" is normal operation with no unit named.
    const auto lone = parseCommandLine("#");
    ASSERT_TRUE(lone.has_value());
    EXPECT_EQ(lone->cabinetInstallMode, 0);
    EXPECT_TRUE(lone->unitSerial.isEmpty());
    EXPECT_EQ(lone->deviceType, 0);
}

TEST(CommandLine, EmptyLineGivesNothingSilently)
{
    test::ScopedLogCapture log;
    EXPECT_FALSE(parseCommandLine("").has_value());
    EXPECT_FALSE(parseCommandLine("   ").has_value());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(CommandLine, MalformedFieldsAreIgnoredAndLogged)
{
    const char* const malformed[] = {
        "2#0A1B2C3D#3",        // mode other than 0 and 1
        "-1#0A1B2C3D#3",
        "1x#0A1B2C3D#3",
        "1#0A1B2C3#3",          // seven digits
        "1#0A1B2C3D4#3",        // nine digits
        "1#0A1B2C3G#3",         // not hexadecimal
        "1#0A1B2C3D#7",         // type outside 1..6
        "1#0A1B2C3D#0",
        "1#0A1B2C3D# 3x",
        "1#0A1B2C3D#+3",
        "1##3",                 // installation mode without a serial
        "1#0A1B2C3D",           // ... or without a type
        "0#0A1B2C3D#3#x#y",     // five fields
        "garbage",
        "\"1#0A1B2C3D#3\"",     // quotes have no meaning
    };
    for (const auto* line : malformed)
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(parseCommandLine(line).has_value()) << line;
        ASSERT_EQ(log.lines().size(), 1) << line;
        EXPECT_TRUE(log.lines()[0].startsWith("Command line ignored: ")) << log.lines()[0];
    }
}
} // namespace zavori
