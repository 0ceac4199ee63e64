// The managers' folder trees over a folder of 10, 1,000 and 10,000 files (all in the folder
// itself, the worst case: every row is made at once), for the preset manager's tree (/0: .top
// files) and the memory manager's user-impulse tree (/1: .wav files). Each iteration makes the
// browser as a page does and runs the message loop until the tree shows every file.
//
//   listed_s     time from the making of the browser until the tree shows every file (taken
//                when the listing is shown; the benchmark's own time);
//   busy_ms      the longest stretch the message thread was held: the making of the browser
//                itself, or the longest wait of a probe posted to it every millisecond;
//   us_per_file  listed_s over the number of files: flat when the tree is linear;
//   ratio        listed_s over the reference measured in the same iteration: a bare recursive
//                walk of the same folder with the same wildcard (juce::File::findChildFiles);
//   framework_s  (10 and 1,000 files, first iteration only) the framework's own file browser in
//                tree view over the same folder, until its tree shows every file: what the pages
//                used before.
//
//   scripts/with-display.sh build/bench/bench_folder_tree
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true   (one line)

#include "support/BusyProbe.h"

#include "managers/FolderBrowser.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/PresetManagerPage.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

using namespace zavori;

namespace
{
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

/** A folder of `files` files named as the tree's kind wants them; made once per size and kind. */
const juce::File& folderOf(int files, bool impulses)
{
    static std::map<std::pair<int, bool>, juce::File> made;
    auto& folder = made[{ files, impulses }];
    if (folder == juce::File())
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("zavori-bench-tree", "", false);
        folder.createDirectory();
        for (int i = 0; i < files; ++i)
            folder.getChildFile(juce::String(impulses ? "Impulse " : "Preset ") + juce::String(i).paddedLeft('0', 5)
                                + (impulses ? ".wav" : ".top"))
                .create();
    }
    return folder;
}

} // namespace

namespace juce
{
// The step of the framework's own message loop: with false, it waits for the next message as the
// program's loop does, where runDispatchLoopUntil sleeps a millisecond whenever none is there.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Runs the message loop until done holds; false after timeoutS. Without waitForMessages it
    checks done at least every millisecond. */
bool pumpUntil(const std::function<bool()>& done, double timeoutS, bool waitForMessages = false)
{
    const auto start = Clock::now();
    while (! done())
    {
        if (since(start) > timeoutS)
            return false;
        if (waitForMessages)
            juce::dispatchNextMessageOnSystemQueue(false);
        else
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    return true;
}

using zavori::bench::BusyProbe;

std::unique_ptr<juce::FileFilter> filterOf(bool impulses)
{
    if (impulses)
        return std::make_unique<ImpulseManagerPage::UserIRFileFilter>();
    return std::make_unique<PresetManagerPage::PresetFileFilter>();
}

void FolderTreeListing(benchmark::State& state)
{
    const int files = (int) state.range(0);
    const bool impulses = state.range(1) != 0;
    const auto& folder = folderOf(files, impulses);
    const auto filter = filterOf(impulses);
    const auto wildcard = impulses ? "*.wav" : "*.top";
    double listed = 0.0, busy = 0.0, walk = 0.0, framework = 0.0;
    int iterations = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        const auto found = folder.findChildFiles(juce::File::findFilesAndDirectories, true, wildcard);
        const double walkSeconds = since(start);
        benchmark::DoNotOptimize(found.size());

        double seconds = 0.0, held = 0.0;
        {
            BusyProbe probe;
            start = Clock::now();
            FolderBrowser browser(folder, filter.get());
            browser.setSize(448, 368);
            held = since(start);
            auto& tree = browser.getTree();
            tree.onListed = [&] {
                if (tree.getNumRowsInTree() == files)
                    seconds = since(start);
            };
            // The probe posts a message every millisecond, so the wait always ends.
            if (! pumpUntil([&] { return seconds > 0.0; }, 600.0, true))
            {
                state.SkipWithError("the tree did not list the folder");
                return;
            }
            held = std::max(held, probe.longestSeconds());
        }
        state.SetIterationTime(seconds);
        listed += seconds;
        busy = std::max(busy, held);
        walk += walkSeconds;

        // Once per case: the framework's browser takes a second or more for 1,000 files.
        if (files <= 1000 && iterations == 0)
        {
            const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::canSelectDirectories
                              | juce::FileBrowserComponent::canSelectMultipleItems | juce::FileBrowserComponent::useTreeView;
            start = Clock::now();
            juce::FileBrowserComponent old(flags, folder, filter.get(), nullptr);
            old.setSize(448, 368);
            auto* oldTree = dynamic_cast<juce::FileTreeComponent*>(old.getDisplayComponent());
            pumpUntil([&] { return oldTree->getNumRowsInTree() == files && ! oldTree->directoryContentsList.isStillLoading(); }, 600.0);
            framework += since(start);
        }
        ++iterations;
    }
    if (iterations == 0)
        return;
    state.counters["listed_s"] = listed / iterations;
    state.counters["busy_ms"] = busy * 1000.0;
    state.counters["us_per_file"] = listed / iterations / files * 1e6;
    state.counters["ratio"] = listed / walk;
    if (framework > 0.0)
        state.counters["framework_s"] = framework;
}
} // namespace

BENCHMARK(FolderTreeListing)
    ->ArgsProduct({ { 10, 1000, 10000 }, { 0, 1 } })
    ->ArgNames({ "files", "impulses" })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const bool impulses : { false, true })
        for (const int files : { 10, 1000, 10000 })
            folderOf(files, impulses).deleteRecursively();
    return 0;
}
