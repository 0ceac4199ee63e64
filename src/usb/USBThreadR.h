#pragma once

#include "usb/HidTransport.h"
#include "usb/ReaderState.h"
#include "usb/StartupListWatch.h"
#include "usb/UnitReportDecoder.h"
#include "usb/UnitState.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace zavori
{
class ParameterSink;

/** The reader, "USB Thread R": receives everything the selected unit sends, over a connection
    of its own next to the writer's, and decodes each report (UnitReportDecoder).

    Threads: the reader thread owns its connection and the decoder. It writes the UnitState
    and its ReaderState (atomic or locked), and queues requests through the writer sink, which
    returns at once. The controller writes enabled, stopRequested and exitRequested; everything
    else it reads. Nothing here waits without a time-out: a read waits at most 50 ms for the
    unit's next report while the start-up lists come (250 ms once they are in), and a report is
    decoded as soon as it comes. A report is applied only while the state still belongs to the
    link it came on (UnitState::whileLinkIsCurrent): once another unit is selected, this reader
    applies nothing more and leaves. A report the window waits for (UnitState::markProgress) is
    told to it once the unit has paused for 3 ms. When the answer to the start-up requests
    stops short (StartupListWatch), what is missing is asked for again. It opens only the unit
    that was selected when it was made: for a unit selected since, the controller makes a reader
    of its own, and this one leaves without opening it. */
class USBThreadR : public juce::Thread
{
public:
    using Clock = std::function<juce::int64()>;

    /** writer receives the requests the reader queues ([100, 100] on opening a two-channel
        unit, the start-up requests); it is called on the reader thread. */
    USBThreadR(UnitState& unitState, const HidTransport& transport, ParameterSink& writer, Clock clock = {});
    ~USBThreadR() override;

    ReaderState& getState() noexcept { return state; }
    const ReaderState& getState() const noexcept { return state; }

    bool isConnected() const noexcept { return connected.load(); }
    void setConnected(bool c) noexcept { connected.store(c); }
    void setProgress(float p) noexcept { state.setProgress(p); }
    double getProgress() const noexcept { return state.getProgress(); }
    juce::String getOpenedSerial() const;
    /** 35 or 67 values per block, set when a unit is opened. */
    int getParameterCount() const noexcept { return parameterCount.load(); }

    std::atomic<bool> enabled { false };       // the controller: a unit is selected
    std::atomic<bool> stopRequested { false }; // ends the open connection; the loop reconnects
    std::atomic<bool> exitRequested { false }; // ends the run loop

    /** While it returns true the loops end (the application is quitting). */
    void setQuittingCheck(std::function<bool()> check) { isQuitting = std::move(check); }
    /** While it returns false this reader has been replaced and leaves its connection. */
    void setCurrentReaderCheck(std::function<bool()> check) { isCurrentReader = std::move(check); }

    // --- The thread body in pieces: run() uses them, tests drive them step by step ----------

    /** Opens the selected unit; on success prepares the connection ([100, 100] on two-channel
        units, connected raised, the traffic time set). Null when it cannot be opened, and when
        it was selected after this reader was made (exitRequested is then raised). */
    std::unique_ptr<HidConnection> openSelectedUnit();

    /** Waits up to 50 ms (250 ms once the start-up lists are in) for one report and decodes it,
        telling the window when it changed something; when none came, asks again for a start-up
        list whose answer stopped short. False when the connection has ended:
        a read error, or two-channel silence in both directions for more than 5 s (both raise
        the unit's linkLost, and this reader stops and finishes). */
    bool pollOnce(HidConnection& connection);

    void run() override;

private:
    bool quitting() const { return isQuitting && isQuitting(); }
    void runConnection(HidConnection& connection);
    /** Raises the unit's linkLost while the state belongs to this connection's link; false,
        raising nothing, once another unit is selected. */
    bool raiseLinkLost();
    void giveUpLink();
    /** The state has forgotten the unit this connection was opened for. */
    void leaveDisownedLink();

    UnitState& unitState;
    const HidTransport& transport;
    ParameterSink& writer;
    Clock clock;
    ReaderState state;
    UnitReportDecoder decoder;
    StartupListWatch listWatch { unitState };

    std::atomic<bool> connected { false };
    std::atomic<bool> decodeStop { false };
    std::atomic<int> parameterCount { 35 };
    bool disconnectReported = false;
    const std::uint32_t madeForLink; // UnitState's link number when this reader was made: the only link it opens
    std::uint32_t openedLink = 0;    // UnitState's link number when this connection opened
    mutable std::mutex serialLock;
    juce::String openedSerial;
    std::function<bool()> isQuitting;
    std::function<bool()> isCurrentReader;

    JUCE_DECLARE_NON_COPYABLE(USBThreadR)
};
} // namespace zavori
