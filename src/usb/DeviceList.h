#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zavori
{
/** One unit of the device list. The enumeration writes the first word, the kind, the serial,
    the display name and the present mark; the other fields belong to the controller and start
    as 0 or empty. */
struct DeviceListEntry
{
    std::int32_t firstWord = 0;
    std::int32_t secondWord = 0;
    DeviceType kind = DeviceType::none; // ZT-515, Pelka, D.R.X. or Halvo
    std::uint8_t firstByte = 0;
    juce::String serial;
    juce::String displayName;
    std::uint8_t secondByte = 0;
    juce::String text;
    std::uint8_t thirdByte = 0;
    bool presentMark = false;
};

/** The units found on USB, kept in step by the enumeration and read by the controller and the
    device menu. Every operation locks, so a page may read while a pass runs. */
class DeviceList
{
public:
    int size() const;
    /** Entry i; past the end an entry of zeros and empty texts. */
    DeviceListEntry getEntry(int index) const;
    void setEntry(int index, const DeviceListEntry& entry);
    void append(const DeviceListEntry& entry);
    void remove(int index);
    std::vector<DeviceListEntry> getEntries() const;

    /** Entries after the last change an enumeration pass made (0 while a pass starts). */
    int getFoundCount() const noexcept { return foundCount.load(); }
    void setFoundCount(int count) noexcept { foundCount.store(count); }

private:
    mutable juce::CriticalSection lock;
    std::vector<DeviceListEntry> entries;
    std::atomic<int> foundCount { 0 };
};
} // namespace zavori
