/*
 * Adapts hidapi to the HidBackend interface. enumerate and open each call hid_enumerate under
 * apiLock, walk its linked list, and free it before returning. open picks list entries by serial
 * and opens them by path. HidapiConnection owns the hid_device and closes it when destroyed; it
 * adds the report ID on writes and strips it on reads. Nodes the user may not open are logged once
 * per path through reportPermissionOnce.
 */
#include "usb/HidapiBackend.h"

#include "platform/LogWriter.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace zavori
{
static juce::String fromWide(const wchar_t* text)
{
    return text != nullptr ? juce::String(text) : juce::String();
}

static bool lacksPermission(const juce::String& path)
{
    // errno is read only after access fails, and only EACCES counts as lacking permission, so a
    // node that is missing or vanished does not count.
    return ::access(path.toRawUTF8(), R_OK | W_OK) != 0 && errno == EACCES;
}

namespace
{
class HidapiConnection final : public HidConnection
{
public:
    explicit HidapiConnection(hid_device* d) : device(d) {}
    ~HidapiConnection() override { hid_close(device); }

    bool writeReport(const UsbReport& report) override
    {
        // The buffer has one extra leading byte for the report ID. The write succeeds only if
        // hid_write reports all usbReportSize + 1 bytes written.
        unsigned char buffer[usbReportSize + 1];
        buffer[0] = outputReportId;
        std::copy(report.begin(), report.end(), buffer + 1);
        return hid_write(device, buffer, sizeof(buffer)) == static_cast<int>(sizeof(buffer));
    }

    HidReadResult readReport(UsbReport& report, int timeoutMs) override
    {
        unsigned char buffer[usbReportSize + 1] = {};
        // A negative timeout is raised to 0, which polls without waiting.
        const int n = hid_read_timeout(device, buffer, sizeof(buffer), std::max(0, timeoutMs));
        // The report is cleared before the result is checked, so on error, on no data, and past
        // the returned length it holds zeros.
        report.fill(0);
        if (n < 0)
            return { HidReadResult::Status::error, 0 };
        if (n == 0)
            return { HidReadResult::Status::none, 0 };

        // The unit numbers its reports, so hidraw hands the report ID over as the first byte.
        const int offset = n > usbReportSize ? 1 : 0;
        const int length = n - offset;
        std::copy(buffer + offset, buffer + offset + length, report.begin());
        return { HidReadResult::Status::report, length };
    }

private:
    hid_device* device;
};
} // namespace

HidapiBackend::HidapiBackend()
{
    std::lock_guard<std::mutex> guard(apiLock);
    hid_init();
}

HidapiBackend::~HidapiBackend() = default; // hid_exit would pull the rug from other backends' handles

std::vector<HidDeviceInfo> HidapiBackend::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> found;
    std::lock_guard<std::mutex> guard(apiLock);
    auto* list = hid_enumerate(vendorId, productId);
    for (auto* d = list; d != nullptr; d = d->next)
    {
        HidDeviceInfo info;
        info.vendorId = d->vendor_id;
        info.productId = d->product_id;
        info.manufacturer = fromWide(d->manufacturer_string);
        info.product = fromWide(d->product_string);
        info.serial = fromWide(d->serial_number);
        // A null path becomes an empty string.
        info.path = juce::String::fromUTF8(d->path != nullptr ? d->path : "");

        // A unit with several HID interfaces is one unit.
        bool seen = false;
        // An entry with the same serial and product as one already found is dropped, so the first
        // interface's path is the one kept.
        for (auto& f : found)
            seen = seen || (f.serial == info.serial && f.product == info.product);
        if (! seen)
            found.push_back(info);

        // The permission check runs for every listed interface, merged ones included, so each node
        // the user cannot open gets its own report.
        if (lacksPermission(info.path))
            reportPermissionOnce(info.serial, info.path);
    }
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidConnection> HidapiBackend::open(std::uint16_t vendorId, std::uint16_t productId,
                                                   const juce::String& serial, HidOpenError& error)
{
    error = HidOpenError::notFound;
    // With an empty serial, open returns notFound without enumerating.
    if (serial.isEmpty())
        return nullptr;

    std::lock_guard<std::mutex> guard(apiLock);
    auto* list = hid_enumerate(vendorId, productId);
    std::unique_ptr<HidConnection> connection;
    // The loop stops at the first successful open, which leaves error as none. Otherwise error
    // keeps the outcome of the last entry with this serial, or notFound when none matched.
    for (auto* d = list; d != nullptr && connection == nullptr; d = d->next)
    {
        if (fromWide(d->serial_number) != serial || d->path == nullptr)
            continue;

        // Only entries whose serial matches reach here; a null path is skipped before
        // hid_open_path.
        if (auto* device = hid_open_path(d->path))
        {
            connection = std::make_unique<HidapiConnection>(device);
            error = HidOpenError::none;
        }
        else if (lacksPermission(d->path))
        {
            error = HidOpenError::permissionDenied;
            reportPermissionOnce(serial, d->path);
        }
        else
        {
            error = HidOpenError::failed;
        }
    }
    hid_free_enumeration(list);
    return connection;
}

juce::String HidapiBackend::permissionMessage(const juce::String& serial, const juce::String& path)
{
    return "The Corvane unit " + serial + " is connected, but this user may not open " + path
         + " (permission denied). Install the udev rule 70-corvane-units.rules from the packaging folder"
           " into /etc/udev/rules.d/ (scripts/setup.sh does it), then unplug the unit and plug it in again.";
}

void HidapiBackend::reportPermissionOnce(const juce::String& serial, const juce::String& path)
{
    // Called with apiLock held.
    if (permissionReported.insert(path).second)
        programLog.write(permissionMessage(serial, path));
}
} // namespace zavori
