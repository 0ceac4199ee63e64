#pragma once

#include "usb/FileTransferRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace zavori
{
/** Where the writer and the reader meet during a file transfer.

    The writer raises `busy` when a file report has gone out and waits for `maySend`; the reader
    feeds the unit's file statuses in through the operations below. It lives in UnitState, not in
    the writer, so a writer the controller replaces never leaves the reader holding a stale one.

    Reader side, per unit status (code 4, sub-code in byte 1):
    - 112 (file report taken):      acknowledge(nowMs)
    - 113 (transfer ended by unit): endedByUnit(clearRequest: true on single-channel units)
    - 13  (operation finished):     operationFinished()
    - 121 (hold the burst):         requestHold()
    and, for the two-channel rule on acknowledging 112, isFirmwareTransfer(). */
class TransferAcknowledgement
{
public:
    /** Status 112. Returns true when it released the writer (it was waiting). */
    bool acknowledge(juce::int64 nowMs) noexcept
    {
        lastAckTime.store(nowMs);
        bool wasBusy = true;
        if (! busy.compare_exchange_strong(wasBusy, false))
            return false;
        maySend.store(true);
        writerWakeUp.signal();
        return true;
    }

    /** Status 113. */
    void endedByUnit(bool clearRequest) noexcept
    {
        busy.store(false);
        maySend.store(false);
        transferStarted.store(false);
        if (clearRequest)
            fileTransferRequested.store(false);
    }

    /** Status 13: the unit finished the operation, the transfer included. */
    void operationFinished() noexcept
    {
        fileTransferRequested.store(false);
        busy.store(false);
        maySend.store(false);
        transferStarted.store(false);
    }

    /** Status 121: the two-channel burst stops before its next report. */
    void requestHold() noexcept { transferHold.store(true); }

    /** True while the current (or last) file is a two-channel firmware file (types 1 and 2). */
    bool isFirmwareTransfer() const noexcept
    {
        const int type = fileType.load();
        return type == firstFirmwareFile || type == secondFirmwareFile;
    }

    /** Every flag down: a new connection, or a transfer given up. */
    void clear() noexcept
    {
        busy.store(false);
        maySend.store(false);
        transferStarted.store(false);
        fileTransferRequested.store(false);
        transferHold.store(false);
    }

    std::atomic<bool> busy { false };                  // a file report awaits the unit's 112
    std::atomic<bool> maySend { false };               // the writer may take its next step
    std::atomic<bool> transferStarted { false };       // a new request awaits its header
    std::atomic<bool> fileTransferRequested { false }; // a transfer is pending until 13 or 113
    std::atomic<bool> transferHold { false };          // the unit asked the burst to pause
    std::atomic<int> fileType { 0 };
    std::atomic<juce::int64> lastAckTime { 0 };

    /** Wakes the writer, which sleeps while it has nothing to do: raised by every request to
        the writer, by an acknowledgement that releases it, by the reader when it has opened the
        unit and by the writer's exit signal. */
    juce::WaitableEvent writerWakeUp;
};
} // namespace zavori
