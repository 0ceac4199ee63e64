#pragma once

#include "controller/ShellFlags.h"
#include "usb/DeviceList.h"
#include "usb/HidTransport.h"
#include "usb/USBList.h"
#include "usb/USBThread.h"
#include "usb/USBThreadR.h"
#include "usb/UnitState.h"
#include "usb/WriterSink.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zavori
{
/** Decides which unit the editor talks to and keeps the three USB threads in step with it.

    Timer 1 (every 1000 ms) looks for units while none is open and selects the first one found;
    timer 0 (every 500 ms) replaces the writer and the reader whenever the unit state's linkLost
    is raised, and at once at a tick that finds them without the unit 2 to 4 s after they last
    had it open; it watches two-channel units for silence. The enumeration, writer and reader
    threads are created here on first use and replaced here. A writer and a reader open only the
    unit selected when they were made: a unit selected by timer 1 (or the player) is opened by
    the pair timer 0 makes for it, never also by the pair before, which leaves it.

    Threads: the timers, the getters and the replacement run on the message thread. The
    reader and the writer reach each other only through this object: the writer asks whether the
    reader is connected and the reader queues requests through the writer sink; both go through
    a lock that the replacement takes only to swap a pointer. Whether the link is kept through the
    way out is atomic; the two threads read it with the quitting flag. Every wait is bounded. */
class UnitPresence : private juce::MultiTimer
{
public:
    using Clock = std::function<juce::int64()>;

    static constexpr int connectionTimer = 0; // every 500 ms
    static constexpr int arrivalTimer = 1;    // every 1000 ms

    /** clock gives the time in milliseconds that the presence rules compare (lastSeenTime,
        lastTrafficTime); the readers use it for their silence watchdog. */
    UnitPresence(UnitState& unitState, const HidTransport& transport, DeviceList& devices, Clock clock = {});
    ~UnitPresence() override;

    /** Starts timer 0, then timer 1, whose first tick comes at the message loop's first turn
        (and runs timer 0's at once when it selected a unit): a unit attached at start is
        selected and its threads are connecting then, not a full interval later. */
    void start();
    using juce::MultiTimer::isTimerRunning;
    using juce::MultiTimer::getTimerInterval;
    /** How long shutdown waits for each of the three threads to stop, and for all of them: the
        unit's release. */
    static constexpr int writerStopMs = 1000;
    static constexpr int readerStopMs = 5000;
    static constexpr int listStopMs = 1000;
    static constexpr int releaseLimitMs = writerStopMs + readerStopMs + listStopMs;

    /** Stops the timers and the three threads, each within its time above. A thread retired
        earlier, which did not stop within its own wait then, is given readerStopMs more. */
    void shutdown();

    /** The program has begun to leave with something still to go to the unit: until shutdown
        (or releaseKeptLink), quitting does not end the writer's and the reader's link, so that
        what is queued reaches the unit. Message thread. */
    void keepLinkWhileLeaving() { linkKept.store(true); }
    void releaseKeptLink() { linkKept.store(false); }
    bool isLinkKeptWhileLeaving() const noexcept { return linkKept.load(); }

    void setQuittingCheck(std::function<bool()> check) { isQuitting = std::move(check); }
    /** Forgets the selected unit; the controller's full reset (the unit state's part is the
        default). */
    void setResetDeviceState(std::function<void()> reset) { resetDeviceStateCallback = std::move(reset); }
    /** Told at every reconnection (listeners' deviceLost). */
    void setDeviceLostCallback(std::function<void()> callback) { deviceLostCallback = std::move(callback); }
    /** Called when a unit from the device list has been selected (the factory presets). */
    void setUnitSelectedCallback(std::function<void()> callback) { unitSelectedCallback = std::move(callback); }

    /** Other than normalStart while the command line chose the unit: the timers keep that identity. */
    std::atomic<int> startupMode { ShellFlags::normalStart };
    /** The last tick of timer 0 at which both threads had the unit open. */
    std::atomic<juce::int64> lastSeenTime { 0 };

    void timerCallback(int timerId) override;

    USBList* getUSBList();
    USBThread* getUSBThread(bool replace);
    USBThreadR* getUSBThreadR(bool replace);
    /** The writer and the reader as they are, creating none; null when there is none. */
    USBThread* getCurrentWriter();
    USBThreadR* getCurrentReader();
    /** Where the set operations and the reader's requests go: the current writer. */
    ParameterSink& getWriterSink() noexcept { return writerSink; }

    /** A serial a unit may carry: 8 hexadecimal digits ("FFFFFFFF" on a blank unit). */
    static bool isValidSerial(const juce::String& serial);

private:
    bool quitting() const { return isQuitting && isQuitting(); }
    /** The writer's and the reader's loops end: the program quits, and nothing is left to send. */
    bool linkEnds() const { return quitting() && ! linkKept.load(); }
    juce::int64 now() const { return clock(); }
    void arrivalTick();
    void connectionTick();
    void reconnect();
    void restartTimersTogether();
    void resetDeviceState();
    std::optional<DeviceListEntry> firstSelectableUnit() const;
    void selectUnit(const DeviceListEntry& entry);
    bool bothConnected();
    void retire(std::unique_ptr<juce::Thread> thread, int timeoutMs);
    void reapRetired();

    UnitState& unit;
    const HidTransport& transport;
    DeviceList& devices;
    Clock clock;
    std::function<bool()> isQuitting;
    std::function<void()> resetDeviceStateCallback, deviceLostCallback, unitSelectedCallback;
    bool firstLookDue = false; // timer 1's first tick since start() has not come
    std::atomic<bool> linkKept { false };

    std::mutex threadLock; // guards the three pointers against the USB threads' reads
    std::unique_ptr<USBList> list;
    std::unique_ptr<USBThread> writer;
    std::unique_ptr<USBThreadR> reader;
    std::atomic<USBThreadR*> currentReader { nullptr };
    WriterSink writerSink;
    std::vector<std::unique_ptr<juce::Thread>> retired;

    JUCE_DECLARE_NON_COPYABLE(UnitPresence)
};
} // namespace zavori
