#pragma once

#include "data/UnitFamily.h"

#include <cstdint>

/** The numbers of the unit's USB protocol, by name: what the host asks of a unit, the kinds of
    report either side sends, the unit's status sub-codes, the status table's entries and where
    channel B's parameters lie. The emulator answers by the same names. */
namespace zavori
{
/** Channel B of a two-channel unit: its parameter n is row n + twoChannelStride, in the value
    tables, in parameter reports and in the writer's pending table. */
inline constexpr int twoChannelStride = twoChannelValuesPerChannel;

/** How much of a longer whole one report carries. */
namespace ReportSize
{
/** A two-channel block report [2, preset, channel, half, values], either way: half 1 carries a
    channel's values 0..59, half 2 the rest (60..66). */
inline constexpr int blockHalfValues = 60;
/** Firmware 3 and below dump channel A's first 61 values in one report, and six more for
    channel B. */
inline constexpr int olderDumpValues = 61;
inline constexpr int olderDumpChannelBValues = 6;
/** [0x6F, bytes]: the data of a file, after its header. */
inline constexpr int fileChunkBytes = 60;
/** [0x6E, channel, type, bytes]: a continuation of a file's header. */
inline constexpr int fileHeaderPieceBytes = 61;
/** [6, list, entry, block, bytes]: a block of a unit list's entry. */
inline constexpr int listBlockBytes = 60;
} // namespace ReportSize

/** Byte 0 of a host-to-unit report. */
namespace HostReportKind
{
inline constexpr std::uint8_t parameter = 1;   // [1, row, value]
inline constexpr std::uint8_t block = 2;       // a preset's values
inline constexpr std::uint8_t name = 3;        // [3, preset, characters]
inline constexpr std::uint8_t command = 4;     // [4, command code, arguments]
inline constexpr std::uint8_t fileHeader = 0x6E;
inline constexpr std::uint8_t fileData = 0x6F;
inline constexpr std::uint8_t fileEnd = 0x70;
inline constexpr std::uint8_t reply = 0x7E;    // [0x7E, 0x7E, 0xFF]: the answer to a unit report
} // namespace HostReportKind

/** The host's command codes: byte 1 of a command report, byte 0 of a message handed to the
    writer's sendMessage. */
namespace UnitCommand
{
inline constexpr std::uint8_t askIdentity = 1;          // [1]: the unit answers with its identity
inline constexpr std::uint8_t enterFirmwareLoader = 3;  // [3]: restart in the firmware loader
inline constexpr std::uint8_t restart = 4;              // [4]: the end of a factory reset
inline constexpr std::uint8_t askList = 8;              // [8, list] (UnitList)
inline constexpr std::uint8_t askPresetNames = 9;       // [9]
inline constexpr std::uint8_t askPresetValues = 10;     // [10]: the preset it plays
inline constexpr std::uint8_t askUnitWideValues = 11;   // [11]: setup and preset-state rows
inline constexpr std::uint8_t reinitialise = 14;        // [14]: after a batch of memory changes
inline constexpr std::uint8_t presetCabinetName = 15;   // a preset's cabinet name, before its block
inline constexpr std::uint8_t askCurrentChannel = 22;   // [22] two-channel: answered by status 120
inline constexpr std::uint8_t askCompare = 23;          // [23] two-channel: answered by status 116
inline constexpr std::uint8_t askSolo = 24;             // [24] two-channel: answered by status 119
inline constexpr std::uint8_t setPreviewMode = 25;      // [25, on]
inline constexpr std::uint8_t askStatusValues = 26;     // [26] two-channel
inline constexpr std::uint8_t enterStoreMode = 28;      // [28]
inline constexpr std::uint8_t hostPresent = 100;        // [100, 100] on opening a two-channel unit;
                                                        // [100] between two firmware files
inline constexpr std::uint8_t selectPreset = 101;       // [101, preset] two-channel
inline constexpr std::uint8_t copyPreset = 103;         // [103, from, to, c]
inline constexpr std::uint8_t movePreset = 104;         // [104, from, to, c]
inline constexpr std::uint8_t erasePreset = 105;        // [105, preset]
inline constexpr std::uint8_t askPresetDump = 107;      // [107, preset]
inline constexpr std::uint8_t eraseCabinet = 108;       // [108, slot, list]
inline constexpr std::uint8_t moveCabinet = 109;        // [109, from, to, list]
inline constexpr std::uint8_t writeSerial = 114;        // [114, s7 .. s0]
inline constexpr std::uint8_t savePreset = 115;         // [115, slot]: store what plays there
inline constexpr std::uint8_t setCompare = 116;         // [116, on] two-channel
inline constexpr std::uint8_t compareReleased = 117;    // [117, 0] two-channel
inline constexpr std::uint8_t setSolo = 119;            // [119, solo] two-channel
inline constexpr std::uint8_t setChannel = 120;         // [120, channel] two-channel
} // namespace UnitCommand

/** The argument of UnitCommand::askList and of the unit's list reports: which of its lists. */
namespace UnitList
{
inline constexpr std::uint8_t cabinets = 0;
inline constexpr std::uint8_t firstUserBank = 1; // user-impulse bank b is list b + 1
inline constexpr std::uint8_t ignored = 5;       // list blocks the host drops
inline constexpr std::uint8_t all = 7;
} // namespace UnitList

/** Byte 0 of a unit-to-host report. */
namespace UnitMessage
{
inline constexpr std::uint8_t parameter = 1;         // [1, row, value]
inline constexpr std::uint8_t presetDump = 2;        // a preset's values
inline constexpr std::uint8_t presetName = 3;
inline constexpr std::uint8_t status = 4;            // [4, UnitStatus sub-code, arguments]
inline constexpr std::uint8_t statusValues = 5;      // the meters and indicators (StatusIndex)
inline constexpr std::uint8_t listBlock = 6;         // [6, list, entry, block, 60 bytes]
inline constexpr std::uint8_t listAnnouncement = 7;  // [7, a, b]
inline constexpr std::uint8_t progress = 8;          // [8, class, event, arguments]
inline constexpr std::uint8_t identity = 11;
inline constexpr std::uint8_t noData = 127;
} // namespace UnitMessage

/** Byte 1 of a UnitMessage::status report. */
namespace UnitStatus
{
inline constexpr std::uint8_t operationFinished = 13;
inline constexpr std::uint8_t presetCabinetName = 15;
inline constexpr std::uint8_t listSent = 16;         // [4, 16, list]
inline constexpr std::uint8_t presetSelected = 101;  // [4, 101, preset] two-channel
inline constexpr std::uint8_t fileAcknowledged = 112;
inline constexpr std::uint8_t fileEnded = 113;       // the unit ended a file transfer
inline constexpr std::uint8_t compare = 116;         // [4, 116, on]
inline constexpr std::uint8_t solo = 119;            // [4, 119, solo] two-channel
inline constexpr std::uint8_t channel = 120;         // [4, 120, channel] two-channel
inline constexpr std::uint8_t transferHold = 121;    // two-channel: hold the file burst
inline constexpr std::uint8_t presetPlaying = 122;   // [4, 122, preset] two-channel
} // namespace UnitStatus

/** Bytes 1 and 2 of a UnitMessage::progress report [8, class, event, arguments]: what a unit says
    of a file it takes or of a long operation. */
namespace UnitProgress
{
inline constexpr std::uint8_t operationClass = 1;   // the only class the host reads
inline constexpr std::uint8_t operationEnd = 3;     // two-channel: either of these two ends the
inline constexpr std::uint8_t operationEndAlso = 4; // operation under way (operationDone)
inline constexpr std::uint8_t fraction = 5;         // single-channel: [8, 1, 5, done, total]
} // namespace UnitProgress

/** Entries of the status table (UnitMessage::statusValues) that the pages read. Levels are
    0..255; a flag is set when not 0. */
namespace StatusIndex
{
// Single-channel units.
inline constexpr int inputLevel = 0;
inline constexpr int outputLevel = 1;
inline constexpr int inputClip = 2;
inline constexpr int outputClip = 3;
inline constexpr int previewSilence = 5; // an online cabinet's preview plays nothing

// Two-channel units: channel A, then B.
inline constexpr int inputLevelA = 0;
inline constexpr int inputLevelB = 2;
inline constexpr int outputLevelA = 4;
inline constexpr int outputLevelB = 6;
inline constexpr int inputClipA = 8;
inline constexpr int inputClipB = 9;
inline constexpr int outputClipA = 10;
inline constexpr int outputClipB = 11;
inline constexpr int compressorA = 12;
inline constexpr int compressorB = 13;
inline constexpr int storeIndicatorA = 17;
inline constexpr int storeIndicatorB = 18;
} // namespace StatusIndex

/** Which channel a two-channel unit plays alone: its status 119 and the argument of
    UnitCommand::setSolo. */
enum class SoloState : std::uint8_t
{
    none = 0,
    channelA = 1,
    channelB = 2
};

/** The solo state a unit reports; a number no state has plays both channels. */
constexpr SoloState soloStateFromNumber(int number) noexcept
{
    return number == 1 ? SoloState::channelA : number == 2 ? SoloState::channelB : SoloState::none;
}

/** The number of a solo state, as the unit takes it. */
constexpr std::uint8_t soloStateNumber(SoloState solo) noexcept { return static_cast<std::uint8_t>(solo); }
} // namespace zavori
