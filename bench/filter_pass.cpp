// The cabinet filter's full pass (merge of the unit, computer, store and folder sources, then
// the filtering) in microseconds per listed entry, for 100, 1,000 and 10,000 sources. The
// "ratio" counter is the time per entry over that of a 100-source pass measured in the same
// run: a pass linear in its sources stays near 1.

#include "web/FilterThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace zavori;

namespace
{
class PassDone final : public FilterThread::Listener
{
public:
    void filterFinished(FilterThread*) override { done.signal(); }
    juce::WaitableEvent done;
};

/** A filter with `sources` records: a full unit, then the computer, the store (half of whose
    names the computer also has) and the user impulse folder in the proportions 4 : 4 : 2. */
struct FilterFixture
{
    explicit FilterFixture(int sources)
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile("zavori-bench-filter", "", false);
        folder.createDirectory();

        std::vector<juce::uint8> table(32 * FilterThread::unitCabinetEntrySize, 0);
        for (int i = 0; i < 32; ++i)
        {
            auto* entry = table.data() + i * FilterThread::unitCabinetEntrySize;
            entry[0] = 1;
            const auto name = juce::String("Unit Cab ") + juce::String(i);
            for (int c = 0; c < name.length(); ++c)
                entry[3 + c] = (juce::uint8) name[c];
            entry[61] = (juce::uint8) (i % 23);
            entry[63] = (juce::uint8) (i % 2);
        }
        filter.setUnitCabinets(table.data(), 32);

        const int rest = std::max(0, sources - 32);
        const int computer = rest * 4 / 10, online = rest * 4 / 10, files = rest - computer - online;
        juce::Array<CabinetListEntry> computerRecords, onlineRecords;
        for (int i = 0; i < computer; ++i)
        {
            CabinetListEntry e;
            e.name = "Cabinet " + juce::String(i * 7919 % (computer + online));
            e.size = i % 22;
            e.instrument = i % 2;
            e.description = "A cabinet of the bench";
            computerRecords.add(e);
        }
        for (int i = 0; i < online; ++i)
        {
            CabinetListEntry e;
            e.name = "Cabinet " + juce::String((i * 7919 + computer / 2) % (computer + online));
            e.size = i % 22;
            e.cabSize = i % 50 == 0 ? juce::String("3x") + juce::String(i % 7) : juce::String("4x12");
            e.instrument = i % 2;
            e.productId = i + 1;
            onlineRecords.add(e);
        }
        filter.setCabinetFileList(computerRecords);
        filter.setOnlineCabinets(onlineRecords);

        for (int i = 0; i < files; ++i)
            folder.getChildFile("impulse " + juce::String(i) + ".wav").create();
        filter.setImpulseFolder(folder);

        juce::Array<CabinetDescription> saved;
        for (int i = 0; i < sources / 100 + 1; ++i)
        {
            CabinetDescription d;
            d.name = "Cabinet " + juce::String(i * 13);
            d.type = i % 2;
            saved.add(d);
        }
        filter.setSavedFavourites(saved);
        filter.addListener(&done);
    }

    ~FilterFixture()
    {
        filter.removeListener(&done);
        folder.deleteRecursively();
    }

    /** One full pass; seconds per entry listed. */
    double fullPass()
    {
        // The previous pass's thread ends after its listeners; a start would wait for it.
        filter.waitForThreadToExit(-1);
        done.done.reset();
        const auto start = std::chrono::steady_clock::now();
        filter.startFiltering(FilterThread::rebuildPass);
        done.done.wait(-1);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return seconds / std::max(1, filter.getAllEntries().size());
    }

    juce::File folder;
    FilterThread filter { -1 };
    PassDone done;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void FullFilterPass(benchmark::State& state)
{
    FilterFixture fixture((int) state.range(0));
    std::vector<double> perEntry;
    for (auto _ : state)
    {
        const double s = fixture.fullPass();
        perEntry.push_back(s);
        state.SetIterationTime(s * fixture.filter.getAllEntries().size());
    }

    FilterFixture reference(100);
    std::vector<double> referencePerEntry;
    for (int i = 0; i < 15; ++i)
        referencePerEntry.push_back(reference.fullPass());

    state.counters["entries"] = fixture.filter.getAllEntries().size();
    state.counters["us_per_entry"] = median(perEntry) * 1e6;
    state.counters["ref100_us_per_entry"] = median(referencePerEntry) * 1e6;
    state.counters["ratio"] = median(perEntry) / median(referencePerEntry);
}
} // namespace

BENCHMARK(FullFilterPass)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
