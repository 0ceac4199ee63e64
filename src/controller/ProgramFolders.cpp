/*
 * Works out the fixed paths below the maker folder and creates some of those folders in two
 * separate calls. locate fills every path and touches nothing on disk. createMakerFolders and
 * createSettingsFolders each create their folders when missing, log a failure, and carry on.
 */
#include "controller/ProgramFolders.h"

#include "platform/LogWriter.h"
#include "platform/PlatformFolders.h"

namespace zavori
{
namespace
{
void createOrLog(const juce::File& folder, const char* failureMessage)
{
    // A failure neither throws nor stops the caller, so the next folder is still attempted.
    if (createFolderIfMissing(folder).failed())
        programLog.logPrintf(failureMessage);
}
} // namespace

ProgramFolders ProgramFolders::locate(const juce::File& makerFolder)
{
    ProgramFolders f;
    f.makerFolder = makerFolder;
    f.programFolder = makerFolder.getChildFile("Corvane Zavori");
    f.userSettingsFolder = makerFolder.getChildFile("Licenses");
    f.commonFilesFolder = makerFolder.getChildFile("Common Files");
    f.qvxCabinetsFolder = makerFolder.getChildFile("Qvx Cabinets");
    f.cabinetsFolder = makerFolder.getChildFile("Cabinets");
    f.binariesFolder = makerFolder.getChildFile("Binaries");
    f.userSettingsFile = f.userSettingsFolder.getChildFile("Activation Infos.xfg");
    f.configFile = f.programFolder.getChildFile("Zavori.cfg");
    return f;
}

void ProgramFolders::createMakerFolders() const
{
    // The maker folder is created before the program folder, which lies inside it.
    createOrLog(makerFolder, "Erreur d'ecriture du dossier Quorle!");
    createOrLog(programFolder, "Erreur d'ecriture du dossier Corvane Zavori!");
}

void ProgramFolders::createSettingsFolders() const
{
    createOrLog(userSettingsFolder, "Erreur d'ecriture du dossier Licenses!");
    createOrLog(commonFilesFolder, "Erreur d'ecriture du dossier Common Files!");
}
} // namespace zavori
