#include "platform/PlatformFolders.h"

#include <atomic>

namespace zavori
{
namespace
{
const char* const makerFolderName = "Quorle Audio Engineering";

juce::File xdgBase(const char* variable, const char* defaultBelowHome)
{
    const auto value = juce::SystemStats::getEnvironmentVariable(variable, {});
    if (value.isNotEmpty() && value.startsWithChar('/'))
        return juce::File(value);
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(defaultBelowHome);
}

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
    folder.setReadOnly(false, false);
    return juce::Result::ok();
}
} // namespace zavori
