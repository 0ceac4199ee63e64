/*
 * Checks ProgramLogFile, which routes the global programLog into a file in the given folder while
 * an instance lives. Each opening appends the framework's banner, and writeStartLines then adds
 * the version and operating-system lines after it. Lines written while no instance lives are lost,
 * and line breaks in logged text are escaped. An old file over 131072 bytes is cut to its last
 * whole lines at opening. A folder that cannot be made leaves the file system untouched.
 * Destroying the instance clears the framework's current logger.
 */
#include <gtest/gtest.h>

#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"
#include "platform/ProgramLogFile.h"
#include "support/TestSupport.h"

using namespace zavori;

namespace
{
juce::StringArray linesOf(const juce::File& file)
{
    return juce::StringArray::fromLines(file.loadFileAsString());
}

// Counts exact whole-line matches, so a line written at each of two starts counts 2.
int count(const juce::StringArray& lines, const juce::String& line)
{
    int n = 0;
    for (const auto& l : lines)
        n += l == line ? 1 : 0;
    return n;
}

/** Opens the log as the controller does at start: the file, then the two start lines. */
void startOnce(const juce::File& folder, const char* line)
{
    ProgramLogFile log(folder);
    // Called once the file is open, so its lines land directly after the banner.
    ProgramLogFile::writeStartLines("4.1.2.57");
    programLog.logPrintf(line);
}
} // namespace

TEST(ProgramLogFile, EachStartAppendsBannerAndStartLinesOnlyWhileOpen)
{
    test::ScopedXdgHome home;
    const auto folder = getPlatformFolders().getLogFolder();

    // Written before any ProgramLogFile exists, so the file must not receive it.
    programLog.logPrintf("before the log is open");
    startOnce(folder, "first run");
    // Destroying the ProgramLogFile at the end of startOnce leaves no current logger in the
    // framework.
    EXPECT_EQ(juce::Logger::getCurrentLogger(), nullptr);
    programLog.logPrintf("after the log is closed");
    startOnce(folder, "second run");

    // The file lies in the log folder derived from the XDG state home, under the fixed file name.
    const auto file = home.stateHome().getChildFile("Quorle Audio Engineering/logs/CorvaneVadare.log");
    ASSERT_TRUE(file.existsAsFile());
    const auto lines = linesOf(file);

    // Two openings give two banners and two version lines, so the second run appends to the file
    // rather than replacing it.
    EXPECT_EQ(count(lines, "Corvane Zavori"), 2) << lines.joinIntoString("\n");
    EXPECT_EQ(count(lines, "Corvane Zavori v 4.1.2.57"), 2);
    const auto osLine = "Operating System name : " + juce::SystemStats::getOperatingSystemName() + " ("
                      + (juce::SystemStats::isOperatingSystem64Bit() ? "64-bit" : "32-bit") + ")";
    EXPECT_EQ(count(lines, osLine), 2);
    EXPECT_EQ(count(lines, "first run"), 1);
    EXPECT_EQ(count(lines, "second run"), 1);
    EXPECT_FALSE(lines.contains("before the log is open"));
    EXPECT_FALSE(lines.contains("after the log is closed"));

    // The start lines follow the framework's banner directly.
    auto firstRun = lines;
    // Empty lines are dropped so that the start lines can be found by their position after the
    // banner.
    firstRun.removeEmptyStrings();
    const int banner = firstRun.indexOf("Corvane Zavori");
    ASSERT_GE(banner, 0);
    EXPECT_TRUE(firstRun[banner + 1].startsWith("Log started: "));
    EXPECT_EQ(firstRun[banner + 2], "Corvane Zavori v 4.1.2.57");
    EXPECT_EQ(firstRun[banner + 3], osLine);
}

// Names and replies from outside reach the log inside lines of the program's own: a line break
// in them must not start a line that looks like one of the program's.
TEST(ProgramLogFile, TextFromOutsideCannotForgeLines)
{
    test::TemporaryFolder temp;
    {
        ProgramLogFile log(temp.folder());
        // The printf argument and the string given to write are both escaped: a real line break or
        // carriage return becomes a backslash and a letter, so the forged text stays inside the
        // line that carries it.
        programLog.logPrintf("Err 612 cabName = %s", "Box\nErr 999 forged\r");
        programLog.write("unit " + juce::String("0A1B\n2C3D"));
    }

    const auto lines = linesOf(temp.file(ProgramLogFile::fileName));
    // The expected text holds a literal backslash followed by n or r, as the log writes it.
    EXPECT_EQ(count(lines, "Err 612 cabName = Box\\nErr 999 forged\\r"), 1) << lines.joinIntoString("\n");
    EXPECT_EQ(count(lines, "unit 0A1B\\n2C3D"), 1);
    for (const auto& line : lines)
        EXPECT_FALSE(line.startsWith("Err 999") || line.startsWith("2C3D")) << line;
}

TEST(ProgramLogFile, ALongFileIsCutToItsLast128KilobytesAtOpening)
{
    test::TemporaryFolder temp;
    const auto file = temp.file(ProgramLogFile::fileName);
    juce::String old;
    // Each line is 38 characters, so 5000 of them give 190000, well over the 131072-byte limit.
    for (int i = 0; i < 5000; ++i)
        old << "old line " << juce::String(i).paddedLeft('0', 5) << " with some padding text\n";
    ASSERT_GT(old.length(), 131072);
    ASSERT_TRUE(file.replaceWithText(old));

    {
        ProgramLogFile log(temp.folder());
        programLog.logPrintf("new line");
    }

    const auto text = file.loadFileAsString();
    // The banner begins with \r\n*****, so its position is where the kept old text ends. It must
    // fall at most 131072 bytes in and within 100 of that limit: cutting at a line boundary drops
    // less than one 38-character line.
    const int bannerStart = text.indexOf("\r\n*****");
    ASSERT_GT(bannerStart, 0);
    EXPECT_LE(bannerStart, 131072);
    EXPECT_GT(bannerStart, 131072 - 100);

    // What is kept of the old text are whole lines, ending with the last one.
    const auto kept = juce::StringArray::fromLines(text.substring(0, bannerStart).trim());
    for (const auto& line : kept)
        ASSERT_TRUE(line.startsWith("old line ") && line.endsWith(" padding text")) << line;
    EXPECT_EQ(kept[kept.size() - 1], "old line 04999 with some padding text");
    // The first old line falls outside the last 131072 bytes and is cut away.
    EXPECT_FALSE(text.contains("old line 00000"));
    EXPECT_TRUE(text.trimEnd().endsWith("new line"));
}

TEST(ProgramLogFile, AnUnwritableLogFolderLosesTheLinesQuietly)
{
    test::TemporaryFolder temp;
    // A file occupying the log folder's path makes creating the folder fail.
    ASSERT_TRUE(temp.file("logs").replaceWithText("a file where the folder should be"));
    {
        ProgramLogFile log(temp.file("logs"));
        programLog.logPrintf("lost");
    }
    // The file is neither replaced nor written to, and no logger is left installed.
    EXPECT_EQ(temp.file("logs").loadFileAsString(), "a file where the folder should be");
    EXPECT_EQ(juce::Logger::getCurrentLogger(), nullptr);
}
