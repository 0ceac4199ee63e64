#include "usb/USBThreadR.h"

#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "usb/ParameterSink.h"
#include "usb/UnitProtocol.h"
#include "usb/UsbReport.h"
#include "usb/UsbTrace.h"

namespace zavori
{
namespace
{
// A two-channel unit that sent nothing and received no file burst for this long is gone.
constexpr juce::int64 silenceLimitMs = 5000;
// How long a read waits for the unit's next report: how soon the reader sees a stop request
// and checks the silence when the unit has nothing to say; while the start-up lists are
// watched, how soon a stall is seen.
constexpr int readWaitMs = 50;
// The same once the start-up lists are in: a unit at rest says little (its meters a few times a
// second), and each empty wait is a wakeup for nothing.
constexpr int restReadWaitMs = 250;
// After a report the window waits for (UnitState::markProgress), how long the unit must say
// nothing before the window is told: the rest of a burst comes a report a frame.
constexpr int progressPauseMs = 3;
} // namespace

USBThreadR::USBThreadR(UnitState& s, const HidTransport& t, ParameterSink& w, Clock c)
    : juce::Thread("USB Thread R"),
      unitState(s),
      transport(t),
      writer(w),
      clock(c ? std::move(c) : Clock([] { return juce::Time::currentTimeMillis(); })),
      decoder(s, state, &w, {}, clock),
      madeForLink(s.identityToOpen().link)
{
}

USBThreadR::~USBThreadR()
{
    exitRequested.store(true);
    decodeStop.store(true);
    stopThread(5000);
}

juce::String USBThreadR::getOpenedSerial() const
{
    const std::lock_guard<std::mutex> guard(serialLock);
    return openedSerial;
}

std::unique_ptr<HidConnection> USBThreadR::openSelectedUnit()
{
    const auto identity = unitState.identityToOpen();
    if (identity.link != madeForLink)
    {
        // The controller makes this unit a reader of its own: opened here too, it would be
        // opened twice, and a page built over the first opening torn down by the second.
        usbTrace("Reader made before unit %s was selected: it leaves\n", identity.serial);
        exitRequested.store(true);
        return nullptr;
    }
    auto connection = transport.open(corvaneVendorId, corvaneProductId, identity.serial);
    if (connection == nullptr)
        return nullptr;

    // The unit may have changed while it opened: this connection is then none of the state's.
    const bool opened = unitState.whileLinkIsCurrent(identity.link, [&] {
        {
            const std::lock_guard<std::mutex> guard(serialLock);
            openedSerial = identity.serial;
        }
        openedLink = identity.link;
        disconnectReported = false;
        stopRequested.store(false);
        if (UnitFamily::isTwoChannel(identity.deviceType))
        {
            unitState.unitMode.store(UnitMode::firmwareLoader);
            parameterCount.store(twoChannelStride);
            writer.queueMessage({ UnitCommand::hostPresent, 100 });
        }
        else
            parameterCount.store(35);
        setConnected(true);
        // The writer opens the unit once this reader has it; it is waiting for the word.
        unitState.transfer.writerWakeUp.signal();
        unitState.lastTrafficTime.store(clock());
    });
    return opened ? std::move(connection) : nullptr;
}

bool USBThreadR::raiseLinkLost()
{
    // Of a link the state has left behind, the end is no news: another unit is being opened,
    // and a loss raised for it would tear that unit's new link down. Looked at and raised with
    // a change of unit held off, which cannot then come in between.
    return unitState.whileLinkIsCurrent(openedLink, [this] { unitState.linkLost.store(true); });
}

void USBThreadR::giveUpLink()
{
    stopRequested.store(true);
    exitRequested.store(true);
    enabled.store(false);
    if (raiseLinkLost())
        unitState.tellChange();
}

void USBThreadR::leaveDisownedLink()
{
    programLog.logPrintf("USB unit %s: another unit was selected; its reader leaves", getOpenedSerial());
    stopRequested.store(true);
    exitRequested.store(true);
    enabled.store(false);
}

bool USBThreadR::pollOnce(HidConnection& connection)
{
    UsbReport report {};
    const bool progressToTell = unitState.isProgressMarked();
    const int waitMs = progressToTell ? progressPauseMs : listWatch.isWatching() ? readWaitMs : restReadWaitMs;
    const auto result = connection.readReport(report, waitMs);
    if (result.status == HidReadResult::Status::report)
    {
        // The report is timed as it is taken, before its values are stored: whoever sees them
        // stored sees a time at least as late as the one the watch keeps.
        const auto arrived = clock();
        const bool applied = unitState.whileLinkIsCurrent(openedLink, [&] {
            if (decoder.decode(report.data(), static_cast<std::size_t>(result.length)) == UnitReportDecoder::Result::handled)
                listWatch.reportDecoded(report.data(), arrived);
        });
        if (! applied)
        {
            leaveDisownedLink();
            return false;
        }
        if (decoder.lastReportChangedState())
            unitState.tellChange();
        return true;
    }
    if (! unitState.belongsTo(openedLink))
    {
        leaveDisownedLink();
        return false;
    }
    if (result.status == HidReadResult::Status::none)
    {
        if (progressToTell)
            unitState.tellProgress();
        // Only with the queue empty: reports still waiting in it are no stall, however late
        // this thread comes to them.
        for (const auto& message : listWatch.overdueRequests(clock()))
            writer.sendMessage(message.data(), static_cast<int>(message.size()));
    }
    if (result.status == HidReadResult::Status::error)
    {
        usbTrace("queue getNextEvent result error\n");
        giveUpLink();
        return false;
    }

    if (UnitFamily::isTwoChannel(unitState.deviceType.load()))
    {
        const auto now = clock();
        if (now - state.lastEventTime.load() > silenceLimitMs
            && now - unitState.lastTrafficTime.load() >= silenceLimitMs)
        {
            programLog.logPrintf("USB unit %s silent for 5 s", getOpenedSerial());
            giveUpLink();
            return false;
        }
    }
    return true;
}

void USBThreadR::runConnection(HidConnection& connection)
{
    stopRequested.store(false);
    state.lastEventTime.store(clock());
    while (! exitRequested.load() && ! stopRequested.load())
    {
        if (decodeStop.load() || quitting() || threadShouldExit())
            return;
        if (isCurrentReader && ! isCurrentReader())
        {
            exitRequested.store(true);
            return;
        }
        if (! unitState.belongsTo(openedLink))
        {
            leaveDisownedLink();
            return;
        }
        const DeviceType type = unitState.deviceType.load();
        if (UnitFamily::hasPages(type))
        {
            if (! pollOnce(connection))
                return;
        }
        else
            wait(5);
    }
}

void USBThreadR::run()
{
    if (quitting() || threadShouldExit())
        return;
    exitRequested.store(false);
    decodeStop.store(false);

    while (! quitting() && ! exitRequested.load() && ! threadShouldExit() && ! decodeStop.load())
    {
        stopRequested.store(false);
        if (! enabled.load())
        {
            wait(10);
            continue;
        }
        if (unitState.getUnitSerial().isEmpty() || unitState.deviceType.load() == DeviceType::none)
        {
            wait(100);
            continue;
        }

        if (auto connection = openSelectedUnit())
        {
            try
            {
                runConnection(*connection);
            }
            catch (...)
            {
                programLog.logPrintf("USB reader stopped by an exception");
                raiseLinkLost();
                stopRequested.store(true);
                decodeStop.store(true);
                enabled.store(false);
            }
            setConnected(false);
        }
        else
        {
            usbTrace("Device not detected\n");
            setConnected(false);
            wait(100);
        }

        if (! isConnected() && ! disconnectReported && ! threadShouldExit())
        {
            setConnected(false);
            disconnectReported = true;
        }
        wait(100);
    }
}
} // namespace zavori
