#include "usb/UnitState.h"

namespace zavori
{
UnitState::UnitState()
{
    resetValues();
}

static bool isRow(int row) { return row >= 0 && row < valueTableSize; }

int UnitState::clampParameterValue(int /*row*/, int value) const
{
    // The per-row maxima of each family come with the full parameter operations.
    return juce::jlimit(0, 127, value);
}

void UnitState::storeParameterValue(int row, int value)
{
    if (isRow(row))
        parameterValues[static_cast<size_t>(row)].store(clampParameterValue(row, value));
}

void UnitState::storeUnitPresetValue(int row, int value)
{
    if (isRow(row))
        unitPresetValues[static_cast<size_t>(row)].store(value);
}

ParameterValue UnitState::getParameterEntryAt(int row) const
{
    return isRow(row) ? parameterValues[static_cast<size_t>(row)].load() : ParameterValue {};
}

int UnitState::getStatusValue(int index) const
{
    return isRow(index) ? statusValues[static_cast<size_t>(index)].load() : -1;
}

void UnitState::setStatusValue(int index, int value)
{
    if (isRow(index))
        statusValues[static_cast<size_t>(index)].store(value);
}

void UnitState::setUnitSerial(const juce::String& serial)
{
    const juce::ScopedLock sl(serialLock);
    unitSerial = serial;
}

juce::String UnitState::getUnitSerial() const
{
    const juce::ScopedLock sl(serialLock);
    return unitSerial;
}

void UnitState::resetValues()
{
    for (auto& v : parameterValues) v.reset();
    for (auto& v : unitPresetValues) v.reset();
    for (auto& v : statusValues) v.store(-1);
}
} // namespace zavori
