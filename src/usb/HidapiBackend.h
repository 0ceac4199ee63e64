#pragma once

#include "usb/HidTransport.h"

#include <mutex>
#include <set>

namespace zavori
{
/** Real units through hidapi's hidraw backend.

    hidraw reads a device's strings from sysfs, which holds the manufacturer, product and serial
    but not string descriptor 4: every real unit is listed with an empty display name, and the
    device list then names it by its serial. A unit that is present but whose hidraw node the
    user may not open is reported once in the log with the udev rule that fixes it. */
class HidapiBackend final : public HidBackend
{
public:
    HidapiBackend();
    ~HidapiBackend() override;

    juce::String getName() const override { return "hidraw"; }
    std::vector<HidDeviceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override;
    std::unique_ptr<HidConnection> open(std::uint16_t vendorId, std::uint16_t productId,
                                        const juce::String& serial, HidOpenError& error) override;

    /** The log line for a unit that cannot be opened for lack of permission. */
    static juce::String permissionMessage(const juce::String& serial, const juce::String& path);

private:
    void reportPermissionOnce(const juce::String& serial, const juce::String& path);

    // hidapi keeps its last error in a global; enumeration and opening go one at a time.
    std::mutex apiLock;
    std::set<juce::String> permissionReported;
};
} // namespace zavori
