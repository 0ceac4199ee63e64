#include "platform/ProgramLogFile.h"

#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"

namespace zavori
{
ProgramLogFile::ProgramLogFile(const juce::File& logFolder)
    : logFile(logFolder.getChildFile(fileName))
{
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
} // namespace zavori
