/*
 * Keeps one cabinet record per channel. get picks the index before locking and returns a copy. set
 * writes a single channel's record under the same critical section.
 */
#include "controller/CurrentCabinetRecords.h"

namespace zavori
{
CabinetDescription CurrentCabinetRecords::get(int channel, int deviceType, int currentChannel) const
{
    int index = 0;
    if (deviceType != 3 && deviceType != 4)
    {
        if (channel == -1)
            channel = currentChannel;
        index = channel == 1 ? 1 : 0;
    }
    const juce::ScopedLock guard(lock);
    return records[index];
}

void CurrentCabinetRecords::set(int channel, const CabinetDescription& record)
{
    if (channel != 0 && channel != 1)
        return;
    const juce::ScopedLock guard(lock);
    records[channel] = record;
}
} // namespace zavori
