#pragma once

#include "web/CabinetListEntry.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace zavori
{
class Resampler;

/** Turns a cabinet of the computer or of the store into the images the units store.

    A cabinet file is a 32-bit little-endian length L, L bytes of its own header (not used here),
    then the payload. The cabinet image is the list entry's 216-byte header followed by that
    payload: 8 microphones × 2 sides × 4 blocks × 3 responses, each response 1992 24-bit samples
    at 96 kHz and their 4-byte block checksum. Only format code 8 (header byte 0) is converted.

    Two-channel units take the 96 kHz responses as they are (checksums recomputed); single-channel
    units take response 0 of each block resampled to 48 kHz, shortened to 996 samples and
    normalised. Every function here is self-contained (each conversion has a resampler of its
    own, set up once for all its blocks), so any thread may call them. */
struct CabinetConverter
{
    static constexpr std::size_t headerSize = 216;
    static constexpr int microphoneCount = 8, sideCount = 2, blockCount = 4, responseCount = 3;
    static constexpr int samplesPerResponse = 1992;
    static constexpr std::size_t responseBytes = 5976;          // 1992 × 3
    static constexpr std::size_t responseStride = 5980;         // samples + block checksum
    static constexpr std::size_t blockStride = 17940;           // 3 responses
    static constexpr std::size_t sideStride = 71760;            // 4 blocks
    static constexpr std::size_t microphoneStride = 143520;     // 2 sides
    static constexpr std::size_t payloadSize = 1148160;         // 8 microphones
    static constexpr std::size_t fullImageSize = headerSize + payloadSize;    // 1,148,376
    static constexpr std::size_t twoChannelSelectionSize = headerSize + sideStride; // 71,976

    static constexpr int singleBlockSamples = 996;
    static constexpr std::size_t singleBlockBytes = 2992;       // 996 × 3 + block checksum
    static constexpr std::size_t singleSideStride = 4 * singleBlockBytes;        // 11,968
    static constexpr std::size_t singleMicrophoneStride = 2 * singleSideStride;  // 23,936
    static constexpr std::size_t singleChannelSelectionSize = headerSize + singleSideStride;    // 12,184
    static constexpr std::size_t singleChannelCabinetSize = headerSize + 8 * singleMicrophoneStride; // 191,704

    static constexpr std::uint8_t convertibleFormat = 8;
    /** Cabinet files are about 1.1 MB; anything far larger is not one. */
    static constexpr juce::int64 maximumFileSize = 64 * 1024 * 1024;

    /** Appends header + payload of the entry's cabinet file to image. False (image unchanged)
        when the file cannot be read, its length field points past its end, or the entry has no
        header. */
    static bool loadCabinetEntryData(const CabinetListEntry& entry, juce::MemoryBlock& image);
    /** The same from the entry's downloaded data block. */
    static bool loadCabinetEntryDataFromMemory(const CabinetListEntry& entry, juce::MemoryBlock& image);

    /** The same from a cabinet file and a header. */
    static bool loadCabinetFile(const juce::File& file, const CabinetHeader& header, juce::MemoryBlock& image);
    /** The same from the bytes of a cabinet file. */
    static bool appendCabinetImage(const CabinetHeader& header, const void* fileData, std::size_t fileSize,
                                   juce::MemoryBlock& image);

    /** Format code 8 and at least a full image. The builders refuse anything else. */
    static bool isConvertible(const juce::MemoryBlock& image) noexcept;

    /** In place: recomputes every block checksum and the header's sums. Bytes past the full image
        are dropped, so the unit always receives exactly 1,148,376 bytes. */
    static bool buildTwoChannelCabinet(juce::MemoryBlock& image);

    /** Appends the header and the 4 × 3 responses of one microphone and side (checksums
        recomputed): 71,976 bytes. A microphone outside 0..7 selects microphone 0; a side other
        than 0 or 1 is refused. */
    static bool buildTwoChannelSelection(const juce::MemoryBlock& image, juce::MemoryBlock& out,
                                         int microphone, int side);

    /** Appends the header (byte 64 = 1) and the four converted blocks of one microphone and
        side: 12,184 bytes. Microphone and side as for the two-channel selection. */
    static bool buildSingleChannelSelection(const juce::MemoryBlock& image, juce::MemoryBlock& out,
                                            int microphone, int side);

    /** Appends the header (byte 64 = 1) and every converted block: 191,704 bytes. */
    static bool buildSingleChannelCabinet(const juce::MemoryBlock& image, juce::MemoryBlock& out);

    /** Offset in a cabinet image of response r of block k, side s, microphone m. */
    static constexpr std::size_t responseOffset(int m, int s, int k, int r) noexcept
    {
        return headerSize + microphoneStride * (std::size_t) m + sideStride * (std::size_t) s
               + blockStride * (std::size_t) k + responseStride * (std::size_t) r;
    }

    /** Converts one 96 kHz response (1992 samples) into a single-channel block: 996 samples at
        48 kHz scaled to 0.99 of full scale, then their block checksum (2992 bytes). A silent
        response gives a silent block. The resampler is one that setupSingleChannelResampler set
        up; the blocks of a conversion share it. */
    static void convertSingleChannelBlock(const std::uint8_t* response, std::uint8_t* block, Resampler& resampler);
    static void setupSingleChannelResampler(Resampler& resampler);
};
} // namespace zavori
