// Reads and rewrites "Zavori.cfg" from arbitrary bytes: a hand-edited or damaged settings file
// must give defaults or its values, never a crash or a hang.
#include "controller/SettingsFile.h"

#include <cstdint>
#include <unistd.h>

namespace
{
struct ScratchMakerFolder
{
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("zavori-fuzz-settings-" + juce::String(::getpid()));
    ~ScratchMakerFolder() { folder.deleteRecursively(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const ScratchMakerFolder maker;
    const auto config = maker.folder.getChildFile("Corvane Zavori/Zavori.cfg");
    config.getParentDirectory().createDirectory();
    config.replaceWithData(data, size);

    zavori::SettingsFile settings(maker.folder, config);
    settings.loadConfig();
    settings.saveConfig();
    return 0;
}
