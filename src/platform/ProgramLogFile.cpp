/*
 * Opens the program's log file in the log folder through a FileLogger that is installed as the
 * program logger while the object lives. appendLine adds single lines to that file without one.
 */
#include "platform/ProgramLogFile.h"

#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"

#include <fcntl.h>
#include <unistd.h>

namespace zavori
{
ProgramLogFile::ProgramLogFile(const juce::File& logFolder)
    : logFile(logFolder.getChildFile(fileName))
{
    // The file is created and made owner-writable before the logger opens it, so a new log is
    // writable by its own user.
    if (!logFile.existsAsFile() && logFile.create().wasOk())
        makeWritableByOwner(logFile);

    fileLogger = std::make_unique<juce::FileLogger>(logFile, welcomeText, sizeLimitAtOpening);
    installProgramLogger(fileLogger.get());
}

ProgramLogFile::~ProgramLogFile()
{
    removeProgramLogger(fileLogger.get());
}

void ProgramLogFile::writeStartLines(const juce::String& programVersionText)
{
    programLog.logPrintf("Corvane Zavori v %s", programVersionText);
    programLog.logPrintf("Operating System name : %s (%s)", juce::SystemStats::getOperatingSystemName(),
                         juce::SystemStats::isOperatingSystem64Bit() ? "64-bit" : "32-bit");
}

bool ProgramLogFile::appendLine(const juce::File& logFolder, const juce::String& line)
{
    if (createFolderIfMissing(logFolder).failed())
        return false;
    const auto path = logFolder.getChildFile(fileName).getFullPathName();
    // Opened for each line: O_APPEND puts the line at the end, O_NOFOLLOW refuses a symbolic link
    // in place of the file, and a file created here gets mode 0600.
    const int handle = ::open(path.toRawUTF8(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (handle < 0)
        return false;
    const auto text = (escapeControlCharacters(line) + juce::NewLine::getDefault()).toStdString();
    // A partial write counts as a failure.
    const bool written = ::write(handle, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(handle);
    return written;
}
} // namespace zavori
