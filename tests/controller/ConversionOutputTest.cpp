// The unit images of the conversions, byte for byte. The digests were taken from the converter's
// output for these inputs; any change in any byte of any image (resampler set-up, scaling,
// rounding, checksums, layout) shows here.

#include "controller/CabinetConverter.h"
#include "controller/ConversionFixtures.h"
#include "controller/ImpulseFileReader.h"
#include "controller/UserImpulseImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <cmath>
#include <cstring>

namespace zavori
{
namespace
{
using CC = CabinetConverter;

// An MD5 of the whole block, so a change to any single byte changes the hex string.
juce::String digest(const juce::MemoryBlock& block)
{
    return juce::MD5(block.getData(), block.getSize()).toHexString();
}

/** A cabinet whose every response is a decaying noise burst, as a measured impulse looks. */
juce::MemoryBlock noiseCabinet()
{
    juce::MemoryBlock image = test::cabinetHeader();
    std::vector<std::uint8_t> payload;
    payload.reserve(CC::payloadSize);
    // A fixed seed makes the noise, and therefore the expected digests, the same on every run.
    std::uint32_t state = 12345;
    for (int r = 0; r < CC::microphoneCount * CC::sideCount * CC::blockCount * CC::responseCount; ++r)
    {
        for (int i = 0; i < CC::samplesPerResponse; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits of the state, 0..16777215, are mapped onto -1 up to just below 1.
            const double noise = (double) (state >> 8) / 8388608.0 - 1.0;
            // The decay constant 60 + r samples differs per response. The peak 8000000 stays under
            // the 24-bit limit 8388607.
            test::put24(payload, (std::int32_t) std::lround(8000000.0 * std::exp(-i / (60.0 + r)) * noise));
        }
        // Four zero bytes close each response, where cabinetPayload puts its four fixed bytes.
        for (int i = 0; i < 4; ++i)
            payload.push_back(0);
    }
    // The image is the 216-byte header followed directly by the payload, with no length prefix as
    // in cabinetFileBytes.
    image.append(payload.data(), payload.size());
    return image;
}

juce::MemoryBlock signatureCabinet()
{
    juce::MemoryBlock image = test::cabinetHeader();
    const auto payload = test::cabinetPayload();
    image.append(payload.data(), payload.size());
    return image;
}
} // namespace

TEST(ConversionOutput, CabinetImagesStayByteForByteTheSame)
{
    const auto noise = noiseCabinet();
    const auto signature = signatureCabinet();
    // Each case pairs a converter call with the digest its output must keep.
    struct Case { const char* what; std::function<bool(juce::MemoryBlock&)> build; const char* md5; };
    const Case cases[] = {
        { "whole single-channel cabinet, noise", [&](juce::MemoryBlock& out) { return CC::buildSingleChannelCabinet(noise, out); },
          "4a27c271260f80bc5541a733dbf44ba7" },
        { "whole single-channel cabinet, signatures", [&](juce::MemoryBlock& out) { return CC::buildSingleChannelCabinet(signature, out); },
          "cb44c798432f51bd44ceabb4d2f87412" },
        { "single-channel selection 3/1", [&](juce::MemoryBlock& out) { return CC::buildSingleChannelSelection(noise, out, 3, 1); },
          "5c05076270f9ba66dc65ad4a60e5e349" },
        { "two-channel selection 5/0", [&](juce::MemoryBlock& out) { return CC::buildTwoChannelSelection(noise, out, 5, 0); },
          "4b37a2d8e588656442b2aab0575f3781" },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock out;
        // ASSERT stops the test when a build fails, before a digest of an empty block is compared.
        ASSERT_TRUE(c.build(out)) << c.what;
        EXPECT_EQ(digest(out), juce::String(c.md5)) << c.what;
    }
}

TEST(ConversionOutput, UserImpulseImagesStayByteForByteTheSame)
{
    using C = test::AudioFileLayout::Container;
    test::TemporaryFolder folder;
    ImpulseFileReader reader;

    // 5000 samples of decaying noise with a peak of 0.8 and a time constant of 700 samples, drawn
    // from a seed of its own.
    std::vector<double> x(5000);
    std::uint32_t state = 777;
    for (size_t i = 0; i < x.size(); ++i)
    {
        state = state * 1664525u + 1013904223u;
        x[i] = 0.8 * std::exp(-(double) i / 700.0) * ((double) (state >> 8) / 8388608.0 - 1.0);
    }

    struct Case { const char* name; int rate; bool twoChannel; const char* md5; };
    const Case cases[] = {
        { "i44.wav", 44100, false, "bdaeca0076cfef1bd14693245f66b30e" },
        { "i44b.wav", 44100, true, "e233d11e514433fdae044191664d2ab0" },
        { "i96.wav", 96000, false, "206532b9fc57af1afff92ef342b76646" },
        { "i48.wav", 48000, true, "2cceaef5b91e898b39f820c6d0a280b3" },
    };
    for (const auto& c : cases)
    {
        const auto file = folder.file(c.name);
        // One mono 24-bit WAV at the case's rate, with no extra chunks and no truncation, feeds
        // both the single-channel and two-channel builds.
        const auto data = test::makeAudioFile({ C::wav, 24, false, 1, c.rate, false, 0 }, { x });
        // The reader takes a file, so the bytes go to disk first.
        ASSERT_TRUE(file.replaceWithData(data.getData(), data.getSize()));
        juce::MemoryBlock out;
        ASSERT_TRUE(c.twoChannel ? UserImpulseImage::buildTwoChannel(reader, file, "Digest", out)
                                 : UserImpulseImage::buildSingleChannel(reader, file, "Digest", out)) << c.name;
        EXPECT_EQ(digest(out), juce::String(c.md5)) << c.name;
    }
}
} // namespace zavori
