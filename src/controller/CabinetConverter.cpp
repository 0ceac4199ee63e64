/*
 * Turns cabinet files into a unit image and derives smaller images from a convertible one. A
 * loaded image is the given header followed by the file's payload. A two-channel selection copies
 * one microphone and side, and a single-channel image runs each block through the resampler and
 * renormalises it. Every built image gets its per-response or per-block checksums and then its
 * image and header sums, and the result is appended to the caller's block.
 */
#include "controller/CabinetConverter.h"

#include "controller/ImageChecksum.h"
#include "controller/Resampler.h"
#include "controller/Sample24Bit.h"
#include "platform/LogWriter.h"

#include <cmath>
#include <cstring>

namespace zavori
{
namespace
{
const std::uint8_t* bytesOf(const juce::MemoryBlock& block) noexcept
{
    return static_cast<const std::uint8_t*>(block.getData());
}

std::uint8_t* bytesOf(juce::MemoryBlock& block) noexcept
{
    return static_cast<std::uint8_t*>(block.getData());
}

/** Writes the image checksums over everything after the header, then the header sum. */
void sealImage(std::uint8_t* image, std::size_t size) noexcept
{
    // The image sums are written before the header sum, because the header sum is given the first
    // 215 bytes, which include bytes 213 and 214.
    const auto h = CabinetConverter::headerSize;
    ImageChecksum::computeImageChecksum(image + h, size - h, image[213], image[214]);
    image[215] = ImageChecksum::computeHeaderSum(image, 215);
}

void resealResponses(std::uint8_t* firstResponse, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        // Responses lie responseStride apart, and each checksum goes right after its responseBytes
        // of data.
        auto* response = firstResponse + CabinetConverter::responseStride * (std::size_t) i;
        ImageChecksum::writeBlockChecksum(response, CabinetConverter::responseBytes,
                                          response + CabinetConverter::responseBytes);
    }
}

bool selectSource(int& microphone, int side) noexcept
{
    // An out-of-range microphone silently becomes 0 (for example -1 becomes 0), while a side other
    // than 0 or 1 makes the caller fail.
    if (microphone < 0 || microphone >= CabinetConverter::microphoneCount)
        microphone = 0;
    return side == 0 || side == 1;
}
} // namespace

bool CabinetConverter::appendCabinetImage(const CabinetHeader& header, const void* fileData,
                                          std::size_t fileSize, juce::MemoryBlock& image)
{
    if (fileSize < 4)
    {
        programLog.logPrintf("Cabinet: the file is too short (%i bytes)", (int) fileSize);
        return false;
    }

    const auto* bytes = static_cast<const std::uint8_t*>(fileData);
    // The first four bytes are the file's own header length, read little-endian into 64 bits so
    // that the check below cannot overflow.
    const std::uint64_t ownHeader = (std::uint64_t) bytes[0] | ((std::uint64_t) bytes[1] << 8)
                                    | ((std::uint64_t) bytes[2] << 16) | ((std::uint64_t) bytes[3] << 24);
    // fileSize is at least 4 here, so fileSize - 4 cannot wrap. A length equal to fileSize - 4
    // passes and leaves an empty payload.
    if (ownHeader > fileSize - 4)
    {
        programLog.logPrintf("Cabinet: header length %u points past the end of the file (%i bytes)",
                             (unsigned int) ownHeader, (int) fileSize);
        return false;
    }

    // Example: a 100-byte file with length 20 starts its payload at 24, so the image gets
    // headerSize header bytes plus 76 payload bytes.
    const auto payloadStart = 4 + (std::size_t) ownHeader;
    // Appends to whatever image already holds, and on failure nothing is appended.
    image.append(header.data(), headerSize);
    image.append(bytes + payloadStart, fileSize - payloadStart);
    return true;
}

bool CabinetConverter::loadCabinetEntryData(const CabinetListEntry& entry, juce::MemoryBlock& image)
{
    // A null header fails before the file is touched.
    return entry.header != nullptr && loadCabinetFile(entry.dataFile, *entry.header, image);
}

bool CabinetConverter::loadCabinetFile(const juce::File& file, const CabinetHeader& header, juce::MemoryBlock& image)
{
    if (! file.existsAsFile())
        return false;

    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return false;

    juce::MemoryBlock content;
    // Reading one byte past the limit is what lets an oversized file be told apart from one of
    // exactly maximumFileSize bytes.
    in.readIntoMemoryBlock(content, maximumFileSize + 1);
    if ((juce::int64) content.getSize() > maximumFileSize)
    {
        programLog.logPrintf("Cabinet: %s is too large for a cabinet file", file.getFullPathName());
        return false;
    }
    return appendCabinetImage(header, content.getData(), content.getSize(), image);
}

bool CabinetConverter::loadCabinetEntryDataFromMemory(const CabinetListEntry& entry, juce::MemoryBlock& image)
{
    if (entry.data.isEmpty() || entry.header == nullptr)
        return false;
    return appendCabinetImage(*entry.header, entry.data.getData(), entry.data.getSize(), image);
}

bool CabinetConverter::isConvertible(const juce::MemoryBlock& image) noexcept
{
    // Longer images pass too; only the first fullImageSize bytes are used.
    return image.getSize() >= fullImageSize && bytesOf(image)[0] == convertibleFormat;
}

bool CabinetConverter::buildTwoChannelCabinet(juce::MemoryBlock& image)
{
    if (! isConvertible(image))
        return false;

    // Drops any bytes past fullImageSize, then reseals every response and the image in place.
    image.setSize(fullImageSize);
    auto* bytes = bytesOf(image);
    resealResponses(bytes + headerSize, microphoneCount * sideCount * blockCount * responseCount);
    sealImage(bytes, fullImageSize);
    return true;
}

bool CabinetConverter::buildTwoChannelSelection(const juce::MemoryBlock& image, juce::MemoryBlock& out,
                                                int microphone, int side)
{
    if (! isConvertible(image) || ! selectSource(microphone, side))
        return false;

    juce::MemoryBlock selection(twoChannelSelectionSize);
    auto* bytes = bytesOf(selection);
    std::memcpy(bytes, bytesOf(image), headerSize);
    // One microphone and side form a single contiguous run of sideStride bytes, starting at its
    // block 0, response 0.
    std::memcpy(bytes + headerSize, bytesOf(image) + responseOffset(microphone, side, 0, 0), sideStride);
    // Only the blockCount * responseCount responses of the copy are resealed.
    resealResponses(bytes + headerSize, blockCount * responseCount);
    sealImage(bytes, twoChannelSelectionSize);

    // The selection is built apart and appended only once it is complete, so a failure leaves out
    // unchanged.
    out.append(selection.getData(), selection.getSize());
    return true;
}

void CabinetConverter::setupSingleChannelResampler(Resampler& resampler)
{
    resampler.setup(96000, 48000, samplesPerResponse, samplesPerResponse);
}

void CabinetConverter::convertSingleChannelBlock(const std::uint8_t* response, std::uint8_t* block, Resampler& resampler)
{
    // The full-scale divisor and 0.99 headroom are the unit's; keep them exactly.
    constexpr double fullScale = 2147483632.0;

    float values[samplesPerResponse];
    // Each response holds samplesPerResponse packed 3-byte samples.
    for (int i = 0; i < samplesPerResponse; ++i)
        values[i] = (float) ((double) read24BitSample(response + 3 * i) / fullScale);

    // Works in place; only the first singleBlockSamples values are read afterwards.
    resampler.process(values);

    float peak = 0.0f;
    for (int i = 0; i < singleBlockSamples; ++i)
        peak = std::max(peak, std::abs(values[i]));

    for (int i = 0; i < singleBlockSamples; ++i)
    {
        std::int32_t e = 0;
        // A zero or non-finite peak writes an all-zero block instead of dividing by it.
        if (peak > 0.0f && std::isfinite(peak))
            e = (std::int32_t) ((double) values[i] * fullScale / (double) peak * 0.99);
        const auto u = (std::uint32_t) e;
        // Keeps the top three bytes of the 32-bit value, lowest first.
        block[3 * i] = (std::uint8_t) ((u >> 8) & 0xff);
        block[3 * i + 1] = (std::uint8_t) ((u >> 16) & 0xff);
        block[3 * i + 2] = (std::uint8_t) ((u >> 24) & 0xff);
    }
    // The block's checksum follows its 3 * singleBlockSamples data bytes.
    ImageChecksum::writeBlockChecksum(block, 3 * singleBlockSamples, block + 3 * singleBlockSamples);
}

bool CabinetConverter::buildSingleChannelSelection(const juce::MemoryBlock& image, juce::MemoryBlock& out,
                                                   int microphone, int side)
{
    if (! isConvertible(image) || ! selectSource(microphone, side))
        return false;

    juce::MemoryBlock selection(singleChannelSelectionSize);
    auto* bytes = bytesOf(selection);
    std::memcpy(bytes, bytesOf(image), headerSize);
    // The only header byte that differs from the source's copy.
    bytes[64] = 1;
    Resampler resampler;
    // Set up once, and every block then goes through this same resampler in order.
    setupSingleChannelResampler(resampler);
    for (int k = 0; k < blockCount; ++k)
        convertSingleChannelBlock(bytesOf(image) + responseOffset(microphone, side, k, 0),
                                  bytes + headerSize + singleBlockBytes * (std::size_t) k, resampler);
    sealImage(bytes, singleChannelSelectionSize);

    out.append(selection.getData(), selection.getSize());
    return true;
}

bool CabinetConverter::buildSingleChannelCabinet(const juce::MemoryBlock& image, juce::MemoryBlock& out)
{
    if (! isConvertible(image))
        return false;

    juce::MemoryBlock cabinet(singleChannelCabinetSize);
    auto* bytes = bytesOf(cabinet);
    std::memcpy(bytes, bytesOf(image), headerSize);
    bytes[64] = 1;
    Resampler resampler;
    setupSingleChannelResampler(resampler);
    // Output order is microphone, then side, then block, each block singleBlockBytes long.
    for (int m = 0; m < microphoneCount; ++m)
        for (int s = 0; s < sideCount; ++s)
            for (int k = 0; k < blockCount; ++k)
                convertSingleChannelBlock(bytesOf(image) + responseOffset(m, s, k, 0),
                                          bytes + headerSize + singleMicrophoneStride * (std::size_t) m
                                              + singleSideStride * (std::size_t) s
                                              + singleBlockBytes * (std::size_t) k,
                                          resampler);
    sealImage(bytes, singleChannelCabinetSize);

    out.append(cabinet.getData(), cabinet.getSize());
    return true;
}
} // namespace zavori
