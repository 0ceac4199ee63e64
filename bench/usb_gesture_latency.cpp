// From a set-parameter call to the unit's receipt of its report, through the running writer
// and a paced emulated unit (one report per 1 ms frame), in microseconds: p50, p95, p99 and the
// worst. GestureToReport/0 runs on a quiet machine, /1 with the bench itself keeping every core
// busy with threads of normal priority, as a busy desktop would. The "ratio" counter is p99
// over one frame, the least a report can take.
//
// A gesture comes at a random point of the frame that the previous report opened (uniform over
// the frame), busy or quiet alike: the thread that makes the gestures is the bench's clock, not
// what is measured, so it runs above the busy threads as the writer does and waits for its
// moment by sleeping most of the way and spinning the rest. Otherwise a busy machine would wake
// it late, past the frame, and its gestures would find the pipe free ("late_pct" counts the
// gestures that came more than 50 us after their moment).
//
//   bench_usb_gesture_latency [--gestures=3000]

#include "emulator/EmulatorBackend.h"
#include "emulator/EmulatorTrace.h"
#include "platform/ThreadNiceness.h"
#include "usb/USBThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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

/** The calling thread at the writer's priority and time slice (and a timer slack of a
    microsecond) until destroyed. */
class GestureClock
{
public:
    GestureClock()
    {
        ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
        thread = static_cast<id_t>(::syscall(SYS_gettid));
        niceBefore = ::getpriority(PRIO_PROCESS, thread);
        applyThreadNiceness(juce::Thread::Priority::high);
        requestShortTimeSlices(100);
    }
    ~GestureClock()
    {
        ::setpriority(PRIO_PROCESS, thread, niceBefore);
        requestShortTimeSlices(0);
    }

    /** Returns at `micros` on the emulator's clock (at once when that has passed). */
    static void waitFor(juce::int64 micros)
    {
        constexpr juce::int64 spinMicros = 200;
        const auto now = emulatorMicros();
        if (micros - now > spinMicros)
            std::this_thread::sleep_for(std::chrono::microseconds(micros - now - spinMicros));
        while (emulatorMicros() < micros)
        {
        }
    }

private:
    id_t thread = 0;
    int niceBefore = 0;
};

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
    unitState.deviceType = DeviceType::pelka;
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
    // The gesture thread sleeps until the report is in: spinning at its priority would take the
    // core the writer needs.
    juce::WaitableEvent received;
    unit->setReceiveObserver([&](const LoggedReport& r) {
        if (r.bytes[0] == 1 && r.bytes[1] == row)
        {
            receiptTime.store(r.timeMicros);
            receipts.fetch_add(1);
            received.signal();
        }
    });

    const BusyMachine load(state.range(0) == 1);
    const GestureClock clock;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> phase(0, 999);
    std::vector<double> latencies, overheads;
    int late = 0;
    int value = 10;
    juce::int64 frameStart = emulatorMicros();
    for (auto _ : state)
    {
        // The previous report opened a frame; the gesture comes at a random point of it.
        state.PauseTiming();
        const auto moment = frameStart + phase(random);
        GestureClock::waitFor(moment);
        // A new value each time: the writer's table is never found to hold it already.
        value = value < 100 ? value + 1 : 10;
        const int before = receipts.load();
        received.reset();
        state.ResumeTiming();

        const auto start = emulatorMicros();
        writer.setParameter(row, value);
        while (receipts.load() == before && received.wait(1000))
        {
        }
        if (receipts.load() == before)
        {
            state.SkipWithError("a parameter report did not reach the unit");
            break;
        }
        // What the writer adds to the wait for the frame that the pipe imposes.
        const auto frameFree = frameStart + settings.frameMicros;
        const auto received = receiptTime.load();
        overheads.push_back(static_cast<double>(received - juce::jmax(start, frameFree)));
        frameStart = received;
        latencies.push_back(static_cast<double>(frameStart - start));
        late += start - moment > 50 ? 1 : 0;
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
    std::sort(overheads.begin(), overheads.end());
    state.counters["writer_p99_us"] = overheads[static_cast<size_t>(0.99 * static_cast<double>(overheads.size() - 1))];
    state.counters["late_pct"] = 100.0 * late / static_cast<double>(latencies.size());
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
