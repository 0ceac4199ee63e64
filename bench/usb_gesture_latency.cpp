// From a set-parameter call to the unit's receipt of its report, through the running writer
// and a paced emulated unit (one report per 1 ms frame). Reports p50 and p95 in microseconds.

#include "emulator/EmulatorBackend.h"
#include "emulator/EmulatorTrace.h"
#include "usb/USBThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace zavori;

static bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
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

static void GestureToReport(benchmark::State& state)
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
    writer.startThread();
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
    state.counters["max_us"] = latencies.back();
}
BENCHMARK(GestureToReport)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
