#pragma once

#include "emulator/EmulatedUnit.h"
#include "usb/HidTransport.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zavori
{
/** The emulated units as a HID backend: they are listed and opened like real ones (vendor
    0x0483, product 0x5710, manufacturer "Quorle Audio Engineering", the model's product text). */
class EmulatorBackend final : public HidBackend
{
public:
    /** Adds a unit; an empty serial gets the model's next default serial. */
    std::shared_ptr<EmulatedUnit> addUnit(UnitModel model, const juce::String& serial = {},
                                          const EmulatorSettings& settings = {});
    void removeUnit(const std::shared_ptr<EmulatedUnit>& unit);
    std::vector<std::shared_ptr<EmulatedUnit>> getUnits() const;

    juce::String getName() const override { return "emulator"; }
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidConnection> open(std::uint16_t vendorId, std::uint16_t productId,
                                        const juce::String& serial, HidOpenError& error) override;

private:
    mutable std::mutex lock;
    std::vector<std::shared_ptr<EmulatedUnit>> units;
};

/** One entry of ZAVORI_EMULATED_UNITS: "model" or "model:SERIAL" (8 hexadecimal digits). */
struct EmulatedUnitEntry
{
    UnitModel model;
    juce::String serial; // empty: a default one
};

/** Parses a comma-separated list such as "pelka, halvo:0A1B2C3D". Entries it cannot use are
    logged and left out. */
std::vector<EmulatedUnitEntry> parseEmulatedUnitList(const juce::String& list);

/** Adds the units of `list` to the transport as one emulator backend. Null when the list names
    none. */
std::shared_ptr<EmulatorBackend> registerEmulatedUnits(HidTransport& transport, const juce::String& list,
                                                       const EmulatorSettings& settings = {});

/** The same with the list from the environment variable ZAVORI_EMULATED_UNITS. */
std::shared_ptr<EmulatorBackend> registerEmulatedUnits(HidTransport& transport);
} // namespace zavori
