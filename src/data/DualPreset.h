#pragma once

#include "data/PresetSender.h"
#include "data/PresetUnitAccess.h"
#include "data/PresetUnitInfo.h"
#include "data/UnitFamily.h"

#include <juce_core/juce_core.h>

#include <array>

namespace zavori
{
class TopDocument;

/** One two-instance preset of a two-channel unit (ZT-515, Halvo): the header values of the
    document it was read from, two instances of 67 values, their cabinet names and the preset's
    name. The program keeps one store (dualPresetStore); reading into it keeps whatever a
    document does not set (parameters 8 and 9 always, an instance the document lacks, a cabinet
    name without its element). */
class DualPreset
{
public:
    static constexpr int numInstances = 2;
    static constexpr int numParameters = twoChannelValuesPerChannel;

    int product = 0;
    int version = 0;
    int routing = 0;
    int instanceCount = 0;
    int softwareMajor = 0;
    int softwareIntermediate = 0;
    int softwareMinor = 0;
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    int arcadePreset = 0;
    std::array<juce::String, numInstances> cabinetNames;
    std::array<std::array<int, numParameters>, numInstances> values {};
    juce::String presetName;

    /** Reads a .top file whose root element is exactly "TOP". False for a missing file, one
        that does not parse or another root; the store is then untouched. The device type of
        the connected unit decides the input-volume rule. */
    bool loadFile(const juce::File& file, DeviceType connectedDeviceType);
    /** Reads .top text held in memory under the given preset name, whatever its root. */
    bool loadFromText(const juce::String& name, const juce::String& text, DeviceType connectedDeviceType);
    /** Reads the header and the instances of a parsed document. */
    void read(const TopDocument& document, DeviceType connectedDeviceType);

    /** Parameter n of an instance; 0 for an instance above 1 or n above 66. */
    int getParam(unsigned instance, unsigned n) const noexcept;
    /** The cabinet name of an instance; empty for an instance above 1. */
    juce::String getCabinetName(unsigned instance) const;

    /** Queues the preset for slot `slot` (100 = the unit's current settings): its name, the
        two cabinet names (5 ms apart, as they share one mailbox), then both value blocks. */
    void send(int slot, PresetSender& sender) const;
};

/** The values a two-instance file is written from: row i holds instance i in its first 67
    entries (the shape of the USB reader's preset dump), with the cabinet names. */
struct DualPresetSource
{
    std::array<std::array<int, 128>, 2> values {};
    std::array<juce::String, 2> cabinetNames;
};

/** What a two-instance file records besides the values. The firmware major version chooses
    the layout (3 or below: the firmware-3 layout); the device type chooses the product code
    and the Halvo form of the input volume. */
struct DualPresetWriteSettings
{
    PresetUnitInfo unit;
    bool arcadePreset = false;
};

/** The program's one two-instance preset store. Message thread only. */
DualPreset& dualPresetStore();

/** Reads a file into the store; on success the file also becomes the controller's last preset
    file. Logs when the file cannot be read. */
bool loadDualPresetFile(const juce::File& file, PresetUnitAccess& unit);
bool loadDualPresetFromText(const juce::String& name, const juce::String& text, DeviceType connectedDeviceType);
int getDualPresetParam(unsigned instance, unsigned n);
juce::String getDualPresetCabinetName(unsigned instance);
void sendLoadedDualPreset(int slot, PresetSender& sender);

/** Writes the current parameters (fromUnit false) or the unit's last preset dump (true) as a
    two-instance file. False (and a log line) when the file could not be written; an existing
    file is then left as it was. */
bool saveDualPresetFile(const juce::File& file, bool fromUnit, const PresetUnitAccess& unit);

/** The document's text in the layout the settings' firmware version calls for, byte for byte
    as the unit family's files hold it. */
juce::String createDualPresetText(const DualPresetSource& source, const DualPresetWriteSettings& settings);

bool writeDualPresetXml(const juce::File& file, const DualPresetSource& source, const DualPresetWriteSettings& settings);

/** The value a two-instance reader gives parameter n when its element is absent or -1. */
int getDualPresetDefault(int n, DeviceType connectedDeviceType);

/** A cabinet or user-impulse name taken from entry bytes 3 to 60: one character per byte, up
    to the first zero byte. */
template <typename ByteAt>
juce::String nameFromEntryBytes(ByteAt byteAt)
{
    juce::String name;
    for (int offset = 3; offset <= 60; ++offset)
    {
        const int b = byteAt(offset) & 0xff;
        if (b == 0)
            break;
        name += juce::String::charToString(static_cast<juce::juce_wchar>(b));
    }
    return name;
}
} // namespace zavori
