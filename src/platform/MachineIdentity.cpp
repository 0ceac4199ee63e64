#include "platform/MachineIdentity.h"

#include "platform/LogWriter.h"

#include <juce_cryptography/juce_cryptography.h>

#include <vector>

namespace zavori
{
namespace
{
juce::String firstLineOf(const juce::File& file)
{
    // These files are a line or two; a huge or unreadable one is not an identity.
    if (!file.existsAsFile() || file.getSize() > 4096)
        return {};
    return file.loadFileAsString().upToFirstOccurrenceOf("\n", false, false).trim();
}
} // namespace

juce::String SystemMachineIdentitySource::readMachineSerial() const
{
    for (auto* path : { "/etc/machine-id", "/var/lib/dbus/machine-id", "/sys/class/dmi/id/product_serial" })
    {
        const auto serial = firstLineOf(juce::File(path));
        if (serial.isNotEmpty())
            return serial;
    }
    return {};
}

juce::String SystemMachineIdentitySource::readCpuVendor() const
{
    return juce::SystemStats::getCpuVendor();
}

juce::String SystemMachineIdentitySource::readOperatingSystemName() const
{
    // "Linux" on this platform: the kernel version is not part of it, so a kernel update does
    // not lock the user out of the file.
    return juce::SystemStats::getOperatingSystemName();
}

juce::String SystemMachineIdentitySource::readHostName() const
{
    return juce::SystemStats::getComputerName();
}

MachineIdentity::MachineIdentity()
    : MachineIdentity(std::make_shared<SystemMachineIdentitySource>())
{
}

MachineIdentity::MachineIdentity(std::shared_ptr<const MachineIdentitySource> s, juce::String fallback)
    : source(std::move(s)), fallbackSerial(fallback.isNotEmpty() ? fallback : juce::String(defaultFallbackSerial))
{
    jassert(source != nullptr);
}

void MachineIdentity::setFallbackSerial(const juce::String& serial)
{
    fallbackSerial = serial.isNotEmpty() ? serial : juce::String(defaultFallbackSerial);
}

juce::String MachineIdentity::getMachineSerial() const
{
    const auto serial = source->readMachineSerial();
    return serial.isNotEmpty() ? serial : fallbackSerial;
}

juce::String MachineIdentity::getComputerName() const
{
    const auto host = source->readHostName();
    const int cut = host.lastIndexOfIgnoreCase(".local");
    return cut >= 0 ? host.substring(0, cut) : host;
}

juce::String MachineIdentity::keyOfIdentityText(const juce::String& identityText)
{
    // One byte per UTF-16 code unit, its low eight bits: a character outside the BMP gives
    // the low bytes of its two surrogates.
    std::vector<juce::uint8> bytes;
    const auto utf16 = identityText.toUTF16();
    for (auto* unit = utf16.getAddress(); *unit != 0; ++unit)
        bytes.push_back(static_cast<juce::uint8>(*unit & 0xff));
    return juce::MD5(bytes.data(), bytes.size()).toHexString();
}

juce::String MachineIdentity::getMachineKey(int variant) const
{
    juce::String first;
    switch (variant)
    {
        case 0: first = getMachineSerial(); break;
        case 1: first = getComputerName(); break;
        case 2: first = getComputerName().replace(" ", "-").replace("'", "-"); break;
        default:
            programLog.logPrintf("Err 1001");
            return {};
    }
    return keyOfIdentityText(first + source->readCpuVendor() + source->readOperatingSystemName());
}
} // namespace zavori
