#include "managers/PresetFileIO.h"

#include "data/CurrentPresetBuffer.h"
#include "data/DualPreset.h"

namespace zavori
{
namespace
{
class OneInstancePresetFiles : public PresetFileIO
{
public:
    OneInstancePresetFiles(PresetUnitAccess& u, PresetSender& s) : unit(u), sender(s) {}

    // The data layer tells the one-instance formats apart by their exact extension, as the
    // family's files have always been named; the page lists them in any letter case.
    bool load(const juce::File& file) override
    {
        return loadPresetFile(file, file.getFileExtension().toLowerCase());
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
