// Feeds arbitrary unit reports to the decoder. The first three bytes choose the unit family and
// its firmware version; the rest is cut into 64-byte reports (a shorter tail is passed as a
// short report).
#include "usb/ReaderState.h"
#include "usb/UnitReportDecoder.h"
#include "usb/UnitState.h"
#include "usb/ParameterSink.h"

#include <cstddef>
#include <cstdint>

namespace
{
class SilentLogger : public juce::Logger
{
    void logMessage(const juce::String&) override {}
};

class CountingWriter : public zavori::ParameterSink
{
public:
    void setParameter(int, int) override { ++calls; }
    void sendParameter(int, int) override { ++calls; }
    void sendMessage(const std::uint8_t* bytes, int length) override
    {
        for (int i = 0; i < length; ++i)
            calls += bytes[i];
    }

    int calls = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentLogger logger;
    juce::Logger::setCurrentLogger(&logger);
    if (size < 3)
        return 0;

    using zavori::DeviceType;
    static constexpr DeviceType types[] = { DeviceType::zt515, DeviceType::pelka, DeviceType::drx, DeviceType::halvo };
    zavori::UnitState unit;
    zavori::ReaderState reader;
    CountingWriter writer;
    unit.deviceType = types[data[0] % 4];
    unit.firmwareMajor = data[1];
    unit.firmwareMinor = data[2];
    unit.transfer.busy = true;
    unit.transfer.fileType = data[2] % 7;
    juce::int64 now = 1;
    zavori::UnitReportDecoder decoder(unit, reader, &writer, [](const juce::String&) {}, [&now] { return now++; });

    for (std::size_t at = 3; at < size; at += zavori::UnitReportDecoder::reportSize)
    {
        const std::size_t length = std::min(zavori::UnitReportDecoder::reportSize, size - at);
        decoder.decode(data + at, length);
    }
    return 0;
}
