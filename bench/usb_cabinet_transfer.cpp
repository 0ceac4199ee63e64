// A cabinet selection sent through the running writer to a paced emulated unit, the unit's
// acknowledgements fed back by the relay. The "ratio" counter is the measured time over the
// least the pipe allows for the reports that crossed it, at one report per 1 ms frame each way
// and an answer in the frame after its report:
// - single-channel units: no data report before the previous one's acknowledgement, which it
//   shares a frame with, so the two pipes take turns: every report either way counts, the
//   progress reports between the acknowledgements included, less one frame a data report;
// - two-channel units: the data go back to back on the OUT pipe while the unit's answers come
//   back on the IN pipe beside them, so only the host's reports count (up to the file's end
//   report), plus the frame of the unit's last answer.

#include "emulator/AcknowledgementRelay.h"
#include "emulator/EmulatorBackend.h"
#include "emulator/ImageChecksums.h"
#include "usb/USBThread.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

using namespace zavori;

static bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

static std::vector<std::uint8_t> selectionImage(int size)
{
    std::vector<std::uint8_t> image(static_cast<size_t>(size));
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 13 + 5);
    image[0] = 8;
    ImageChecksums::sealCabinetImage(image);
    return image;
}

// state.range(0): 0 = Pelka (12,184-byte selection), 1 = Halvo (71,976-byte selection).
static void CabinetTransfer(benchmark::State& state)
{
    const bool twoChannel = state.range(0) == 1;
    const int size = twoChannel ? 71976 : 12184;
    auto settings = EmulatorSettings();
    settings.statusIntervalMs = 0;

    HidTransport transport;
    auto backend = std::make_shared<EmulatorBackend>();
    transport.addBackend(backend);
    auto unit = backend->addUnit(twoChannel ? UnitModel::halvo : UnitModel::pelka, "0A1B2C3D", settings);

    UnitState unitState;
    unitState.deviceType = unit->getFamily().deviceKind;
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
    AcknowledgementRelay relay(unitState, transport.open(corvaneVendorId, corvaneProductId, unit->getSerial()), ! twoChannel);
    relay.start();

    const auto image = selectionImage(size);
    const int dataReports = (size - 216 + 59) / 60;

    double totalMs = 0, limitMs = 0;
    int transfers = 0;
    for (auto _ : state)
    {
        unit->clearLogs();
        const auto start = std::chrono::steady_clock::now();
        if (! waitUntil([&] { return writer.sendFileData(5, image, 6, twoChannel ? 105 : 0, "BENCH", twoChannel ? 0 : -1); }, 3000)
            || ! waitUntil([&] { return ! writer.isFileTransferPending(); }, 60000))
        {
            state.SkipWithError("the transfer did not complete");
            break;
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const auto hostReports = unit->getReceivedReports();
        int frames = (int) hostReports.size();
        if (twoChannel)
        {
            // The first report goes at once and the answer comes a frame after the end report;
            // a reply the host sends after that answer is no part of the transfer.
            for (size_t i = 0; i < hostReports.size(); ++i)
                if (hostReports[i].bytes[0] == 0x70)
                    frames = (int) i + 1;
        }
        else
            frames += (int) unit->getSentReports().size() - dataReports;
        limitMs += frames * settings.frameMicros / 1000.0;
        ++transfers;
    }
    relay.stop();
    writer.stopThread(2000);

    if (transfers == 0)
        return;
    state.counters["limit_ms"] = limitMs / transfers;
    state.counters["measured_ms"] = totalMs / transfers;
    state.counters["ratio"] = totalMs / limitMs;
    state.counters["refused"] = unit->getLastRefusal().isNotEmpty() ? 1 : 0;
}
BENCHMARK(CabinetTransfer)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
