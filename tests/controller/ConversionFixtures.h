#pragma once

#include "web/CabinetListEntry.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// Builders of the files the conversion reads and checkers of what it writes. They are written
// from the file layouts, independently of the code under test.
namespace zavori::test
{
/** A's and B's running sums as the unit checks them: true when the 4 bytes after data[0..size)
    are its block checksum. */
bool blockChecksumHolds(const std::uint8_t* data, std::size_t size);
/** True when bytes a and b are the mod-256 running sums of data[0..size). */
bool imageChecksumHolds(const std::uint8_t* data, std::size_t size, std::uint8_t a, std::uint8_t b);
/** True when data[count] is the mod-256 sum of data[0..count). */
bool headerSumHolds(const std::uint8_t* data, std::size_t count);

/** The signed 24-bit value of three bytes, least significant first. */
std::int32_t value24(const std::uint8_t* bytes);
void put24(std::vector<std::uint8_t>& out, std::int32_t value);

/** A 216-byte cabinet header: format code, byte 64 = 0x5a, the rest a pattern. */
juce::MemoryBlock cabinetHeader(std::uint8_t format = 8);
/** The same bytes as a list entry holds them. */
std::shared_ptr<CabinetHeader> entryHeader(const juce::MemoryBlock& header);
/** A full cabinet payload whose every response holds a signature of its place (microphone,
    side, block, response), with wrong block checksums that a converter must recompute. */
std::vector<std::uint8_t> cabinetPayload();
/** A cabinet file: its own header length L (32-bit little-endian), L bytes, the payload. */
juce::MemoryBlock cabinetFileBytes(const std::vector<std::uint8_t>& payload, std::uint32_t ownHeaderLength = 10);
/** The same with the given bytes as its own header (a cabinet header as the store writes it). */
juce::MemoryBlock cabinetFileBytes(const std::vector<std::uint8_t>& payload, const juce::MemoryBlock& ownHeader);

struct AudioFileLayout
{
    enum class Container { wav, aiff };
    Container container = Container::wav;
    int bits = 16;                 // 16, 24 or 32
    bool floatingPoint = false;    // WAV only: 32-bit IEEE float
    int channels = 1;
    int sampleRate = 48000;
    bool extraChunks = false;      // chunks before and after the sample data, one of odd length
    int truncateBytes = 0;         // bytes cut off the end of the written file
};

/** Writes an audio file by hand. Samples are given per channel as values in -1..1 and stored at
    the file's resolution (integers: value × (2^(bits-1) - 1), rounded). */
juce::MemoryBlock makeAudioFile(const AudioFileLayout& layout, const std::vector<std::vector<double>>& channels);

/** The value a sample of the given resolution holds after storing x. */
double quantised(const AudioFileLayout& layout, double x);
} // namespace zavori::test
