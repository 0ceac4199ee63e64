#include "app/CommandLine.h"
#include "controller/ShellFlags.h"
#include "data/DeviceType.h"
#include "support/ScopedLogCapture.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstring>

namespace juce
{
// The framework's copy of main's arguments, which its command line is made from.
extern const char* const* juce_argv;
extern int juce_argc;
} // namespace juce

namespace zavori
{
TEST(CommandLine, WellFormedFieldsAreTaken)
{
    const auto fields = parseCommandLine("1#0A1B2C3D#3");
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->cabinetInstallMode, ShellFlags::installMissingCabinets);
    EXPECT_EQ(fields->unitSerial, "0A1B2C3D");
    EXPECT_EQ(fields->deviceType, DeviceType::pelka);

    // A fourth field is accepted and has no meaning; blanks from joined arguments do not matter.
    const auto withFourth = parseCommandLine(" 0 # 0a1b2c3d # 6 # whatever ");
    ASSERT_TRUE(withFourth.has_value());
    EXPECT_EQ(withFourth->cabinetInstallMode, ShellFlags::normalStart);
    EXPECT_EQ(withFourth->unitSerial, "0a1b2c3d");
    EXPECT_EQ(withFourth->deviceType, DeviceType::halvo);

    // Empty fields are absent ones: a lone "#" is normal operation with no unit named.
    const auto lone = parseCommandLine("#");
    ASSERT_TRUE(lone.has_value());
    EXPECT_EQ(lone->cabinetInstallMode, ShellFlags::normalStart);
    EXPECT_TRUE(lone->unitSerial.isEmpty());
    EXPECT_EQ(lone->deviceType, DeviceType::none);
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

TEST(CommandLine, BytesThatAreNotUtf8AreRefusedAsMalformed)
{
    // A string holding the bytes as they came, as the framework makes one of each argument
    // (without the framework's own over-long write on some of them).
    auto fromArguments = [](const char* bytes) { return juce::String::fromUTF8(bytes, (int) std::strlen(bytes)); };

    // A stray lead byte once hid the blank behind it and compared equal to "1".
    const char* const lines[] = {
        "1\xC0 #0A1B2C3D#6",
        "1#0A1B2C3\xC4#6",
        "1#0A1B2C3D#6\xF0",
        "]\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
    };
    for (const auto* line : lines)
    {
        test::ScopedLogCapture log;
        EXPECT_FALSE(parseCommandLine(fromArguments(line)).has_value()) << line;
        ASSERT_EQ(log.lines().size(), 1) << line;
        EXPECT_TRUE(log.lines()[0].startsWith("Command line ignored: ")) << log.lines()[0];
    }

    // Bytes past the fields that have a meaning change nothing.
    const auto fourth = parseCommandLine(fromArguments("1#0A1B2C3D#6#\xFF"));
    ASSERT_TRUE(fourth.has_value());
    EXPECT_EQ(fourth->cabinetInstallMode, ShellFlags::installMissingCabinets);
    EXPECT_EQ(fourth->deviceType, DeviceType::halvo);
}

TEST(CommandLine, TheFrameworkGetsWellFormedCopiesOfTheArguments)
{
    // "\xC0\x80" once made the framework write the rest of its argument past the string it made.
    const char* const argv[] = { "zavori", "1#0A1B2C3D#6", "\xC0\x80" "AAAAAAAAAAAAAAAA", "caf\xC3\xA9 au lait", nullptr };
    WellFormedArguments arguments(4, argv);
    ASSERT_EQ(arguments.count(), 4);
    EXPECT_EQ(arguments.get()[4], nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(arguments.get()[i], 1000)) << i;
    EXPECT_STREQ(arguments.get()[1], argv[1]);
    EXPECT_STREQ(arguments.get()[3], argv[3]);

    const auto* const savedArgv = juce::juce_argv;
    const int savedArgc = juce::juce_argc;
    juce::juce_argv = arguments.get();
    juce::juce_argc = arguments.count();
    const auto line = juce::JUCEApplicationBase::getCommandLineParameters();
    juce::juce_argv = savedArgv;
    juce::juce_argc = savedArgc;

    const juce::String replaced(juce::CharPointer_UTF8("\xEF\xBF\xBD"));
    EXPECT_TRUE(line.startsWith("1#0A1B2C3D#6 " + replaced)) << line;
    EXPECT_TRUE(line.endsWith(replaced + "AAAAAAAAAAAAAAAA \"" + juce::String(juce::CharPointer_UTF8("caf\xC3\xA9")) + " au lait\""))
        << line;
}
} // namespace zavori
