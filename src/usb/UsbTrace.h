#pragma once

#include "platform/LogWriter.h"

#include <cstdio>
#include <cstdlib>

namespace zavori
{
/** Developer traces of the USB link on standard output. They are many (a line per attempt to
    open a unit, per command of a two-channel unit), so they are written only when the
    environment variable ZAVORI_USB_TRACE is set to a non-empty value other than "0". */
inline bool usbTraceEnabled()
{
    static const bool enabled = [] {
        const char* v = std::getenv("ZAVORI_USB_TRACE");
        return v != nullptr && *v != 0 && ! (v[0] == '0' && v[1] == 0);
    }();
    return enabled;
}

template <typename... Args>
void usbTrace(const char* format, const Args&... args)
{
    if (! usbTraceEnabled())
        return;
    const auto line = formatLogLine(format, { LogArgument::from(args)... });
    std::fputs(line.toRawUTF8(), stdout);
    std::fflush(stdout);
}
} // namespace zavori
