/*
 * Tests the cabinet image converter and its checksum helpers on fixture images made of a 216-byte
 * header followed by the payload. Loading joins an entry's header to the body of a length-prefixed
 * cabinet file, read from disk or from memory, and must leave the output untouched on every
 * refused input. The build functions turn one full image into two-channel or single-channel
 * cabinets and selections. Each result is checked for responses copied or resampled into the
 * expected place, for block checksums, and for the image and header sums that expectSealed
 * verifies.
 */
#include "controller/CabinetConverter.h"
#include "controller/ConversionFixtures.h"
#include "controller/ImageChecksum.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zavori
{
namespace
{
using CC = CabinetConverter;

// Raw byte view of a block, used for memcmp and for reading fixed offsets.
const std::uint8_t* bytes(const juce::MemoryBlock& b) { return static_cast<const std::uint8_t*>(b.getData()); }

juce::MemoryBlock makeHeader(std::uint8_t format = 8) { return test::cabinetHeader(format); }
std::vector<std::uint8_t> makePayload() { return test::cabinetPayload(); }
juce::MemoryBlock makeCabinetFile(const std::vector<std::uint8_t>& payload, std::uint32_t ownHeaderLength = 10)
{
    return test::cabinetFileBytes(payload, ownHeaderLength);
}

juce::MemoryBlock makeImage()
{
    // Header followed directly by the payload, the same layout that loadCabinetEntryData must
    // produce.
    const auto payload = makePayload();
    juce::MemoryBlock image = makeHeader();
    image.append(payload.data(), payload.size());
    return image;
}

/** A tone burst at time t seconds: a sine of 500·(k+1) Hz under a Hann window as long as a
    response, so that resampling adds no ringing at its ends. */
double burst(int k, double t)
{
    // The window spans (samplesPerResponse - 1) samples at 96 kHz, so it is zero at the first and
    // the last sample: at t = 0, sin(0) = 0.
    const double length = (CC::samplesPerResponse - 1) / 96000.0;
    const double w = std::sin(M_PI * t / length);
    return w * w * std::sin(2.0 * M_PI * 500.0 * (k + 1) * t);
}

/** Puts the bursts into response 0 of every block of (m, s). */
void putSines(juce::MemoryBlock& image, int m, int s, double amplitude)
{
    auto* data = static_cast<std::uint8_t*>(image.getData());
    for (int k = 0; k < 4; ++k)
    {
        std::vector<std::uint8_t> samples;
        for (int i = 0; i < CC::samplesPerResponse; ++i)
            test::put24(samples, (std::int32_t) std::lround(amplitude * 8388607.0 * burst(k, i / 96000.0)));
        // Overwrites response 0 of block k for this microphone and side.
        std::memcpy(data + CC::responseOffset(m, s, k, 0), samples.data(), samples.size());
    }
}

void expectSealed(const juce::MemoryBlock& out, const char* what)
{
    const auto* b = bytes(out);
    // The image checksum covers everything after the 216-byte header and sits in header bytes 213
    // and 214. The header sum is checked over the first 215 bytes, which include those two bytes.
    EXPECT_TRUE(test::imageChecksumHolds(b + 216, out.getSize() - 216, b[213], b[214])) << what;
    EXPECT_TRUE(test::headerSumHolds(b, 215)) << what;
}
} // namespace

TEST(ImageChecksum, KnownSums)
{
    const std::uint8_t small[] = { 1, 2, 3 };
    std::uint8_t c[4];
    ImageChecksum::writeBlockChecksum(small, 3, c);
    // For {1, 2, 3} the first sum is 1+2+3 = 6 and the second adds the running totals 1+3+6 = 10,
    // each stored as a big-endian 16-bit value.
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int> { 0x00, 0x06, 0x00, 0x0a }));

    // Both sums wrap at 65536: 300 × 255 = 76500 → 0x2AD4; 255 × (1 + … + 300) mod 65536 → 0xADA2.
    const std::vector<std::uint8_t> ones(300, 0xff);
    ImageChecksum::writeBlockChecksum(ones.data(), ones.size(), c);
    EXPECT_EQ(std::vector<int>(c, c + 4), (std::vector<int> { 0x2a, 0xd4, 0xad, 0xa2 }));

    std::uint8_t a = 0, b = 0;
    ImageChecksum::computeImageChecksum(ones.data(), ones.size(), a, b);
    EXPECT_TRUE(test::imageChecksumHolds(ones.data(), ones.size(), a, b));
    // The header sum is a plain byte sum: 1+2+3 = 6.
    EXPECT_EQ(ImageChecksum::computeHeaderSum(small, 3), 6);
}

TEST(CabinetConverter, LoadsHeaderAndPayloadAndRefusesBadLengths)
{
    test::TemporaryFolder folder;
    const auto payload = makePayload();
    CabinetListEntry entry;
    entry.header = test::entryHeader(makeHeader());
    entry.dataFile = folder.file("Cab.qvx");
    entry.dataFile.replaceWithData(makeCabinetFile(payload).getData(), makeCabinetFile(payload).getSize());

    juce::MemoryBlock image;
    ASSERT_TRUE(CC::loadCabinetEntryData(entry, image));
    ASSERT_EQ(image.getSize(), CC::fullImageSize);
    // The image opens with the entry's header; the file's own length-prefixed header is skipped.
    EXPECT_EQ(std::memcmp(image.getData(), entry.header->data(), 216), 0);
    EXPECT_EQ(std::memcmp(bytes(image) + 216, payload.data(), payload.size()), 0);

    entry.data = makeCabinetFile(payload);
    juce::MemoryBlock fromMemory;
    ASSERT_TRUE(CC::loadCabinetEntryDataFromMemory(entry, fromMemory));
    EXPECT_EQ(fromMemory, image);

    // writeInt stores the length as a little-endian 32-bit value, followed by bodySize bytes of 1.
    auto rawFile = [](std::uint32_t ownHeaderLength, size_t bodySize) {
        juce::MemoryBlock f;
        juce::MemoryOutputStream out(f, false);
        out.writeInt((int) ownHeaderLength);
        for (size_t i = 0; i < bodySize; ++i)
            out.writeByte(1);
        out.flush();
        return f;
    };
    struct Case { const char* what; juce::MemoryBlock file; bool withHeader; };
    // Cases: 17 claimed bytes with only 10 present; a length that must not wrap once added to the
    // offset; too few bytes for the 4-byte field; no entry header to prepend.
    const Case refused[] = {
        { "length past the end", rawFile(17, 10), true },
        { "length of 2^32 - 1", rawFile(0xffffffffu, 0), true },
        { "shorter than the length field", juce::MemoryBlock("\x01\x00", 2), true },
        { "no cabinet header in the entry", rawFile(4, 40), false },
    };
    for (const auto& c : refused)
    {
        CabinetListEntry bad;
        bad.header = c.withHeader ? test::entryHeader(makeHeader()) : nullptr;
        bad.data = c.file;
        bad.dataFile = folder.file("bad.qvx");
        bad.dataFile.replaceWithData(c.file.getData(), c.file.getSize());

        // A one-byte block shows that a refusal leaves the output as it was.
        juce::MemoryBlock untouched("x", 1);
        EXPECT_FALSE(CC::loadCabinetEntryData(bad, untouched)) << c.what;
        EXPECT_FALSE(CC::loadCabinetEntryDataFromMemory(bad, untouched)) << c.what;
        EXPECT_EQ(untouched.getSize(), 1u) << c.what;
    }

    CabinetListEntry missing;
    missing.header = test::entryHeader(makeHeader());
    missing.dataFile = folder.file("missing.qvx");
    // With neither a file on disk nor in-memory data, loading from disk fails.
    EXPECT_FALSE(CC::loadCabinetEntryData(missing, image));
}

TEST(CabinetConverter, RefusesOtherFormatsAndShortImages)
{
    auto image = makeImage();
    juce::MemoryBlock out;

    auto otherFormat = image;
    // Byte 0 is the format; the fixture uses 8, so 7 is refused.
    static_cast<std::uint8_t*>(otherFormat.getData())[0] = 7;
    auto shortImage = image;
    shortImage.setSize(CC::fullImageSize - 1);

    for (auto* bad : { &otherFormat, &shortImage })
    {
        EXPECT_FALSE(CC::buildTwoChannelCabinet(*bad));
        EXPECT_FALSE(CC::buildTwoChannelSelection(*bad, out, 0, 0));
        EXPECT_FALSE(CC::buildSingleChannelSelection(*bad, out, 0, 0));
        EXPECT_FALSE(CC::buildSingleChannelCabinet(*bad, out));
    }
    // A side outside 0 and 1 is refused, while an out-of-range microphone falls back to 0 (see the
    // cases below).
    EXPECT_FALSE(CC::buildTwoChannelSelection(image, out, 0, 2));
    EXPECT_FALSE(CC::buildSingleChannelSelection(image, out, 0, -1));
    // No failed build appends anything.
    EXPECT_TRUE(out.isEmpty());
}

TEST(CabinetConverter, TwoChannelImagesCarryTheResponsesWithFreshChecksums)
{
    const auto source = makeImage();

    auto full = source;
    // Bytes past fullImageSize are dropped, as the size check that follows shows.
    full.append("extra", 5);
    ASSERT_TRUE(CC::buildTwoChannelCabinet(full));
    ASSERT_EQ(full.getSize(), CC::fullImageSize);
    // Byte 64 becomes 0x5a in two-channel output; the single-channel builds set it to 1.
    EXPECT_EQ(bytes(full)[64], 0x5a);
    // Every response of every microphone, side and block must stay byte-identical to the source
    // and pass its block checksum.
    for (int m = 0; m < 8; ++m)
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 4; ++k)
                for (int r = 0; r < 3; ++r)
                {
                    const auto at = CC::responseOffset(m, s, k, r);
                    ASSERT_EQ(std::memcmp(bytes(full) + at, bytes(source) + at, CC::responseBytes), 0);
                    ASSERT_TRUE(test::blockChecksumHolds(bytes(full) + at, CC::responseBytes));
                }
    expectSealed(full, "two-channel cabinet");

    struct Case { int microphone, side, sourceMicrophone; };
    // Microphones 9 and -1 fall outside 0..7 and take microphone 0; microphones 3 and 7 are used
    // as given.
    for (const auto c : { Case { 3, 1, 3 }, Case { 9, 0, 0 }, Case { -1, 1, 0 }, Case { 7, 0, 7 } })
    {
        // The builder appends, so the leading "x" survives and is stripped before the offsets are
        // compared.
        juce::MemoryBlock out("x", 1); // the selection is appended
        ASSERT_TRUE(CC::buildTwoChannelSelection(source, out, c.microphone, c.side));
        ASSERT_EQ(out.getSize(), 1 + CC::twoChannelSelectionSize);
        out.removeSection(0, 1);
        // Only bytes 0..212 are copied; 213 onward hold freshly computed sums.
        EXPECT_EQ(std::memcmp(bytes(out), bytes(source), 213), 0);
        for (int block = 0; block < 12; ++block)
        {
            const auto at = 216 + CC::responseStride * (size_t) block;
            // The 12 responses (4 blocks of 3) of one microphone and side are contiguous in the
            // source and packed at the same stride after the header.
            const auto from = CC::responseOffset(c.sourceMicrophone, c.side, 0, 0) + CC::responseStride * (size_t) block;
            ASSERT_EQ(std::memcmp(bytes(out) + at, bytes(source) + from, CC::responseBytes), 0) << c.microphone;
            ASSERT_TRUE(test::blockChecksumHolds(bytes(out) + at, CC::responseBytes));
        }
        expectSealed(out, "two-channel selection");
    }
}

TEST(CabinetConverter, SingleChannelBlocksAreResampledNormalisedAndPlaced)
{
    auto source = makeImage();
    putSines(source, 3, 1, 0.25);

    juce::MemoryBlock selection;
    ASSERT_TRUE(CC::buildSingleChannelSelection(source, selection, 3, 1));
    ASSERT_EQ(selection.getSize(), CC::singleChannelSelectionSize);
    // Byte 64 is set to 1 and bytes 65..212 are copied from the source unchanged.
    EXPECT_EQ(bytes(selection)[64], 1);
    EXPECT_EQ(std::memcmp(bytes(selection) + 65, bytes(source) + 65, 213 - 65), 0);
    expectSealed(selection, "single-channel selection");

    // The same burst at 48 kHz, its peak at 0.99 of full scale, in the top 24 of 32 bits.
    for (int k = 0; k < 4; ++k)
    {
        const auto* block = bytes(selection) + 216 + CC::singleBlockBytes * (size_t) k;
        // The block checksum covers the 996 three-byte samples, which is 2988 bytes.
        ASSERT_TRUE(test::blockChecksumHolds(block, 2988));
        double peak = 0.0;
        // 996 samples at 48 kHz, half of the 96 kHz source rate. The 0.25 input is renormalised so
        // the peak reaches 0.99, within 2e-3 of full scale (about 16777 counts).
        for (int i = 0; i < 996; ++i)
            peak = std::max(peak, std::abs(burst(k, i / 48000.0)));
        for (int i = 0; i < 996; ++i)
        {
            const double expected = 0.99 * 8388608.0 * burst(k, i / 48000.0) / peak;
            ASSERT_NEAR(test::value24(block + 3 * i), expected, 2e-3 * 8388608.0) << "block " << k << " sample " << i;
        }
    }

    juce::MemoryBlock cabinet;
    ASSERT_TRUE(CC::buildSingleChannelCabinet(source, cabinet));
    ASSERT_EQ(cabinet.getSize(), CC::singleChannelCabinetSize);
    EXPECT_EQ(bytes(cabinet)[64], 1);
    expectSealed(cabinet, "single-channel cabinet");
    // Microphone outermost, then side, then block.
    const auto at = 216 + 23936 * 3 + 11968 * 1;
    for (size_t i = 0; i < 4 * CC::singleBlockBytes; ++i)
        ASSERT_EQ(bytes(cabinet)[at + i], bytes(selection)[216 + i]) << i;
}

TEST(CabinetConverter, SilentResponsesGiveSilentBlocks)
{
    auto source = makeImage();
    // Zero amplitude gives an all-zero peak, yet every byte after the header, checksums included,
    // must come out zero.
    putSines(source, 0, 0, 0.0);
    juce::MemoryBlock out;
    ASSERT_TRUE(CC::buildSingleChannelSelection(source, out, 0, 0));
    for (size_t i = 216; i < out.getSize(); ++i)
        ASSERT_EQ(bytes(out)[i], 0) << i;
}
} // namespace zavori
