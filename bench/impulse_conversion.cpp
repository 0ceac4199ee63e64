// How fast the user's impulse files and the cabinets become unit images. "xRealTime" is the
// seconds of audio converted per second: a 1 s 96 kHz stereo WAV impulse for each unit kind,
// and a whole cabinet (8 microphones × 2 sides × 4 blocks of 1992 samples) for a single-channel
// unit, the heaviest conversion. Its reference, measured in the same run, is the resampler's own
// filtering of the same blocks (libresample with its filter built beforehand): "ratio" is the
// conversion's time over it, what the conversion adds to the filtering it cannot avoid.

#include "controller/CabinetConverter.h"
#include "controller/ImpulseFileReader.h"
#include "controller/UserImpulseImage.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <libresample.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace
{
struct TemporaryWav
{
    ~TemporaryWav() { file.deleteFile(); }
    juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getNonexistentChildFile("zavori-bench-impulse", ".wav", false);
};

juce::File impulseFile()
{
    static const TemporaryWav wavFile;
    static const juce::File file = [] {
        const auto f = wavFile.file;
        juce::AudioBuffer<float> buffer(2, 96000);
        std::mt19937 random(1);
        std::normal_distribution<float> noise(0.0f, 1.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 96000; ++i)
                buffer.setSample(c, i, 0.5f * std::exp(-i / 4800.0f) * noise(random));
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(new juce::FileOutputStream(f), 96000.0, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
        return f;
    }();
    return file;
}

void realTimeCounter(benchmark::State& state, double secondsOfAudio)
{
    state.counters["xRealTime"] = benchmark::Counter(secondsOfAudio, benchmark::Counter::kIsIterationInvariantRate);
}

void SingleChannelImpulseFromWav(benchmark::State& state)
{
    zavori::ImpulseFileReader reader;
    juce::MemoryBlock image;
    for (auto _ : state)
        benchmark::DoNotOptimize(zavori::UserImpulseImage::buildSingleChannel(reader, impulseFile(), "Bench", image));
    realTimeCounter(state, 1.0);
}

void TwoChannelImpulseFromWav(benchmark::State& state)
{
    zavori::ImpulseFileReader reader;
    juce::MemoryBlock image;
    for (auto _ : state)
        benchmark::DoNotOptimize(zavori::UserImpulseImage::buildTwoChannel(reader, impulseFile(), "Bench", image));
    realTimeCounter(state, 1.0);
}

void SingleChannelCabinet(benchmark::State& state)
{
    using CC = zavori::CabinetConverter;
    juce::MemoryBlock source(CC::fullImageSize);
    auto* bytes = static_cast<std::uint8_t*>(source.getData());
    std::mt19937 random(2);
    for (size_t i = 0; i < source.getSize(); ++i)
        bytes[i] = (std::uint8_t) random();
    bytes[0] = CC::convertibleFormat;

    for (auto _ : state)
    {
        juce::MemoryBlock out;
        benchmark::DoNotOptimize(CC::buildSingleChannelCabinet(source, out));
    }
    const double audioSeconds = 8 * 2 * 4 * CC::samplesPerResponse / 96000.0;
    realTimeCounter(state, audioSeconds);

    // The reference: every block of the cabinet through libresample alone, medians of the
    // conversion and of the reference taken the same way.
    auto seconds = [](auto&& work) {
        std::vector<double> runs;
        for (int i = 0; i < 9; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            work();
            runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(runs.begin(), runs.end());
        return runs[runs.size() / 2];
    };
    std::vector<float> in((size_t) CC::samplesPerResponse), out((size_t) CC::samplesPerResponse);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (float) std::sin((double) i * 0.01) * std::exp(-(double) i / 400.0);
    void* filter = resample_open(1, 0.5, 0.5);
    const double reference = seconds([&] {
        for (int block = 0; block < 8 * 2 * 4; ++block)
        {
            void* handle = resample_dup(filter);
            int used = 0;
            benchmark::DoNotOptimize(resample_process(handle, 0.5, in.data(), (int) in.size(), 1, &used,
                                                      out.data(), (int) out.size()));
            resample_close(handle);
        }
    });
    resample_close(filter);
    const double conversion = seconds([&] {
        juce::MemoryBlock converted;
        benchmark::DoNotOptimize(CC::buildSingleChannelCabinet(source, converted));
    });
    state.counters["ref_xRealTime"] = audioSeconds / reference;
    state.counters["ratio"] = conversion / reference;
}
} // namespace

BENCHMARK(SingleChannelImpulseFromWav)->Unit(benchmark::kMillisecond);
BENCHMARK(TwoChannelImpulseFromWav)->Unit(benchmark::kMillisecond);
BENCHMARK(SingleChannelCabinet)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
