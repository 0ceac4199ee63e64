/*
 * Turns an impulse file into the byte image a unit stores. classify picks how the file is read (a
 * .tur file by its format code, any other extension as audio, or refused), and the build functions
 * read it into a zero-filled float buffer. The pack functions then scale each block to 24-bit
 * values with packBlock, and sealImpulse fills the header. out is replaced by a swap only once a
 * whole image exists, so a refused or unreadable file leaves it as it was.
 */
#include "controller/UserImpulseImage.h"

#include "controller/ImageChecksum.h"
#include "controller/ImpulseFileReader.h"
#include "controller/Sample24Bit.h"
#include "platform/LogWriter.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace zavori
{
namespace
{
// A .tur file with this format code is not read: its buffer stays all zeros and packs to a silent
// image.
constexpr int turSilent = 2;

// Must run after the blocks are packed: the image checksum covers every byte after the header and
// is stored in bytes 92 and 93. The header sum over bytes 0 to 93 is computed last, because it
// includes those two checksum bytes.
void sealImpulse(std::uint8_t* image, std::size_t size, const juce::String& name)
{
    image[0] = 2;
    image[1] = (std::uint8_t) UserImpulseImage::headerSize;
    UserImpulseImage::writeName(image + 2, name);
    ImageChecksum::computeImageChecksum(image + UserImpulseImage::headerSize, size - UserImpulseImage::headerSize,
                                        image[92], image[93]);
    image[94] = ImageChecksum::computeHeaderSum(image, 94);
}

enum class Source { refused, silent, tur, audio };

// Only the extension separates .tur from audio; every other extension goes to the audio reader,
// and a failed read there refuses the file.
Source classify(const juce::File& file)
{
    if (! file.existsAsFile())
        return Source::refused;
    if (! file.hasFileExtension(".tur"))
        return Source::audio;

    const int format = ImpulseFileReader::readTurFormatCode(file);
    if (format == 0 || format == 1)
        return Source::tur;
    if (format == turSilent)
        return Source::silent;
    programLog.logPrintf("Impulse file %s has an unknown format (%i)", file.getFullPathName(), format);
    return Source::refused;
}
} // namespace

void UserImpulseImage::writeName(std::uint8_t* field, const juce::String& name) noexcept
{
    // Zeroing the whole field first leaves every byte after the copied name zero, including the
    // last one.
    std::memset(field, 0, nameField);
    std::size_t used = 0;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto bytes = juce::CharPointer_UTF8::getBytesRequiredFor(*p);
        // At most 57 bytes of text: with 56 bytes used, a character needing 2 bytes gives 58 > 57,
        // so the loop stops and the name ends whole at 56 bytes.
        if (used + bytes > nameField - 1)
            break;
        juce::CharPointer_UTF8 writer(reinterpret_cast<juce::CharPointer_UTF8::CharType*>(field + used));
        writer.write(*p);
        used += bytes;
    }
}

void UserImpulseImage::packBlock(const float* samples, int count, std::uint8_t* dest) noexcept
{
    // Non-finite samples are left out of the peak and are written as 0 below.
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(samples[i]))
            peak = std::max(peak, std::abs(samples[i]));

    for (int i = 0; i < count; ++i)
    {
        std::int32_t s = 0;
        if (peak > 0.0f && std::isfinite(samples[i]))
            s = (std::int32_t) std::floor(samples[i] / peak * 8388607.0f);
        write24BitSample(dest + 3 * i, s);
    }
    // The checksum goes directly after the count × 3 sample bytes, into the 4 bytes that the size
    // constants reserve for each block.
    ImageChecksum::writeBlockChecksum(dest, (std::size_t) count * 3, dest + (std::size_t) count * 3);
}

void UserImpulseImage::packSingleChannel(const float* samples, const juce::String& name, juce::MemoryBlock& out)
{
    // Zero-filled, so the reserved header bytes stay zero.
    juce::MemoryBlock image(singleChannelSize, true);
    auto* bytes = static_cast<std::uint8_t*>(image.getData());
    packBlock(samples, singleChannelSamples, bytes + headerSize);
    sealImpulse(bytes, singleChannelSize, name);
    out.swapWith(image);
}

void UserImpulseImage::packTwoChannel(const float* samples, const juce::String& name, juce::MemoryBlock& out)
{
    juce::MemoryBlock image(twoChannelSize, true);
    auto* bytes = static_cast<std::uint8_t*>(image.getData());
    for (int b = 0; b < twoChannelBlocks; ++b)
        packBlock(samples + b * twoChannelSamples, twoChannelSamples,
                  bytes + headerSize + twoChannelBlockSize * (std::size_t) b);
    sealImpulse(bytes, twoChannelSize, name);
    out.swapWith(image);
}

bool UserImpulseImage::buildSingleChannel(ImpulseFileReader& reader, const juce::File& file,
                                          const juce::String& name, juce::MemoryBlock& out)
{
    std::vector<float> samples((size_t) ImpulseFileReader::impulseLength, 0.0f);
    switch (classify(file))
    {
        case Source::refused: return false;
        case Source::silent:  break;
        case Source::tur:
            if (reader.readTurFile(file, samples.data(), 0, true) != ImpulseFileReader::turRead)
                return false;
            break;
        case Source::audio:
            if (! reader.readAudioImpulseFile(file, samples.data(), 48000))
                return false;
            break;
    }
    packSingleChannel(samples.data(), name, out);
    return true;
}

bool UserImpulseImage::buildTwoChannel(ImpulseFileReader& reader, const juce::File& file,
                                       const juce::String& name, juce::MemoryBlock& out)
{
    const auto length = (size_t) ImpulseFileReader::impulseLength;
    std::vector<float> samples(length * twoChannelBlocks, 0.0f);
    switch (classify(file))
    {
        case Source::refused: return false;
        case Source::silent:  break;
        case Source::tur:
            for (int b = 0; b < twoChannelBlocks; ++b)
                if (reader.readTurFile(file, samples.data() + length * (size_t) b, b, false) != ImpulseFileReader::turRead)
                    return false;
            break;
        case Source::audio:
            // The three blocks of an audio file are the same impulse.
            if (! reader.readAudioImpulseFile(file, samples.data(), 96000))
                return false;
            // Blocks 1 and 2 are copies of block 0, which is the only block the audio reader
            // filled.
            std::copy(samples.begin(), samples.begin() + (long) length, samples.begin() + (long) length);
            std::copy(samples.begin(), samples.begin() + (long) length, samples.begin() + 2 * (long) length);
            break;
    }
    packTwoChannel(samples.data(), name, out);
    return true;
}
} // namespace zavori
