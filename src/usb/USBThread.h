#pragma once

#include "data/DeviceType.h"
#include "usb/FileTransferRequest.h"
#include "usb/HidTransport.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitState.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zavori
{
/** The writer, "USB Thread": the only thread that sends reports to the selected unit.

    Every other part of the program hands it requests, which return at once: a table of pending
    parameter values, a mailbox per command code, and single slots for a parameter block, a name,
    a serial-number write, a four-byte request, a reply report and a file transfer. A request or
    the unit's acknowledgement wakes the writer at once; it runs one pass over them and sends
    each as the reports HostReports lays out, and then a pass about every millisecond while
    requests wait or a transfer runs. With nothing to do it sleeps (a pass every 500 ms then
    notices a unit that went away). Messages and parameter values go out in the order they
    were asked for: the values waiting when a message is queued before it, those set after it
    after it. Messages queued with no value between them go out in the order of their codes.

    Threads: requests come from any thread and touch only the request state, under
    requestLock (held for copies, never during I/O). The writer thread owns the connection and
    the transfer's step state. The flags the reader and the controller write (the transfer
    handshake and the reply request in UnitState, enabled, stopRequested, exitRequested) are
    atomic. Once the UnitState has gone on to another unit (UnitState::belongsTo), the writer
    sends nothing more on the connection it has (but the rest of a file header it had begun, which
    a unit must never be left halfway through), writes nothing more into the state (a sent value,
    the reply request, the transfer's handshake: each under whileLinkIsOwn) and leaves, even when
    it comes back from a write after the controller has set it aside. It opens only the unit that
    was selected when it was made: for a unit selected since, the controller makes a writer of its
    own, and this one leaves without opening it. */
class USBThread : public juce::Thread, private juce::Thread::Listener
{
public:
    USBThread(UnitState& unitState, const HidTransport& transport);
    ~USBThread() override;

    // --- Requests ---------------------------------------------------------------------------

    /** Queues [1, index, value] unless the value table already holds that value as one the
        unit gave (UnitState::isRowGiven); stores the value in the table first. */
    void setParameter(int index, int value);
    /** The same whatever the table holds: a unit told the preset it plays loads it again. */
    void sendParameter(int index, int value);

    /** Queues a command message of 1..63 bytes whose byte 0 is its code. A newer message with
        the same code replaces one not yet sent, except that the two per-instance cabinet-name
        messages of a two-channel preset ([15, preset, instance, name], 61 bytes) have a mailbox
        per instance, so that both reach the unit. Queuing [9] lowers the reader's names-complete
        flag even while the writer is stopped. */
    void sendMessage(int length, const std::uint8_t* bytes);
    void sendMessage(std::initializer_list<std::uint8_t> bytes);
    /** Queues the messages as sendMessage does, all at once: one pass sends all of them (in the
        order of their codes) or none yet. */
    void sendMessageGroup(std::initializer_list<std::initializer_list<std::uint8_t>> messages);

    void erasePreset(int n) { sendMessage({ UnitCommand::erasePreset, static_cast<std::uint8_t>(n) }); }
    void eraseCabinet(int n, int m) { sendMessage({ UnitCommand::eraseCabinet, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(m) }); }

    /** Single-channel block of 35 values for `preset`, due at the next pass. */
    void sendParameterBlock(int preset, const int* values35);

    /** Two-channel blocks (67 values each) for both channels of `preset`: four reports, one per
        pass, A half 1, A half 2, B half 1, B half 2. */
    void sendParameterBlocks(int preset, const int* valuesA, const int* valuesB);

    /** The name in upper case as `count` characters (at most 32; 0 past its end). */
    void sendName(int preset, const juce::String& name, int count);
    /** A name queued with sendName has not gone out yet. A pass sends waiting messages before
        names: a command that must follow a name waits for this to turn false. */
    bool isNamePending() const;
    /** A message of that code queued with sendMessage has not gone out yet. A pass sends waiting
        messages in the order of their codes: a message that must follow one of a higher code
        waits for this to turn false. */
    bool isMessagePending(int code) const;

    void writeSerialNumber(const juce::String& serial);

    void confirmPresetWrite(int a, int b);
    void confirmPresetErase(int a, int b);
    void confirmCabinetErase(int a, int b, int c);

    /** Queues a file transfer. Refused (false) while stopped, while the previous transfer's
        report awaits the unit, or when the file is shorter than the header of its type. */
    bool sendFile(int type, const juce::MemoryBlock& data, int bank, int zone, const juce::String& name, int channel);
    bool sendFileData(int type, std::vector<std::uint8_t> data, int bank, int zone, const juce::String& name, int channel);

    /** Waits (at most timeoutMs) until every request queued so far has gone out and a file
        transfer has ended, or the link is down; true when nothing is left. For a caller that
        closes the link next. */
    bool waitUntilIdle(int timeoutMs) const;

    /** Clears every request. */
    void reset();

    // --- State ------------------------------------------------------------------------------

    bool isConnected() const noexcept { return connected.load(); }
    void setConnected(bool c) noexcept { connected.store(c); }

    /** Transfer progress 0..1; values outside are ignored. */
    void setProgress(float p) noexcept;
    double getProgress() const noexcept { return progress.load(); }

    /** A file transfer is queued or running (until the unit ends it). */
    bool isFileTransferPending() const noexcept { return unitState.transfer.fileTransferRequested.load(); }
    /** The file transfer queued or running, until the unit ends it; nothing when none. */
    std::optional<FileTransferTarget> getPendingFileTarget() const;

    std::atomic<bool> enabled { false };       // the controller: a unit is selected
    std::atomic<bool> stopRequested { false }; // ends the open connection; the loop reconnects
    std::atomic<bool> exitRequested { false }; // ends the run loop

    /** The writer waits for the reader's connection before it opens the unit. */
    void setReaderConnectedCheck(std::function<bool()> check) { readerConnected = std::move(check); }
    /** While it returns true the loops end and no pass runs (the application is quitting). */
    void setQuittingCheck(std::function<bool()> check) { isQuitting = std::move(check); }

    // --- The thread body in pieces: run() uses them, tests drive them pass by pass -----------

    /** Opens the selected unit and prepares a new connection: clears the requests and the
        transfer handshake, sets every value row and status to unknown and queues [1] (and
        [100, 100] before it on two-channel units). Null when the unit cannot be opened, and when
        it was selected after this writer was made (exitRequested is then raised). */
    std::unique_ptr<HidConnection> openSelectedUnit();

    /** One pass over the requests for the current device kind. Returns false when a report did
        not go out (stopRequested is then raised) or another unit was selected: a running
        transfer is then given up. */
    bool runPass(HidConnection& connection);

    void run() override;

private:
    /** Requests are put in turns: the values set since the last message, then the messages
        queued before the next value. A pass sends the turns in order, each one's values (in
        row order) before its messages (in code order). */
    using Turn = std::uint64_t;

    struct MessageSlot
    {
        int length = 0;
        Turn turn = 0;
        std::array<std::uint8_t, usbReportSize - 1> bytes {};
    };

    struct ValueTurn
    {
        Turn turn = 0;
        std::array<int, 256> values; // -1: nothing to send for that row
    };

    struct BlockRequest
    {
        bool due = false;
        bool channelBWaiting = false;
        int channel = 0; // the channel whose report goes next
        int half = 1;    // 1 or 2
        int presetA = 0, presetB = 0;
        std::array<int, twoChannelStride> valuesA {}, valuesB {};
    };

    bool quitting() const { return isQuitting && isQuitting(); }
    /** Stores the value in the table and marks it pending; with onlyWhenChanged, nothing when
        the table already holds it. */
    void queueParameter(int index, int value, bool onlyWhenChanged);
    /** Checks a message for sendMessage and lowers the names-complete flag for [9]; false when
        it is not to be queued. */
    bool acceptMessage(int length, const std::uint8_t* bytes);
    /** Puts an accepted message into its mailbox; requestLock held. */
    void storeMessageLocked(int length, const std::uint8_t* bytes);
    void wake();
    void exitSignalSent() override { wake(); }
    /** A request waits or a transfer is under way. */
    bool hasWork() const;
    bool send(HidConnection& connection, const UsbReport& report);
    /** Raises busy, then sends: for a file report the unit answers. Neither once another unit
        is selected. */
    bool sendAnswered(HidConnection& connection, const UsbReport& report);
    /** Writes the report on this link, whichever unit is selected now. */
    bool write(HidConnection& connection, const UsbReport& report);
    bool drainInput(HidConnection& connection);
    /** Runs change while the unit state belongs to the link this writer has open, holding off
        a change of unit until it has returned; false, with change not run, once another unit
        is selected. What the writer writes into the state (a value it sent, the reply request
        it takes, the transfer's handshake) is then the other unit's, and that unit's writer's. */
    template <typename Change>
    bool whileLinkIsOwn(Change&& change)
    {
        return unitState.whileLinkIsCurrent(openedLink, std::forward<Change>(change));
    }

    /** Sends the waiting values and messages in the order they were asked for. */
    bool sendValuesAndMessages(HidConnection&);
    bool sendValues(HidConnection&, const std::deque<ValueTurn>& turns, size_t which);
    bool sendMessageReport(HidConnection&, const UsbReport& report);
    /** A value for the row waits in a turn not yet taken by a pass; requestLock held. */
    bool valueWaitsLocked(int index) const;
    bool sendReply(HidConnection&);
    bool sendNameRequest(HidConnection&);
    bool sendBlockRequest(HidConnection&, bool twoChannel);
    bool sendSerialRequest(HidConnection&);
    bool sendFourByteRequest(HidConnection&);

    bool stepFileTransfer(HidConnection&, DeviceType deviceKind);
    bool sendFileHeader(HidConnection&, const FileTransferRequest&, DeviceType deviceKind);
    bool stepChunks(HidConnection&, const FileTransferRequest&, bool twoChannel);
    bool stepFirmwareChunks(HidConnection&, const FileTransferRequest&);
    bool burst(HidConnection&, const FileTransferRequest&);
    void pauseAfterEnd();
    void abandonTransfer();
    bool queueFile(FileTransferRequest request);

    void runConnection(HidConnection& connection);

    UnitState& unitState;
    const HidTransport& transport;

    mutable std::mutex requestLock;
    std::array<std::array<MessageSlot, 2>, 256> messageSlots {};
    bool messagesPending = false;
    /** The values waiting to go out, oldest turn first. A value set after a message goes after
        it: a channel switch asks the unit for its values, and a save stores what the unit
        holds; sent in any other order they bring back or keep the value from before. */
    std::deque<ValueTurn> pendingParameters;
    Turn currentTurn = 0;
    bool messageInCurrentTurn = false;
    struct { bool pending = false; int preset = 0; std::array<int, 32> characters {}; int count = 0; } nameRequest;
    BlockRequest blockRequest;
    int parameterCount = 35;
    struct { bool pending = false; juce::String serial; } serialRequest;
    struct { bool pending = false; int code = 0, a = 0, b = 0, c = 0; } fourByteRequest;
    std::shared_ptr<const FileTransferRequest> fileRequest;

    // The transfer's step state, writer thread only (reset() may lower headerPending).
    std::atomic<bool> headerPending { false };
    /** The next chunk to send (so the number sent so far), or -1 and -2 once every chunk went:
        the end is due, or sent. */
    int chunkIndex = 0;
    int lastChunk = 0;
    /** Of the transfer whose header went out (headerSentFor): how many chunks it has. */
    int chunkCount = 0;
    const FileTransferRequest* headerSentFor = nullptr;

    std::atomic<bool> connected { false };
    // Set while a pass runs: what it took off the queues is not yet out, so waitUntilIdle waits.
    std::atomic<bool> passUnderWay { false };
    std::atomic<double> progress { 0.0 };
    bool notFoundReported = false;
    // UnitState's link number when this writer was made: the only link it opens.
    const std::uint32_t madeForLink;
    // The open connection's unit and UnitState's link number then, writer thread only.
    juce::String openedSerial;
    std::uint32_t openedLink = 0;
    std::function<bool()> readerConnected;
    std::function<bool()> isQuitting;

    JUCE_DECLARE_NON_COPYABLE(USBThread)
};
} // namespace zavori
