#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace zavori
{
/** What the command line tells the program at start: "mode#serial#type[#anything]".

    Mode 1 starts in cabinet-installation mode for the unit named by the serial and the type; mode
    0 is normal operation. The serial is the 8 hexadecimal digits the unit reports; the type is a
    device type 1..6. A fourth field is accepted and has no meaning. */
struct StartupFields
{
    int cabinetInstallMode = 0;
    juce::String unitSerial;
    DeviceType deviceType = DeviceType::none;
};

/** Splits the command line at every "#" and checks each field. Nothing (and a log line naming
    the field) when a field is malformed: a mode other than 0 or 1, a serial that is not 8
    hexadecimal digits, a type outside 1..6, mode 1 without a serial and a type, or more than four
    fields. An empty command line gives nothing and logs nothing. Blanks around the fields are
    ignored (the framework joins the arguments with blanks); bytes that are not UTF-8 count as
    characters no field accepts. */
std::optional<StartupFields> parseCommandLine(const juce::String& commandLine);

/** Copies of main's arguments for the framework, each byte sequence that is not well-formed
    UTF-8 turned into U+FFFD: the framework makes its command line from the arguments byte for
    byte and, on such bytes, writes past the strings it makes. */
class WellFormedArguments
{
public:
    WellFormedArguments(int argc, const char* const* argv);

    int count() const noexcept { return (int) texts.size(); }
    /** count() arguments, then a null pointer, as main receives them. */
    const char** get() noexcept { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
};
} // namespace zavori
