#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zavori
{
class ReaderState;
class ParameterSink;
class UnitState;

/** Turns one 64-byte input report of the unit into what the editor knows: table values, the
    unit's identity, preset names and dumps, the staging cabinet and impulse lists, completion
    messages and the reply the unit waits for.

    Every report is acted on, also one whose code equals the previous report's (preset dumps and
    list blocks come in runs of the same code). What the unit sends is checked before it indexes
    anything: a report that names a preset, channel, list, bank or entry that does not exist is
    logged and changes nothing; a report shorter than 64 bytes is dropped.

    Threads: decode runs on the reader thread only. It writes the UnitState (the tables, the
    reply request and the file-transfer handshake the writer waits on) and the ReaderState, all
    atomic or locked; it queues requests through the writer sink, which returns at once, and
    posts action messages. */
class UnitReportDecoder
{
public:
    static constexpr std::size_t reportSize = 64;
    using Clock = std::function<juce::int64()>;
    using Poster = std::function<void(const juce::String&)>;

    enum class Result
    {
        handled,  // the report was applied
        ignored,  // a code the editor does not use, or no unit family to decode for
        rejected  // malformed: too short or naming something that does not exist
    };

    /** writer receives the start-up requests; it may be null (nothing is queued then). The
        poster defaults to the process-wide action broadcaster and the clock to the wall clock in
        milliseconds. */
    UnitReportDecoder(UnitState& unit, ReaderState& reader, ParameterSink* writer,
                      Poster poster = {}, Clock clock = {});

    Result decode(const std::uint8_t* report, std::size_t size);
    /** False when the last report decoded left everything the window shows as it was: status
        values the same as before (a unit at rest repeats its meters several times a second). */
    bool lastReportChangedState() const noexcept { return lastChanged; }

    void setWriter(ParameterSink* newWriter) noexcept { writer = newWriter; }

private:
    struct Report;

    Result reject(const Report& r, const char* reason, int value);
    void acknowledge();
    void post(const char* message);

    Result decodeParameter(const Report& r);
    Result decodeSingleChannelDump(const Report& r);
    Result decodeTwoChannelDump(const Report& r);
    Result decodePresetName(const Report& r);
    Result decodeStatus(const Report& r);
    Result decodeStatusValues(const Report& r);
    Result decodeListBlock(const Report& r);
    Result decodeListAnnouncement(const Report& r);
    Result decodeProgress(const Report& r);
    Result decodeIdentity(const Report& r);

    void storeTwoChannelBlock(int preset, int channel);
    /** The unit, owed a slot to play again as it opened, has told the preset it plays: it is
        told to play the slot again while it still plays it, else the debt is dropped; either
        way it is then asked for the values of what it plays. */
    void settleOwedReplay();

    UnitState& unit;
    ReaderState& reader;
    ParameterSink* writer;
    Poster poster;
    Clock clock;
    bool firstPresetNameReceived = false;
    /** The unit opened owing a slot to play again: its values wait for the preset it reports. */
    bool replayAwaitsPreset = false;
    bool lastChanged = true;
};
} // namespace zavori
