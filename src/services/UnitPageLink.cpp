/*
 * Forwards the unit pages' reads and requests to the selected unit's state and to whichever writer
 * and reader the presence holds at that moment. Every writer or reader call looks the thread up
 * again and checks it for null, so a call made between reopenings does nothing or answers false, 0
 * or 0.0. The detached link points at one lasting set of empty objects, so pages built over it
 * never hold dangling references.
 */
#include "services/UnitPageLink.h"

#include "controller/MainTraitement.h"

namespace zavori
{
UnitPageLink::UnitPageLink(UnitState& u, UnitPresence& p, ShellFlags& f, juce::File folder)
    : unit(u), presence(p), flags(f), firmwareFolder(std::move(folder))
{
}

UnitPageLink UnitPageLink::forController(MainTraitement& controller)
{
    return { controller.getUnitState(), controller.getUnitPresence(), controller.getShellFlags(),
             controller.getSettings().binariesFolder };
}

UnitPageLink UnitPageLink::detached()
{
    // Members start in the order declared, so the unit, transport and device list exist before the
    // presence that is built over them.
    struct Detached
    {
        UnitState unit;
        HidTransport transport;
        DeviceList devices;
        UnitPresence presence { unit, transport, devices };
        ShellFlags flags;
    };
    // Function-local static: every detached link shares these objects, and they outlive the call
    // that returns references to them.
    static Detached detached;
    return { detached.unit, detached.presence, detached.flags, {} };
}

void UnitPageLink::setSerialNumber(const juce::String& serial)
{
    // The old serial is compared before it is replaced; swapping these lines would leave a
    // name-less unit shown by its stale serial.
    if (unit.getUnitDisplayName() == unit.getUnitSerial())
        unit.setUnitDisplayName(serial);
    unit.setUnitSerial(serial);
}

bool UnitPageLink::isWriterConnected()
{
    auto* w = writer();
    return w != nullptr && w->isConnected();
}

bool UnitPageLink::isReaderConnected()
{
    auto* r = reader();
    return r != nullptr && r->isConnected();
}

bool UnitPageLink::canSend()
{
    auto* w = writer();
    // A writer that has been asked to stop counts as unable to send even while still connected.
    return w != nullptr && w->isConnected() && ! w->stopRequested.load() && isReaderConnected();
}

juce::int64 UnitPageLink::getFirstReportTime()
{
    auto* r = reader();
    return r != nullptr ? r->getState().firstReportTime.load() : 0;
}

void UnitPageLink::setParameter(int row, int value)
{
    if (auto* w = writer())
        w->setParameter(row, value);
}

void UnitPageLink::sendMessage(std::initializer_list<std::uint8_t> bytes)
{
    if (auto* w = writer())
        w->sendMessage(bytes);
}

bool UnitPageLink::sendFile(int type, std::vector<std::uint8_t> data, const juce::String& name)
{
    auto* w = writer();
    return w != nullptr && w->sendFileData(type, std::move(data), 0, 0, name, -1);
}

bool UnitPageLink::writeSerialNumber(const juce::String& serial)
{
    if (! canSend())
        return false;
    // canSend has just confirmed that a current writer exists.
    writer()->writeSerialNumber(serial);
    return true;
}

double UnitPageLink::getWriterProgress()
{
    auto* w = writer();
    return w != nullptr ? w->getProgress() : 0.0;
}

void UnitPageLink::setWriterProgress(float progress)
{
    if (auto* w = writer())
        w->setProgress(progress);
}

double UnitPageLink::getReaderProgress()
{
    auto* r = reader();
    return r != nullptr ? r->getState().getProgress() : 0.0;
}

void UnitPageLink::setReaderProgress(float progress)
{
    if (auto* r = reader())
        r->getState().setProgress(progress);
}

bool UnitPageLink::isFileTransferPending()
{
    return unit.transfer.fileTransferRequested.load();
}

bool UnitPageLink::isOperationDone()
{
    auto* r = reader();
    return r != nullptr && r->getState().operationDone.load();
}

void UnitPageLink::clearOperationDone()
{
    if (auto* r = reader())
        r->getState().operationDone.store(false);
}

void UnitPageLink::markActivity()
{
    unit.lastTrafficTime.store(juce::Time::currentTimeMillis());
}
} // namespace zavori
