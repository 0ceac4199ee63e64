#include "controller/UnitPresence.h"

#include "controller/ShellFlags.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
constexpr int connectionIntervalMs = 500;
constexpr int arrivalIntervalMs = 1000;
constexpr int firstLookMs = 1;                  // timer 1's first tick: the message loop's first turn
constexpr juce::int64 enumerateAfterMs = 4001;  // timer 1 looks for units this long after the last sight
constexpr juce::int64 graceMs = 2001;           // timer 0 leaves a missing unit alone this long
constexpr juce::int64 missingMs = 4000;         // then asks for reconnections until this
constexpr juce::int64 silenceMs = 5001;         // two-channel units: no traffic at all
constexpr juce::uint32 threadStartWaitMs = 1000;
constexpr juce::uint32 connectWaitMs = 2001;
constexpr juce::uint32 enumerationWaitMs = 5000;

// Waits on the message thread, sleeping 1 ms between checks, until done() or the time is up.
template <typename Done, typename Between>
bool waitUntil(juce::uint32 limitMs, Done done, Between between)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() - start >= limitMs)
            return false;
        juce::Thread::sleep(1);
        between();
    }
    return true;
}
} // namespace

UnitPresence::UnitPresence(UnitState& u, const HidTransport& t, DeviceList& d, Clock c)
    : unit(u), transport(t), devices(d), clock(c ? std::move(c) : Clock([] { return juce::Time::currentTimeMillis(); }))
{
    // The first tick of timer 1 already looks for units.
    lastSeenTime.store(now() - 5000);
    unit.lastTrafficTime.store(now());
}

UnitPresence::~UnitPresence()
{
    shutdown();
}

void UnitPresence::start()
{
    startTimer(connectionTimer, connectionIntervalMs);
    // The first look for units comes as soon as the message loop runs, so that an attached
    // unit's page waits for no full interval; nothing is opened before the loop runs.
    firstLookDue = true;
    startTimer(arrivalTimer, firstLookMs);
}

void UnitPresence::shutdown()
{
    linkKept.store(false);
    stopTimer(connectionTimer);
    stopTimer(arrivalTimer);
    writerSink.setWriter(nullptr);

    std::unique_ptr<USBThread> oldWriter;
    std::unique_ptr<USBThreadR> oldReader;
    std::unique_ptr<USBList> oldList;
    {
        const std::lock_guard<std::mutex> guard(threadLock);
        oldWriter = std::move(writer);
        oldReader = std::move(reader);
        oldList = std::move(list);
        currentReader.store(nullptr);
    }
    if (oldWriter != nullptr)
    {
        oldWriter->exitRequested.store(true);
        oldWriter->stopThread(writerStopMs);
    }
    if (oldReader != nullptr)
    {
        oldReader->exitRequested.store(true);
        oldReader->stopThread(readerStopMs);
    }
    if (oldList != nullptr)
        oldList->stopThread(listStopMs);
    for (auto& thread : retired)
        thread->stopThread(readerStopMs);
    retired.clear();
}

bool UnitPresence::isValidSerial(const juce::String& serial)
{
    return serial.length() == 8 && serial.containsOnly("0123456789abcdefABCDEF");
}

//==============================================================================
USBList* UnitPresence::getUSBList()
{
    const std::lock_guard<std::mutex> guard(threadLock);
    if (list == nullptr && ! quitting())
    {
        list = std::make_unique<USBList>(transport, devices);
        list->setQuittingCheck([this] { return quitting(); });
    }
    return list.get();
}

void UnitPresence::retire(std::unique_ptr<juce::Thread> thread, int timeoutMs)
{
    thread->signalThreadShouldExit();
    thread->notify();
    if (! thread->waitForThreadToExit(timeoutMs))
    {
        // Never block the message thread on a thread that is slow to leave: it is deleted once
        // it has.
        programLog.logPrintf("USB thread %s still running after %i ms", thread->getThreadName(), timeoutMs);
        retired.push_back(std::move(thread));
    }
}

void UnitPresence::reapRetired()
{
    retired.erase(std::remove_if(retired.begin(), retired.end(),
                                 [](const std::unique_ptr<juce::Thread>& t) { return ! t->isThreadRunning(); }),
                  retired.end());
}

USBThread* UnitPresence::getCurrentWriter()
{
    const std::lock_guard<std::mutex> guard(threadLock);
    return writer.get();
}

USBThreadR* UnitPresence::getCurrentReader()
{
    const std::lock_guard<std::mutex> guard(threadLock);
    return reader.get();
}

USBThread* UnitPresence::getUSBThread(bool replace)
{
    if (replace)
    {
        std::unique_ptr<USBThread> old;
        {
            const std::lock_guard<std::mutex> guard(threadLock);
            old = std::move(writer);
        }
        writerSink.setWriter(nullptr);
        if (old != nullptr)
        {
            old->exitRequested.store(true);
            retire(std::move(old), 1000);
        }
    }

    USBThread* current = nullptr;
    {
        const std::lock_guard<std::mutex> guard(threadLock);
        if (writer == nullptr)
        {
            writer = std::make_unique<USBThread>(unit, transport);
            writer->setQuittingCheck([this] { return linkEnds(); });
            writer->setReaderConnectedCheck([this] {
                const std::lock_guard<std::mutex> g(threadLock);
                return reader != nullptr && reader->isConnected();
            });
        }
        current = writer.get();
    }
    writerSink.setWriter(current);
    // Asked above the message thread, so that a busy desktop does not hold a gesture's report
    // back. JUCE 7 on Linux starts every thread at the normal priority whatever it is asked; the
    // writer lowers its own nice value to match (where the user has the right to, see
    // applyThreadNiceness), and its quick wake-up is what keeps a report within its frame.
    if (! quitting() && ! current->isThreadRunning())
        current->startThread(juce::Thread::Priority::high);
    return current;
}

USBThreadR* UnitPresence::getUSBThreadR(bool replace)
{
    if (replace)
    {
        std::unique_ptr<USBThreadR> old;
        {
            const std::lock_guard<std::mutex> guard(threadLock);
            old = std::move(reader);
            currentReader.store(nullptr);
        }
        if (old != nullptr)
        {
            old->exitRequested.store(true);
            retire(std::move(old), 1000);
        }
    }

    USBThreadR* current = nullptr;
    {
        const std::lock_guard<std::mutex> guard(threadLock);
        if (reader == nullptr)
        {
            reader = std::make_unique<USBThreadR>(unit, transport, writerSink, clock);
            auto* created = reader.get();
            created->setQuittingCheck([this] { return linkEnds(); });
            created->setCurrentReaderCheck([this, created] { return currentReader.load() == created; });
            currentReader.store(created);
        }
        current = reader.get();
    }
    if (! quitting() && ! current->isThreadRunning())
        current->startThread();
    return current;
}

//==============================================================================
void UnitPresence::resetDeviceState()
{
    if (resetDeviceStateCallback)
        resetDeviceStateCallback();
    else
        unit.resetDeviceState();
    unit.tellChange();
}

std::optional<DeviceListEntry> UnitPresence::firstSelectableUnit() const
{
    for (const auto& entry : devices.getEntries())
    {
        if (isValidSerial(entry.serial) && UnitFamily::hasPages(entry.kind))
            return entry;
        programLog.logPrintf("USB unit with serial %s and kind %i ignored", entry.serial.substring(0, 32), entry.kind);
    }
    return std::nullopt;
}

void UnitPresence::selectUnit(const DeviceListEntry& entry)
{
    unit.takeUnit(entry.serial, entry.kind, entry.displayName);
    unit.tellChange();
}

bool UnitPresence::bothConnected()
{
    const std::lock_guard<std::mutex> guard(threadLock);
    return writer != nullptr && reader != nullptr && writer->isConnected() && reader->isConnected();
}

void UnitPresence::timerCallback(int timerId)
{
    if (quitting())
    {
        stopTimer(connectionTimer);
        if (linkKept.load())
            return;
        const std::lock_guard<std::mutex> guard(threadLock);
        if (reader != nullptr)
            reader->stopRequested.store(true);
        if (writer != nullptr)
            writer->stopRequested.store(true);
        return;
    }
    reapRetired();
    if (timerId == arrivalTimer && firstLookDue)
    {
        firstLookDue = false;
        restartTimersTogether();
        arrivalTick();
        // A unit found by the first look is opened now too, not at timer 0's next tick.
        if (unit.linkLost.load())
            connectionTick();
    }
    else if (timerId == arrivalTimer)
        arrivalTick();
    else if (timerId == connectionTimer)
        connectionTick();
}

void UnitPresence::arrivalTick()
{
    if (unit.linkLost.load())
        return;

    if (bothConnected())
    {
        auto* enumeration = getUSBList();
        if (enumeration != nullptr && devices.getFoundCount() == 0 && ! enumeration->isThreadRunning())
            enumeration->startThread();
        return;
    }
    if (now() - lastSeenTime.load() < enumerateAfterMs)
        return;

    unit.reportSeen.store(false);
    auto* enumeration = getUSBList();
    if (enumeration == nullptr)
        return;
    if (! enumeration->isThreadRunning())
        enumeration->startThread();
    if (! waitUntil(enumerationWaitMs, [enumeration] { return ! enumeration->isThreadRunning(); }, [] {}))
    {
        programLog.logPrintf("USB enumeration still running after %i ms", static_cast<int>(enumerationWaitMs));
        return;
    }

    const auto entry = devices.getFoundCount() > 0 ? firstSelectableUnit() : std::nullopt;
    if (! entry.has_value() && startupMode.load() == ShellFlags::normalStart)
    {
        unit.deviceType.store(DeviceType::none);
        return;
    }

    resetDeviceState();
    unit.linkLost.store(true);
    if (startupMode.load() == ShellFlags::normalStart)
    {
        selectUnit(*entry);
        if (unitSelectedCallback)
            unitSelectedCallback();
    }
}

void UnitPresence::reconnect()
{
    unit.linkLost.store(false);
    unit.tellChange();
    if (deviceLostCallback)
        deviceLostCallback();

    if (unit.deviceType.load() != DeviceType::none)
    {
        unit.linkReplacements.fetch_add(1);
        unit.reportSeen.store(false);
        {
            const std::lock_guard<std::mutex> guard(threadLock);
            if (reader != nullptr)
            {
                reader->enabled.store(false);
                reader->setConnected(false);
                reader->stopRequested.store(true);
            }
            if (writer != nullptr)
            {
                writer->enabled.store(false);
                writer->setConnected(false);
                writer->stopRequested.store(true);
            }
        }
        getUSBThreadR(true);
        getUSBThread(true);
    }

    auto* newReader = getUSBThreadR(false);
    auto* newWriter = getUSBThread(false);
    const auto clearReportSeen = [this] { unit.reportSeen.store(false); };
    // Each new thread lowers its own stopRequested as its loop begins.
    waitUntil(threadStartWaitMs, [=] { return ! newReader->stopRequested.load() && ! newWriter->stopRequested.load(); },
              clearReportSeen);
    newReader->enabled.store(true);
    newWriter->enabled.store(true);

    stopTimer(connectionTimer);
    waitUntil(connectWaitMs, [=] { return newReader->isConnected() && newWriter->isConnected(); }, clearReportSeen);
    restartTimersTogether();
}

void UnitPresence::restartTimersTogether()
{
    // Started in one call, timer 1 ticks in the same pass of the framework's timers as every
    // second tick of timer 0: the program wakes twice a second for both, not three times.
    startTimer(connectionTimer, connectionIntervalMs);
    startTimer(arrivalTimer, arrivalIntervalMs);
}

void UnitPresence::connectionTick()
{
    if (unit.linkLost.load())
    {
        reconnect();
        return;
    }

    if (bothConnected())
    {
        lastSeenTime.store(now());
        if (UnitFamily::isTwoChannel(unit.deviceType.load()) && now() - unit.lastTrafficTime.load() >= silenceMs)
            unit.linkLost.store(true);
        return;
    }

    const auto sinceSeen = now() - lastSeenTime.load();
    if (sinceSeen > missingMs || sinceSeen < graceMs)
        return;

    unit.reportSeen.store(false);
    if (unit.getUnitSerial().isEmpty())
    {
        resetDeviceState();
        if (startupMode.load() == ShellFlags::normalStart)
            if (const auto entry = firstSelectableUnit())
                selectUnit(*entry);
    }
    // The threads are replaced in the tick that finds them without the unit, not at the next:
    // meanwhile they go on trying on their own, and a unit plugged back in would have the link
    // they had just opened torn down and opened again, its start-up read twice, and the page
    // built over the first one shown every value at the writer's opening zero until the second
    // came.
    reconnect();
}
} // namespace zavori
