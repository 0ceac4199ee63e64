#pragma once

#include "usb/UsbReport.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** The report trace of every emulated unit of the process: when ZAVORI_EMULATOR_TRACE names a
    file, each report is appended as one line

        <milliseconds since start> <serial> H>U|U>H <64 bytes in hex> [note]

    ("H>U" host to unit, "U>H" unit to host; a note says "dropped", "short n" and the like). */
struct EmulatorTrace
{
    static bool isEnabled();
    static void write(const juce::String& serial, bool hostToUnit, const UsbReport& report, int length,
                      juce::int64 timeMicros, const char* note = nullptr);
};

/** Microseconds on the emulator's steady clock. */
juce::int64 emulatorMicros();
} // namespace zavori
