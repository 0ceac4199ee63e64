#include "controller/CabinetSender.h"

#include "controller/CabinetConverter.h"
#include "controller/ImpulseFileReader.h"
#include "controller/UserImpulseImage.h"
#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"
#include "usb/FileTransferRequest.h"
#include "usb/USBThread.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitState.h"

#include <chrono>

namespace zavori
{
namespace
{
namespace S = PelkaParameter;
namespace D = ZTParameter;
constexpr int centredPan = 64;
constexpr int twoChannelValueCount = 2 * twoChannelStride;

/** A file the unit plays at once rather than keeps: a cabinet tried from the computer or the
    store, a user impulse played from the computer. */
bool isPlayedFile(const FileTransferTarget& file)
{
    return (file.type == cabinetFile
            && (file.bank == CabinetSender::computerCabinetBank || file.bank == CabinetSender::previewCabinetBank))
           || (file.type == userImpulseFile && file.bank == CabinetSender::userImpulsePlayBank);
}

} // namespace

CabinetSender::CabinetSender(Host& h, UnitState& state, ImpulseFileReader& reader)
    : host(h), unitState(state), impulseReader(reader)
{
    previewDownloadThread.addListener(this);
}

CabinetSender::~CabinetSender()
{
    stopTimer();
    previewDownloadThread.removeListener(this);
    previewDownloadThread.stopThread(5000);
}

//==================================================================================================
bool CabinetSender::isSingleChannel() const
{
    return UnitFamily::isSingleChannel(unitState.deviceType.load());
}

int CabinetSender::resolveChannel(int channel) const
{
    if (channel == -1)
        channel = unitState.currentChannel.load();
    return channel == 1 ? 1 : 0;
}

bool CabinetSender::waitForWriter(USBThread& writer, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (writer.isFileTransferPending())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        juce::Thread::sleep(1);
    }
    return true;
}

void CabinetSender::waitUntilSent(USBThread& writer, int code) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(shortWriterWaitMs);
    while (writer.isConnected() && writer.isMessagePending(code) && std::chrono::steady_clock::now() < end)
        juce::Thread::sleep(1);
}

bool CabinetSender::findEntryByFile(const juce::File& file, CabinetListEntry& entry)
{
    const auto path = file.getFullPathName();
    for (const auto& e : host.getInstalledCabinets())
        if (e.header != nullptr && e.dataFile.getFullPathName().equalsIgnoreCase(path))
        {
            entry = e;
            return true;
        }
    return false;
}

bool CabinetSender::findEntryByName(const juce::String& name, CabinetListEntry& entry)
{
    // By the list, never by a path made from the name: a name may hold "/" or "..".
    if (name.isEmpty())
        return false;
    for (const auto& e : host.getInstalledCabinets())
        if (e.header != nullptr && e.name.equalsIgnoreCase(name) && e.dataFile.existsAsFile())
        {
            entry = e;
            return true;
        }
    return false;
}

void CabinetSender::setChannelRow(USBThread& writer, int number, int channel, int value)
{
    writer.setParameter(number + twoChannelStride * channel, value);
}

//==================================================================================================
bool CabinetSender::sendAccountCabinet(const juce::File& file, int bank, int zone, const juce::String& name)
{
    return isSingleChannel() ? sendAccountCabinetSingle(file, bank, zone, name)
                             : sendAccountCabinetDual(file, bank, zone, name);
}

bool CabinetSender::canSendAccountCabinet(const juce::File& file)
{
    CabinetListEntry entry;
    juce::MemoryBlock image, converted;
    if (! file.existsAsFile() || ! findEntryByFile(file, entry) || ! CabinetConverter::loadCabinetFile(file, *entry.header, image))
        return false;
    return isSingleChannel() ? CabinetConverter::buildSingleChannelCabinet(image, converted)
                             : CabinetConverter::buildTwoChannelCabinet(image);
}

bool CabinetSender::canSendUserImpulse(const juce::File& file)
{
    juce::MemoryBlock image;
    return isSingleChannel() ? UserImpulseImage::buildSingleChannel(impulseReader, file, {}, image)
                             : UserImpulseImage::buildTwoChannel(impulseReader, file, {}, image);
}

bool CabinetSender::sendAccountCabinetSingle(const juce::File& file, int bank, int zone, const juce::String& name)
{
    auto* writer = host.getWriter();
    CabinetListEntry entry;
    if (writer == nullptr || ! file.existsAsFile() || ! findEntryByFile(file, entry))
        return false;

    // The caller's file is the one that exists; the entry (matched ignoring case) gives the header.
    juce::MemoryBlock image, converted;
    if (! CabinetConverter::loadCabinetFile(file, *entry.header, image)
        || ! CabinetConverter::buildSingleChannelCabinet(image, converted))
        return false;

    host.clearOperationDone();
    return writer->sendFile(cabinetFile, converted, bank, zone, name, -1);
}

bool CabinetSender::sendAccountCabinetDual(const juce::File& file, int bank, int zone, const juce::String& name)
{
    auto* writer = host.getWriter();
    if (writer == nullptr || ! file.existsAsFile() || ! waitForWriter(*writer, longWriterWaitMs))
        return false;

    CabinetListEntry entry;
    juce::MemoryBlock image;
    if (! findEntryByFile(file, entry) || ! CabinetConverter::loadCabinetFile(file, *entry.header, image)
        || ! CabinetConverter::buildTwoChannelCabinet(image))
        return false;

    host.clearOperationDone();
    writer->setProgress(0.0f);
    return writer->sendFile(cabinetFile, image, bank, zone, name, -1);
}

//==================================================================================================
bool CabinetSender::sendComputerCabinet(const juce::String& name, int channel)
{
    return isSingleChannel() ? sendComputerCabinetSingle(name) : sendComputerCabinetDual(name, channel);
}

bool CabinetSender::sendComputerCabinetSingle(const juce::String& name)
{
    auto* writer = host.getWriter();
    CabinetListEntry entry;
    if (writer == nullptr || ! findEntryByName(name, entry) || ! waitForWriter(*writer, shortWriterWaitMs))
        return false;

    juce::MemoryBlock image, selection;
    const int microphone = unitState.parameterValues[S::microphone].value.load();
    const int side = unitState.parameterValues[S::frontBack].value.load();
    if (! entry.dataFile.existsAsFile() || ! CabinetConverter::loadCabinetEntryData(entry, image)
        || ! CabinetConverter::buildSingleChannelSelection(image, selection, microphone, side))
        return false;

    host.clearOperationDone();
    if (! UnitFamily::hasPages(unitState.deviceType.load()))
        return false;
    return writer->sendFile(cabinetFile, selection, computerCabinetBank, 0, entry.name, -1);
}

bool CabinetSender::sendComputerCabinetDual(const juce::String& name, int channel)
{
    auto* writer = host.getWriter();
    if (writer == nullptr || ! waitForWriter(*writer, shortWriterWaitMs))
        return false;

    CabinetListEntry entry;
    if (! findEntryByName(name, entry))
        return false;

    channel = resolveChannel(channel);
    setChannelRow(*writer, D::simuMode, channel, cabinetSourceValue(ZTCabinetSource::computerCabinet));

    juce::MemoryBlock image, selection;
    const int microphone = unitState.parameterValues[(size_t) (D::microphone + twoChannelStride * channel)].value.load();
    const int side = unitState.parameterValues[(size_t) (D::frontBack + twoChannelStride * channel)].value.load();
    if (! CabinetConverter::loadCabinetEntryData(entry, image)
        || ! CabinetConverter::buildTwoChannelSelection(image, selection, microphone, side))
        return false;

    host.clearOperationDone();
    if (! UnitFamily::hasPages(unitState.deviceType.load()))
        return false;
    return writer->sendFile(cabinetFile, selection, computerCabinetBank, twoChannelComputerZone, entry.name, channel);
}

//==================================================================================================
bool CabinetSender::sendPreviewCabinet(int channel)
{
    const int record = previewRecordOf(channel);
    Held held;
    {
        // Only what the selected unit keeps: a cabinet tried on another unit never goes to it.
        const juce::ScopedLock guard(previewLock);
        held = heldForSelectedUnit(record);
    }
    if (held == nullptr)
        return false;
    bool queued = false;
    return isSingleChannel() ? sendPreviewCabinetSingle(*held, queued) : sendPreviewCabinetDual(*held, record, queued);
}

int CabinetSender::previewRecordOf(int channel) const
{
    return isSingleChannel() ? 0 : resolveChannel(channel);
}

CabinetSender::Held CabinetSender::heldForSelectedUnit(int record) const
{
    const auto found = unitPreviews.find(unitState.getUnitSerial());
    return found != unitPreviews.end() ? found->second.channels[(size_t) record] : nullptr;
}

CabinetSender::Held CabinetSender::heldNamed(const juce::String& name) const
{
    auto holds = [&name](const Held& held) { return held != nullptr && held->shown.name == name && ! held->data.isEmpty(); };
    if (name.isEmpty())
        return nullptr;
    if (holds(setAside))
        return setAside;
    for (const auto& unit : unitPreviews)
    {
        for (const auto& held : unit.second.channels)
            if (holds(held))
                return held;
        if (holds(unit.second.setAside))
            return unit.second.setAside;
    }
    return nullptr;
}

bool CabinetSender::sendPreviewCabinetSingle(const HeldPreview& held, bool& queued)
{
    auto* writer = host.getWriter();
    if (held.data.isEmpty() || held.shown.header == nullptr || writer == nullptr || ! waitForWriter(*writer, shortWriterWaitMs))
        return false;

    juce::MemoryBlock image, selection;
    const int microphone = unitState.parameterValues[S::microphone].value.load();
    const int side = unitState.parameterValues[S::frontBack].value.load();
    if (! CabinetConverter::appendCabinetImage(*held.shown.header, held.data.getData(), held.data.getSize(), image)
        || ! CabinetConverter::buildSingleChannelSelection(image, selection, microphone, side))
        return false;
    image.reset();

    programLog.logPrintf("preview = %s", held.shown.name);
    queued = queuePreviewIfWanted(*writer, selection, held.shown.name, 0);
    return true;
}

bool CabinetSender::sendPreviewCabinetDual(const HeldPreview& held, int record, bool& queued)
{
    auto* writer = host.getWriter();
    if (held.data.isEmpty() || held.shown.header == nullptr || writer == nullptr || ! waitForWriter(*writer, shortWriterWaitMs))
        return false;

    setChannelRow(*writer, D::simuMode, record, cabinetSourceValue(ZTCabinetSource::preview));

    juce::MemoryBlock image, selection;
    const int microphone = unitState.parameterValues[(size_t) (D::microphone + twoChannelStride * record)].value.load();
    const int side = unitState.parameterValues[(size_t) (D::frontBack + twoChannelStride * record)].value.load();
    if (! CabinetConverter::appendCabinetImage(*held.shown.header, held.data.getData(), held.data.getSize(), image)
        || ! CabinetConverter::buildTwoChannelSelection(image, selection, microphone, side))
        return false;
    image.reset();

    programLog.logPrintf("preview = %s", held.shown.name);
    queued = queuePreviewIfWanted(*writer, selection, held.shown.name, record);
    return true;
}

bool CabinetSender::queuePreviewIfWanted(USBThread& writer, const juce::MemoryBlock& image,
                                         const juce::String& name, int record)
{
    bool wanted = false;
    if (markettaMode.load())
    {
        wanted = getStoreSelectedCabinetName() == name;
    }
    else
    {
        // The channel's own cabinet: the other channel may play another.
        const auto current = host.getCurrentCabinet(record);
        wanted = current.name == name && current.location == locationOnline;
    }
    if (! wanted)
        return false;

    host.clearOperationDone();
    return writer.sendFile(cabinetFile, image, previewCabinetBank, 0, name, isSingleChannel() ? -1 : record);
}

bool CabinetSender::playHeld(Held held, int record)
{
    {
        const juce::ScopedLock guard(previewLock);
        unitPreviews[unitState.getUnitSerial()].channels[(size_t) record] = held;
    }
    bool queued = false;
    if (isSingleChannel())
        sendPreviewCabinetSingle(*held, queued);
    else
        sendPreviewCabinetDual(*held, record, queued);
    return queued;
}

//==================================================================================================
bool CabinetSender::sendUserImpulse(const juce::File& file, int bank, int zone, const juce::String& name, int channel)
{
    return isSingleChannel() ? sendUserImpulseSingle(file, bank, zone, name)
                             : sendUserImpulseDual(file, bank, zone, name, channel);
}

bool CabinetSender::sendUserImpulseSingle(const juce::File& file, int bank, int zone, const juce::String& name)
{
    auto* writer = host.getWriter();
    juce::MemoryBlock image;
    if (writer == nullptr || ! UserImpulseImage::buildSingleChannel(impulseReader, file, name, image))
        return false;
    return writer->sendFile(userImpulseFile, image, bank, zone, name, -1);
}

bool CabinetSender::sendUserImpulseDual(const juce::File& file, int bank, int zone, const juce::String& name, int channel)
{
    auto* writer = host.getWriter();
    juce::MemoryBlock image;
    if (writer == nullptr || ! UserImpulseImage::buildTwoChannel(impulseReader, file, name, image))
        return false;
    writer->setProgress(0.0f);
    return writer->sendFile(userImpulseFile, image, bank, zone, name, channel);
}

//==================================================================================================
std::array<CabinetSender::Microphone, 8> CabinetSender::readMicrophones(const CabinetHeader& header)
{
    std::array<Microphone, 8> microphones {};
    const auto* h = header.data();
    for (int j = 0; j < 8; ++j)
    {
        auto& m = microphones[(size_t) j];
        m.code = h[65 + j];
        const auto* text = reinterpret_cast<const char*>(h + 83 + 12 * j);
        size_t length = 0;
        while (length < 12 && text[length] != 0)
            ++length;
        m.name = juce::String::fromUTF8(text, (int) length);
        m.secondName = m.name;
        m.pictureIndex = std::min<int>(h[75 + j], 3);
    }
    return microphones;
}

bool CabinetSender::loadPreviewCabinet(const juce::String& name, int channel)
{
    if (name.isEmpty())
        return false;
    const int record = isSingleChannel() || channel != 1 ? 0 : 1;

    // The download's bytes are read once: the cabinet they hold is kept, and played again from
    // there, so that the largest preview is not held twice for the program's life. Only this
    // thread or the download's own writes the buffer, and not while a download runs.
    juce::MemoryBlock bytes;
    if (juce::Thread::getCurrentThread() == &previewDownloadThread || ! previewDownloadThread.isThreadRunning())
        bytes.swapWith(previewDownloadBuffer);

    Held held;
    if (! bytes.isEmpty())
    {
        CabinetListEntry entry;
        if (! host.decodePreviewCabinet(std::move(bytes), name, entry))
        {
            programLog.logPrintf("preview %s is not a cabinet", name);
            return false;
        }
        auto made = std::make_shared<HeldPreview>();
        made->data = std::move(entry.data);
        entry.data.reset();
        if (entry.header != nullptr)
            made->microphones = readMicrophones(*entry.header);
        made->shown = std::move(entry);
        held = std::move(made);
    }
    else
    {
        const juce::ScopedLock guard(previewLock);
        held = heldNamed(name);
    }
    if (held == nullptr)
    {
        programLog.logPrintf("preview %s is not a cabinet", name);
        return false;
    }
    playHeld(std::move(held), record);
    return true;
}

void CabinetSender::downloadFinished()
{
    // Only the controller's own preview downloads, from their own run, and only complete ones;
    // what a cut one left is of no use.
    if (juce::Thread::getCurrentThread() != &previewDownloadThread)
        return;
    if (previewDownloadThread.getStatus() != DownloadThread::complete)
    {
        previewDownloadBuffer.reset();
        return;
    }

    const auto itemName = previewDownloadThread.getItemName();
    bool wanted = false;
    if (markettaMode.load())
    {
        wanted = itemName == getStoreSelectedCabinetName();
    }
    else
    {
        // The tag is the channel the preview was asked for (-1: the current one).
        const auto current = host.getCurrentCabinet(previewDownloadThread.getTag());
        wanted = current.isCabinet && current.location == locationOnline && current.name == itemName;
    }
    // A reply that is no cabinet is kept for no unit: the next request asks for it again.
    if (wanted)
        loadPreviewCabinet(itemName, previewDownloadThread.getTag());
    // A preview no longer wanted is of no use: it would only hold its bytes until the next.
    previewDownloadBuffer.reset();
}

//==================================================================================================
void CabinetSender::setPreviewMode(bool on)
{
    previewMode.store(on);
    if (auto* writer = host.getWriter())
        writer->sendMessage({ UnitCommand::setPreviewMode, (std::uint8_t) (on ? 1 : 0) });
}

void CabinetSender::setMarkettaMode(bool enter)
{
    if (enter)
    {
        // The store tries its cabinets on the channel under edit (a single-channel unit's one),
        // also for a unit whose writer comes later.
        storeChannel = previewRecordOf(-1);
        // A unit lost in its store is given back what the store kept only while it plays this preset.
        presetBeforeStore = unitState.reportedPreset().value_or(OwedOnReturn::unknownPreset);
    }
    markettaMode.store(enter);
    auto* writer = host.getWriter();
    if (writer != nullptr && ! enter)
        leaveMarkettaMode(*writer); // [25, 0] goes in its own place there
    else
    {
        if (writer != nullptr)
            enterMarkettaMode(*writer);
        setPreviewMode(enter);
    }
}

void CabinetSender::leaveStoreAsUnitGoes()
{
    juce::String missing;
    if (markettaMode.load())
        leaveStoreWithin(unitGoesWaitMs, missing);
    endStoreMode();
}

void CabinetSender::leaveStoreAsUnitIsLost()
{
    if (markettaMode.load())
        keepLeftInStore();
    endStoreMode();
}

void CabinetSender::keepLeftInStore()
{
    const auto unit = unitState.getUnitSerial();
    if (unit.isEmpty() || savedValues.empty())
        return;
    owed().oweStoreLeave(unit, storeKept(), presetBeforeStore, unitState.linkReplacements.load());
    {
        // The cabinet the store set aside plays again from memory on the unit's return.
        const juce::ScopedLock guard(previewLock);
        unitPreviews[unit].setAside = setAside;
    }
    programLog.logPrintf("The unit %s was lost in its store: it leaves the store when it is back", unit);
    // Its link is opened again on its own, or it is selected again.
    if (! isTimerRunning())
        startTimer(owedCheckMs);
}

bool CabinetSender::settleLeftInStore()
{
    const auto unit = unitState.getUnitSerial();
    const auto lostOnLink = owed().storeLeaveLostOnLink(unit);
    if (! lostOnLink)
        return true;
    // Back on a link of its own: the one it was lost on may still read as open for a moment.
    // Its values of the store's state come first, so that what leaving gives back is what the
    // program holds of it after, not what a later report of them would overwrite.
    auto* writer = host.getWriter();
    const auto reported = unitState.reportedPreset();
    if (writer == nullptr || ! writer->isConnected() || unitState.linkReplacements.load() == *lostOnLink
        || ! unitState.isPlayingModeKnown() || ! reported)
        return false;
    Held setAsideForLeave;
    {
        const juce::ScopedLock guard(previewLock);
        setAsideForLeave = std::move(unitPreviews[unit].setAside);
        unitPreviews[unit].setAside.reset();
    }
    auto leave = owed().takeStoreLeave(unit, *reported);
    if (! leave)
    {
        // It plays another preset than before its store (turned to it while it was away): the
        // store's values and its cabinet would go over that preset's. It only leaves the store's
        // preview, as the program, whose store ended as the unit was lost, takes it to have.
        setPreviewMode(false);
        return true;
    }
    // The unit tells no preview mode, and the mode it reports as its link opens is the store's
    // state: it leaves the store as through the store button, so that it and its page agree.
    programLog.logPrintf("The unit %s is back after it was lost in its store: it leaves the store", unit);
    const bool arcade = leave->savedArcadeMode;
    storeKept() = std::move(*leave);
    {
        const juce::ScopedLock guard(previewLock);
        setAside = std::move(setAsideForLeave);
    }
    leaveMarkettaMode(*writer);
    endStoreMode();
    // Its page, which waited for this, is that of the mode it plays again.
    modeGivenBack = ModeGivenBack { unit, unitState.linkReplacements.load(), arcade };
    return true;
}

int CabinetSender::getStoreChannel() const
{
    return markettaMode.load() ? storeChannel : previewRecordOf(-1);
}

bool CabinetSender::isStoreLeaveOwed() const
{
    return owed().storeLeaveLostOnLink(unitState.getUnitSerial()).has_value();
}

std::optional<bool> CabinetSender::takeModeGivenBack()
{
    // Only on the link it came back on: a page chosen without it (its wait ran out) leaves it to
    // no later opening.
    if (! modeGivenBack || modeGivenBack->unit != unitState.getUnitSerial()
        || modeGivenBack->linkReplacements != unitState.linkReplacements.load())
        return std::nullopt;
    const bool arcade = modeGivenBack->arcade;
    modeGivenBack.reset();
    return arcade;
}

void CabinetSender::leaveStoreAsProgramEnds(int limitMs)
{
    if (markettaMode.load())
    {
        const auto unit = unitState.getUnitSerial();
        juce::String missing;
        if (leaveStoreWithin(juce::jmin(limitMs, unitGoesWaitMs), missing))
            programLog.logPrintf("The unit %s left its store as the program ended", unit);
        else
            programLog.logPrintf("The unit %s did not get %s back from its store before the program ended", unit, missing);
    }
    endStoreMode();
}

bool CabinetSender::leaveStoreWithin(int limitMs, juce::String& missing)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(juce::jmax(0, limitMs));
    const int channel = storeChannel;
    const auto cabinet = host.getCurrentCabinet(channel).name;
    auto* writer = host.getWriter();
    // The leave pauses for the unit, and its cabinet may wait for the writer's last transfer.
    if (writer == nullptr || ! writer->isConnected()
        || Clock::now() + std::chrono::milliseconds(storeModePauseMs + shortWriterWaitMs) > end)
    {
        missing = "its values and its cabinet " + cabinet;
        return false;
    }
    setMarkettaMode(false);

    // Taken once the writer has sent it all, and the cabinet is no longer on its way from the store.
    const auto downloading = [&] { return previewDownloadThread.isThreadRunning() && previewDownloadThread.getItemName() == cabinet; };
    const auto taken = [&] {
        while (writer->isConnected() && (downloading() || ! writer->waitUntilIdle(0)))
        {
            if (Clock::now() >= end)
                return false;
            juce::Thread::sleep(1);
        }
        return writer->isConnected();
    };
    if (! taken())
    {
        missing = "its values and its cabinet " + cabinet;
        return false;
    }
    // A cabinet the writer was still too busy to take back as the store closed goes now, while
    // the link is open.
    if (readyToPlay(channel) && takeOwed(channel))
        playCurrentCabinet(channel);
    if (isOwed(channel) || ! taken())
    {
        missing = "its cabinet " + cabinet;
        return false;
    }
    return true;
}

void CabinetSender::endStoreMode()
{
    markettaMode.store(false);
    previewMode.store(false);
    savedValues.clear();
    const juce::ScopedLock guard(previewLock);
    setAside.reset();
}

void CabinetSender::forgetUnit()
{
    const auto unit = unitState.getUnitSerial();
    if (unit.isNotEmpty())
    {
        // What was on its way for the unit to play does not reach it once its link is given up.
        if (auto* writer = host.getWriter())
            if (const auto file = writer->getPendingFileTarget(); file.has_value() && isPlayedFile(*file))
            {
                programLog.logPrintf("%s did not reach the unit %s whole: it goes again when the unit is selected again",
                                     file->name, unit);
                owe(unit, isSingleChannel() || file->channel != 1 ? 0 : 1);
            }
        if (previewDownloadThread.isThreadRunning() && ! markettaMode.load())
        {
            const int tag = previewDownloadThread.getTag();
            const auto current = host.getCurrentCabinet(tag);
            if (current.isCabinet && current.location == locationOnline && current.name == previewDownloadThread.getItemName())
            {
                programLog.logPrintf("%s was still on its way to the unit %s: it goes when the unit is selected again",
                                     current.name, unit);
                owe(unit, previewRecordOf(tag));
            }
        }
    }
    stopTimer();

    // A download under way was asked for the unit going: its end would play the cabinet on
    // whatever unit is selected by then. Stopped, the run tells no listener.
    if (previewDownloadThread.isThreadRunning())
        previewDownloadThread.stopThread(previewStopWaitMs);
    if (! previewDownloadThread.isThreadRunning())
        previewDownloadBuffer.reset();
}

void CabinetSender::unitSelected()
{
    owedWaitLogged = false;
    if ((isStoreLeaveOwed() || owesSelectedUnit()) && ! isTimerRunning())
        startTimer(owedCheckMs);
}

void CabinetSender::owe(const juce::String& unit, int record)
{
    owedWaitLogged = false;
    owed().oweCabinet(unit, record, unitState.reportedPreset().value_or(OwedOnReturn::unknownPreset));
    if (unit == unitState.getUnitSerial() && ! isTimerRunning())
        startTimer(owedCheckMs);
}

bool CabinetSender::takeOwed(int record)
{
    const auto reported = unitState.reportedPreset();
    return reported && owed().takeCabinet(unitState.getUnitSerial(), record, *reported);
}

OwedOnReturn& CabinetSender::owed() noexcept
{
    return unitState.owedOnReturn;
}

const OwedOnReturn& CabinetSender::owed() const noexcept
{
    return unitState.owedOnReturn;
}

bool CabinetSender::readyToPlay(int record)
{
    return isWriterFree() && unitState.reportedPreset().has_value() && hasToldMicrophoneAndSide(record);
}

bool CabinetSender::isWriterFree()
{
    auto* writer = host.getWriter();
    return ! markettaMode.load() && writer != nullptr && writer->isConnected() && ! writer->isFileTransferPending()
           && ! previewDownloadThread.isThreadRunning();
}

bool CabinetSender::hasToldMicrophoneAndSide(int record) const
{
    // Until it has, the table holds the writer's stand-ins (the first microphone, side 0): the
    // cabinet would go built for them.
    const bool single = isSingleChannel();
    return unitState.isParameterGiven(single ? S::microphone : D::microphone, record)
           && unitState.isParameterGiven(single ? S::frontBack : D::frontBack, record);
}

bool CabinetSender::isOwed(int record) const
{
    return owed().isCabinetOwed(unitState.getUnitSerial(), record);
}

bool CabinetSender::owesSelectedUnit() const
{
    return isOwed(0) || isOwed(1);
}

void CabinetSender::timerCallback()
{
    // A unit lost in its store leaves it before anything owed goes: its own cabinet goes with it.
    if (markettaMode.load() || ! settleLeftInStore())
        return;
    const int record = isOwed(0) ? 0 : isOwed(1) ? 1 : -1;
    if (record < 0)
    {
        stopTimer();
        return;
    }
    if (! isWriterFree())
        return;
    if (! hasToldMicrophoneAndSide(record))
    {
        if (! owedWaitLogged)
            programLog.logPrintf("%s waits for the unit %s to tell its microphone and side", host.getCurrentCabinet(record).name,
                                 unitState.getUnitSerial());
        owedWaitLogged = true;
        return;
    }
    // The preset it plays says whether it still takes the cabinet (OwedOnReturn).
    if (! unitState.reportedPreset() || ! takeOwed(record))
        return;
    const auto current = host.getCurrentCabinet(record);
    programLog.logPrintf("%s goes again to the unit %s", current.name, unitState.getUnitSerial());
    if (! playCurrentCabinet(record))
        programLog.logPrintf("%s could not go again to the unit %s", current.name, unitState.getUnitSerial());
}

bool CabinetSender::loadInstalledCabinet(const juce::String& name, juce::MemoryBlock& image)
{
    CabinetListEntry entry;
    return findEntryByName(name, entry) && CabinetConverter::loadCabinetFile(entry.dataFile, *entry.header, image);
}

void CabinetSender::enterMarkettaMode(USBThread& writer)
{
    // The stored values are kept as the table holds them and put back the same way: a trip
    // through the pages' percent conversions would not bring every value back.
    const DeviceType type = unitState.deviceType.load();
    const bool single = UnitFamily::isSingleChannel(type);
    const int count = single ? singleChannelValueCount : twoChannelValueCount;
    savedValues.assign((size_t) count, -1);
    // A row the unit has not told holds the writer's stand-in: there is nothing of the unit's
    // to give back (-1), and the leave leaves it alone.
    for (int row = 0; row < count; ++row)
        if (unitState.isRowGiven(row))
            savedValues[(size_t) row] = unitState.parameterValues[(size_t) row].value.load();
    savedDeviceType = type;
    savedArcadeMode = unitState.mbArcadeMode.load();
    {
        // The store plays its tries on the channel's preview: what the channel had is set aside
        // for the store's close.
        const juce::ScopedLock guard(previewLock);
        setAside = heldForSelectedUnit(storeChannel);
    }

    if (single)
    {
        writer.sendMessage({ UnitCommand::enterStoreMode });
        if (savedArcadeMode)
            writer.setParameter(S::arcadeMode, 0);
        // The unit gets its pause after [28] has gone out: a busy computer may run the writer
        // late, and the preview command queued last would then go out first (a pass sends
        // waiting messages in the order of their codes).
        waitUntilSent(writer, UnitCommand::enterStoreMode);
        juce::Thread::sleep(storeModePauseMs);
        writer.setParameter(S::simuMode, cabinetSourceValue(PelkaCabinetSource::preview));
        writer.setParameter(S::reverbOnOff, 0);
        writer.setParameter(S::eqOnOff, 0);
        writer.setParameter(S::simuOnOff, 1);
    }
    else
    {
        if (savedArcadeMode)
            writer.setParameter(D::arcadeMode, 0);
        juce::Thread::sleep(storeModePauseMs);
        // The player hears the store's tries alone: the other channel is muted.
        setChannelRow(writer, D::mute, 1 - storeChannel, 1);
        setChannelRow(writer, D::simuMode, storeChannel, cabinetSourceValue(ZTCabinetSource::store));
        setChannelRow(writer, D::fxOnOff, storeChannel, 0);
        setChannelRow(writer, D::pan, storeChannel, centredPan);
    }
}

void CabinetSender::leaveMarkettaMode(USBThread& writer)
{
    const DeviceType type = unitState.deviceType.load();
    const bool single = UnitFamily::isSingleChannel(type);

    if (savedArcadeMode)
        writer.setParameter(single ? S::arcadeMode : D::arcadeMode, 1);
    juce::Thread::sleep(storeModePauseMs);
    // The unit leaves its store state before the values come back: in that state it may take
    // them apart from the preset's. Queued after them, [25, 0] would follow them to the unit.
    setPreviewMode(false);

    // Values saved from another kind of unit (the unit was swapped meanwhile) do not fit this one.
    if (! savedValues.empty() && savedDeviceType == type)
    {
        // The table keeps store mode's values limited to the editor's range (a two-channel
        // unit's store source reads as the preview), so a saved value could look as if the unit
        // already held it and not be sent. The rows store mode set are sent back whatever the table says.
        std::vector<int> forced { S::simuMode, S::reverbOnOff, S::eqOnOff, S::simuOnOff };
        if (! single)
        {
            const int tried = twoChannelStride * storeChannel, muted = twoChannelStride * (1 - storeChannel);
            forced = { D::mute + muted, D::simuMode + tried, D::fxOnOff + tried, D::pan + tried };
        }
        for (int row : forced)
            unitState.parameterValues[(size_t) row].reset();

        for (int row = 0; row < (int) savedValues.size(); ++row)
            if (savedValues[(size_t) row] >= 0) // -1: the unit never reported the value
                writer.setParameter(row, savedValues[(size_t) row]);
    }
    savedValues.clear();

    // The store's tries took the channel's place on the unit: its own cabinet goes back onto it,
    // after the values (a cabinet of the unit comes back with them). The writer may still be busy
    // with the store's last try: the cabinet then goes once it is free.
    if (! playCurrentCabinet(storeChannel))
        owe(unitState.getUnitSerial(), storeChannel);
    const juce::ScopedLock guard(previewLock);
    setAside.reset();
}

bool CabinetSender::playCurrentCabinet(int record)
{
    const auto current = host.getCurrentCabinet(record);

    if (current.location == locationOnline && current.isCabinet)
    {
        Held held;
        juce::URL url;
        {
            const juce::ScopedLock guard(previewLock);
            held = heldNamed(current.name);
            url = storeAddress.getPreviewCabinetUrl(current.name);
        }
        if (held != nullptr)
            return playHeld(std::move(held), record);
        previewDownloadThread.setMemoryDownload(url, current.name, &previewDownloadBuffer, isSingleChannel() ? -1 : record);
        previewDownloadThread.start();
        return true;
    }
    if (current.location == locationComputer && current.isCabinet)
        return sendComputerCabinet(current.name, record);
    if (current.location == locationComputer)
        return sendUserImpulse(current.userPath, userImpulsePlayBank, 0, current.userPath.getFileNameWithoutExtension(), record);
    return true;
}

//==================================================================================================
void CabinetSender::setStoreSelectedCabinetName(const juce::String& name)
{
    const auto unit = unitState.getUnitSerial();
    const juce::ScopedLock guard(previewLock);
    unitPreviews[unit].storeChoice = name;
}

juce::String CabinetSender::getStoreSelectedCabinetName() const
{
    const juce::ScopedLock guard(previewLock);
    const auto found = unitPreviews.find(unitState.getUnitSerial());
    return found != unitPreviews.end() ? found->second.storeChoice : juce::String();
}

CabinetSender::ShownPreview CabinetSender::getPreview(int channel) const
{
    const int record = previewRecordOf(channel);
    const juce::ScopedLock guard(previewLock);
    ShownPreview shown;
    if (const auto held = heldForSelectedUnit(record))
    {
        shown.cabinet = held->shown;
        shown.microphones = held->microphones;
    }
    return shown;
}

void CabinetSender::setStoreAddress(const StoreAddress& address)
{
    const juce::ScopedLock guard(previewLock);
    storeAddress = address;
}
} // namespace zavori
