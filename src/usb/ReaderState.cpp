/*
 * Holds the reader's preset and channel dumps and the names it decoded. Every getter and setter
 * takes the one mutex and works on whole copies, so the message thread never reads a dump or name
 * while the reader is halfway through writing it.
 */
#include "usb/ReaderState.h"

namespace zavori
{
namespace
{
void copyInto(ReaderState::Dump& dump, int first, const int* values, int count)
{
    // Each index is checked on its own, so a range that runs off either end is clipped: first 120
    // with count 10 writes 120..127 and drops the last two values.
    for (int i = 0; i < count; ++i)
        if (first + i >= 0 && first + i < ReaderState::dumpSize)
            dump[static_cast<size_t>(first + i)] = values[i];
}
} // namespace

ReaderState::Dump ReaderState::getPresetDump() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return presetDump;
}

ReaderState::Dump ReaderState::getChannelDump(int channel) const
{
    const std::lock_guard<std::mutex> guard(lock);
    // A channel other than 0 or 1 yields a dump filled with zeros.
    return channel == 0 || channel == 1 ? channelDumps[static_cast<size_t>(channel)] : Dump {};
}

void ReaderState::setPresetDumpValues(int first, const int* values, int count)
{
    const std::lock_guard<std::mutex> guard(lock);
    copyInto(presetDump, first, values, count);
}

void ReaderState::setChannelDumpValues(int channel, int first, const int* values, int count)
{
    // An invalid channel is ignored before the lock is taken.
    if (channel != 0 && channel != 1)
        return;
    const std::lock_guard<std::mutex> guard(lock);
    copyInto(channelDumps[static_cast<size_t>(channel)], first, values, count);
}

juce::String ReaderState::readText(const juce::String& field) const
{
    const std::lock_guard<std::mutex> guard(lock);
    // The copy is made while the lock is held, so it cannot race with writeText's assignment.
    return field;
}

void ReaderState::writeText(juce::String& field, const juce::String& text)
{
    const std::lock_guard<std::mutex> guard(lock);
    field = text;
}

juce::String ReaderState::getLastPresetName() const { return readText(lastPresetName); }
juce::String ReaderState::getPresetCabinetName() const { return readText(presetCabinetName); }
juce::String ReaderState::getPresetCabinetNameA() const { return readText(presetCabinetNameA); }
juce::String ReaderState::getPresetCabinetNameB() const { return readText(presetCabinetNameB); }
void ReaderState::setLastPresetName(const juce::String& name) { writeText(lastPresetName, name); }
void ReaderState::setPresetCabinetName(const juce::String& name) { writeText(presetCabinetName, name); }
void ReaderState::setPresetCabinetNameA(const juce::String& name) { writeText(presetCabinetNameA, name); }
void ReaderState::setPresetCabinetNameB(const juce::String& name) { writeText(presetCabinetNameB, name); }
} // namespace zavori
