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

/** What the loaded-cabinet entry of a channel shows of a preview: no data, header or lists. */
void copyPresentation(const CabinetListEntry& from, CabinetListEntry& to)
{
    to.name = from.name;
    to.size = from.size;
    to.open = from.open;
    to.instrument = from.instrument;
    to.online = true;
    to.frontImage = from.frontImage;
    to.topImage = from.topImage;
    to.backImage = from.backImage;
    to.description = from.description;
    to.date = from.date;
    to.hauteur = from.hauteur;
    to.hauteurCm = from.hauteurCm;
    to.offsetY = from.offsetY;
    to.crdMicX = from.crdMicX;
    to.crdMicY = from.crdMicY;
    to.crdMicXBack = from.crdMicXBack;
    to.crdMicYBack = from.crdMicYBack;
}
} // namespace

CabinetSender::CabinetSender(Host& h, UnitState& state, ImpulseFileReader& reader)
    : host(h), unitState(state), impulseReader(reader)
{
    previewDownloadThread.addListener(this);
}

CabinetSender::~CabinetSender()
{
    previewDownloadThread.removeListener(this);
    previewDownloadThread.stopThread(5000);
}

//==================================================================================================
bool CabinetSender::isSingleChannel() const
{
    return UnitFamily::isSingleChannel(unitState.deviceType.load());
}

int CabinetSender::resolveChannel(int channel)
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
    {
        // Another unit never asked for it: the player chose it on the one it was loaded for.
        const juce::ScopedLock guard(previewLock);
        if (! isSelectedUnitsPreview())
            return false;
    }
    return isSingleChannel() ? sendPreviewCabinetSingle() : sendPreviewCabinetDual(channel);
}

bool CabinetSender::isSelectedUnitsPreview() const
{
    return previewUnit.isNotEmpty() && previewUnit == unitState.getUnitSerial();
}

bool CabinetSender::hasPreviewData() const
{
    const juce::ScopedLock guard(previewLock);
    return ! previewEntry.data.isEmpty();
}

bool CabinetSender::buildPreviewImage(juce::MemoryBlock& image, juce::String& name) const
{
    // Built from the entry in place: a copy of the entry would be one more of its data.
    const juce::ScopedLock guard(previewLock);
    name = previewEntry.name;
    return CabinetConverter::loadCabinetEntryDataFromMemory(previewEntry, image);
}

bool CabinetSender::sendPreviewCabinetSingle()
{
    auto* writer = host.getWriter();
    if (! hasPreviewData() || writer == nullptr || ! waitForWriter(*writer, shortWriterWaitMs))
        return false;

    juce::MemoryBlock image, selection;
    juce::String name;
    const int microphone = unitState.parameterValues[S::microphone].value.load();
    const int side = unitState.parameterValues[S::frontBack].value.load();
    if (! buildPreviewImage(image, name) || ! CabinetConverter::buildSingleChannelSelection(image, selection, microphone, side))
        return false;
    image.reset();

    programLog.logPrintf("preview = %s", name);
    queuePreviewIfWanted(*writer, selection, name, -1);
    return true;
}

bool CabinetSender::sendPreviewCabinetDual(int channel)
{
    auto* writer = host.getWriter();
    if (! hasPreviewData() || writer == nullptr || ! waitForWriter(*writer, shortWriterWaitMs))
        return false;

    channel = resolveChannel(channel);
    setChannelRow(*writer, D::simuMode, channel, cabinetSourceValue(ZTCabinetSource::preview));

    juce::MemoryBlock image, selection;
    juce::String name;
    const int microphone = unitState.parameterValues[(size_t) (D::microphone + twoChannelStride * channel)].value.load();
    const int side = unitState.parameterValues[(size_t) (D::frontBack + twoChannelStride * channel)].value.load();
    if (! buildPreviewImage(image, name) || ! CabinetConverter::buildTwoChannelSelection(image, selection, microphone, side))
        return false;
    image.reset();

    programLog.logPrintf("preview = %s", name);
    queuePreviewIfWanted(*writer, selection, name, channel);
    return true;
}

bool CabinetSender::queuePreviewIfWanted(USBThread& writer, const juce::MemoryBlock& image,
                                         const juce::String& name, int channel)
{
    bool wanted = false;
    if (markettaMode.load())
    {
        wanted = getStoreSelectedCabinetName() == name;
    }
    else
    {
        const auto current = host.getCurrentCabinet(-1);
        wanted = current.name == name && current.location == locationOnline;
    }
    if (! wanted)
        return false;

    host.clearOperationDone();
    return writer.sendFile(cabinetFile, image, previewCabinetBank, 0, name, channel);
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
    if (channel == -1)
        channel = 0;
    channel = channel == 1 ? 1 : 0;

    // The download's bytes are read once: the cabinet they hold is kept in the preview entry,
    // which plays it again, so that the largest preview is not held twice for the program's life.
    // Only this thread or the download's own writes the buffer, and not while a download runs.
    juce::MemoryBlock bytes;
    if (juce::Thread::getCurrentThread() == &previewDownloadThread || ! previewDownloadThread.isThreadRunning())
        bytes.swapWith(previewDownloadBuffer);

    if (! bytes.isEmpty())
    {
        CabinetListEntry entry;
        if (! host.decodePreviewCabinet(std::move(bytes), name, entry))
        {
            programLog.logPrintf("preview %s is not a cabinet", name);
            return false;
        }
        const juce::ScopedLock guard(previewLock);
        previewEntry = std::move(entry);
    }
    else if (! holdsPreviewOf(name))
    {
        programLog.logPrintf("preview %s is not a cabinet", name);
        return false;
    }

    std::array<Microphone, 8> microphones {};
    {
        const juce::ScopedLock guard(previewLock);
        previewUnit = unitState.getUnitSerial();
        copyPresentation(previewEntry, loadedCabinets[channel]);
        if (previewEntry.header != nullptr)
            microphones = readMicrophones(*previewEntry.header);
    }

    sendPreviewCabinet(channel);

    const juce::ScopedLock guard(previewLock);
    previewMicrophones = microphones;
    return true;
}

bool CabinetSender::holdsPreviewOf(const juce::String& name) const
{
    const juce::ScopedLock guard(previewLock);
    return name.isNotEmpty() && previewEntry.name == name && ! previewEntry.data.isEmpty();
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
    // The name stands for a cabinet the unit has: a reply that is no cabinet is asked for again
    // at the next request instead of being taken for the one already played.
    if (wanted && loadPreviewCabinet(itemName, previewDownloadThread.getTag()))
    {
        const juce::ScopedLock guard(previewLock);
        lastPreviewName = itemName;
    }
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
    auto* writer = host.getWriter();
    if (markettaMode.load() && writer != nullptr && writer->isConnected())
    {
        setMarkettaMode(false);
        writer->waitUntilIdle(unitGoesWaitMs);
    }
    markettaMode.store(false);
    previewMode.store(false);
    savedValues.clear();
}

void CabinetSender::forgetUnit()
{
    // A download under way was asked for the unit going: its end would play the cabinet on
    // whatever unit is selected by then. Stopped, the run tells no listener.
    if (previewDownloadThread.isThreadRunning())
        previewDownloadThread.stopThread(previewStopWaitMs);
    if (! previewDownloadThread.isThreadRunning())
        previewDownloadBuffer.reset();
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
    for (int row = 0; row < count; ++row)
        savedValues[(size_t) row] = unitState.parameterValues[(size_t) row].value.load();
    savedDeviceType = type;
    savedArcadeMode = unitState.mbArcadeMode.load();

    if (single)
    {
        writer.sendMessage({ UnitCommand::enterStoreMode });
        if (savedArcadeMode)
            writer.setParameter(S::arcadeMode, 0);
        // The unit gets its pause after [28] has gone out: a busy computer may run the writer
        // late, and the preview command queued last would then go out first (a pass sends
        // waiting messages in the order of their codes).
        waitUntilSent(writer, UnitCommand::enterStoreMode);
        juce::Thread::sleep(50);
        writer.setParameter(S::simuMode, cabinetSourceValue(PelkaCabinetSource::preview));
        writer.setParameter(S::reverbOnOff, 0);
        writer.setParameter(S::eqOnOff, 0);
        writer.setParameter(S::simuOnOff, 1);
    }
    else
    {
        if (savedArcadeMode)
            writer.setParameter(D::arcadeMode, 0);
        juce::Thread::sleep(50);
        writer.setParameter(D::mute + twoChannelStride, 1);
        const int channel = resolveChannel(-1);
        savedChannel = channel;
        setChannelRow(writer, D::simuMode, channel, cabinetSourceValue(ZTCabinetSource::store));
        setChannelRow(writer, D::fxOnOff, channel, 0);
        setChannelRow(writer, D::pan, channel, centredPan);
    }
}

void CabinetSender::leaveMarkettaMode(USBThread& writer)
{
    const DeviceType type = unitState.deviceType.load();
    const bool single = UnitFamily::isSingleChannel(type);

    if (savedArcadeMode)
        writer.setParameter(single ? S::arcadeMode : D::arcadeMode, 1);
    juce::Thread::sleep(50);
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
            forced = { D::mute + twoChannelStride, D::simuMode + twoChannelStride * savedChannel, D::fxOnOff + twoChannelStride * savedChannel,
                       D::pan + twoChannelStride * savedChannel };
        for (int row : forced)
            unitState.parameterValues[(size_t) row].reset();

        for (int row = 0; row < (int) savedValues.size(); ++row)
            if (savedValues[(size_t) row] >= 0) // -1: the unit never reported the value
                writer.setParameter(row, savedValues[(size_t) row]);
    }
    savedValues.clear();

    if (single)
        restoreCurrentCabinetSingle();
}

void CabinetSender::restoreCurrentCabinetSingle()
{
    const auto current = host.getCurrentCabinet(-1);

    if (current.location == locationOnline && current.isCabinet)
    {
        // Whichever unit it was played on last, the cabinet kept is the store's own.
        bool lastPlayed = false;
        {
            const juce::ScopedLock guard(previewLock);
            lastPlayed = lastPreviewName == current.name;
        }
        const bool stillKept = previewDownloadThread.getProgress() == 1.0 && lastPlayed && holdsPreviewOf(current.name);
        if (stillKept)
        {
            loadPreviewCabinet(current.name, -1);
        }
        else
        {
            juce::URL url;
            {
                const juce::ScopedLock guard(previewLock);
                url = storeAddress.getPreviewCabinetUrl(current.name);
            }
            previewDownloadThread.setMemoryDownload(url, current.name, &previewDownloadBuffer, -1);
            previewDownloadThread.start();
        }
    }
    else if (current.location == locationComputer && current.isCabinet)
    {
        sendComputerCabinetSingle(current.name);
    }
    else if (current.location == locationComputer)
    {
        sendUserImpulseSingle(current.userPath, userImpulsePlayBank, 0, current.userPath.getFileNameWithoutExtension());
    }
}

//==================================================================================================
void CabinetSender::setStoreSelectedCabinetName(const juce::String& name)
{
    const juce::ScopedLock guard(previewLock);
    storeSelectedCabinetName = name;
}

juce::String CabinetSender::getStoreSelectedCabinetName() const
{
    const juce::ScopedLock guard(previewLock);
    return storeSelectedCabinetName;
}

juce::String CabinetSender::getLastPreviewName() const
{
    const juce::ScopedLock guard(previewLock);
    return isSelectedUnitsPreview() ? lastPreviewName : juce::String();
}

CabinetListEntry CabinetSender::getPreviewEntry() const
{
    const juce::ScopedLock guard(previewLock);
    return isSelectedUnitsPreview() ? previewEntry : CabinetListEntry();
}

CabinetListEntry CabinetSender::getLoadedCabinet(int channel) const
{
    const juce::ScopedLock guard(previewLock);
    return loadedCabinets[channel == 1 ? 1 : 0];
}

std::array<CabinetSender::Microphone, 8> CabinetSender::getPreviewMicrophones() const
{
    const juce::ScopedLock guard(previewLock);
    return isSelectedUnitsPreview() ? previewMicrophones : std::array<Microphone, 8> {};
}

void CabinetSender::setStoreAddress(const StoreAddress& address)
{
    const juce::ScopedLock guard(previewLock);
    storeAddress = address;
}
} // namespace zavori
