/*
 * Spreads enumeration and opening over the registered backends. The list is guarded by a mutex,
 * but enumerate and open work on a copy taken by snapshot. Backends are therefore called without
 * the lock held, and others may be added or removed meanwhile.
 */
#include "usb/HidTransport.h"

#include "usb/HidapiBackend.h"

#include <algorithm>

namespace zavori
{
void HidTransport::addBackend(std::shared_ptr<HidBackend> backend)
{
    if (backend == nullptr)
        return;
    std::lock_guard<std::mutex> guard(lock);
    // Adding the same shared pointer twice is ignored, so no backend is asked twice in one pass.
    if (std::find(backends.begin(), backends.end(), backend) == backends.end())
        backends.push_back(std::move(backend));
}

void HidTransport::removeBackend(const std::shared_ptr<HidBackend>& backend)
{
    std::lock_guard<std::mutex> guard(lock);
    backends.erase(std::remove(backends.begin(), backends.end(), backend), backends.end());
}

void HidTransport::addSystemBackends()
{
    addBackend(std::make_shared<HidapiBackend>());
}

std::vector<std::shared_ptr<HidBackend>> HidTransport::snapshot() const
{
    std::lock_guard<std::mutex> guard(lock);
    return backends;
}

std::vector<HidDeviceInfo> HidTransport::enumerate(std::uint16_t vendorId, std::uint16_t productId) const
{
    std::vector<HidDeviceInfo> all;
    for (auto& backend : snapshot())
    {
        auto found = backend->enumerate(vendorId, productId);
        // Results are joined in backend order, and entries are not merged across backends.
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

std::unique_ptr<HidConnection> HidTransport::open(std::uint16_t vendorId, std::uint16_t productId,
                                                  const juce::String& serial, HidOpenError* error) const
{
    auto worst = HidOpenError::notFound;
    for (auto& backend : snapshot())
    {
        auto reason = HidOpenError::none;
        if (auto connection = backend->open(vendorId, productId, serial, reason))
        {
            if (error != nullptr)
                *error = HidOpenError::none;
            return connection;
        }
        // permissionDenied always replaces the stored reason, while failed replaces only notFound.
        // Backends giving failed and then permissionDenied leave permissionDenied. With no
        // backends, or none that knows the serial, the reason stays notFound.
        if (reason == HidOpenError::permissionDenied
            || (reason == HidOpenError::failed && worst == HidOpenError::notFound))
            worst = reason;
    }
    if (error != nullptr)
        *error = worst;
    return nullptr;
}
} // namespace zavori
