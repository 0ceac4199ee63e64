#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace zavori
{
/** One argument of a log line, kept with its type so that formatting never trusts the format. */
struct LogArgument
{
    enum class Kind { integer, unsignedInteger, floating, text };

    Kind kind = Kind::integer;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double floating = 0.0;
    juce::String text;

    template <typename T>
    static LogArgument from(const T& value)
    {
        LogArgument a;
        if constexpr (std::is_same_v<T, bool>)
        {
            a.kind = Kind::integer;
            a.integer = value ? 1 : 0;
        }
        else if constexpr (std::is_enum_v<T>)
        {
            a.kind = Kind::integer;
            a.integer = static_cast<std::int64_t>(value);
        }
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
        {
            a.kind = Kind::integer;
            a.integer = value;
        }
        else if constexpr (std::is_integral_v<T>)
        {
            a.kind = Kind::unsignedInteger;
            a.unsignedInteger = value;
        }
        else if constexpr (std::is_floating_point_v<T>)
        {
            a.kind = Kind::floating;
            a.floating = value;
        }
        else if constexpr (std::is_convertible_v<const T&, const char*>)
        {
            a.kind = Kind::text;
            const char* s = value;
            a.text = s != nullptr ? juce::String::fromUTF8(s) : juce::String("(null)");
        }
        else
        {
            a.kind = Kind::text;
            a.text = juce::String(value);
        }
        return a;
    }
};

/** Formats a printf-style format with typed arguments. Conversions take the next argument and
    show it as the conversion asks ("%i", "%d", "%u", "%x", "%X", "%f", "%g", "%s", "%c", "%%",
    with flags, width and precision); a conversion with no argument left, or one this formatter
    does not know, is written as it stands. Nothing in the format can read memory it should not. */
juce::String formatLogLine(const juce::String& format, const std::vector<LogArgument>& arguments);

/** text with every control character written as an escape: a line break as the two characters
    backslash and n (likewise \r and \t), any other C0 or C1 control and DEL as \x1b, the
    Unicode line and paragraph separators as \u2028 and \u2029. Other text, non-ASCII letters
    included, is unchanged; a backslash already there stays as it is. */
juce::String escapeControlCharacters(const juce::String& text);

/** The program's log. Every subsystem writes through the one global instance, programLog.
    A line is exactly the formatted text: no time stamp, no level. Lines go to the framework's
    current logger (the log file once the controller has opened it), or to the debug output.

    Much of what is logged comes from outside (names and replies of the store server, file
    names, a unit's serial): each line is written with its control characters escaped, so that
    such text can never start a line of its own or reach a terminal as a command. */
class LogWriter
{
public:
    template <typename... Args>
    void logPrintf(const juce::String& format, const Args&... args) const
    {
        write(formatLogLine(format, { LogArgument::from(args)... }));
    }

    /** Writes one line, its control characters escaped. */
    void write(const juce::String& line) const;

    /** The same, unless another line has been on its way for longer than timeout (its file
        hangs): then false, and nothing is written. For a thread that must go on whatever the
        others do. */
    bool writeWithin(const juce::String& line, std::chrono::milliseconds timeout) const;

    /** The same, for a line that must reach the log file also once its logger has gone (a
        thread that still answers in the program's last moments): with no logger installed the
        line goes to withoutLogger instead of the debug output, under the same lock, so that no
        logger comes meanwhile. */
    bool writeWithin(const juce::String& line, std::chrono::milliseconds timeout,
                     const std::function<void(const juce::String& line)>& withoutLogger) const;
};

extern LogWriter programLog;

/** Makes logger the one programLog's lines go to (null: the debug output). The framework's
    current logger is a plain pointer: it changes here, under the lock each line is written
    under, so a line on its way on another thread never reaches a logger that has just gone. */
void installProgramLogger(juce::Logger* logger);

/** Installs none, when logger is still the installed one. */
void removeProgramLogger(juce::Logger* logger);
} // namespace zavori
