#include <gtest/gtest.h>

#include "platform/LogWriter.h"
#include "support/MessageLoop.h"

#include <atomic>
#include <mutex>
#include <thread>

using zavori::formatLogLine;
using zavori::LogArgument;

namespace
{
template <typename... Args>
juce::String fmt(const char* format, const Args&... args)
{
    return formatLogLine(format, { LogArgument::from(args)... });
}
} // namespace

TEST(LogWriter, FormatsLikePrintfForTheConversionsTheProgramUses)
{
    EXPECT_EQ(fmt("Err %i", 801), "Err 801");
    EXPECT_EQ(fmt("%d/%d", -3, 7), "-3/7");
    EXPECT_EQ(fmt("%02X %x", 10, 255), "0A ff");
    EXPECT_EQ(fmt("%x", -1), "ffffffff");
    EXPECT_EQ(fmt("%.2f", 0.125), "0.12");
    EXPECT_EQ(fmt("%s v%s", "Corvane Zavori", juce::String("4.0.3")), "Corvane Zavori v4.0.3");
    EXPECT_EQ(fmt("100%%"), "100%");
    EXPECT_EQ(fmt("%5s|%-3d|", "ab", 7), "   ab|7  |");
    EXPECT_EQ(fmt("%ld %lu", 5L, 6UL), "5 6");
}

TEST(LogWriter, FormatFromOutsideCannotReachMemory)
{
    // More conversions than arguments, unknown conversions and a trailing '%' stay as text.
    EXPECT_EQ(fmt("%s %s %n %p", "one"), "one %s %n %p");
    EXPECT_EQ(fmt("tail %"), "tail %");
    EXPECT_EQ(fmt("%*d", 3), "%*d");
    // Text arguments are never re-read as formats.
    EXPECT_EQ(fmt("%s", "%s%s%n"), "%s%s%n");
}

TEST(LogWriter, LongAndNonAsciiTextIsWrittenWhole)
{
    const juce::String longReply = juce::String::repeatedString("x", 100000);
    EXPECT_EQ(fmt("reply: %s", longReply).length(), 100000 + 7);
    const auto utf8 = juce::String::fromUTF8("Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(fmt("%s", utf8), utf8);
}

TEST(LogWriter, ControlCharactersAreEscaped)
{
    struct Case { juce::String text; juce::String escaped; };
    const Case cases[] = {
        { "plain text", "plain text" },
        { "Box\nErr 999 forged", "Box\\nErr 999 forged" },
        { "a\r\nb\tc", "a\\r\\nb\\tc" },
        { "\x1b[2J\x7f", "\\x1b[2J\\x7f" },
        { juce::String::charToString(0x85) + "x" + juce::String::charToString(0x2028), "\\x85x\\u2028" },
        { "C:\\new", "C:\\new" }, // a backslash already there stays
        { juce::String::fromUTF8("Caf\xc3\xa9 \xe2\x82\xac"), juce::String::fromUTF8("Caf\xc3\xa9 \xe2\x82\xac") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zavori::escapeControlCharacters(c.text), c.escaped) << c.escaped;
}

namespace
{
/** A logger whose lines stop in it until they are let through, as on a file system that hangs. */
class HangingLogger final : public juce::Logger
{
public:
    void logMessage(const juce::String& message) override
    {
        inside = true;
        while (! letThrough)
            std::this_thread::yield();
        const std::lock_guard<std::mutex> lock(mutex);
        lines.add(message);
    }

    std::atomic<bool> inside { false }, letThrough { false };
    std::mutex mutex;
    juce::StringArray lines;
};
} // namespace

// The quit watch writes its last line with writeWithin: a line that hangs on its way on another
// thread must not hold it, and once the way is free the line goes as any other.
TEST(LogWriter, AWriteWithinATimeGivesUpOnlyWhileAnotherLineHangs)
{
    HangingLogger logger;
    zavori::installProgramLogger(&logger);
    std::thread writer([] { zavori::programLog.write("stuck"); });
    EXPECT_TRUE(zavori::test::waitUntil([&] { return logger.inside.load(); }));

    EXPECT_FALSE(zavori::programLog.writeWithin("watch", std::chrono::milliseconds(20)));

    logger.letThrough = true;
    writer.join();
    EXPECT_TRUE(zavori::programLog.writeWithin("watch\nforged", std::chrono::milliseconds(20)));
    zavori::removeProgramLogger(&logger);
    zavori::programLog.write("after");
    EXPECT_EQ(logger.lines, juce::StringArray({ "stuck", "watch\\nforged" }));
}
