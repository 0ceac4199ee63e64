/*
 * Keeps a device list in step with the connected units by mark and sweep. Each enumerated device
 * that passes the id, manufacturer and product checks either marks its existing entry, matched by
 * serial, as present or is appended already marked. Unmarked entries are then removed, and every
 * mark is cleared for the next pass. The USBList thread runs one such pass each time it starts,
 * unless its quitting check says otherwise.
 */
#include "usb/USBList.h"

#include "data/UnitFamily.h"

namespace zavori
{
bool isCorvaneManufacturer(const juce::String& manufacturer)
{
    return manufacturer == "Quorle" || manufacturer == "Quorle Audio Engineering";
}

void runEnumerationPass(const HidTransport& transport, DeviceList& list)
{
    list.setFoundCount(0);

    for (auto& device : transport.enumerate(corvaneVendorId, corvaneProductId))
    {
        if (device.vendorId != corvaneVendorId || device.productId != corvaneProductId)
            continue;
        if (! isCorvaneManufacturer(device.manufacturer))
            continue;
        const DeviceType kind = UnitFamily::deviceTypeForProduct(device.product);
        if (kind == DeviceType::none)
            continue;

        bool known = false;
        // A device whose serial is already listed only marks that entry, so a serial seen twice
        // never gives two entries.
        for (int i = 0; i < list.size() && ! known; ++i)
        {
            auto entry = list.getEntry(i);
            if (entry.serial == device.serial)
            {
                entry.presentMark = true;
                list.setEntry(i, entry);
                known = true;
            }
        }
        if (! known)
        {
            DeviceListEntry entry;
            entry.kind = kind;
            entry.serial = device.serial;
            // A device with an empty display name shows its serial instead.
            entry.displayName = device.displayName.isNotEmpty() ? device.displayName : device.serial;
            entry.presentMark = true;
            list.append(entry);
        }
        list.setFoundCount(list.size());
    }

    // Walking from the end means a removal never shifts an entry that has not been checked yet.
    for (int i = list.size(); --i >= 0;)
    {
        if (! list.getEntry(i).presentMark)
        {
            list.remove(i);
            list.setFoundCount(list.size());
        }
    }
    // Without this reset, an entry marked in this pass would count as present in the next one even
    // if its unit had gone.
    for (int i = 0; i < list.size(); ++i)
    {
        auto entry = list.getEntry(i);
        entry.presentMark = false;
        list.setEntry(i, entry);
    }
}

USBList::USBList(const HidTransport& t, DeviceList& l)
    : juce::Thread("USB List"), transport(t), list(l)
{
}

USBList::~USBList()
{
    stopThread(1000);
}

std::unique_ptr<USBList> USBList::create(const HidTransport& transport, DeviceList& list)
{
    return std::make_unique<USBList>(transport, list);
}

void USBList::run()
{
    // With no check set, every start runs a pass.
    if (isQuitting && isQuitting())
        return;
    runEnumerationPass(transport, list);
}
} // namespace zavori
