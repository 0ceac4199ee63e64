#pragma once

#include "usb/TransferAcknowledgement.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace zavori
{
/** One entry of a value table: the last known value and whether it changed since it was read. */
struct ParameterValue
{
    std::int32_t value = -1;
    bool changed = false;
};

/** A table entry that the USB threads write and the pages poll. The value is written before the
    flag, so a reader that sees the flag sees the value. */
class AtomicParameterValue
{
public:
    ParameterValue load() const noexcept { return { value.load(), changed.load() }; }
    void store(std::int32_t v) noexcept { value.store(v); changed.store(true); }
    void reset() noexcept { value.store(-1); changed.store(false); }
    void clearChanged() noexcept { changed.store(false); }
    void markChanged() noexcept { changed.store(true); }

    std::atomic<std::int32_t> value { -1 };
    std::atomic<bool> changed { false };
};

static constexpr int valueTableSize = 256;
using ParameterValueTable = std::array<AtomicParameterValue, valueTableSize>;
using StatusValueTable = std::array<std::atomic<std::int32_t>, valueTableSize>;

/** What the link knows of the connected unit: the value tables, the unit's identity and the
    preset-mode tracking. The controller owns one; the writer and reader threads write into it
    and the pages read it. Everything here is safe to touch from any thread. */
class UnitState
{
public:
    UnitState();

    // Device identity of the open unit (0 = none).
    std::atomic<int> deviceType { 0 };

    ParameterValueTable parameterValues;
    ParameterValueTable unitPresetValues;
    StatusValueTable statusValues;

    int clampParameterValue(int row, int value) const;
    void storeParameterValue(int row, int value);
    void storeUnitPresetValue(int row, int value);
    ParameterValue getParameterEntryAt(int row) const;
    int getStatusValue(int index) const;
    void setStatusValue(int index, int value);

    /** Sets every entry to {-1, unchanged} and every status value to -1. */
    void resetValues();

    // --- What the writer and the reader share beyond the tables ---------------------------

    /** Serial of the selected unit; the writer and the reader open only the unit with it. */
    void setUnitSerial(const juce::String& serial);
    juce::String getUnitSerial() const;

    /** The file-transfer handshake (the reader feeds it, the writer waits on it). */
    TransferAcknowledgement transfer;

    /** Raised by the reader after a report the unit wants answered; the writer's next pass
        sends one reply report and lowers it (several raises before a pass give one reply). */
    std::atomic<bool> replyRequested { false };

    /** Last USB traffic of a two-channel unit in milliseconds: every unit report (reader) and
        every report of a file burst (writer). */
    std::atomic<juce::int64> lastTrafficTime { 0 };

    /** The unit's preset-name list arrived completely (reader); lowered when the writer opens a
        unit. */
    std::atomic<bool> presetNamesComplete { false };

    /** The reader's own names-complete flag; lowered at once when [9] is queued. */
    std::atomic<bool> namesComplete { false };

private:
    mutable juce::CriticalSection serialLock;
    juce::String unitSerial;
};
} // namespace zavori
