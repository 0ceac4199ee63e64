#include "emulator/EmulatorTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zavori
{
juce::int64 emulatorMicros()
{
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration_cast<microseconds>(steady_clock::now() - start).count();
}

namespace
{
struct TraceFile
{
    TraceFile()
    {
        const char* path = std::getenv("ZAVORI_EMULATOR_TRACE");
        if (path != nullptr && *path != 0)
            file = std::fopen(path, "a");
    }
    ~TraceFile()
    {
        if (file != nullptr)
            std::fclose(file);
    }
    std::mutex lock;
    std::FILE* file = nullptr;
};

TraceFile& traceFile()
{
    static TraceFile t;
    return t;
}
} // namespace

bool EmulatorTrace::isEnabled()
{
    return traceFile().file != nullptr;
}

void EmulatorTrace::write(const juce::String& serial, bool hostToUnit, const UsbReport& report, int length,
                          juce::int64 timeMicros, const char* note)
{
    auto& t = traceFile();
    if (t.file == nullptr)
        return;
    char hex[usbReportSize * 3 + 1];
    for (int i = 0; i < usbReportSize; ++i)
        std::snprintf(hex + 3 * i, 4, "%02X ", report[static_cast<size_t>(i)]);
    hex[usbReportSize * 3 - 1] = 0;

    std::lock_guard<std::mutex> guard(t.lock);
    std::fprintf(t.file, "%.3f %s %s %s", static_cast<double>(timeMicros) / 1000.0, serial.toRawUTF8(),
                 hostToUnit ? "H>U" : "U>H", hex);
    if (note != nullptr)
        std::fprintf(t.file, " %s", note);
    if (length != usbReportSize)
        std::fprintf(t.file, " short %d", length);
    std::fputc('\n', t.file);
    std::fflush(t.file);
}
} // namespace zavori
