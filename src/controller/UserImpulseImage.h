#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace zavori
{
class ImpulseFileReader;

/** The image of a user impulse as the unit stores it: a 95-byte header (2, 95, the name in up
    to 57 bytes of UTF-8 and a zero, 32 reserved bytes, the image checksums of everything after
    the header, the header sum) followed by the samples as 24-bit values at full scale, each
    block followed by its block checksum.

    Single-channel units: 896 samples at 48 kHz, 2,787 bytes. Two-channel units: three blocks of
    1792 samples at 96 kHz, 16,235 bytes. */
struct UserImpulseImage
{
    static constexpr std::size_t headerSize = 95;
    static constexpr std::size_t nameField = 58;
    static constexpr int singleChannelSamples = 896;
    static constexpr int twoChannelSamples = 1792;
    static constexpr int twoChannelBlocks = 3;
    static constexpr std::size_t singleChannelSize = headerSize + singleChannelSamples * 3 + 4;          // 2,787
    static constexpr std::size_t twoChannelBlockSize = twoChannelSamples * 3 + 4;                       // 5,380
    static constexpr std::size_t twoChannelSize = headerSize + twoChannelBlocks * twoChannelBlockSize;  // 16,235

    /** Replaces out with the single-channel image of samples[0..895]. */
    static void packSingleChannel(const float* samples, const juce::String& name, juce::MemoryBlock& out);
    /** Replaces out with the two-channel image of three blocks of 1792 samples, one after the
        other in samples. */
    static void packTwoChannel(const float* samples, const juce::String& name, juce::MemoryBlock& out);

    /** Reads a ".tur", ".wav", ".aif" or ".aiff" file and packs it for a single-channel unit
        (48 kHz). False, with out untouched, when the file is refused: missing, unreadable, an
        unknown ".tur" format code, or a ".tur" file too short for its data. */
    static bool buildSingleChannel(ImpulseFileReader& reader, const juce::File& file,
                                   const juce::String& name, juce::MemoryBlock& out);
    /** The same for a two-channel unit (three 96 kHz blocks). */
    static bool buildTwoChannel(ImpulseFileReader& reader, const juce::File& file,
                                const juce::String& name, juce::MemoryBlock& out);

    /** The name as the header holds it: the longest start of name whose UTF-8 takes at most
        57 bytes, cut between characters, then zeros to 58 bytes. */
    static void writeName(std::uint8_t* field, const juce::String& name) noexcept;

    /** Each sample scaled so the block's peak becomes ±8388607 (floor in single precision),
        written as 24-bit values, then the block checksum. A silent block stays silent. */
    static void packBlock(const float* samples, int count, std::uint8_t* dest) noexcept;
};
} // namespace zavori
