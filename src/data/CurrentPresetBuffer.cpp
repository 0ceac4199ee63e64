/*
 * Fills the program's one preset buffer from a .top document read through SinglePreset, or failing
 * that from an earlier edition's binary image. It queues the buffer to a unit through a
 * PresetSender as name, cabinet name and parameter block. Each load writes the buffer only after
 * its parse has succeeded, so a failed load leaves the last preset in place. savePresetFile builds
 * its own SinglePreset, from the unit's last dump or from its current values, and never touches
 * the buffer.
 */
#include "data/CurrentPresetBuffer.h"

#include "data/DeviceTables.h"
#include "data/LegacyPresetImport.h"
#include "data/ParameterTables.h"
#include "data/SinglePreset.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
void takeOver(CurrentPresetBuffer& buffer, const juce::String& name, const SinglePreset& preset)
{
    // Any nonzero value of header byte 12 marks the preset as Arcade.
    buffer.arcade = preset.getHeaderByte(12) != 0;
    buffer.presetName = name;
    buffer.cabinetName = preset.getCabinetName();
    // From here on a send fills all 58 cabinet-name bytes.
    buffer.cabinetNameLength = cabinetNameFieldLength;
    for (int i = 0; i < SinglePreset::parameterCount; ++i)
        buffer.values[static_cast<std::size_t>(i)] = preset.getValue(static_cast<unsigned>(i));
}
} // namespace

bool CurrentPresetBuffer::loadFile(const juce::File& file, const juce::String& formatExtension)
{
    if (! file.existsAsFile())
    {
        programLog.logPrintf("preset file %s does not exist", file.getFileName());
        return false;
    }

    SinglePreset preset;
    // Any result other than loaded falls through to the binary import below.
    if (preset.loadFile(file, formatExtension) == SinglePreset::loaded)
    {
        takeOver(*this, file.getFileNameWithoutExtension(), preset);
        return true;
    }

    // Not a .top document: perhaps a binary preset of an earlier edition.
    LegacyPresetImage image;
    if (! importLegacyPreset(image, file, formatExtension))
    {
        programLog.logPrintf("Error reading preset file %s", file.getFileName());
        return false;
    }
    // A binary image carries no mode, so it always loads as simulation; every entry of values is
    // taken from the image.
    arcade = false;
    presetName = file.getFileNameWithoutExtension();
    cabinetName = image.getName();
    cabinetNameLength = cabinetNameFieldLength;
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
        values[static_cast<std::size_t>(i)] = image.getValue(static_cast<unsigned>(i));
    return true;
}

bool CurrentPresetBuffer::loadFromText(const juce::String& name, const juce::String& document)
{
    SinglePreset preset;
    if (preset.loadFromText(document) != SinglePreset::loaded)
        return false;
    takeOver(*this, name, preset);
    return true;
}

void CurrentPresetBuffer::sendToUnit(int slot, PresetSender& sender) const
{
    // These are the 58 bytes of the cabinet name field. Each character gives its low byte, and the
    // rest stay zero: "4x12 Brit" fills bytes 0 to 8 and leaves 9 to 57 zero. Before any load,
    // cabinetNameLength is 0 and all 58 bytes are zero.
    std::array<juce::uint8, 58> arguments {};
    for (int i = 0; i < juce::jmin(cabinetNameLength, cabinetNameFieldLength); ++i)
        if (i < cabinetName.length())
            arguments[static_cast<std::size_t>(i)] = static_cast<juce::uint8>(cabinetName[i] & 0xff);

    sender.sendName(slot, presetName, UnitFamily::presetNumbersOf(false).nameLength);
    sender.pause(10);
    sender.sendCabinetName(static_cast<int>(arguments.size()), arguments.data());
    sender.pause(10);
    sender.sendParameterBlock(slot, values.data());
}

CurrentPresetBuffer& currentPresetBuffer()
{
    // This function-local static is built on the first call, and every free function below works
    // on this same instance.
    static CurrentPresetBuffer buffer;
    return buffer;
}

bool loadPresetFile(const juce::File& file, const juce::String& formatExtension)
{
    return currentPresetBuffer().loadFile(file, formatExtension);
}

bool loadPresetFromText(const juce::String& name, const juce::String& document)
{
    return currentPresetBuffer().loadFromText(name, document);
}

void sendCurrentPresetToUnit(int slot, PresetSender& sender)
{
    currentPresetBuffer().sendToUnit(slot, sender);
}

bool savePresetFile(const juce::File& file, bool fromUnit, const PresetUnitAccess& unit)
{
    // Parameter 34 travels as the header's arcade flag, so only 0 to 33 are set.
    SinglePreset preset;
    if (fromUnit)
    {
        // The arcade flag goes in as 1 for any nonzero arcadeMode value and 0 otherwise. The dump
        // path takes the cabinet name of dump entry 0; the editor path takes the current cabinet
        // name.
        preset.initFromUnit(unit.getUnitInfo(), unit.getPresetDumpValue(PelkaParameter::arcadeMode) != 0 ? 1 : 0);
        for (int i = 0; i <= 33; ++i)
            preset.setValue(static_cast<unsigned>(i), unit.getPresetDumpValue(i));
        preset.setCabinetName(unit.getPresetDumpCabinetName(0));
    }
    else
    {
        preset.initFromUnit(unit.getUnitInfo(), unit.getParameterValue(PelkaParameter::arcadeMode, 0) != 0 ? 1 : 0);
        for (int i = 0; i <= 33; ++i)
            preset.setValue(static_cast<unsigned>(i), unit.getParameterValue(i, 0));
        preset.setCabinetName(unit.getCurrentCabinetName());
    }
    return preset.writeFile(file);
}
} // namespace zavori
