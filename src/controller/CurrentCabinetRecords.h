#pragma once

#include "web/CabinetDescription.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** The cabinet loaded on each channel of the unit, as every page names it: two records, of
    which single-channel units use only the first.

    The unit's lists set them on the message thread; the preview download thread reads them, so
    both sides go through a lock and readers get copies. */
class CurrentCabinetRecords
{
public:
    /** channel -1 means currentChannel. Single-channel units (device types 3 and 4) always get
        record 0, and so does a channel other than 0 or 1. */
    CabinetDescription get(int channel, int deviceType, int currentChannel) const;

    /** channel 0 or 1; anything else is ignored. */
    void set(int channel, const CabinetDescription& record);

private:
    mutable juce::CriticalSection lock;
    CabinetDescription records[2];
};
} // namespace zavori
