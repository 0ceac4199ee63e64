#pragma once

#include "data/PresetSender.h"
#include "data/PresetUnitAccess.h"
#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace zavori::test
{
/** Records what a preset send asks of the USB writer, in order, as text lines such as
    "name 100 HELLO 13", "message 61 [15 100 0 ...]", "pause 5", "block 128 [..35 values]". A
    cabinet name is recorded as the message the writer gets: the command code 15, then the
    arguments. */
class RecordingPresetSender : public PresetSender
{
public:
    void sendName(int preset, const juce::String& name, int count) override
    {
        calls.push_back("name " + std::to_string(preset) + " " + name.toStdString() + " " + std::to_string(count));
    }

    void sendCabinetName(int length, const juce::uint8* arguments) override
    {
        std::vector<juce::uint8> message { 15 };
        message.insert(message.end(), arguments, arguments + length);
        messages.push_back(message);
        calls.push_back("message " + std::to_string(length + 1));
    }

    void sendParameterBlock(int preset, const int* values35) override
    {
        blocks.emplace_back(values35, values35 + 35);
        calls.push_back("block " + std::to_string(preset));
    }

    void sendParameterBlocks(int preset, const int* a, const int* b) override
    {
        blocks.emplace_back(a, a + 67);
        blocks.emplace_back(b, b + 67);
        calls.push_back("blocks " + std::to_string(preset));
    }

    void pause(int milliseconds) override { calls.push_back("pause " + std::to_string(milliseconds)); }

    std::vector<std::string> calls;
    std::vector<std::vector<juce::uint8>> messages;
    std::vector<std::vector<int>> blocks;
};

/** A controller and USB reader with set values: parameters by (channel, number), cabinet and
    user-impulse entries by index, the last preset dump. */
class FakePresetUnit : public PresetUnitAccess
{
public:
    PresetUnitInfo getUnitInfo() const override { return info; }
    bool getArcadeMode() const override { return arcadeMode; }

    int getParameterValue(int number, int channel) const override
    {
        return parameters[static_cast<std::size_t>(channel)][static_cast<std::size_t>(number)];
    }

    int getUnitCabinetEntryByte(int index, int offset) const override { return entryByte(cabinetNames, index, offset); }
    int getUserImpulseByte(int bank, int index, int offset) const override
    {
        return bank == 0 ? entryByte(userImpulseNames, index, offset) : 0;
    }
    juce::String getCurrentCabinetName() const override { return currentCabinetName; }
    int getPresetDumpValue(int index) const override { return presetDump[static_cast<std::size_t>(index)]; }
    int getChannelDumpValue(int channel, int index) const override
    {
        return channelDumps[static_cast<std::size_t>(channel)][static_cast<std::size_t>(index)];
    }
    juce::String getPresetDumpCabinetName(int channel) const override { return dumpCabinetNames[static_cast<std::size_t>(channel)]; }
    void presetFileLoaded(const juce::File& file) override { lastPresetFile = file; }

    PresetUnitInfo info;
    bool arcadeMode = false;
    std::array<std::array<int, 128>, 2> parameters {};
    std::map<int, std::string> cabinetNames;
    std::map<int, std::string> userImpulseNames;
    juce::String currentCabinetName;
    std::array<int, 128> presetDump {};
    std::array<std::array<int, 128>, 2> channelDumps {};
    std::array<juce::String, 2> dumpCabinetNames;
    juce::File lastPresetFile;

private:
    static int entryByte(const std::map<int, std::string>& names, int index, int offset)
    {
        const auto found = names.find(index);
        if (found == names.end() || offset < 3)
            return 0;
        const auto position = static_cast<std::size_t>(offset - 3);
        return position < found->second.size() ? static_cast<unsigned char>(found->second[position]) : 0;
    }
};

/** Collects the log lines written while it lives. Not named ScopedLogCapture: a suite that links
    support/ScopedLogCapture.cpp as well would then hold two different classes of one name. */
class PresetLogCapture : public juce::Logger
{
public:
    PresetLogCapture() : previous(juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger(this); }
    ~PresetLogCapture() override { juce::Logger::setCurrentLogger(previous); }

    bool contains(const juce::String& text) const { return lines.joinIntoString("\n").contains(text); }

    juce::StringArray lines;

private:
    void logMessage(const juce::String& message) override { lines.add(message); }
    juce::Logger* previous;
};

/** The text of a fixture under tests/data/presets, bytes as they are. */
inline juce::String presetFixtureText(const juce::String& name)
{
    juce::MemoryBlock data;
    testDataFile("presets/" + name).loadFileAsData(data);
    return juce::String::fromUTF8(static_cast<const char*>(data.getData()), static_cast<int>(data.getSize()));
}

/** A .top document around the given header and instance elements, for reader tests. */
inline juce::String topText(const juce::String& header, const juce::String& instances)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TOP>" + header + "<INSTANCES>" + instances + "</INSTANCES></TOP>\n";
}
} // namespace zavori::test
