#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <mutex>

namespace zavori
{
/** What the reader learned from the unit's reports that is not a table value: the last preset
    dump, the names of the report being decoded, the completion flags the pages poll and the
    times of the list commits. (The names-complete flag lives in the UnitState, where the writer
    lowers it when the names are asked for again.)

    Threads: the reader thread writes; the message thread reads and clears the flags. Flags,
    times and the progress are atomic; dumps and texts are behind a lock and handed out as
    copies. */
class ReaderState
{
public:
    static constexpr int dumpSize = 128;
    static constexpr int listCount = 5;
    using Dump = std::array<int, dumpSize>;

    std::atomic<bool> operationDone { true };
    std::atomic<bool> presetDumpReady { false };
    /** The preset of the last whole dump (byte 1 of its reports), stored before presetDumpReady
        is raised: an answer to an earlier request is told from the one awaited. */
    std::atomic<int> presetDumpNumber { -1 };
    std::atomic<juce::int64> firstReportTime { 0 };
    std::atomic<juce::int64> lastEventTime { 0 };
    std::array<std::atomic<juce::int64>, listCount> listCommitTimes {};
    /** How many times each list was committed: a page that built its view from count k knows
        a newer list is in once the count differs, however close together the two arrived. */
    std::array<std::atomic<int>, listCount> listCommitCounts {};
    /** Bytes 1..4 of the last report. */
    std::array<std::atomic<int>, 4> lastArguments {};

    /** The transfer progress the unit reports, stored as given (widened to double). */
    void setProgress(float p) noexcept { progress.store(static_cast<double>(p)); }
    double getProgress() const noexcept { return progress.load(); }

    Dump getPresetDump() const;
    Dump getChannelDump(int channel) const;
    void setPresetDumpValues(int first, const int* values, int count);
    void setChannelDumpValues(int channel, int first, const int* values, int count);

    juce::String getLastPresetName() const;
    juce::String getPresetCabinetName() const;
    juce::String getPresetCabinetNameA() const;
    juce::String getPresetCabinetNameB() const;
    void setLastPresetName(const juce::String& name);
    void setPresetCabinetName(const juce::String& name);
    void setPresetCabinetNameA(const juce::String& name);
    void setPresetCabinetNameB(const juce::String& name);

private:
    juce::String readText(const juce::String& field) const;
    void writeText(juce::String& field, const juce::String& text);

    std::atomic<double> progress { 0.0 };
    mutable std::mutex lock;
    Dump presetDump {};
    std::array<Dump, 2> channelDumps {};
    juce::String lastPresetName, presetCabinetName, presetCabinetNameA, presetCabinetNameB;
};
} // namespace zavori
