#pragma once

// PNG files built chunk by chunk, so that a test can damage any part of one: pictures from
// outside the program that must never crash or stall it.

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <vector>

namespace zavori::test
{
/** One chunk: its length field (the data's length unless lengthField says otherwise), its
    four-letter type, the data and a correct CRC. */
juce::MemoryBlock pngChunk(const char* type, const juce::MemoryBlock& data, juce::int64 lengthField = -1);
/** colourType 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA. */
juce::MemoryBlock pngHeaderChunk(juce::uint32 width, juce::uint32 height, int bitDepth = 8, int colourType = 6,
                                 bool interlaced = false);
/** Image data of height rows of width pixels of bytesPerPixel bytes each, every byte fill
    (filter "none"), deflated as one zlib stream. */
juce::MemoryBlock pngDataChunk(int width, int height, int bytesPerPixel, juce::uint8 fill);
juce::MemoryBlock pngEndChunk();
/** The signature followed by the chunks. */
juce::MemoryBlock pngFile(std::initializer_list<juce::MemoryBlock> chunks);

/** A picture from outside as the program may meet it, and what the decoder must make of it:
    a picture of width x height, or none. */
struct HostilePicture
{
    juce::String name;
    juce::MemoryBlock bytes;
    bool decodes;
    int width = 0, height = 0;
};

/** Damaged, truncated, lying and oversized pictures, and the untidy ones that still decode. */
std::vector<HostilePicture> hostilePictures();
} // namespace zavori::test
