// Arbitrary arguments (the input cut at each NUL) as the program's command line: copied by the
// program's main, joined by the framework and read. What the reader accepts must be one of the
// start-up modes it describes.

#include "FuzzHarness.h"

#include "app/CommandLine.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace juce
{
// The framework's copy of main's arguments, which its command line is made from.
extern const char* const* juce_argv;
extern int juce_argc;
} // namespace juce

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    fuzz::silenceLog();

    std::vector<std::string> arguments { "zavori" };
    arguments.emplace_back();
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += (char) data[i];
    std::vector<const char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    // As the program's main hands them to the framework.
    WellFormedArguments wellFormed((int) arguments.size(), argv.data());
    juce::juce_argv = wellFormed.get();
    juce::juce_argc = wellFormed.count();

    const auto fields = parseCommandLine(juce::JUCEApplicationBase::getCommandLineParameters());
    juce::juce_argv = nullptr;
    juce::juce_argc = 0;
    if (! fields.has_value())
        return 0;

    const bool serialOk = fields->unitSerial.isEmpty()
                          || (fields->unitSerial.length() == 8 && fields->unitSerial.containsOnly("0123456789abcdefABCDEF"));
    const bool typeOk = deviceTypeNumber(fields->deviceType) >= 0 && deviceTypeNumber(fields->deviceType) <= 6;
    const bool modeOk = fields->cabinetInstallMode == 0
                        || (fields->cabinetInstallMode == 1 && fields->unitSerial.isNotEmpty() && fields->deviceType != DeviceType::none);
    if (! serialOk || ! typeOk || ! modeOk)
        __builtin_trap();
    return 0;
}
