/*
 * Tests how ImpulseFileReader reads impulses from .tur files, in sample mode and in spectral
 * blocks, and from WAV and AIFF files, and how UserImpulseImage packs them into images for single-
 * and two-channel units. The helpers build each input byte by byte in a temporary folder; each
 * test reads it back and compares with values worked out from the same inputs. Read results are
 * scaled so the peak is ±1, or ±8388607 once packed. Any refused input must leave the caller's
 * sample buffer and memory block exactly as they were, which the tests detect by prefilling them.
 */
#include "controller/ConversionFixtures.h"
#include "controller/ImpulseFileReader.h"
#include "controller/UserImpulseImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zavori
{
namespace
{
// Every sample buffer in these tests is sized to this count, the number of values one read writes.
constexpr int L = ImpulseFileReader::impulseLength;

const std::uint8_t* bytes(const juce::MemoryBlock& b) { return static_cast<const std::uint8_t*>(b.getData()); }

/** A .tur file: 13-byte header (format, offset H, mode at byte 12), padding up to H, data. */
juce::File writeTur(const test::TemporaryFolder& folder, const juce::String& name, int format, int offset,
                    bool sampleMode, const std::vector<std::uint8_t>& data)
{
    // The vector starts at no fewer than 13 bytes so header bytes 0, 1 and 12 can always be
    // written; 0x77 fills the padding.
    std::vector<std::uint8_t> file((size_t) std::max(offset, 13), 0x77);
    file[0] = (std::uint8_t) format;
    // The offset is stored in one byte, so offsets used here stay below 256.
    file[1] = (std::uint8_t) offset;
    file[12] = sampleMode ? 1 : 0;
    // Cutting to the offset drops header bytes when the offset is below 13: an offset of 5 leaves
    // a 5-byte file, the "shorter than its header" case; an offset of 40 keeps 27 padding bytes
    // after the header.
    file.resize((size_t) offset);
    file.insert(file.end(), data.begin(), data.end());
    const auto f = folder.file(name);
    f.replaceWithData(file.data(), file.size());
    return f;
}

// Values i × 4001 − 3000000, from −3000000 at i = 0 upward; the sample-mode test divides them by
// 2^23 to get the floats it expects.
std::vector<std::uint8_t> turSamples()
{
    std::vector<std::uint8_t> data;
    for (int i = 0; i < L; ++i)
        test::put24(data, i * 4001 - 3000000);
    return data;
}

/** One spectral block: magnitudes and phase numerators by bin, then the divisor. */
std::vector<std::uint8_t> spectralBlock(const std::vector<std::pair<int, std::pair<int, int>>>& bins, int divisor)
{
    // Each block is 1024 magnitudes, then 1024 phase numerators, then one divisor, 2049 24-bit
    // values in all; a bin listed twice keeps its last entry.
    std::vector<std::int32_t> m(1024, 0), n(1024, 0);
    for (const auto& b : bins)
    {
        m[(size_t) b.first] = b.second.first;
        n[(size_t) b.first] = b.second.second;
    }
    std::vector<std::uint8_t> data;
    for (auto v : m)
        test::put24(data, v);
    for (auto v : n)
        test::put24(data, v);
    test::put24(data, divisor);
    return data;
}

juce::File writeAudio(const test::TemporaryFolder& folder, const juce::String& name, const test::AudioFileLayout& layout,
                      const std::vector<std::vector<double>>& channels)
{
    const auto content = test::makeAudioFile(layout, channels);
    const auto f = folder.file(name);
    f.replaceWithData(content.getData(), content.getSize());
    return f;
}

/** An impulse whose onset is sample `onset`: a decaying oscillation that starts at its peak
    (0.8), after two small samples below a tenth of the peak that the onset rule skips. */
std::vector<double> impulseAt(int onset, int length, double sign = 1.0)
{
    // Trace for onset 300: samples 298 and 299 hold 0.01 (below 0.08, a tenth of the peak), sample
    // 300 holds 0.8 since both the decay and the cosine are 1 at t = 0. For onset 0 or 1 the
    // indices below 0 are skipped.
    std::vector<double> x((size_t) length, 0.0);
    for (int i = onset - 2; i < length; ++i)
    {
        if (i < 0)
            continue;
        const int t = i - onset;
        x[(size_t) i] = t < 0 ? 0.01 * sign : sign * 0.8 * std::pow(0.995, t) * std::cos(0.05 * t);
    }
    return x;
}

// No scaling: the floats are the raw 24-bit values, so a packed peak reads as ±8388607.
std::vector<float> unpack(const std::uint8_t* samples, int count)
{
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back((float) test::value24(samples + 3 * i));
    return v;
}

// Checks the header (byte 0 is 2, byte 1 is 95, the name as NUL-terminated UTF-8 from byte 2), the
// payload checksum stored in bytes 92 and 93, the sum over the first 94 bytes, and then each block
// with its 4 trailing bytes. Sizes trace as 2787 = 95 + 2688 + 4 (896 samples of 3 bytes) and
// 16235 = 95 + 3 × (5376 + 4).
void expectValidImpulseImage(const juce::MemoryBlock& image, size_t expectedSize, const juce::String& name)
{
    ASSERT_EQ(image.getSize(), expectedSize);
    const auto* b = bytes(image);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 95);
    EXPECT_EQ(juce::String::fromUTF8((const char*) b + 2), name);
    EXPECT_TRUE(test::imageChecksumHolds(b + 95, expectedSize - 95, b[92], b[93]));
    EXPECT_TRUE(test::headerSumHolds(b, 94));
    const size_t blockBytes = expectedSize == UserImpulseImage::singleChannelSize ? 2688 : 5376;
    // Steps over a block and its 4 check bytes, so the loop visits one block for a single-channel
    // image and three for a two-channel one.
    for (size_t at = 95; at < expectedSize; at += blockBytes + 4)
        EXPECT_TRUE(test::blockChecksumHolds(b + at, blockBytes)) << "block at " << at;
}
} // namespace

TEST(TurFile, SampleModeGivesTheSameSamplesForEveryBlock)
{
    test::TemporaryFolder folder;
    const auto file = writeTur(folder, "s.tur", 0, 40, true, turSamples());
    ImpulseFileReader reader;

    for (int block = 0; block < 3; ++block)
    {
        // Prefilled with 99 so any value the reader fails to write shows as a mismatch.
        std::vector<float> samples((size_t) L, 99.0f);
        ASSERT_EQ(reader.readTurFile(file, samples.data(), block, false), ImpulseFileReader::turRead);
        // Sample mode gives the same values whatever block is asked for; each is the 24-bit value
        // over 2^23.
        for (int i = 0; i < L; ++i)
            ASSERT_FLOAT_EQ(samples[(size_t) i], (float) (i * 4001 - 3000000) / 8388608.0f) << block << " " << i;
    }

    // Resampled to 48 kHz: about half as many values, then zeros.
    std::vector<float> halved((size_t) L);
    // The last argument resamples to 48 kHz: about half the values carry the impulse and the rest
    // of the buffer is zero, which the checks at 880 and from 900 on rely on.
    ASSERT_EQ(reader.readTurFile(file, halved.data(), 0, true), ImpulseFileReader::turRead);
    EXPECT_NE(halved[880], 0.0f);
    for (int i = 900; i < L; ++i)
        ASSERT_EQ(halved[(size_t) i], 0.0f);
}

TEST(TurFile, SpectralBlocksTurnIntoTheirWaves)
{
    test::TemporaryFolder folder;
    ImpulseFileReader reader;
    // Magnitude value v stands for v / 2^23 × 1.2; phase = numerator / divisor.
    struct Case { const char* what; int bin; int magnitude; int numerator; int divisor; };
    // Worked case "bin 37": m = 3000000 / 8388608 × 1.2 ≈ 0.42915, phi = 0.75, so at t = 0 the
    // expected value is 2 × 0.42915 × cos(0.75) / 2048 ≈ 0.000307. The last case divides by a
    // negative divisor: 4000 / −2000 gives a phase of −2.
    const Case cases[] = {
        { "bin 0 only", 0, 4000000, 0, 1000 },
        { "bin 5 at phase 0", 5, 2000000, 0, 1000 },
        { "bin 37 at phase 0.75", 37, 3000000, 750, 1000 },
        { "bin 1023 at phase -2", 1023, 1000000, 4000, -2000 },
    };
    for (const auto& c : cases)
    {
        // The case goes into block 1; blocks 0 and 2 hold something else.
        std::vector<std::uint8_t> data = spectralBlock({ { 3, { 5000000, 0 } } }, 1);
        const auto mine = spectralBlock({ { c.bin, { c.magnitude, c.numerator } } }, c.divisor);
        data.insert(data.end(), mine.begin(), mine.end());
        const auto other = spectralBlock({ { 9, { 5000000, 0 } } }, 1);
        data.insert(data.end(), other.begin(), other.end());
        // Byte 12 is 0, so the data is read as spectral blocks.
        const auto file = writeTur(folder, "f.tur", 1, 20, false, data);

        std::vector<float> samples((size_t) L);
        ASSERT_EQ(reader.readTurFile(file, samples.data(), 1, false), ImpulseFileReader::turRead) << c.what;
        const double m = c.magnitude / 8388608.0 * 1.2, phi = (double) c.numerator / c.divisor;
        for (int t = 0; t < L; ++t)
        {
            // Bin 0 enters once; every other bin enters twice, as a cosine over a 2048-point
            // period with the bin's phase, and all are divided by 2048.
            const double expected = c.bin == 0 ? m * std::cos(phi) / 2048.0
                                               : 2.0 * m * std::cos(2.0 * M_PI * c.bin * t / 2048.0 + phi) / 2048.0;
            ASSERT_NEAR(samples[(size_t) t], expected, 1e-6) << c.what << " t " << t;
        }
    }
}

TEST(TurFile, FormatCodesAndDamagedFiles)
{
    test::TemporaryFolder folder;
    ImpulseFileReader reader;

    // Format 2 holds no samples: a silent impulse with valid sums, 2,787 bytes for a Pelka.
    const auto silent = writeTur(folder, "silent.tur", 2, 13, true, {});
    juce::MemoryBlock image;
    ASSERT_TRUE(UserImpulseImage::buildSingleChannel(reader, silent, "Silence", image));
    expectValidImpulseImage(image, 2787, "Silence");
    for (size_t i = 95; i < 95 + 2688; ++i)
        ASSERT_EQ(bytes(image)[i], 0);
    ASSERT_TRUE(UserImpulseImage::buildTwoChannel(reader, silent, "Silence", image));
    expectValidImpulseImage(image, 16235, "Silence");

    // Damaged inputs: a spectral block missing its last byte, a block whose divisor is 0, and
    // sample data one byte short.
    auto spectral = spectralBlock({ { 2, { 100000, 0 } } }, 1000);
    auto truncated = spectral;
    truncated.pop_back();
    auto zeroDivisor = spectralBlock({ { 2, { 100000, 5 } } }, 0);
    auto samples = turSamples();
    samples.resize(samples.size() - 1);

    struct Case { const char* what; juce::File file; int block; int result; };
    const Case refused[] = {
        { "unknown format code", writeTur(folder, "a.tur", 3, 13, true, turSamples()), 0, ImpulseFileReader::turRead },
        { "sample mode one byte short", writeTur(folder, "b.tur", 0, 13, true, samples), 0, ImpulseFileReader::turMalformed },
        { "spectral block cut short", writeTur(folder, "c.tur", 0, 13, false, truncated), 0, ImpulseFileReader::turMalformed },
        { "only block 0 of three", writeTur(folder, "d.tur", 0, 13, false, spectral), 1, ImpulseFileReader::turMalformed },
        { "zero phase divisor", writeTur(folder, "e.tur", 0, 13, false, zeroDivisor), 0, ImpulseFileReader::turMalformed },
        { "shorter than its header", writeTur(folder, "f.tur", 0, 5, true, {}), 0, ImpulseFileReader::turMalformed },
        { "missing", folder.file("none.tur"), 0, ImpulseFileReader::turCannotOpen },
    };
    for (const auto& c : refused)
    {
        // Prefilled with 0.5 so the test can see that a refused read wrote nothing.
        std::vector<float> out((size_t) L, 0.5f);
        EXPECT_EQ(reader.readTurFile(c.file, out.data(), c.block, false), c.result) << c.what;
        // An unknown format code still reports turRead, so only the other cases check the
        // untouched buffer.
        if (c.result != ImpulseFileReader::turRead)
        {
            EXPECT_EQ(out[0], 0.5f) << c.what << ": samples must stay untouched";
        }

        // A one-byte block stands for the caller's image; a refused build must leave its size at
        // 1.
        juce::MemoryBlock untouched("x", 1);
        EXPECT_FALSE(UserImpulseImage::buildTwoChannel(reader, c.file, "n", untouched)) << c.what;
        if (std::string(c.what) != "only block 0 of three") // a Pelka reads block 0 only
        {
            EXPECT_FALSE(UserImpulseImage::buildSingleChannel(reader, c.file, "n", untouched)) << c.what;
        }
        EXPECT_EQ(untouched.getSize(), 1u) << c.what;
    }
}

// Reads every layout's first channel from its onset and divides by the quantised peak, so each
// expected value is the file's own quantised sample over quantised 0.8, and values past the file's
// end are 0.
TEST(AudioImpulseFile, ReadsTheFirstChannelOfEveryLayoutFromItsOnset)
{
    using C = test::AudioFileLayout::Container;
    test::TemporaryFolder folder;
    ImpulseFileReader reader;

    const int length = 4000, onset = 300;
    const auto left = impulseAt(onset, length);
    // A louder, earlier second channel: if it were read, the onset and peak would move.
    std::vector<double> right((size_t) length, 0.0);
    // A −0.99 at sample 10 is louder and earlier than the left channel's impulse, so reading it
    // would move both the onset and the peak.
    right[10] = -0.99;

    struct Case { const char* name; test::AudioFileLayout layout; };
    const Case cases[] = {
        { "a16.wav", { C::wav, 16, false, 1, 48000, false, 0 } },
        { "a24-stereo.wav", { C::wav, 24, false, 2, 48000, false, 0 } },
        { "a32.wav", { C::wav, 32, false, 1, 48000, false, 0 } },
        { "float-stereo.wav", { C::wav, 32, true, 2, 48000, false, 0 } },
        { "chunks.wav", { C::wav, 16, false, 2, 48000, true, 0 } },
        { "b16.aiff", { C::aiff, 16, false, 1, 48000, false, 0 } },
        { "b24-stereo.aif", { C::aiff, 24, false, 2, 48000, true, 0 } },
        { "UPPER.WAV", { C::wav, 16, false, 1, 48000, false, 0 } },
    };
    for (const auto& c : cases)
    {
        std::vector<std::vector<double>> channels { left };
        if (c.layout.channels == 2)
            channels.push_back(right);
        const auto file = writeAudio(folder, c.name, c.layout, channels);

        std::vector<float> samples((size_t) L, 0.5f);
        ASSERT_TRUE(reader.readAudioImpulseFile(file, samples.data(), 48000)) << c.name;
        const double peak = test::quantised(c.layout, 0.8);
        for (int i = 0; i < L; ++i)
        {
            const int source = onset + i;
            const double expected = source < length ? test::quantised(c.layout, left[(size_t) source]) / peak : 0.0;
            ASSERT_NEAR(samples[(size_t) i], expected, 1e-6) << c.name << " sample " << i;
        }
    }
}

TEST(AudioImpulseFile, OtherRatesAreResampledToTheTarget)
{
    using C = test::AudioFileLayout::Container;
    test::TemporaryFolder folder;
    ImpulseFileReader reader;

    // The impulse's peak sits 600 samples of 96 kHz after its onset, that is 300 at 48 kHz.
    struct Case { const char* name; int rate; int target; int peakAt; };
    const Case cases[] = {
        { "r96.wav", 96000, 48000, 300 },
        { "r44.wav", 44100, 48000, 653 },
        { "r48.wav", 48000, 96000, 1200 },
        { "r96b.wav", 96000, 96000, 600 },
    };
    for (const auto& c : cases)
    {
        std::vector<double> x(6000, 0.0);
        x[1000] = 0.2; // the onset
        for (int i = -20; i <= 20; ++i)
            x[(size_t) (1600 + i)] = 0.9 * std::exp(-i * i / 50.0);
        const auto file = writeAudio(folder, c.name, { C::wav, 24, false, 1, c.rate, false, 0 }, { x });

        std::vector<float> samples((size_t) L);
        ASSERT_TRUE(reader.readAudioImpulseFile(file, samples.data(), c.target)) << c.name;
        const auto top = std::max_element(samples.begin(), samples.end()) - samples.begin();
        // Resampling smooths the peak, so its place may be 2 samples off and its height 0.05 from
        // 1.
        EXPECT_NEAR((double) top, c.peakAt, 2.0) << c.name;
        EXPECT_NEAR(samples[(size_t) top], 1.0f, 0.05f) << c.name;
    }
}

TEST(AudioImpulseFile, ShortLateSilentAndBrokenFiles)
{
    using C = test::AudioFileLayout::Container;
    test::TemporaryFolder folder;
    ImpulseFileReader reader;
    const test::AudioFileLayout wav16 { C::wav, 16, false, 1, 48000, false, 0 };

    // Fewer than 1792 samples after the onset: the impulse is read from sample 0.
    for (const auto& [length, onset] : { std::pair { 1000, 500 }, std::pair { 3000, 1300 } })
    {
        const auto x = impulseAt(onset, length);
        const auto file = writeAudio(folder, "short.wav", wav16, { x });
        std::vector<float> samples((size_t) L);
        ASSERT_TRUE(reader.readAudioImpulseFile(file, samples.data(), 48000));
        for (int i = 0; i < L; ++i)
        {
            const double expected = i < length ? test::quantised(wav16, x[(size_t) i]) / test::quantised(wav16, 0.8) : 0.0;
            ASSERT_NEAR(samples[(size_t) i], expected, 1e-6) << length << " " << i;
        }
    }

    // A silent file and a file without samples read as silence, never as NaN.
    for (int length : { 5000, 0 })
    {
        const auto file = writeAudio(folder, "quiet.wav", wav16, { std::vector<double>((size_t) length, 0.0) });
        std::vector<float> samples((size_t) L, 0.5f);
        ASSERT_TRUE(reader.readAudioImpulseFile(file, samples.data(), 48000)) << length;
        for (auto v : samples)
            ASSERT_EQ(v, 0.0f) << length;
    }

    // The most negative 32-bit sample is the peak: exactly -1.
    {
        auto x = impulseAt(100, 3000);
        x[100] = -1.0;
        auto content = test::makeAudioFile({ C::wav, 32, false, 1, 48000, false, 0 }, { x });
        auto* data = static_cast<std::uint8_t*>(content.getData());
        // The generated 32-bit WAV's samples are taken to start at byte 44, so sample 100 starts
        // at 44 + 400; bytes 00 00 00 80 read little-endian are −2^31. That sample is both onset
        // and peak, so dividing by its own magnitude gives exactly −1.
        const size_t at = 44 + 100 * 4;
        data[at] = 0; data[at + 1] = 0; data[at + 2] = 0; data[at + 3] = 0x80;
        const auto file = folder.file("min.wav");
        file.replaceWithData(content.getData(), content.getSize());
        std::vector<float> samples((size_t) L);
        ASSERT_TRUE(reader.readAudioImpulseFile(file, samples.data(), 48000));
        EXPECT_EQ(samples[0], -1.0f);
    }

    // Files the framework cannot read, that are not audio files at all, or whose samples the
    // program cannot use (they would go out as a silent impulse), change nothing.
    folder.file("empty.wav").create();
    folder.file("text.aiff").replaceWithText("not an audio file");
    // WAV content under an .mp3 name, so the file is refused by its extension alone.
    const auto wrongType = writeAudio(folder, "sound.mp3", wav16, { impulseAt(10, 3000) });
    const test::AudioFileLayout aiff16 { C::aiff, 16, false, 1, 48000, false, 0 };
    auto patched = [&](const char* name, const test::AudioFileLayout& layout, std::vector<double> samples,
                       const std::vector<std::pair<size_t, std::vector<std::uint8_t>>>& patches) {
        auto content = test::makeAudioFile(layout, { std::move(samples) });
        for (const auto& [at, patch] : patches)
            std::copy(patch.begin(), patch.end(), static_cast<std::uint8_t*>(content.getData()) + at);
        folder.file(name).replaceWithData(content.getData(), content.getSize());
        return folder.file(name);
    };
    const juce::File unusable[] = {
        patched("wide.aiff", aiff16, impulseAt(10, 3000), { { 27, { 64 } } }), // 64-bit samples
        patched("channels.wav", wav16, impulseAt(10, 3000), { { 22, { 0xff, 0xff } } }),
        patched("channels-long.wav", wav16, impulseAt(10, 300000), { { 22, { 0xff, 0xff } } }),
        patched("nan.wav", { C::wav, 32, true, 1, 48000, false, 0 }, std::vector<double>(3000, std::nan("")), {}),
        // The frame count and the sample chunk's length claim 4 G frames.
        patched("huge.aiff", aiff16, impulseAt(10, 3000), { { 22, { 0xff, 0xff, 0xff, 0xff } }, { 42, { 0xff, 0xff, 0xff, 0xf0 } } }),
        patched("large.aiff", aiff16, impulseAt(10, 3000), { { 22, { 0x7f, 0xff, 0xff, 0xff } }, { 42, { 0xff, 0xff, 0xff, 0xf0 } } }),
        writeAudio(folder, "truncated.aiff", { C::aiff, 16, false, 1, 48000, false, 2 * 1000 }, { impulseAt(10, 3000) }),
        writeAudio(folder, "truncated.wav", { C::wav, 24, false, 2, 48000, false, 6 * 1000 }, { impulseAt(10, 3000), impulseAt(10, 3000) }),
    };
    // "none.wav" is never created, so it stands for a missing file. Each file must fail both the
    // read and the single-channel build without touching the buffer or the block.
    for (const auto& file : { folder.file("empty.wav"), folder.file("text.aiff"), wrongType, folder.file("none.wav"),
                              unusable[0], unusable[1], unusable[2], unusable[3], unusable[4], unusable[5], unusable[6], unusable[7] })
    {
        std::vector<float> samples((size_t) L, 0.5f);
        EXPECT_FALSE(reader.readAudioImpulseFile(file, samples.data(), 48000)) << file.getFileName();
        EXPECT_EQ(samples[0], 0.5f);
        juce::MemoryBlock untouched("x", 1);
        EXPECT_FALSE(UserImpulseImage::buildSingleChannel(reader, file, "n", untouched)) << file.getFileName();
        EXPECT_EQ(untouched.getSize(), 1u);
    }
}

TEST(AudioImpulseFile, FilesWithMoreChannelsThanAnImpulseHasAreRefused)
{
    using C = test::AudioFileLayout::Container;
    test::TemporaryFolder folder;
    ImpulseFileReader reader;

    // One channel more than the reader accepts is refused, and the buffer keeps its 0.5.
    const int tooMany = ImpulseFileReader::maximumAudioChannels + 1;
    const std::vector<std::vector<double>> many((size_t) tooMany, impulseAt(10, 3000));
    const auto wide = writeAudio(folder, "many.wav", { C::wav, 16, false, tooMany, 48000, false, 0 }, many);
    std::vector<float> samples((size_t) L, 0.5f);
    ASSERT_FALSE(reader.readAudioImpulseFile(wide, samples.data(), 48000));
    EXPECT_EQ(samples[0], 0.5f);

    // Frames larger than the framework's read buffer once kept the reader going round for ever.
    auto content = test::makeAudioFile({ C::aiff, 16, false, 1, 48000, false, 0 }, { impulseAt(10, 3000) });
    auto* bytes = static_cast<std::uint8_t*>(content.getData());
    // 0x7530 is 30000; frames that wide exceed the framework's read buffer, and the read must
    // still end with a refusal.
    bytes[20] = 0x75; // the header claims 30,000 channels
    bytes[21] = 0x30;
    const auto huge = folder.file("huge.aiff");
    huge.replaceWithData(content.getData(), content.getSize());
    EXPECT_FALSE(reader.readAudioImpulseFile(huge, samples.data(), 48000));
    EXPECT_EQ(samples[0], 0.5f);
}

TEST(UserImpulseImage, PacksAudioFilesForBothUnitKinds)
{
    using C = test::AudioFileLayout::Container;
    test::TemporaryFolder folder;
    ImpulseFileReader reader;
    const test::AudioFileLayout wav24 { C::wav, 24, false, 1, 48000, false, 0 };

    // A negative peak becomes -8388607 and the rest scales with it; only 896 samples from the
    // onset reach a single-channel unit.
    const auto x = impulseAt(200, 5000, -1.0);
    const auto file = writeAudio(folder, "neg.wav", wav24, { x });
    juce::MemoryBlock image;
    ASSERT_TRUE(UserImpulseImage::buildSingleChannel(reader, file, "Negative", image));
    expectValidImpulseImage(image, 2787, "Negative");
    // Only 896 samples are unpacked, the number a single-channel block holds.
    const auto unit = unpack(bytes(image) + 95, 896);
    EXPECT_EQ(unit[0], -8388607.0f);
    for (int i = 0; i < 896; ++i)
    {
        const double ratio = test::quantised(wav24, x[(size_t) (200 + i)]) / test::quantised(wav24, -0.8);
        ASSERT_NEAR(unit[(size_t) i], std::floor((float) -ratio * 8388607.0f), 2.0) << i;
    }

    // A two-channel unit gets three equal 96 kHz blocks of 1792 samples; a positive peak is
    // +8388607.
    const auto y = impulseAt(50, 5000);
    const auto file96 = writeAudio(folder, "pos.wav", { C::wav, 24, false, 1, 96000, false, 0 }, { y });
    ASSERT_TRUE(UserImpulseImage::buildTwoChannel(reader, file96, "Positive", image));
    expectValidImpulseImage(image, 16235, "Positive");
    const auto first = unpack(bytes(image) + 95, 1792);
    EXPECT_EQ(first[0], 8388607.0f);
    EXPECT_NE(first[1791], 0.0f);
    // 5475 = 95 + 5380 and 10855 = 95 + 2 × 5380, where 5380 is a block's 5376 bytes plus its 4
    // check bytes, so each comparison covers the whole block including its checksum.
    for (size_t at : { size_t { 5475 }, size_t { 10855 } })
        EXPECT_EQ(std::memcmp(bytes(image) + 95, bytes(image) + at, 5380), 0);
}

TEST(UserImpulseImage, NamesAreCutBetweenCharactersToLeaveRoomForTheTerminator)
{
    const juce::String e = juce::String::fromUTF8("\xc3\xa9");       // 2 bytes
    const juce::String euro = juce::String::fromUTF8("\xe2\x82\xac"); // 3 bytes
    struct Case { juce::String name; juce::String stored; };
    // The field holds 58 bytes: at most 57 of UTF-8 plus a terminator. 56 c's plus é make 58
    // bytes, so é is dropped; 55 d's plus é make 57 and é stays while x is cut; 55 f's plus € make
    // 58, so € is dropped whole rather than split.
    const Case cases[] = {
        { "", "" },
        { juce::String::repeatedString("a", 57), juce::String::repeatedString("a", 57) },
        { juce::String::repeatedString("b", 60), juce::String::repeatedString("b", 57) },
        { juce::String::repeatedString("c", 56) + e, juce::String::repeatedString("c", 56) },
        { juce::String::repeatedString("d", 55) + e + "x", juce::String::repeatedString("d", 55) + e },
        { juce::String::repeatedString("f", 55) + euro, juce::String::repeatedString("f", 55) },
    };
    for (const auto& c : cases)
    {
        std::uint8_t field[58];
        // Filled with 0xee so any byte writeName skips shows; every byte after the stored text
        // must be 0.
        std::memset(field, 0xee, sizeof field);
        UserImpulseImage::writeName(field, c.name);
        EXPECT_EQ(juce::String::fromUTF8((const char*) field), c.stored) << c.name;
        for (size_t i = c.stored.getNumBytesAsUTF8(); i < 58; ++i)
            ASSERT_EQ(field[i], 0) << c.name;
    }
}
} // namespace zavori
