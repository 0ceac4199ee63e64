/*
 * Formats, escapes and writes the lines of the program's one log, and guards the framework's
 * current-logger pointer with one timed mutex. formatLogLine parses each printf-style conversion
 * itself and passes snprintf only a spec it built and the typed argument taken, so the format text
 * never chooses what is read. Every writer escapes control characters and takes loggerLock around
 * the write; installing or removing a logger takes the same lock.
 */
#include "platform/LogWriter.h"

#include "platform/NumberText.h"

#include <cstdio>
#include <mutex>

namespace zavori
{
LogWriter programLog;

namespace
{
// Held while a line is written and while the logger changes.
std::timed_mutex loggerLock;

bool isControlCharacter(juce::juce_wchar c)
{
    // C0 controls, DEL and the C1 range 0x80 to 0x9f, plus the Unicode line and paragraph
    // separators.
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029;
}

juce::String escapeOf(juce::juce_wchar c)
{
    if (c == '\n') return "\\n";
    if (c == '\r') return "\\r";
    if (c == '\t') return "\\t";
    return c < 0x100 ? "\\x" + juce::String::toHexString((int) c).paddedLeft('0', 2)
                     : "\\u" + juce::String::toHexString((int) c).paddedLeft('0', 4);
}
} // namespace

juce::String escapeControlCharacters(const juce::String& text)
{
    // Copies the plain runs between control characters whole rather than character by character;
    // plainRun marks where the current run began.
    auto p = text.getCharPointer();
    auto plainRun = p;
    juce::String escaped;

    while (! p.isEmpty())
    {
        const auto here = p;
        const auto c = p.getAndAdvance();
        if (! isControlCharacter(c))
            continue;
        escaped.appendCharPointer(plainRun, here);
        escaped += escapeOf(c);
        plainRun = p;
    }

    // No control character was met, so the original string is returned without a copy.
    if (plainRun == text.getCharPointer())
        return text;
    escaped.appendCharPointer(plainRun);
    return escaped;
}

void LogWriter::write(const juce::String& line) const
{
    // Escaping happens before the lock is taken, so the lock is held only for the write itself.
    const auto escaped = escapeControlCharacters(line);
    // With no logger installed the line goes to the debug output.
    const std::lock_guard<std::timed_mutex> guard(loggerLock);
    juce::Logger::writeToLog(escaped);
}

bool LogWriter::writeWithin(const juce::String& line, std::chrono::milliseconds timeout) const
{
    const auto escaped = escapeControlCharacters(line);
    // Waits at most timeout for the lock; without it nothing is written and the caller is told so.
    std::unique_lock<std::timed_mutex> guard(loggerLock, timeout);
    if (! guard.owns_lock())
        return false;
    juce::Logger::writeToLog(escaped);
    return true;
}

bool LogWriter::writeWithin(const juce::String& line, std::chrono::milliseconds timeout,
                            const std::function<void(const juce::String&)>& withoutLogger) const
{
    std::unique_lock<std::timed_mutex> guard(loggerLock, timeout);
    if (! guard.owns_lock())
        return false;
    // The logger is checked under the lock, so it cannot be installed between the check and the
    // write; withoutLogger gets the line unescaped.
    if (juce::Logger::getCurrentLogger() == nullptr && withoutLogger)
        withoutLogger(line);
    else
        juce::Logger::writeToLog(escapeControlCharacters(line));
    return true;
}

void installProgramLogger(juce::Logger* logger)
{
    const std::lock_guard<std::timed_mutex> guard(loggerLock);
    juce::Logger::setCurrentLogger(logger);
}

void removeProgramLogger(juce::Logger* logger)
{
    const std::lock_guard<std::timed_mutex> guard(loggerLock);
    // Leaves a logger installed later by someone else in place.
    if (juce::Logger::getCurrentLogger() == logger)
        juce::Logger::setCurrentLogger(nullptr);
}

namespace
{
bool isFlag(juce::juce_wchar c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
// Length modifiers are read past and ignored, since each argument's kind picks the C type.
bool isLength(juce::juce_wchar c) { return c == 'h' || c == 'l' || c == 'L' || c == 'q' || c == 'j' || c == 'z' || c == 't'; }

template <typename T>
juce::String printfOne(const std::string& fieldSpec, T value)
{
    char small[128];
    // A first pass into 128 bytes; snprintf returns the full length, so a longer result (say 300
    // characters) is formatted again into a buffer of 301.
    const int needed = std::snprintf(small, sizeof(small), fieldSpec.c_str(), value);
    if (needed < 0)
        return {};
    if (needed < static_cast<int>(sizeof(small)))
        return juce::String::fromUTF8(small, needed);
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::snprintf(big.data(), big.size(), fieldSpec.c_str(), value);
    return juce::String::fromUTF8(big.data(), needed);
}

juce::String convert(const std::string& flagsWidthPrecision, juce::juce_wchar conversion, const LogArgument& a)
{
    const auto asSigned = [&a]() -> long long {
        switch (a.kind)
        {
            case LogArgument::Kind::integer: return a.integer;
            case LogArgument::Kind::unsignedInteger: return static_cast<long long>(a.unsignedInteger);
            // A floating value that NumberText cannot give as a 64-bit integer becomes 0; text
            // that does not read as one also becomes 0.
            case LogArgument::Kind::floating: return NumberText::toInt64(a.floating).value_or(0);
            case LogArgument::Kind::text: return NumberText::readInt64(a.text).value_or(0);
        }
        return 0;
    };
    const auto asDouble = [&a]() -> double {
        switch (a.kind)
        {
            case LogArgument::Kind::integer: return static_cast<double>(a.integer);
            case LogArgument::Kind::unsignedInteger: return static_cast<double>(a.unsignedInteger);
            case LogArgument::Kind::floating: return a.floating;
            case LogArgument::Kind::text: return NumberText::readDouble(a.text, 0.0);
        }
        return 0.0;
    };

    switch (conversion)
    {
        case 'd': case 'i':
            // The spec always ends in "lld" to match the long long passed, whatever length
            // modifier the format had.
            return printfOne("%" + flagsWidthPrecision + "lld", asSigned());
        case 'u': case 'x': case 'X': case 'o':
        {
            // "%x" of a negative 32-bit int shows its 32-bit pattern, as C would.
            unsigned long long v = a.kind == LogArgument::Kind::unsignedInteger
                                       ? a.unsignedInteger
                                       : static_cast<unsigned long long>(asSigned());
            // "%x" of -1 gives "ffffffff" rather than sixteen f's; values below INT32_MIN keep
            // their 64-bit pattern.
            if (a.kind == LogArgument::Kind::integer && a.integer < 0 && a.integer >= INT32_MIN)
                v = static_cast<std::uint32_t>(a.integer);
            return printfOne("%" + flagsWidthPrecision + "ll" + static_cast<char>(conversion), v);
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            return printfOne("%" + flagsWidthPrecision + static_cast<char>(conversion), asDouble());
        case 'c':
            return juce::String::charToString(static_cast<juce::juce_wchar>(asSigned()));
        case 's':
        {
            // A number shown with "%s" is turned into text first, so "%s" of 42 gives "42".
            const juce::String text = a.kind == LogArgument::Kind::text ? a.text
                                    : a.kind == LogArgument::Kind::floating ? juce::String(a.floating)
                                    : juce::String(asSigned());
            return printfOne("%" + flagsWidthPrecision + "s", text.toRawUTF8());
        }
        default:
            return {};
    }
}
} // namespace

juce::String formatLogLine(const juce::String& format, const std::vector<LogArgument>& arguments)
{
    juce::String out;
    size_t next = 0;
    auto p = format.getCharPointer();

    while (!p.isEmpty())
    {
        const auto c = p.getAndAdvance();
        if (c != '%')
        {
            out += juce::String::charToString(c);
            continue;
        }

        auto start = p;
        std::string fieldSpec;
        while (!p.isEmpty() && isFlag(*p) && fieldSpec.size() < 8) fieldSpec += static_cast<char>(p.getAndAdvance());
        while (!p.isEmpty() && juce::CharacterFunctions::isDigit(*p) && fieldSpec.size() < 16) fieldSpec += static_cast<char>(p.getAndAdvance());
        if (!p.isEmpty() && *p == '.')
        {
            fieldSpec += static_cast<char>(p.getAndAdvance());
            while (!p.isEmpty() && juce::CharacterFunctions::isDigit(*p) && fieldSpec.size() < 24) fieldSpec += static_cast<char>(p.getAndAdvance());
        }
        while (!p.isEmpty() && isLength(*p)) p.getAndAdvance(); // the argument's own type decides

        // A format ending inside a conversion, such as a trailing "%5", is copied literally.
        if (p.isEmpty())
        {
            out += "%" + juce::String(start);
            break;
        }
        const auto conversion = p.getAndAdvance();
        // "%%" writes one percent sign and takes no argument.
        if (conversion == '%')
        {
            out += "%";
            continue;
        }

        const bool known = juce::String("diuxXofFeEgGcs").containsChar(conversion);
        // More conversions than arguments: "%d %d" with only 7 gives "7 %d".
        if (!known || next >= arguments.size())
        {
            out += "%" + juce::String(start, p);
            continue;
        }
        out += convert(fieldSpec, conversion, arguments[next++]);
    }
    return out;
}
} // namespace zavori
