// From a set-parameter call to the unit's receipt of its report, through the running writer
// and a paced emulated unit (one report per 1 ms frame), in microseconds: p50, p95, p99 and the
// worst. GestureToReport/0 runs on a quiet machine, /1 with the bench itself keeping every core
// busy with threads of normal priority, as a busy desktop would. The "ratio" counter is p99
// over one frame, the least a report can take.
//
//   bench_usb_gesture_latency [--gestures=3000]

#include "emulator/EmulatorBackend.h"
#include "emulator/EmulatorTrace.h"
#include "usb/USBThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

using namespace zavori;

namespace
{
int gestures = 3000;

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

/** Keeps every core busy until destroyed. */
class BusyMachine
{
public:
    explicit BusyMachine(bool on)
    {
        const unsigned cores = on ? std::max(1u, std::thread::hardware_concurrency()) : 0u;
        for (unsigned i = 0; i < cores; ++i)
            threads.emplace_back([this] {
                volatile double x = 1.0;
                while (running.load(std::memory_order_relaxed))
                    x = x * 1.0000001 + 1e-9;
            });
    }
    ~BusyMachine()
    {
        running = false;
        for (auto& t : threads)
            t.join();
    }

private:
    std::atomic<bool> running { true };
    std::vector<std::thread> threads;
};

void GestureToReport(benchmark::State& state)
{
    HidTransport transport;
    auto backend = std::make_shared<EmulatorBackend>();
    transport.addBackend(backend);
    auto settings = EmulatorSettings();
    settings.statusIntervalMs = 0;
    auto unit = backend->addUnit(UnitModel::pelka, "0A1B2C3D", settings);

    UnitState unitState;
    unitState.deviceType = 3;
    unitState.setUnitSerial(unit->getSerial());
    USBThread writer(unitState, transport);
    writer.setReaderConnectedCheck([] { return true; });
    writer.enabled = true;
    writer.startThread(juce::Thread::Priority::high);
    if (! waitUntil([&] { return writer.isConnected(); }, 3000))
    {
        state.SkipWithError("the writer did not open the emulated unit");
        return;
    }

    constexpr int row = 3;
    std::atomic<int> receipts { 0 };
    std::atomic<juce::int64> receiptTime { 0 };
    unit->setReceiveObserver([&](const LoggedReport& r) {
        if (r.bytes[0] == 1 && r.bytes[1] == row)
        {
            receiptTime.store(r.timeMicros);
            receipts.fetch_add(1);
        }
    });

    const BusyMachine load(state.range(0) == 1);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> phase(0, 999);
    std::vector<double> latencies;
    int value = 10;
    for (auto _ : state)
    {
        // Gestures come at any point of a frame.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
        value = value == 10 ? 11 : 10;
        const int before = receipts.load();
        state.ResumeTiming();

        const auto start = emulatorMicros();
        writer.setParameter(row, value);
        if (! waitUntil([&] { return receipts.load() != before; }, 1000))
        {
            state.SkipWithError("a parameter report did not reach the unit");
            break;
        }
        latencies.push_back(static_cast<double>(receiptTime.load() - start));
    }
    writer.stopThread(2000);

    if (latencies.empty())
        return;
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) { return latencies[static_cast<size_t>(q * static_cast<double>(latencies.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p95_us"] = at(0.95);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = latencies.back();
    state.counters["ratio"] = at(0.99) / settings.frameMicros;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        if (arg.startsWith("--gestures="))
            gestures = juce::jmax(10, arg.fromFirstOccurrenceOf("=", false, false).getIntValue());
    }
    benchmark::RegisterBenchmark("GestureToReport", GestureToReport)
        ->Arg(0)->Arg(1)->Iterations(gestures)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
