/*
 * Writes one text line per report to the file named by an environment variable, reopening the file
 * whenever that variable changes. A single shared TraceFile, guarded by its mutex, holds the open
 * file and the path it came from. isEnabled and write both look up the variable under that lock,
 * and write timestamps each line with times taken from emulatorMicros.
 */
#include "emulator/EmulatorTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace zavori
{
juce::int64 emulatorMicros()
{
    using namespace std::chrono;
    // The start is fixed on the first call, so times count from then.
    static const auto start = steady_clock::now();
    return duration_cast<microseconds>(steady_clock::now() - start).count();
}

namespace
{
// The file follows the variable: a test (or a developer in a debugger) may set it at any time.
struct TraceFile
{
    ~TraceFile()
    {
        if (file != nullptr)
            std::fclose(file);
    }

    // Called with the lock held.
    std::FILE* current()
    {
        const char* p = std::getenv("ZAVORI_EMULATOR_TRACE");
        const std::string wanted = p != nullptr ? p : "";
        // The variable is read on every call; when it changes, the old file is closed and the new
        // one opened for appending, and an empty value turns tracing off.
        if (wanted != path)
        {
            if (file != nullptr)
                std::fclose(file);
            path = wanted;
            file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
        }
        return file;
    }

    std::mutex lock;
    std::string path;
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
    auto& t = traceFile();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.current() != nullptr;
}

void EmulatorTrace::write(const juce::String& serial, bool hostToUnit, const UsbReport& report, int length,
                          juce::int64 timeMicros, const char* note)
{
    auto& t = traceFile();
    // Each byte takes three characters, two hex digits and a space; the last space is replaced by
    // the terminator. The formatting happens before the lock is taken.
    char hex[usbReportSize * 3 + 1];
    for (int i = 0; i < usbReportSize; ++i)
        std::snprintf(hex + 3 * i, 4, "%02X ", report[static_cast<size_t>(i)]);
    hex[usbReportSize * 3 - 1] = 0;

    std::lock_guard<std::mutex> guard(t.lock);
    auto* file = t.current();
    if (file == nullptr)
        return;
    // Each line gives the time in milliseconds with three decimals, the serial, the direction and
    // the bytes.
    std::fprintf(file, "%.3f %s %s %s", static_cast<double>(timeMicros) / 1000.0, serial.toRawUTF8(),
                 hostToUnit ? "H>U" : "U>H", hex);
    if (note != nullptr)
        std::fprintf(file, " %s", note);
    // A report that is not full length is marked with its real length.
    if (length != usbReportSize)
        std::fprintf(file, " short %d", length);
    std::fputc(10, file);
    std::fflush(file);
}
} // namespace zavori
