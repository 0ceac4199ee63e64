#pragma once

#include "usb/UsbReport.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <vector>

namespace zavori
{
/** One HID device as a backend lists it. */
struct HidDeviceInfo
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    juce::String manufacturer; // string descriptor 1
    juce::String product;      // string descriptor 2
    juce::String serial;       // string descriptor 3
    juce::String displayName;  // string descriptor 4; empty where the backend cannot read it
    juce::String path;         // what the backend opens; unique within the backend
};

/** What one read gave. */
struct HidReadResult
{
    enum class Status { report, none, error };

    Status status = Status::none;
    int length = 0; // bytes of the report after the report ID was taken off (report only)
};

/** Why an open failed. */
enum class HidOpenError { none, notFound, permissionDenied, failed };

/** One open connection to a unit. Closing is destruction. A connection is used by one thread. */
class HidConnection
{
public:
    virtual ~HidConnection() = default;

    /** Sends one output report with report ID 2 and the 64 bytes given. Returns false when the
        report did not go out (the unit went away, or the write failed). */
    virtual bool writeReport(const UsbReport& report) = 0;

    /** Takes the next input report, waiting up to timeoutMs for one to come (0: not at all).
        The report ID is taken off; the rest of `report` past the returned length is zero. */
    virtual HidReadResult readReport(UsbReport& report, int timeoutMs) = 0;
    HidReadResult readReport(UsbReport& report) { return readReport(report, 0); }
};

/** A source of HID devices: the system's hidraw devices, or emulated units. */
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    virtual juce::String getName() const = 0;

    /** The devices with the vendor and product given, as they are now. */
    virtual std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;

    /** Opens the device with the vendor, product and serial given. Returns null with the reason
        in `error` when it cannot. */
    virtual std::unique_ptr<HidConnection> open(std::uint16_t vendorId, std::uint16_t productId,
                                                const juce::String& serial, HidOpenError& error) = 0;
};

/** The registry of backends the link looks through. The controller owns one and hands it to the
    enumeration, the writer and the reader; the emulator registers into it when asked
    (registerEmulatedUnits), never by itself. Safe to use from any thread. */
class HidTransport
{
public:
    HidTransport() = default;

    void addBackend(std::shared_ptr<HidBackend> backend);
    void removeBackend(const std::shared_ptr<HidBackend>& backend);

    /** Adds the backend for real units (hidraw through hidapi). */
    void addSystemBackends();

    /** Every device of every backend with the vendor and product given, backends in the order
        they were added. */
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) const;

    /** Opens the first device of any backend with this vendor, product and serial. When no
        backend can, `error` holds the most telling reason (permission before not found). */
    std::unique_ptr<HidConnection> open(std::uint16_t vendorId, std::uint16_t productId,
                                        const juce::String& serial, HidOpenError* error = nullptr) const;

private:
    std::vector<std::shared_ptr<HidBackend>> snapshot() const;

    mutable std::mutex lock;
    std::vector<std::shared_ptr<HidBackend>> backends;

    JUCE_DECLARE_NON_COPYABLE(HidTransport)
};
} // namespace zavori
