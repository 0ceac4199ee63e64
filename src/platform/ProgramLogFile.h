#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** The log file "CorvaneVadare.log" and the framework's file logger on it.

    While an object exists its logger is the framework's current logger, so programLog's lines go
    into the file; before and after they go to the debug output. A line that programLog writes
    on another thread while the file opens or closes goes wholly before or wholly after
    (installProgramLogger); the controller still closes it only after its worker threads have
    stopped, so that their last lines reach the file. */
class ProgramLogFile
{
public:
    static constexpr const char* fileName = "CorvaneVadare.log";
    static constexpr const char* welcomeText = "Corvane Zavori";
    /** A longer file is cut to its last part (from a line start) when it is opened. */
    static constexpr juce::int64 sizeLimitAtOpening = 131072;

    /** Creates the file in the folder when missing (with the folder), cuts it to the size limit,
        appends the framework's start banner and installs the logger. A file that cannot be
        created or written loses the lines; nothing is reported. */
    explicit ProgramLogFile(const juce::File& logFolder);

    /** Installs no current logger (when this one is still the current one), then closes the file. */
    ~ProgramLogFile();

    ProgramLogFile(const ProgramLogFile&) = delete;
    ProgramLogFile& operator=(const ProgramLogFile&) = delete;

    const juce::File& getFile() const noexcept { return logFile; }

    /** The two lines that follow the banner at every start: the program version and the system. */
    static void writeStartLines(const juce::String& programVersionText);

    /** One line from a start that does not own the log (another copy of the program has it
        open): appended whole, in one write, at the file's end; the file is neither cut nor given
        a banner. Control characters are escaped as programLog's are. False when it cannot be
        written. */
    static bool appendLine(const juce::File& logFolder, const juce::String& line);

private:
    juce::File logFile;
    std::unique_ptr<juce::FileLogger> fileLogger;
};
} // namespace zavori
