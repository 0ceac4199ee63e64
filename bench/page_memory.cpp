// Resident memory of the program page by page, against a bare JUCE window of the same JUCE
// (bench/reference) measured in the same run. Run it under scripts/with-display.sh.
//
// PageMemory/1, /2 (an emulated Pelka, an emulated Halvo): the program walks its pages in a
// process of its own (support/PageTour.h), at the window size it chose for the screen. For each
// page: "<page>_mb" the resident memory on it, "<page>_left_mb" how much more than before it the
// program holds once it is left; "peak_mb" the most it ever held (VmHWM), "start_mb" with the
// unit's first page up, "bare_mb" the bare window.
//
// PageMemorySignedIn/40, /1000: the same walk for a Halvo at size S, signed in to a store of 40
// or 1,000 cabinets (support/BenchStore.h, each with its four pictures); "start_mb" once every
// store cabinet is listed. Goal: "peak_mb" at most 100 with 1,000 cabinets.
//
// PageMemoryXL: the same walk for a Halvo at size XL, signed out. Goal: "peak_mb" at most 120.
//
//   scripts/with-display.sh build/bench/bench_page_memory
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true   (one line)
//
// With ZAVORI_TOUR_PICTURES=1 in the environment the tour also writes, on each page, the decoded
// pictures it holds from 0.5 MB up (to standard error).

#include "support/BenchStore.h"
#include "support/PageTour.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace zavori::bench;

void runTour(benchmark::State& state, const TourOptions& options)
{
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
        const auto tour = tourInChild(options, error);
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

void PageMemory(benchmark::State& state)
{
    const char* units[] = { "", "pelka", "halvo" };
    TourOptions options;
    options.unit = units[state.range(0)];
    runTour(state, options);
}

void PageMemorySignedIn(benchmark::State& state)
{
    BenchStore store((int) state.range(0));
    TourOptions options;
    options.unit = "halvo";
    options.scale = 0.5f;
    options.storeRoot = store.root();
    options.storeCabinets = store.cabinetCount();
    runTour(state, options);
}

void PageMemoryXL(benchmark::State& state)
{
    TourOptions options;
    options.unit = "halvo";
    options.scale = 1.0f;
    runTour(state, options);
}
} // namespace

BENCHMARK(PageMemory)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(PageMemorySignedIn)->Arg(40)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(PageMemoryXL)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    if (const auto tourExit = runPageTourIfAsked(argc, argv))
        return *tourExit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
