#include "usb/USBThread.h"

#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "platform/ThreadNiceness.h"
#include "usb/HostReports.h"
#include "usb/TransferProgress.h"
#include "usb/UnitProtocol.h"
#include "usb/UsbTrace.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zavori
{
static juce::int64 nowMs()
{
    return juce::Time::currentTimeMillis();
}

// With nothing to send the writer still looks at its connection this often, so that it notices
// a unit that went away while it had nothing to say (the reader notices first, as a rule).
// Every request and the exit signal wake it before then.
static constexpr int idleWaitMs = 500;

// Far more turns of values and messages than a stalled pass lets pile up while a unit is open.
static constexpr size_t maxValueTurns = 256;

// Whether one of the turns [first, last) holds a value for the row.
template <typename TurnIterator>
static bool anyTurnHolds(TurnIterator first, TurnIterator last, int index)
{
    return std::any_of(first, last, [index](const auto& turn) { return turn.values[static_cast<size_t>(index)] != -1; });
}

USBThread::USBThread(UnitState& s, const HidTransport& t)
    : juce::Thread("USB Thread"), unitState(s), transport(t), madeForLink(s.identityToOpen().link)
{
    reset();
    addListener(this);
}

USBThread::~USBThread()
{
    exitRequested.store(true);
    stopThread(1000);
    removeListener(this);
}

// --- Requests -------------------------------------------------------------------------------

void USBThread::wake()
{
    unitState.transfer.writerWakeUp.signal();
}

void USBThread::setParameter(int index, int value)
{
    queueParameter(index, value, true);
}

void USBThread::sendParameter(int index, int value)
{
    queueParameter(index, value, false);
}

void USBThread::queueParameter(int index, int value, bool onlyWhenChanged)
{
    if (stopRequested.load() || index < 0 || index > 255)
        return;
    {
        // Under the lock together with the writer's write-back of a sent value (sendValues),
        // so that the write-back never lands between this table write and its pending flag.
        std::lock_guard<std::mutex> guard(requestLock);
        // Only a value the unit gave (or was sent) is one it holds: a row it has not told yet
        // holds the writer's stand-in, which says nothing of the unit, and the value goes.
        if (onlyWhenChanged && unitState.isRowGiven(index) && unitState.getParameterEntryAt(index).value == value)
            return;
        unitState.storeParameterValue(index, value);
        if (messageInCurrentTurn)
        {
            ++currentTurn;
            messageInCurrentTurn = false;
        }
        if (pendingParameters.empty() || pendingParameters.back().turn != currentTurn)
        {
            // Without a unit nothing drains the turns until the next connection clears them: the
            // two oldest become one rather than the queue growing without end.
            if (pendingParameters.size() >= maxValueTurns)
            {
                auto& merged = pendingParameters[1];
                for (size_t row = 0; row < merged.values.size(); ++row)
                    if (merged.values[row] == -1)
                        merged.values[row] = pendingParameters[0].values[row];
                pendingParameters.pop_front();
            }
            pendingParameters.push_back({ currentTurn, {} });
            pendingParameters.back().values.fill(-1);
        }
        pendingParameters.back().values[static_cast<size_t>(index)] = value;
    }
    wake();
}

bool USBThread::acceptMessage(int length, const std::uint8_t* bytes)
{
    if (bytes == nullptr || length < 1)
        return false;
    if (bytes[0] == UnitCommand::askPresetNames)
        unitState.namesComplete.store(false);
    if (stopRequested.load())
        return false;
    if (length > usbReportSize - 1)
    {
        programLog.logPrintf("USB message %i of %i bytes is longer than a report; not sent", bytes[0], length);
        return false;
    }
    return true;
}

void USBThread::storeMessageLocked(int length, const std::uint8_t* bytes)
{
    // The cabinet names of the two instances of a preset share a code; each gets its own mailbox
    // so that the second never replaces the first.
    const bool secondInstanceName = bytes[0] == UnitCommand::presetCabinetName && length == 61 && bytes[2] != 0;
    auto& slot = messageSlots[bytes[0]][secondInstanceName ? 1 : 0];
    slot.bytes.fill(0);
    std::copy(bytes, bytes + length, slot.bytes.begin());
    slot.length = length;
    // A message that replaces an unsent one takes the new one's place: the values set before
    // it go out before it.
    slot.turn = currentTurn;
    messageInCurrentTurn = true;
    messagesPending = true;
}

void USBThread::sendMessage(int length, const std::uint8_t* bytes)
{
    if (! acceptMessage(length, bytes))
        return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        storeMessageLocked(length, bytes);
    }
    wake();
}

void USBThread::sendMessageGroup(std::initializer_list<std::initializer_list<std::uint8_t>> messages)
{
    bool queued = false;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        for (const auto& m : messages)
        {
            const int length = static_cast<int>(m.size());
            if (acceptMessage(length, m.begin()))
            {
                storeMessageLocked(length, m.begin());
                queued = true;
            }
        }
    }
    if (queued)
        wake();
}

void USBThread::sendMessage(std::initializer_list<std::uint8_t> bytes)
{
    sendMessage(static_cast<int>(bytes.size()), bytes.begin());
}

void USBThread::sendParameterBlock(int preset, const int* values35)
{
    if (stopRequested.load() || values35 == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        blockRequest.presetA = preset;
        std::copy(values35, values35 + 35, blockRequest.valuesA.begin());
        blockRequest.channel = 0;
        blockRequest.half = 1;
        blockRequest.channelBWaiting = false;
        blockRequest.due = true;
    }
    wake();
}

void USBThread::sendParameterBlocks(int preset, const int* valuesA, const int* valuesB)
{
    if (stopRequested.load() || valuesA == nullptr || valuesB == nullptr)
        return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        blockRequest.channelBWaiting = false;
        blockRequest.presetA = preset;
        blockRequest.presetB = preset;
        std::copy(valuesA, valuesA + twoChannelStride, blockRequest.valuesA.begin());
        std::copy(valuesB, valuesB + twoChannelStride, blockRequest.valuesB.begin());
        blockRequest.channel = 0;
        blockRequest.half = 1;
        blockRequest.due = true;
        blockRequest.channelBWaiting = true;
    }
    wake();
}

void USBThread::sendName(int preset, const juce::String& name, int count)
{
    if (stopRequested.load())
        return;
    const auto upper = name.toUpperCase();
    count = juce::jlimit(0, 32, count);
    {
        std::lock_guard<std::mutex> guard(requestLock);
        nameRequest.preset = preset;
        for (int i = 0; i < 32; ++i)
            nameRequest.characters[static_cast<size_t>(i)] =
                i < count && i < upper.length() ? static_cast<int>(upper[i]) : 0;
        nameRequest.count = count;
        nameRequest.pending = true;
    }
    wake();
}

bool USBThread::isNamePending() const
{
    std::lock_guard<std::mutex> guard(requestLock);
    return nameRequest.pending;
}

bool USBThread::isMessagePending(int code) const
{
    if (code < 0 || code > 255)
        return false;
    std::lock_guard<std::mutex> guard(requestLock);
    const auto& lanes = messageSlots[static_cast<size_t>(code)];
    return lanes[0].length != 0 || lanes[1].length != 0;
}

void USBThread::writeSerialNumber(const juce::String& serial)
{
    if (stopRequested.load())
        return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        serialRequest.serial = serial;
        serialRequest.pending = true;
    }
    wake();
}

void USBThread::confirmPresetWrite(int a, int b)
{
    if (stopRequested.load())
        return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        fourByteRequest.code = UnitCommand::copyPreset;
        fourByteRequest.a = a;
        fourByteRequest.b = b;
        fourByteRequest.pending = true;
    }
    wake();
}

void USBThread::confirmPresetErase(int a, int b)
{
    if (stopRequested.load())
        return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        fourByteRequest.code = UnitCommand::movePreset;
        fourByteRequest.a = a;
        fourByteRequest.b = b;
        fourByteRequest.pending = true;
    }
    wake();
}

void USBThread::confirmCabinetErase(int a, int b, int c)
{
    if (stopRequested.load())
        return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        fourByteRequest.code = UnitCommand::moveCabinet;
        fourByteRequest.a = a;
        fourByteRequest.b = b;
        fourByteRequest.c = c;
        fourByteRequest.pending = true;
    }
    wake();
}

bool USBThread::sendFile(int type, const juce::MemoryBlock& data, int bank, int zone,
                         const juce::String& name, int channel)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data.getData());
    return sendFileData(type, std::vector<std::uint8_t>(bytes, bytes + data.getSize()), bank, zone, name, channel);
}

bool USBThread::sendFileData(int type, std::vector<std::uint8_t> data, int bank, int zone,
                             const juce::String& name, int channel)
{
    FileTransferRequest request;
    request.type = type;
    request.data = std::move(data);
    request.bank = bank;
    request.zone = zone == -1 ? 0 : zone;
    request.name = name;
    request.channel = channel;
    return queueFile(std::move(request));
}

bool USBThread::queueFile(FileTransferRequest request)
{
    auto& t = unitState.transfer;
    if (stopRequested.load() || t.busy.load())
        return false;

    const bool knownType = request.type == firstFirmwareFile || request.type == secondFirmwareFile
                        || request.type == singleChannelFirmware || request.type == cabinetFile
                        || request.type == userImpulseFile;
    if (! knownType)
    {
        programLog.logPrintf("File %s has the unknown transfer type %i; not sent", request.name, request.type);
        return false;
    }
    if (request.size() < request.headerSize())
    {
        programLog.logPrintf("File %s (%i bytes) is shorter than its %i-byte header; not sent",
                             request.name, request.size(), request.headerSize());
        return false;
    }

    t.fileTransferRequested.store(true);
    {
        std::lock_guard<std::mutex> guard(requestLock);
        t.fileType.store(request.type);
        fileRequest = std::make_shared<const FileTransferRequest>(std::move(request));
    }
    t.transferStarted.store(true);
    wake();
    return true;
}

void USBThread::reset()
{
    {
        std::lock_guard<std::mutex> guard(requestLock);
        for (auto& code : messageSlots)
            for (auto& slot : code)
                slot.length = 0;
        messagesPending = false;
        pendingParameters.clear();
        currentTurn = 0;
        messageInCurrentTurn = false;
        nameRequest = {};
        blockRequest = {};
        parameterCount = 35;
        serialRequest = {};
        fourByteRequest = {};
        fileRequest.reset();
    }
    unitState.transfer.clear();
    unitState.replyRequested.store(false);
    headerPending.store(false);
    connected.store(false);
}

void USBThread::setProgress(float p) noexcept
{
    if (p >= 0.0f && p <= 1.0f)
        progress.store(p);
}

// --- The pass -------------------------------------------------------------------------------

bool USBThread::send(HidConnection& connection, const UsbReport& report)
{
    // A pass under way when another unit is selected may already hold what was queued for that
    // unit: nothing more goes out on this link, and the connection loop then leaves.
    if (! unitState.belongsTo(openedLink))
        return false;
    return write(connection, report);
}

bool USBThread::write(HidConnection& connection, const UsbReport& report)
{
    if (connection.writeReport(report))
        return true;
    usbTrace("Device Set Report error: %x\n", -1);
    if (! stopRequested.exchange(true))
        programLog.logPrintf("USB: a report to the unit %s did not go out; reconnecting", openedSerial);
    return false;
}

bool USBThread::sendAnswered(HidConnection& connection, const UsbReport& report)
{
    // busy goes up just before the report the unit answers, never after it: an answer that
    // came back before busy was raised would be lost and the transfer would stall.
    if (! whileLinkIsOwn([this] { unitState.transfer.busy.store(true); }))
        return false;
    return send(connection, report);
}

bool USBThread::drainInput(HidConnection& connection)
{
    // Every open hidraw handle receives a copy of the unit's reports. The reader decodes them;
    // here they are only taken off, and a failed read is how the writer learns that the unit
    // went away while it had nothing to send.
    UsbReport discard;
    for (int i = 0; i < 64; ++i)
    {
        const auto result = connection.readReport(discard);
        if (result.status == HidReadResult::Status::none)
            return true;
        if (result.status == HidReadResult::Status::error)
        {
            if (! stopRequested.exchange(true))
                programLog.logPrintf("USB: the unit %s went away; reconnecting", openedSerial);
            return false;
        }
    }
    return true;
}

bool USBThread::runPass(HidConnection& connection)
{
    const DeviceType kind = unitState.deviceType.load();
    const bool twoChannel = UnitFamily::isTwoChannel(kind);
    if (! UnitFamily::hasPages(kind))
        return true;

    bool ok = drainInput(connection);
    if (ok)
    {
        // A failure in the first three steps ends that step only; from the fourth on it ends
        // the pass.
        ok = sendValuesAndMessages(connection);
        ok = sendReply(connection) && ok;
        if (ok)
        {
            ok = twoChannel ? (sendBlockRequest(connection, true) && sendNameRequest(connection))
                            : (sendNameRequest(connection) && sendBlockRequest(connection, false));
            ok = ok && sendSerialRequest(connection) && sendFourByteRequest(connection)
                 && stepFileTransfer(connection, kind);
        }
    }
    if (! ok)
        abandonTransfer();
    return ok;
}

bool USBThread::sendValuesAndMessages(HidConnection& connection)
{
    // Everything waiting is taken at once, so that a group queued together goes out together
    // and in the order of its codes; what is asked for meanwhile goes in the next pass.
    std::deque<ValueTurn> turns;
    std::vector<std::pair<Turn, UsbReport>> messages;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        turns.swap(pendingParameters);
        if (messagesPending)
        {
            messagesPending = false;
            for (auto& code : messageSlots)
                for (auto& slot : code)
                    if (slot.length != 0)
                    {
                        messages.emplace_back(slot.turn, HostReports::command(slot.bytes.data(), slot.length));
                        slot.length = 0;
                    }
        }
    }
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    auto message = messages.cbegin();
    for (size_t which = 0; which < turns.size(); ++which)
    {
        for (; message != messages.cend() && message->first < turns[which].turn; ++message)
            if (! sendMessageReport(connection, message->second))
                return false;
        if (! sendValues(connection, turns, which))
            return false;
    }
    for (; message != messages.cend(); ++message)
        if (! sendMessageReport(connection, message->second))
            return false;
    return true;
}

bool USBThread::sendMessageReport(HidConnection& connection, const UsbReport& report)
{
    if (UnitFamily::isTwoChannel(unitState.deviceType.load()))
        usbTrace("\nCommand %i %i %i\n", static_cast<std::int8_t>(report[0]),
                 static_cast<std::int8_t>(report[1]), static_cast<std::int8_t>(report[2]));
    return send(connection, report);
}

bool USBThread::valueWaitsLocked(int index) const
{
    return anyTurnHolds(pendingParameters.begin(), pendingParameters.end(), index);
}

bool USBThread::sendValues(HidConnection& connection, const std::deque<ValueTurn>& turns, size_t which)
{
    for (int index = 0; index < 256; ++index)
    {
        const int value = turns[which].values[static_cast<size_t>(index)];
        if (value == -1)
            continue;
        const auto report = HostReports::parameter(index, value);
        if (index == 7 || index == 74)
            usbTrace(index == 7 ? "\nPARAM_SIMUHP_MODE %i %i %i\n" : "\nPARAM_SIMUHP_MODE B %i %i %i\n",
                     static_cast<std::int8_t>(report[0]), static_cast<std::int8_t>(report[1]),
                     static_cast<std::int8_t>(report[2]));
        if (! send(connection, report))
            return false;
        // The table then holds what the unit got: the sent byte (a value above 255 went out as
        // its low 8 bits), unless a newer value waits, in a later turn of this pass or set
        // meanwhile: that one stays, or a gesture back to the sent value would read as unchanged
        // and never go out.
        // Once another unit is selected the table is that unit's: the byte stays out of it.
        if (index < 100)
        {
            const bool newerInThisPass = anyTurnHolds(turns.begin() + static_cast<std::ptrdiff_t>(which) + 1, turns.end(), index);
            whileLinkIsOwn([&] {
                std::lock_guard<std::mutex> guard(requestLock);
                if (! newerInThisPass && ! valueWaitsLocked(index))
                    unitState.storeParameterValue(index, report[2]);
            });
        }
    }
    return true;
}

bool USBThread::sendReply(HidConnection& connection)
{
    // Once another unit is selected, a reply asked for is that unit's, for its own writer.
    bool requested = false;
    whileLinkIsOwn([&] { requested = unitState.replyRequested.exchange(false); });
    return ! requested || send(connection, HostReports::reply());
}

bool USBThread::sendNameRequest(HidConnection& connection)
{
    UsbReport report;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        if (! nameRequest.pending)
            return true;
        nameRequest.pending = false;
        report = HostReports::name(nameRequest.preset, nameRequest.characters.data(), nameRequest.count);
    }
    return send(connection, report);
}

bool USBThread::sendBlockRequest(HidConnection& connection, bool twoChannel)
{
    UsbReport report;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        auto& b = blockRequest;
        if (! b.due)
            return true;
        if (! twoChannel)
        {
            report = HostReports::singleChannelBlock(b.presetA, b.valuesA.data());
            b.due = false;
        }
        else
        {
            const bool channelB = b.channel == 1;
            report = HostReports::twoChannelBlockHalf(channelB ? b.presetB : b.presetA, b.channel, b.half,
                                                      channelB ? b.valuesB.data() : b.valuesA.data());
            if (b.half == 1)
                b.half = 2;
            else if (b.channel == 0 && b.channelBWaiting)
            {
                b.channel = 1;
                b.half = 1;
                b.channelBWaiting = false;
            }
            else
                b.due = false;
        }
    }
    return send(connection, report);
}

bool USBThread::sendSerialRequest(HidConnection& connection)
{
    UsbReport report;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        if (! serialRequest.pending)
            return true;
        serialRequest.pending = false;
        report = HostReports::serialNumber(serialRequest.serial);
    }
    return send(connection, report);
}

bool USBThread::sendFourByteRequest(HidConnection& connection)
{
    UsbReport report;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        auto& f = fourByteRequest;
        if (! f.pending)
            return true;
        f.pending = false;
        report = HostReports::fourByte(f.code, f.a, f.b, f.c);
    }
    return send(connection, report);
}

// --- File transfer --------------------------------------------------------------------------

bool USBThread::stepFileTransfer(HidConnection& connection, DeviceType kind)
{
    auto& t = unitState.transfer;
    std::shared_ptr<const FileTransferRequest> request;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        request = fileRequest;
    }
    if (request == nullptr)
        return true;

    // What the handshake lets this pass do. It is the unit state's: once another unit is
    // selected it is that unit's writer's, and this one takes nothing of it.
    enum class Step { wait, ended, header, chunk };
    auto step = Step::wait;
    if (! whileLinkIsOwn([&] {
            if (! t.fileTransferRequested.load() && ! t.transferStarted.load())
            {
                step = Step::ended;
                return;
            }
            if (t.transferStarted.exchange(false))
            {
                headerPending.store(true);
                t.maySend.store(true);
            }
            bool mayStep = true;
            if (t.maySend.compare_exchange_strong(mayStep, false))
                step = headerPending.exchange(false) ? Step::header : Step::chunk;
        }))
        return false;

    switch (step)
    {
        case Step::wait:
            return true;
        case Step::ended:
        {
            // The unit ended the transfer: the data goes (a two-channel cabinet is over a
            // megabyte).
            std::lock_guard<std::mutex> guard(requestLock);
            if (fileRequest == request)
                fileRequest.reset();
            headerSentFor = nullptr;
            return true;
        }
        case Step::header:
            return sendFileHeader(connection, *request, kind);
        case Step::chunk:
            break;
    }

    const bool twoChannel = UnitFamily::isTwoChannel(kind);
    if (twoChannel && (request->type == firstFirmwareFile || request->type == secondFirmwareFile))
        return stepFirmwareChunks(connection, *request);
    return stepChunks(connection, *request, twoChannel);
}

bool USBThread::sendFileHeader(HidConnection& connection, const FileTransferRequest& request, DeviceType kind)
{
    const bool twoChannelFirmware = UnitFamily::isTwoChannel(kind)
        && (request.type == firstFirmwareFile || request.type == secondFirmwareFile);

    chunkIndex = 0;
    lastChunk = twoChannelFirmware ? request.size() / ReportSize::fileChunkBytes : request.lastChunk();
    const int rest = twoChannelFirmware ? request.size() - ReportSize::fileChunkBytes * lastChunk : request.lastChunkBytes();
    chunkCount = lastChunk + (rest > 0 ? 1 : 0);
    headerSentFor = &request;

    if (! twoChannelFirmware)
        usbTrace("miChannel: %i\ntype_bin: %i\nbank_bin: %i\nzone_bin: %i\n",
                 request.channel, request.type, request.bank, request.zone);

    const auto continuations = HostReports::fileHeaderContinuations(request, kind);
    const bool answeredAfterHeader = continuations.empty() || request.bank == 6;
    const auto sendStep = [&](const UsbReport& report, bool answered) {
        return answered ? sendAnswered(connection, report) : send(connection, report);
    };
    if (! sendStep(HostReports::fileHeader(request, kind), answeredAfterHeader))
        return false;
    // Once the header is out, its continuations follow it on this link even when another unit
    // was selected meanwhile: a unit left with part of a header would take the next transfer's
    // header for the rest of this one. The answer is awaited only while the state is this link's.
    for (size_t i = 0; i < continuations.size(); ++i)
    {
        if (! answeredAfterHeader && i + 1 == continuations.size())
            whileLinkIsOwn([this] { unitState.transfer.busy.store(true); });
        if (! write(connection, continuations[i]))
            return false;
    }
    return true;
}

bool USBThread::stepChunks(HidConnection& connection, const FileTransferRequest& request, bool twoChannel)
{
    auto& t = unitState.transfer;
    const int e = chunkIndex;
    const int n = lastChunk;
    const int r = request.lastChunkBytes();

    if (e < 0)
    {
        bool ok = true;
        if (! twoChannel || e == -1)
            ok = send(connection, HostReports::fileEnd());
        pauseAfterEnd();
        return ok;
    }

    if (e < n || (e == n && r > 0))
    {
        if (! sendAnswered(connection, HostReports::fileData(request, e)))
            return false;
        if (! twoChannel)
        {
            setProgress(static_cast<float>(e) / static_cast<float>(n + 1));
            chunkIndex = e < n ? e + 1 : -1;
            return true;
        }
        chunkIndex = e + 1;
        if (! whileLinkIsOwn([&t] { t.transferHold.store(false); }))
            return false;
        const bool ok = burst(connection, request);
        setProgress(static_cast<float>(chunkIndex) / static_cast<float>(n + 1));
        if (chunkIndex > n)
            chunkIndex = -1;
        return ok;
    }

    const bool ok = send(connection, HostReports::fileEnd());
    pauseAfterEnd();
    return ok;
}

bool USBThread::burst(HidConnection& connection, const FileTransferRequest& request)
{
    // Two-channel units take the rest of a cabinet or impulse back to back; the unit pauses the
    // burst with status 121 when it needs time.
    auto& t = unitState.transfer;
    const int n = lastChunk;
    const int r = request.lastChunkBytes();
    int e = chunkIndex;

    for (int i = 0; i < n && e >= 0; ++i)
    {
        // A burst that no hold breaks runs for seconds: the writer told to end leaves it between
        // two reports, within its stop wait, rather than being ended by force (which aborts the
        // program).
        if (exitRequested.load() || stopRequested.load() || threadShouldExit() || quitting())
        {
            chunkIndex = e;
            return false;
        }
        bool hold = false;
        if (! whileLinkIsOwn([&] {
                hold = t.transferHold.exchange(false);
                if (! hold)
                    unitState.lastTrafficTime.store(nowMs());
            }))
            return false;
        if (hold)
            break;

        if (e > n || (e == n && r == 0))
        {
            const bool ok = send(connection, HostReports::fileEnd());
            pauseAfterEnd();
            chunkIndex = -2;
            return ok;
        }

        if (! sendAnswered(connection, HostReports::fileData(request, e)))
        {
            chunkIndex = e;
            return false;
        }
        if (e == n)
        {
            bool ok = true;
            if (i + 1 < n)
            {
                ok = send(connection, HostReports::fileEnd());
                pauseAfterEnd();
            }
            chunkIndex = -1;
            return ok;
        }
        setProgress(static_cast<float>(e) / static_cast<float>(n + 1));
        ++e;
    }
    chunkIndex = e;
    return true;
}

bool USBThread::stepFirmwareChunks(HidConnection& connection, const FileTransferRequest& request)
{
    const int e = chunkIndex;
    const int n = lastChunk;
    const int r = request.size() - ReportSize::fileChunkBytes * n;
    bool ok = true;

    if (e < n || (e == n && r > 0))
    {
        ok = sendAnswered(connection, HostReports::fileData(request, e));
        // A file shorter than one chunk has n = 0: its only chunk is the whole of it.
        setProgress(static_cast<float>(progressFraction(e, n).value_or(1.0)));
    }
    else
    {
        // Nothing is left to send (also when the size is a multiple of 60: no acknowledgement
        // would come for an empty step, so the end report goes now).
        setProgress(1.0f);
        juce::Thread::sleep(5);
        ok = send(connection, HostReports::fileEnd());
        pauseAfterEnd();
    }
    chunkIndex = e + 1;
    return ok;
}

void USBThread::pauseAfterEnd()
{
    for (int i = 0; i < 100; ++i)
    {
        if (unitState.transfer.transferStarted.load() || stopRequested.load() || threadShouldExit())
            return;
        juce::Thread::sleep(1);
    }
}

std::optional<FileTransferTarget> USBThread::getPendingFileTarget() const
{
    std::lock_guard<std::mutex> guard(requestLock);
    if (fileRequest == nullptr || ! isFileTransferPending())
        return std::nullopt;
    return FileTransferTarget { fileRequest->type, fileRequest->bank, fileRequest->channel, fileRequest->name };
}

void USBThread::abandonTransfer()
{
    std::shared_ptr<const FileTransferRequest> request;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        request.swap(fileRequest);
    }
    // The handshake is left to another unit's writer once that unit is selected: the controller
    // may have set this writer aside in a write and started that one, whose transfer this is.
    bool stillRequested = true;
    whileLinkIsOwn([&] {
        stillRequested = unitState.transfer.fileTransferRequested.load();
        unitState.transfer.clear();
    });
    if (request != nullptr && stillRequested)
    {
        if (headerSentFor != request.get())
            programLog.logPrintf("USB: the transfer of %s stopped before it began: the connection to the unit ended",
                                 request->name);
        else if (chunkIndex < 0 || chunkIndex >= chunkCount)
            programLog.logPrintf("USB: the transfer of %s stopped once its %i chunks were all sent, before the unit "
                                 "confirmed its end: the connection to the unit ended",
                                 request->name, chunkCount);
        else
            programLog.logPrintf("USB: the transfer of %s stopped after %i of its %i chunks: the connection to the unit ended",
                                 request->name, chunkIndex, chunkCount);
    }
    headerSentFor = nullptr;
    headerPending.store(false);
}

// --- The thread -----------------------------------------------------------------------------

std::unique_ptr<HidConnection> USBThread::openSelectedUnit()
{
    const auto identity = unitState.identityToOpen();
    if (identity.link != madeForLink)
    {
        // The controller makes this unit a writer of its own: opened here too, it would be
        // opened twice, and its start-up answered twice.
        usbTrace("Writer made before unit %s was selected: it leaves\n", identity.serial);
        exitRequested.store(true);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(requestLock);
        pendingParameters.clear();
    }
    auto connection = transport.open(corvaneVendorId, corvaneProductId, identity.serial);
    if (connection == nullptr)
        return nullptr;

    // The unit may have changed while it opened: this connection is then none of the state's.
    const bool opened = unitState.whileLinkIsCurrent(identity.link, [&] {
        openedSerial = identity.serial;
        openedLink = identity.link;
        stopRequested.store(false);
        reset();
        unitState.presetNamesComplete.store(false);
        unitState.clearUnitPresetNames();
        for (int i = 0; i < 256; ++i)
        {
            unitState.storeParameterValue(i, UnitState::noValueYet);
            unitState.setStatusValue(i, -1);
        }

        if (UnitFamily::isTwoChannel(identity.deviceType))
        {
            {
                std::lock_guard<std::mutex> guard(requestLock);
                parameterCount = twoChannelStride;
            }
            sendMessage({ UnitCommand::hostPresent, 100 });
        }
        sendMessage({ UnitCommand::askIdentity });
        connected.store(true);
        notFoundReported = false;
    });
    return opened ? std::move(connection) : nullptr;
}

bool USBThread::waitUntilIdle(int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax(0, timeoutMs);
    while (isConnected() && (hasWork() || passUnderWay.load()))
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep(1);
    }
    return true;
}

bool USBThread::hasWork() const
{
    const auto& t = unitState.transfer;
    if (unitState.replyRequested.load() || t.fileTransferRequested.load() || t.transferStarted.load())
        return true;
    std::lock_guard<std::mutex> guard(requestLock);
    return messagesPending || ! pendingParameters.empty() || nameRequest.pending || blockRequest.due
        || serialRequest.pending || fourByteRequest.pending || fileRequest != nullptr;
}

void USBThread::runConnection(HidConnection& connection)
{
    stopRequested.store(false);
    whileLinkIsOwn([this] {
        unitState.transfer.busy.store(false);
        unitState.transfer.maySend.store(false);
    });

    while (! exitRequested.load() && ! stopRequested.load() && ! threadShouldExit() && ! quitting())
    {
        // Another unit was selected: what is still queued was meant for it, not for the unit
        // this connection has open.
        if (! unitState.belongsTo(openedLink))
        {
            exitRequested.store(true);
            break;
        }
        passUnderWay.store(true);
        runPass(connection);
        passUnderWay.store(false);
        // Every request, the acknowledgement that lets a transfer go on and the exit signal
        // wake the writer before its time is up.
        unitState.transfer.writerWakeUp.wait(hasWork() ? 1 : idleWaitMs);
    }
    // Said also when the controller asked first, as it does of a writer it set aside in a write
    // that ended after the switch: the pass it then finished wrote nothing into the state.
    if (! unitState.belongsTo(openedLink))
        programLog.logPrintf("USB unit %s: another unit was selected; its writer leaves", openedSerial);
    abandonTransfer();
}

void USBThread::run()
{
    if (quitting())
        return;
    exitRequested.store(false);
    // The priority it was started with, which JUCE itself does not apply on Linux.
    applyThreadNiceness(getPriority());
    // Woken by a gesture while every core is busy, it runs at once instead of after the slice of
    // the thread it finds there.
    requestShortTimeSlices(100);

    while (! exitRequested.load() && ! threadShouldExit() && ! quitting())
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
        if (readerConnected && ! readerConnected())
        {
            // The reader wakes the writer when it has opened the unit.
            unitState.transfer.writerWakeUp.wait(50);
            continue;
        }

        if (auto connection = openSelectedUnit())
        {
            runConnection(*connection);
            connected.store(false);
        }
        else
        {
            usbTrace("Device not detected S\n");
            connected.store(false);
            wait(100);
        }

        if (! connected.load() && ! notFoundReported && ! exitRequested.load())
            notFoundReported = true;
        wait(100);
    }
}
} // namespace zavori
