// How the program's XML reader scales with what a large reply holds many of (a store catalogue,
// a server reply): the time per sibling element, per character reference and per cabinet of a
// store category (one attribute each) should stay flat from 1,000 to 100,000 of them (to
// 200,000 cabinets, what the category reply's 4 MB hold).
#include "platform/XmlReading.h"
#include "web/StoreReplies.h"

#include <benchmark/benchmark.h>

namespace
{
juce::String documentWithSiblings(int count)
{
    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<products>\n";
    for (int i = 0; i < count; ++i)
        text << "  <product id=\"" << i << "\" name=\"Cabinet " << i << "\" price=\"9.90\">text " << i << "</product>\n";
    text << "</products>\n";
    return text.toString();
}

void SiblingElements(benchmark::State& state)
{
    const auto count = (int) state.range(0);
    const auto text = documentWithSiblings(count);
    for (auto _ : state)
    {
        auto root = zavori::parseXmlText(text);
        if (root == nullptr || root->getNumChildElements() != count)
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(root);
    }
    // Time per element: the inverted rate of elements read.
    state.counters["per_element"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate
                                                                  | benchmark::Counter::kInvert);
}

void CharacterReferences(benchmark::State& state)
{
    const auto count = (int) state.range(0);
    juce::MemoryOutputStream text;
    text << "<reply note=\"" << juce::String::repeatedString("&amp;", count) << "\">"
         << juce::String::repeatedString("&lt;b&gt;", count / 2) << "</reply>";
    const auto document = text.toString();
    for (auto _ : state)
    {
        auto root = zavori::parseXmlText(document);
        if (root == nullptr)
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(root);
    }
    const int references = count + 2 * (count / 2);
    state.counters["per_reference"] = benchmark::Counter(references, benchmark::Counter::kIsIterationInvariantRate
                                                                         | benchmark::Counter::kInvert);
}
// Each run's reply has attribute names of its own, as a store's next reply would (names the
// framework had pooled before would cost it less).
juce::String categoryReply(int count, int run)
{
    juce::MemoryOutputStream text;
    text << "<c><category catID=\"1\" catName=\"Large\"><cabsNotBought";
    for (int i = 0; i < count; ++i)
        text << " r" << run << "c" << i << "=\"" << (i + 1) << "\"";
    text << "/></category></c>";
    return text.toString();
}

void CategoryCabinets(benchmark::State& state)
{
    const auto count = (int) state.range(0);
    int run = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto reply = categoryReply(count, run++);
        state.ResumeTiming();
        juce::Array<zavori::StoreCategory> categories;
        if (zavori::StoreReplies::readCategories(reply, categories, {}) != zavori::StoreReplies::ListReply::read
            || categories.size() != 1
            || categories[0].cabinetCount != count)
            state.SkipWithError("the reply did not read");
        benchmark::DoNotOptimize(categories);
    }
    state.counters["per_cabinet"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate
                                                                  | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(SiblingElements)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CharacterReferences)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CategoryCabinets)->Arg(10000)->Arg(40000)->Arg(160000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
