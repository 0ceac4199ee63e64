// Resident memory of the program page by page, against a bare JUCE window of the same JUCE
// (bench/reference) measured in the same run. Run it under scripts/with-display.sh.
//
// PageMemory/1, /2 (an emulated Pelka, an emulated Halvo): the program walks its pages in a
// process of its own (support/PageTour.h). For each page: "<page>_mb" the resident memory on it,
// "<page>_left_mb" how much more than before it the program holds once it is left; "peak_mb" the
// most it ever held (VmHWM), "start_mb" with the unit's first page up, "bare_mb" the bare window.
//
//   scripts/with-display.sh build/bench/bench_page_memory
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true   (one line)
//
// With ZAVORI_TOUR_PICTURES=1 in the environment the tour also writes, on each page, the decoded
// pictures it holds from 0.5 MB up (to standard error).

#include "support/PageTour.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace zavori::bench;

void PageMemory(benchmark::State& state)
{
    const char* units[] = { "", "pelka", "halvo" };
    const juce::String unit = units[state.range(0)];
    TourFigures figures;
    double bare = 0;
    for (auto _ : state)
    {
        const auto bareMb = bareWindowResidentMb(ZAVORI_BARE_WINDOW);
        if (! bareMb)
        {
            state.SkipWithError("the bare window did not start");
            return;
        }
        bare = *bareMb;
        juce::String error;
        const auto tour = tourInChild(unit, 0, error);
        if (! tour)
        {
            state.SkipWithError(error.toRawUTF8());
            return;
        }
        figures = *tour;
        state.SetIterationTime(1.0);
    }
    state.counters["bare_mb"] = bare;
    state.counters["start_mb"] = figures.startMb;
    state.counters["peak_mb"] = figures.peakMb;
    double worstLeft = 0;
    for (const auto& page : figures.pages)
    {
        state.counters[(page.page + "_mb").toStdString()] = page.onMb;
        state.counters[(page.page + "_left_mb").toStdString()] = page.afterMb - page.beforeMb;
        worstLeft = std::max(worstLeft, page.afterMb - page.beforeMb);
    }
    state.counters["worst_left_mb"] = worstLeft;
}
} // namespace

BENCHMARK(PageMemory)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    if (const auto tourExit = runPageTourIfAsked(argc, argv))
        return *tourExit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
