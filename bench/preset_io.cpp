// How many presets per second the .top readers and writers get through, text to text.
#include "data/DualPreset.h"
#include "data/SinglePreset.h"

#include <benchmark/benchmark.h>

namespace
{
juce::String singlePresetText()
{
    zavori::SinglePreset preset;
    preset.initFromUnit({ 3, 2, 5, 4, 0, 3 }, 0);
    for (unsigned i = 0; i < 35; ++i)
        preset.setValue(i, static_cast<int>(i * 3 % 40));
    preset.setCabinetName("2x12 Blue");
    return preset.toText();
}

juce::String dualPresetText()
{
    zavori::DualPresetSource source;
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t n = 0; n < 67; ++n)
            source.values[i][n] = static_cast<int>((n * 7 + i) % 100);
    source.cabinetNames = { "1x12 Blue", "4x12 Brit" };
    return zavori::createDualPresetText(source, { { 6, 4, 2, 4, 0, 3 }, false });
}

void OneInstanceParseAndWrite(benchmark::State& state)
{
    const auto text = singlePresetText();
    for (auto _ : state)
    {
        zavori::SinglePreset preset;
        preset.loadFromText(text);
        auto written = preset.toText();
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations());
}

void TwoInstanceParseAndWrite(benchmark::State& state)
{
    const auto text = dualPresetText();
    for (auto _ : state)
    {
        zavori::DualPreset preset;
        preset.loadFromText("bench", text, 6);
        zavori::DualPresetSource source;
        for (std::size_t i = 0; i < 2; ++i)
        {
            std::copy(preset.values[i].begin(), preset.values[i].end(), source.values[i].begin());
            source.cabinetNames[i] = preset.cabinetNames[i];
        }
        auto written = zavori::createDualPresetText(source, { { 6, 4, 2, 4, 0, 3 }, false });
        benchmark::DoNotOptimize(written);
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(OneInstanceParseAndWrite);
BENCHMARK(TwoInstanceParseAndWrite);
BENCHMARK_MAIN();
