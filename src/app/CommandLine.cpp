/*
 * Cleans and checks what the program receives at start. Both the command line and main's raw
 * arguments pass through textFromUntrustedBytes first, so the framework's string functions only
 * see well-formed UTF-8. parseCommandLine splits on "#" and refuses the whole line, with one log
 * line, at the first malformed field; WellFormedArguments keeps the cleaned argument strings and a
 * null-terminated pointer array into them.
 */
#include "app/CommandLine.h"

#include "controller/ShellFlags.h"
#include "data/DeviceType.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"
#include "web/UntrustedText.h"

#include <cstring>

namespace zavori
{
namespace
{
// Empty text is refused here, so an empty field never counts as a number.
bool isDecimal(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("0123456789");
}

// Returns nothing so callers can write return refuse(...); the log gets at most 32 of the value's
// characters, only those listed.
std::optional<StartupFields> refuse(const char* field, const juce::String& value)
{
    // Only a bounded, printable part of what came in reaches the log.
    programLog.logPrintf("Command line ignored: %s \"%s\"", field,
                         value.substring(0, 32).retainCharacters(
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#-_. "));
    return std::nullopt;
}
} // namespace

std::optional<StartupFields> parseCommandLine(const juce::String& commandLine)
{
    // The framework keeps the arguments' bytes as they came, and on bytes that are not UTF-8
    // its string functions skip characters and read past the text.
    const auto* bytes = commandLine.toRawUTF8();
    const auto line = textFromUntrustedBytes(bytes, std::strlen(bytes)).trim();
    if (line.isEmpty())
        return std::nullopt;

    // Fields past the end read as empty through StringArray's operator[], and an empty field keeps
    // its default.
    auto fields = juce::StringArray::fromTokens(line, "#", {});
    for (auto& field : fields)
        field = field.trim();
    // A fourth field is allowed but never read.
    if (fields.size() > 4)
        return refuse("too many fields", line);

    StartupFields result;

    const auto mode = fields[0];
    if (mode.isNotEmpty())
    {
        if (mode != "0" && mode != "1")
            return refuse("mode", mode);
        result.cabinetInstallMode = NumberText::readInt(mode, 0);
    }

    const auto serial = fields[1];
    if (serial.isNotEmpty())
    {
        // Exactly 8 hexadecimal digits in either case, stored as given.
        if (serial.length() != 8 || ! serial.containsOnly("0123456789abcdefABCDEF"))
            return refuse("serial", serial);
        result.unitSerial = serial;
    }

    const auto type = fields[2];
    if (type.isNotEmpty())
    {
        // Only a single decimal digit reaches deviceTypeFromNumber; "12" or "x" are refused
        // without conversion, as is any digit it maps to none.
        const auto named = isDecimal(type) && type.length() == 1 ? deviceTypeFromNumber(NumberText::readInt(type, 0))
                                                                   : DeviceType::none;
        if (named == DeviceType::none)
            return refuse("device type", type);
        result.deviceType = named;
    }

    // Checked after all fields because mode 1 needs both the serial and the type.
    if (result.cabinetInstallMode == ShellFlags::installMissingCabinets
        && (result.unitSerial.isEmpty() || result.deviceType == DeviceType::none))
        return refuse("mode 1 without a unit", line);

    return result;
}

WellFormedArguments::WellFormedArguments(int argc, const char* const* argv)
{
    // Stops at the first null pointer even if argc counts more.
    for (int i = 0; i < argc && argv[i] != nullptr; ++i)
        texts.push_back(textFromUntrustedBytes(argv[i], std::strlen(argv[i])).toStdString());
    // Pointers are taken only after texts stops growing, since growing it could move the strings
    // and leave earlier c_str pointers dangling.
    for (const auto& text : texts)
        pointers.push_back(text.c_str());
    pointers.push_back(nullptr);
}
} // namespace zavori
