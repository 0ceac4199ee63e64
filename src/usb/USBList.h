#pragma once

#include "usb/DeviceList.h"
#include "usb/HidTransport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace zavori
{
/** True for the two manufacturer texts of the maker, compared exactly. */
bool isCorvaneManufacturer(const juce::String& manufacturer);

/** One enumeration pass: every device of every backend with the units' vendor and product,
    the maker's manufacturer text and a known product text is marked present in the list (or
    appended); entries no longer present are removed. */
void runEnumerationPass(const HidTransport& transport, DeviceList& list);

/** The enumeration thread, "USB List": each start runs one pass and ends. The controller keeps
    a shared one for its presence timer; the device menu makes a fresh one with create().

    Threads: the pass touches only the transport (its own locks) and the device list (its
    own lock). */
class USBList : public juce::Thread
{
public:
    USBList(const HidTransport& transport, DeviceList& list);
    ~USBList() override;

    static std::unique_ptr<USBList> create(const HidTransport& transport, DeviceList& list);

    /** While it returns true, passes do nothing (the application is quitting). */
    void setQuittingCheck(std::function<bool()> check) { isQuitting = std::move(check); }

    void run() override;

private:
    const HidTransport& transport;
    DeviceList& list;
    std::function<bool()> isQuitting;
};
} // namespace zavori
