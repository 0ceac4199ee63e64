#include "controller/InterruptedWrites.h"

#include "controller/PresetBackup.h"
#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "web/KeptContainer.h"

namespace zavori
{
void cleanUpInterruptedWrites(const ProgramFolders& folders, const juce::File& binariesFolder,
                              const juce::File& presetFolder)
{
    struct Place
    {
        juce::File folder;
        juce::String targets;
    };
    const Place places[] = {
        { folders.programFolder, "*" },
        // The maker's other programs keep their files there too.
        { folders.userSettingsFolder, folders.userSettingsFile.getFileName() },
        { binariesFolder, "*" },
        { folders.cabinetsFolder, "*" },
        { folders.qvxCabinetsFolder, "*" },
        // A folder of the user's choice: only what the preset writer leaves.
        { presetFolder, "*.top" },
    };

    for (const auto& place : places)
        if (place.folder.isDirectory())
            if (const int removed = removeLeftoverTemporaryFiles(place.folder, place.targets); removed > 0)
                programLog.logPrintf("Removed %i files of interrupted writes in %s", removed, place.folder.getFullPathName());

    // A cabinet's download keeps the container it replaces until the new one has unpacked.
    for (const auto& folder : { folders.cabinetsFolder, folders.qvxCabinetsFolder })
        if (folder.isDirectory())
            if (const int settled = settleKeptContainers(folder); settled > 0)
                programLog.logPrintf("Settled %i cabinet containers of interrupted downloads in %s", settled, folder.getFullPathName());

    for (const auto& unit : PresetBackup::backupsFolder(folders.makerFolder).findChildFiles(juce::File::findDirectories, false))
        if (PresetBackup::isUnitSerial(unit.getFileName()))
            PresetBackup::recoverStoppedBackups(unit);
}
} // namespace zavori
