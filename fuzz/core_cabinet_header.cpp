// Arbitrary bytes as an installed cabinet's data file, whose header the cabinet listing reads
// into the cabinet's record.

#include "FuzzHarness.h"

#include "web/CabinetListEntry.h"
#include "web/TsrListThread.h"

#include <cstdint>

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    fuzz::silenceLog();
    const auto file = fuzz::scratchFolder().getChildFile("Cab.qvx");
    file.replaceWithData(data, size);

    CabinetHeader header {};
    if (TsrListThread::readCabinetHeader(file, header))
    {
        if (size < 4 + header.size())
            __builtin_trap();
        (void) CabinetListEntry::speakerConfigFromCode(header[60]);
        (void) CabinetListEntry::instrumentFromCode(header[62]);
    }
    return 0;
}
