#include "managers/PresetFileIO.h"

#include "data/CurrentPresetBuffer.h"
#include "data/DualPreset.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
/** The data layer tells the one-instance formats apart by their exact extension, as the
    family's files have always been named; the page lists them in any letter case. A file named
    otherwise is read through a copy under the lower-case extension, so it keeps its name. */
template <typename Load>
bool loadUnderLowerCaseExtension(const juce::File& file, Load load)
{
    const auto extension = file.getFileExtension();
    if (extension == extension.toLowerCase() || ! file.existsAsFile())
        return load(file);

    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("zavori-preset", {}, false);
    if (! folder.createDirectory())
    {
        programLog.logPrintf("preset file %s: no temporary folder to read it from", file.getFileName());
        return false;
    }
    const auto copy = folder.getChildFile(file.getFileNameWithoutExtension() + extension.toLowerCase());
    const bool loaded = file.copyFileTo(copy) && load(copy);
    folder.deleteRecursively();
    return loaded;
}

class OneInstancePresetFiles : public PresetFileIO
{
public:
    OneInstancePresetFiles(PresetUnitAccess& u, PresetSender& s) : unit(u), sender(s) {}

    bool load(const juce::File& file) override
    {
        return loadUnderLowerCaseExtension(file, [](const juce::File& f) { return loadPresetFile(f); });
    }
    void sendLoaded(int slot) override { sendCurrentPresetToUnit(slot, sender); }
    bool saveUnitPreset(const juce::File& file) override { return savePresetFile(file, true, unit); }

private:
    PresetUnitAccess& unit;
    PresetSender& sender;
};

class TwoInstancePresetFiles : public PresetFileIO
{
public:
    TwoInstancePresetFiles(PresetUnitAccess& u, PresetSender& s) : unit(u), sender(s) {}

    bool load(const juce::File& file) override { return loadDualPresetFile(file, unit); }
    void sendLoaded(int slot) override { sendLoadedDualPreset(slot, sender); }
    bool saveUnitPreset(const juce::File& file) override { return saveDualPresetFile(file, true, unit); }

private:
    PresetUnitAccess& unit;
    PresetSender& sender;
};
} // namespace

std::unique_ptr<PresetFileIO> PresetFileIO::create(bool twoInstances, PresetUnitAccess& unit, PresetSender& sender)
{
    if (twoInstances)
        return std::make_unique<TwoInstancePresetFiles>(unit, sender);
    return std::make_unique<OneInstancePresetFiles>(unit, sender);
}
} // namespace zavori
