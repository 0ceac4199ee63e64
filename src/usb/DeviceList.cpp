/*
 * Keeps unit entries in a vector behind one critical section that each member holds for its whole
 * body. Reads return copies, so no caller keeps a reference into the vector once the lock is
 * released.
 */
#include "usb/DeviceList.h"

namespace zavori
{
int DeviceList::size() const
{
    const juce::ScopedLock sl(lock);
    return static_cast<int>(entries.size());
}

DeviceListEntry DeviceList::getEntry(int index) const
{
    const juce::ScopedLock sl(lock);
    // An out-of-range index returns a default-constructed entry.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return {};
    return entries[static_cast<size_t>(index)];
}

void DeviceList::setEntry(int index, const DeviceListEntry& entry)
{
    const juce::ScopedLock sl(lock);
    // Both setEntry and remove do nothing when the index is out of range.
    if (index >= 0 && index < static_cast<int>(entries.size()))
        entries[static_cast<size_t>(index)] = entry;
}

void DeviceList::append(const DeviceListEntry& entry)
{
    const juce::ScopedLock sl(lock);
    entries.push_back(entry);
}

void DeviceList::remove(int index)
{
    const juce::ScopedLock sl(lock);
    if (index >= 0 && index < static_cast<int>(entries.size()))
        entries.erase(entries.begin() + index);
}

std::vector<DeviceListEntry> DeviceList::getEntries() const
{
    const juce::ScopedLock sl(lock);
    return entries;
}
} // namespace zavori
