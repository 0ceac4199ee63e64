// How many presets per second the .top readers and writers get through, text to text, and the
// same round trip through pugixml (parse, read every value, write indented) on the same text.
// The "ratio" counter is our time per preset over pugixml's, measured in the same run.

#include "data/DualPreset.h"
#include "data/SinglePreset.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <string>

using zavori::DeviceType;

namespace
{
juce::String singlePresetText()
{
    zavori::SinglePreset preset;
    preset.initFromUnit({ DeviceType::pelka, 2, 5, 4, 0, 3 }, 0);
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
    return zavori::createDualPresetText(source, { { DeviceType::halvo, 4, 2, 4, 0, 3 }, false });
}

void singleRoundTrip(const juce::String& text)
{
    zavori::SinglePreset preset;
    preset.loadFromText(text);
    auto written = preset.toText();
    benchmark::DoNotOptimize(written);
}

void dualRoundTrip(const juce::String& text)
{
    zavori::DualPreset preset;
    preset.loadFromText("bench", text, DeviceType::halvo);
    zavori::DualPresetSource source;
    for (std::size_t i = 0; i < 2; ++i)
    {
        std::copy(preset.values[i].begin(), preset.values[i].end(), source.values[i].begin());
        source.cabinetNames[i] = preset.cabinetNames[i];
    }
    auto written = zavori::createDualPresetText(source, { { DeviceType::halvo, 4, 2, 4, 0, 3 }, false });
    benchmark::DoNotOptimize(written);
}

struct StringWriter final : pugi::xml_writer
{
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

int readValues(const pugi::xml_node& node)
{
    int sum = 0;
    for (auto child : node.children())
    {
        sum += child.attribute("value").as_int();
        sum += readValues(child);
    }
    return sum;
}

void pugiRoundTrip(const std::string& text)
{
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    benchmark::DoNotOptimize(readValues(document));
    StringWriter writer;
    document.save(writer, "  ");
    benchmark::DoNotOptimize(writer.text);
}

/** Seconds per call of f, over enough calls to take about a tenth of a second. */
template <typename F>
double secondsPerCall(F&& f)
{
    using Clock = std::chrono::steady_clock;
    int calls = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < 0.1)
    {
        for (int i = 0; i < 100; ++i)
            f();
        calls += 100;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed / calls;
}

template <typename RoundTrip>
void presetRoundTrip(benchmark::State& state, const juce::String& text, RoundTrip roundTrip)
{
    for (auto _ : state)
        roundTrip(text);
    state.SetItemsProcessed(state.iterations());

    // The reference in the same run, ours measured again beside it so that both see the same
    // load on the machine.
    const std::string utf8 = text.toStdString();
    const double ours = secondsPerCall([&] { roundTrip(text); });
    const double pugi = secondsPerCall([&] { pugiRoundTrip(utf8); });
    state.counters["presets_per_s"] = 1.0 / ours;
    state.counters["pugixml_per_s"] = 1.0 / pugi;
    state.counters["ratio"] = ours / pugi;
}

void OneInstanceParseAndWrite(benchmark::State& state)
{
    presetRoundTrip(state, singlePresetText(), singleRoundTrip);
}

void TwoInstanceParseAndWrite(benchmark::State& state)
{
    presetRoundTrip(state, dualPresetText(), dualRoundTrip);
}
} // namespace

BENCHMARK(OneInstanceParseAndWrite);
BENCHMARK(TwoInstanceParseAndWrite);
BENCHMARK_MAIN();
