/*
 * Presents emulated units as a HID backend, so the transport lists and opens them like real
 * devices. addUnit and removeUnit change the unit list under a mutex, while enumerate and open
 * work on a copy taken by getUnits; a unit that is not present is neither listed nor openable.
 * open wraps a unit in a connection that attaches to it when built and detaches when destroyed,
 * turning reads and writes into calls on the unit. registerEmulatedUnits parses a comma-separated
 * list, taken from an argument or an environment variable, and adds one backend holding those
 * units to the transport.
 */
#include "emulator/EmulatorBackend.h"

#include "platform/LogWriter.h"

#include <cstdlib>

namespace zavori
{
namespace
{
class EmulatedConnection final : public HidConnection
{
public:
    // unit is declared before id, so it is set first and attach can be called through it.
    explicit EmulatedConnection(std::shared_ptr<EmulatedUnit> u) : unit(std::move(u)), id(unit->attach()) {}
    ~EmulatedConnection() override { unit->detach(id); }

    bool writeReport(const UsbReport& report) override { return unit->hostWrite(id, report); }

    HidReadResult readReport(UsbReport& report, int timeoutMs) override
    {
        // The report is zeroed first, so bytes past the n the unit filled read as zero. A negative
        // count is an error, zero means nothing came in time, and a positive count is the report's
        // length.
        report.fill(0);
        const int n = unit->hostRead(id, report, timeoutMs);
        if (n < 0)
            return { HidReadResult::Status::error, 0 };
        if (n == 0)
            return { HidReadResult::Status::none, 0 };
        return { HidReadResult::Status::report, n };
    }

private:
    std::shared_ptr<EmulatedUnit> unit;
    int id;
};
} // namespace

std::shared_ptr<EmulatedUnit> EmulatorBackend::addUnit(UnitModel model, const juce::String& serial,
                                                       const EmulatorSettings& settings)
{
    std::lock_guard<std::mutex> guard(lock);
    auto s = serial;
    if (s.isEmpty())
    {
        const auto& family = UnitFamily::get(model);
        // Default serials count up from the family's serialBase as 8 uppercase hex digits,
        // skipping any a unit already has: if the base is taken the next is base + 1. The lock
        // keeps two concurrent calls from choosing the same one.
        for (int n = 0; s.isEmpty(); ++n)
        {
            const auto candidate = juce::String::toHexString(family.serialBase + n).toUpperCase().paddedLeft('0', 8);
            bool taken = false;
            for (auto& u : units)
                taken = taken || u->getSerial() == candidate;
            if (! taken)
                s = candidate;
        }
    }
    auto unit = std::make_shared<EmulatedUnit>(model, s, settings);
    units.push_back(unit);
    return unit;
}

void EmulatorBackend::removeUnit(const std::shared_ptr<EmulatedUnit>& unit)
{
    std::lock_guard<std::mutex> guard(lock);
    // Every entry holding this same pointer is removed.
    units.erase(std::remove(units.begin(), units.end(), unit), units.end());
}

std::vector<std::shared_ptr<EmulatedUnit>> EmulatorBackend::getUnits() const
{
    std::lock_guard<std::mutex> guard(lock);
    // Returns a copy, so callers iterate without holding the lock.
    return units;
}

std::vector<HidDeviceInfo> EmulatorBackend::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> found;
    // Any other vendor or product gives an empty list.
    if (vendorId != corvaneVendorId || productId != corvaneProductId)
        return found;
    for (auto& u : getUnits())
    {
        if (! u->isPresent())
            continue;
        HidDeviceInfo info;
        info.vendorId = corvaneVendorId;
        info.productId = corvaneProductId;
        info.manufacturer = "Quorle Audio Engineering";
        info.product = u->getFamily().productText;
        info.serial = u->getSerial();
        info.displayName = u->getDisplayName();
        info.path = "emulated:" + info.serial;
        found.push_back(info);
    }
    return found;
}

std::unique_ptr<HidConnection> EmulatorBackend::open(std::uint16_t vendorId, std::uint16_t productId,
                                                     const juce::String& serial, HidOpenError& error)
{
    // The error stays notFound unless a present unit with this serial is found; an empty serial
    // never matches.
    error = HidOpenError::notFound;
    if (vendorId != corvaneVendorId || productId != corvaneProductId || serial.isEmpty())
        return nullptr;
    for (auto& u : getUnits())
    {
        if (u->isPresent() && u->getSerial() == serial)
        {
            error = HidOpenError::none;
            return std::make_unique<EmulatedConnection>(u);
        }
    }
    return nullptr;
}

std::vector<EmulatedUnitEntry> parseEmulatedUnitList(const juce::String& list)
{
    std::vector<EmulatedUnitEntry> entries;
    // The list is split on commas, trimmed and stripped of empty items; the text before a colon
    // names the model and the text after it, uppercased, is the serial. Without a colon the serial
    // is empty and a default is chosen later.
    auto items = juce::StringArray::fromTokens(list, ",", "");
    items.trim();
    items.removeEmptyStrings();
    for (auto& item : items)
    {
        const auto modelName = item.upToFirstOccurrenceOf(":", false, false);
        const auto serial = item.fromFirstOccurrenceOf(":", false, false).trim().toUpperCase();
        const auto* family = UnitFamily::fromName(modelName);
        if (family == nullptr)
        {
            programLog.logPrintf("ZAVORI_EMULATED_UNITS: unknown unit model \"%s\" (zt515, pelka, drx, halvo); left out",
                                 modelName);
            continue;
        }
        // A serial is checked only when one is given.
        if (serial.isNotEmpty() && (serial.length() != 8 || ! serial.containsOnly("0123456789ABCDEF")))
        {
            programLog.logPrintf("ZAVORI_EMULATED_UNITS: serial \"%s\" is not 8 hexadecimal digits; left out", serial);
            continue;
        }
        entries.push_back({ family->model, serial });
    }
    return entries;
}

std::shared_ptr<EmulatorBackend> registerEmulatedUnits(HidTransport& transport, const juce::String& list,
                                                       const EmulatorSettings& settings)
{
    const auto entries = parseEmulatedUnitList(list);
    // No backend is created or added when nothing usable was listed.
    if (entries.empty())
        return nullptr;
    auto backend = std::make_shared<EmulatorBackend>();
    for (auto& entry : entries)
    {
        auto unit = backend->addUnit(entry.model, entry.serial, settings);
        programLog.logPrintf("Emulated unit: %s %s", unit->getFamily().productText, unit->getSerial());
    }
    transport.addBackend(backend);
    return backend;
}

std::shared_ptr<EmulatorBackend> registerEmulatedUnits(HidTransport& transport)
{
    const char* list = std::getenv("ZAVORI_EMULATED_UNITS");
    // An unset variable counts as an empty list, so the result is null.
    return registerEmulatedUnits(transport, list != nullptr ? juce::String::fromUTF8(list) : juce::String());
}
} // namespace zavori
