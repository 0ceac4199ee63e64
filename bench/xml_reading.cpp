// How the program's XML reader scales with the number of sibling elements (a store catalogue,
// a server reply): the time per element should stay flat from 1,000 to 100,000 siblings.
#include "platform/XmlReading.h"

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
    // Microseconds per element: the inverted rate of count / 10^6 per iteration.
    state.counters["us_per_element"] = benchmark::Counter(count / 1e6, benchmark::Counter::kIsIterationInvariantRate
                                                                           | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(SiblingElements)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
