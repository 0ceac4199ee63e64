/*
 * Turns impulse files into impulseLength float samples. A tur file's header gives the data offset
 * in its second byte and a sample-mode flag in its thirteenth. A sample-mode file holds one run of
 * 24-bit samples. The other files hold spectral blocks of magnitudes, phases and a phase divisor,
 * which readSpectralBlock converts through the member FFT. WAV and AIFF files are read through the
 * framework, cut at their onset, scaled by their peak and resampled to the target rate. Each
 * reader writes samples only on success, and most rejections are logged.
 */
#include "controller/ImpulseFileReader.h"

#include "controller/Resampler.h"
#include "controller/Sample24Bit.h"
#include "platform/LogWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace zavori
{
namespace
{
// Scales a 24-bit sample widened by 256 into -1..1, since 2^23 · 256 = 2^31.
constexpr float twoToMinus31 = 1.0f / 2147483648.0f;

// Resamples in place, with input and output both impulseLength long. A fresh Resampler per call
// carries nothing over from an earlier impulse.
void resampleImpulse(float* samples, int inputRate, int outputRate)
{
    Resampler resampler;
    resampler.setup(inputRate, outputRate, ImpulseFileReader::impulseLength, ImpulseFileReader::impulseLength);
    resampler.process(samples);
}

// 64-bit, so the most negative 32-bit sample has a magnitude too.
std::int64_t magnitude(int value) noexcept
{
    const auto v = (std::int64_t) value;
    return v < 0 ? -v : v;
}

/** A file stream that notes a read coming short of what was asked while `watching`. The
    framework's audio readers fill a short read with zeros, so a file cut before the samples its
    header promises would otherwise read as a quieter impulse. */
class ShortReadWatch final : public juce::InputStream
{
public:
    explicit ShortReadWatch(std::unique_ptr<juce::FileInputStream> file) : source(std::move(file)) {}

    // Passes the read straight through and only records that it came short. The caller decides
    // what a short read means.
    int read(void* dest, int size) override
    {
        const int got = source->read(dest, size);
        if (watching && got < size)
            cameShort = true;
        return got;
    }
    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition(juce::int64 position) override { return source->setPosition(position); }

    bool watching = false;
    bool cameShort = false;

private:
    std::unique_ptr<juce::FileInputStream> source;
};

/** Reads exactly size bytes at position; false when the file is shorter. */
bool readExactly(juce::FileInputStream& in, juce::int64 position, void* dest, int size)
{
    // A failed seek and a short read both count as too short, so a cut header or block is refused
    // rather than padded.
    return in.setPosition(position) && in.read(dest, size) == size;
}
} // namespace

ImpulseFileReader::ImpulseFileReader()
{
    // Each output buffer holds a whole transform of length values, so inverse can write straight
    // into it.
    for (auto& o : outputs)
        o.assign((size_t) Fix_2048_FFT::length, 0.0f);
}

// Returns the first byte only, or -1 when the file cannot be opened or is empty. Nothing else in
// the file is checked.
int ImpulseFileReader::readTurFormatCode(const juce::File& file)
{
    juce::FileInputStream in(file);
    if (in.failedToOpen() || in.getTotalLength() < 1)
        return -1;
    return (int) (std::uint8_t) in.readByte();
}

int ImpulseFileReader::readTurFile(const juce::File& file, float* samples, int block, bool resample)
{
    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return turCannotOpen;

    // The header is read whole first, so a file shorter than turHeaderLength is refused before its
    // offset byte is used.
    std::uint8_t header[turHeaderLength];
    if (! readExactly(in, 0, header, turHeaderLength))
    {
        programLog.logPrintf("Impulse file %s is too short", file.getFullPathName());
        return turMalformed;
    }
    const int dataOffset = header[1];
    const bool sampleMode = header[12] != 0;

    // Working copy. samples is written only at the end, so a failed read leaves the caller's
    // buffer as it was.
    float impulse[impulseLength];
    if (sampleMode)
    {
        // Every block of a sample-mode file is the same impulse.
        std::vector<std::uint8_t> bytes((size_t) turSampleBytes);
        if (! readExactly(in, dataOffset, bytes.data(), turSampleBytes))
        {
            programLog.logPrintf("Impulse file %s is too short for its samples", file.getFullPathName());
            return turMalformed;
        }
        for (int i = 0; i < impulseLength; ++i)
            impulse[i] = (float) read24BitSample(bytes.data() + 3 * i) * twoToMinus31;
    }
    else
    {
        // The block index is checked only in spectral mode; sample mode ignores it.
        if (block < 0 || block >= turBlockCount)
            return turMalformed;
        std::vector<std::uint8_t> bytes((size_t) turBlockLength);
        // Block b starts at dataOffset + b · turBlockLength, and the product is taken in 64 bits.
        if (! readExactly(in, dataOffset + (juce::int64) turBlockLength * block, bytes.data(), turBlockLength))
        {
            programLog.logPrintf("Impulse file %s is too short for block %i", file.getFullPathName(), block);
            return turMalformed;
        }
        if (! readSpectralBlock(bytes.data(), impulse))
        {
            programLog.logPrintf("Impulse file %s has no phase divisor in block %i", file.getFullPathName(), block);
            return turMalformed;
        }
    }

    // On request, a fixed 96 kHz to 48 kHz conversion is applied, in either mode.
    if (resample)
        resampleImpulse(impulse, 96000, 48000);

    std::copy(impulse, impulse + impulseLength, samples);
    return turRead;
}

bool ImpulseFileReader::readSpectralBlock(const std::uint8_t* blockBytes, float* samples)
{
    constexpr int bins = 1024;
    // A block holds 1024 magnitudes, then 1024 phases, then the divisor, each as three bytes. A
    // zero divisor would divide every phase by zero, so the block is refused.
    const std::int32_t divisor = read24BitSample(blockBytes + 6 * bins);
    if (divisor == 0)
        return false;

    auto& state = spectra[0];
    float* m = state.magnitude(0);
    float* phi = state.phase(0);
    for (int k = 0; k < bins; ++k)
    {
        m[k] = (float) read24BitSample(blockBytes + 3 * k) * twoToMinus31 * 1.2f;
        // Both widened by 256, which cancels.
        phi[k] = (float) read24BitSample(blockBytes + 3 * bins + 3 * k) / (float) divisor;
    }
    // Bin 1024 has no stored value and is zeroed, so the Nyquist term adds nothing.
    m[bins] = 0.0f;
    phi[bins] = 0.0f;
    std::copy(m, m + ImpulseSpectrumState::binCount, state.workMagnitude.begin());
    std::copy(phi, phi + ImpulseSpectrumState::binCount, state.workPhase.begin());

    // Converts polar to the FFT's layout: m·cos goes at k and -m·sin at 1024 + k. Bins 0 and 1024
    // take only the cosine term.
    auto& c = state.cartesian;
    c[0] = (float) ((double) m[0] * std::cos((double) phi[0]));
    c[bins] = (float) ((double) m[bins] * std::cos((double) phi[bins]));
    for (int k = 1; k < bins; ++k)
    {
        c[(size_t) k] = m[k] * (float) std::cos((double) phi[k]);
        c[(size_t) (bins + k)] = -m[k] * (float) std::sin((double) phi[k]);
    }

    auto& out = outputs[0];
    fft.inverse(c.data(), out.data());
    // The inverse leaves out 1/N, so every value is scaled by 1/2048 here. Only the first
    // impulseLength values become samples.
    const float scale = 1.0f / (float) Fix_2048_FFT::length;
    for (auto& v : out)
        v *= scale;

    std::copy(out.begin(), out.begin() + impulseLength, samples);
    return true;
}

bool ImpulseFileReader::readAudioImpulseFile(const juce::File& file, float* samples, int targetRate)
{
    // The format is chosen by extension alone, ignoring case. Any other extension is refused
    // without a log line.
    const auto extension = file.getFileExtension().toLowerCase();
    std::unique_ptr<juce::AudioFormat> format;
    if (extension == ".wav")
        format = std::make_unique<juce::WavAudioFormat>();
    else if (extension == ".aif" || extension == ".aiff")
        format = std::make_unique<juce::AiffAudioFormat>();
    else
        return false;

    auto stream = file.createInputStream();
    if (stream == nullptr || stream->failedToOpen())
        return false;
    // watch stays reachable through this raw pointer for its flags, while the reader owns and
    // deletes it.
    auto* watch = new ShortReadWatch(std::move(stream));
    // The reader owns the watch from here on, and deletes it when it gives no reader.
    std::unique_ptr<juce::AudioFormatReader> reader(format->createReaderFor(watch, true));
    if (reader == nullptr)
    {
        programLog.logPrintf("Impulse file %s is not a readable audio file", file.getFullPathName());
        return false;
    }
    // An impulse has a channel or two. The framework's readers move whole frames through a buffer
    // of 5760 bytes and never get on with a longer frame.
    if (reader->numChannels > maximumAudioChannels)
    {
        programLog.logPrintf("Impulse file %s has more channels than can be read", file.getFullPathName());
        return false;
    }
    // The AIFF reader takes a frame count of 2^31 or more for a negative one.
    if (reader->lengthInSamples < 0)
    {
        programLog.logPrintf("Impulse file %s gives an impossible length", file.getFullPathName());
        return false;
    }

    const double rate = reader->sampleRate;
    // A rate that is not finite or does not fit an int becomes 0. That passes the next check only
    // if it equals targetRate or the resampler accepts the pair.
    const int fileRate = std::isfinite(rate) && rate >= 1.0 && rate < 2147483647.0 ? (int) rate : 0;
    if (reader->numChannels < 1 || (fileRate != targetRate && ! Resampler::canConvert(fileRate, targetRate)))
    {
        programLog.logPrintf("Impulse file %s: unusable sample rate or channel count", file.getFullPathName());
        return false;
    }
    // The framework's readers fill samples of up to 32 bits; an AIFF header may claim more, and
    // its samples would then stay unread.
    if (reader->bitsPerSample < 8 || reader->bitsPerSample > 32)
    {
        programLog.logPrintf("Impulse file %s: %i-bit samples cannot be read", file.getFullPathName(),
                             (int) reader->bitsPerSample);
        return false;
    }

    // The count is clamped to 0..maximumAudioSamples. A longer file is still used from its start,
    // with a log line.
    const int count = (int) juce::jlimit<juce::int64>(0, maximumAudioSamples, reader->lengthInSamples);
    if (reader->lengthInSamples > maximumAudioSamples)
        programLog.logPrintf("Impulse file %s: only its first %i samples are used", file.getFullPathName(),
                             maximumAudioSamples);

    // Integer files come left-justified in 32 bits; floating-point files as float bit patterns.
    std::vector<int> raw((size_t) count, 0);
    // There is one destination channel, so only the file's first channel is read and a second one
    // is ignored.
    int* channels[1] = { raw.data() };
    // Watching starts only here, so short reads while the header was parsed do not count against
    // the file.
    watch->watching = true;
    if (count > 0 && ! reader->read(channels, 1, 0, count, false))
        return false;
    if (watch->cameShort)
    {
        programLog.logPrintf("Impulse file %s holds fewer samples than its header gives", file.getFullPathName());
        return false;
    }

    std::vector<float> values((size_t) count, 0.0f);
    float peak = 0.0f;
    int onset = 0;
    if (reader->usesFloatingPointData)
    {
        // An empty file counts as holding a number, but a file of nothing but NaN or infinity is
        // refused. Non-finite samples become 0 and so never reach the peak.
        bool anyNumber = count == 0;
        for (int i = 0; i < count; ++i)
        {
            float v;
            std::memcpy(&v, &raw[(size_t) i], sizeof v);
            anyNumber = anyNumber || std::isfinite(v);
            values[(size_t) i] = std::isfinite(v) ? v : 0.0f;
            peak = std::max(peak, std::abs(values[(size_t) i]));
        }
        if (! anyNumber)
        {
            programLog.logPrintf("Impulse file %s holds no sample that is a number", file.getFullPathName());
            return false;
        }
        // The onset is the first sample reaching a tenth of the peak. For example, peak 0.8 gives
        // threshold 0.08, so samples 0.01, 0.05, 0.2 give onset 2.
        const float threshold = peak / 10.0f;
        while (onset < count && std::abs(values[(size_t) onset]) < threshold)
            ++onset;
    }
    else
    {
        // Peak and threshold use 64-bit magnitudes. A peak of 1000 gives a threshold of 100 by
        // integer division.
        std::int64_t integerPeak = 0;
        for (int i = 0; i < count; ++i)
            integerPeak = std::max(integerPeak, magnitude(raw[(size_t) i]));
        const std::int64_t threshold = integerPeak / 10;
        while (onset < count && magnitude(raw[(size_t) onset]) < threshold)
            ++onset;
        for (int i = 0; i < count; ++i)
            values[(size_t) i] = (float) raw[(size_t) i];
        peak = (float) integerPeak;
    }

    float impulse[impulseLength];
    // The impulse starts at the onset only when more than impulseLength samples follow it.
    // Otherwise it starts at the file's first sample.
    const int start = onset + impulseLength < count ? onset : 0;
    for (int i = 0; i < impulseLength; ++i)
        impulse[i] = (peak > 0.0f && start + i < count) ? values[(size_t) (start + i)] / peak : 0.0f;

    // Resamples only when the rates differ; the earlier check made sure the resampler accepts this
    // pair.
    if (fileRate != targetRate)
        resampleImpulse(impulse, fileRate, targetRate);

    std::copy(impulse, impulse + impulseLength, samples);
    return true;
}
} // namespace zavori
