/*
 * Gives the program's folders, taken from the XDG variables or from folders a caller installs, and
 * prepares folders and files so that their owner can write them.
 */
#include "platform/PlatformFolders.h"

#include <atomic>

#include <sys/stat.h>

namespace zavori
{
namespace
{
const char* const makerFolderName = "Quorle Audio Engineering";

juce::File xdgBase(const char* variable, const char* defaultBelowHome)
{
    const auto value = juce::SystemStats::getEnvironmentVariable(variable, {});
    // An unset, empty or relative value falls back below the home folder: XDG_DATA_HOME=data gives
    // ~/.local/share.
    if (value.isNotEmpty() && value.startsWithChar('/'))
        return juce::File(value);
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(defaultBelowHome);
}

// Atomic, so a reader on another thread gets either the old pointer or the new one whole.
std::atomic<const PlatformFolders*> installedFolders { nullptr };
} // namespace

juce::File XdgFolders::getMakerFolder() const
{
    return xdgBase("XDG_DATA_HOME", ".local/share").getChildFile(makerFolderName);
}

juce::File XdgFolders::getLogFolder() const
{
    return xdgBase("XDG_STATE_HOME", ".local/state").getChildFile(makerFolderName).getChildFile("logs");
}

const PlatformFolders& getPlatformFolders()
{
    static const XdgFolders xdg;
    const auto* installed = installedFolders.load();
    return installed != nullptr ? *installed : xdg;
}

void setPlatformFolders(const PlatformFolders* folders)
{
    installedFolders.store(folders);
}

juce::Result createFolderIfMissing(const juce::File& folder)
{
    if (folder.isDirectory())
        return juce::Result::ok();
    const auto created = folder.createDirectory();
    if (created.failed())
        return created;
    // Only the target folder is made owner-writable, not the parents created with it.
    makeWritableByOwner(folder);
    return juce::Result::ok();
}

bool makeWritableByOwner(const juce::File& fileOrFolder)
{
    const auto path = fileOrFolder.getFullPathName().toRawUTF8();
    struct stat info {};
    if (::stat(path, &info) != 0)
        return false;
    // Keeps the other mode bits and adds owner write, so 0444 becomes 0644; a path that is already
    // owner-writable gets no chmod.
    return (info.st_mode & S_IWUSR) != 0 || ::chmod(path, (info.st_mode & 07777) | S_IWUSR) == 0;
}
} // namespace zavori
