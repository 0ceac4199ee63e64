/*
 * Models a unit at the far end of the USB pipe. It holds the unit's memory: setup parameters,
 * presets, edit buffer, cabinet entries and user impulse banks. Hosts attach a connection;
 * hostWrite paces each report to a frame, logs it and passes it to handle. Replies go through emit
 * into a shared outbox, and hostRead's pump moves due reports into every connection's queue. One
 * mutex guards all state, and a condition variable wakes waiting readers on any change. Injected
 * faults, holding, silence and unplugging alter that path.
 */
#include "emulator/EmulatedUnit.h"

#include "data/CurrentPresetBuffer.h"
#include "data/DeviceTables.h"
#include "data/DualPreset.h"
#include "data/FactoryCabinetMicrophones.h"
#include "data/ParameterTables.h"
#include "emulator/EmulatorTrace.h"
#include "platform/LogWriter.h"
#include "usb/UnitCabinetLists.h"
#include "usb/UnitProtocol.h"

#include <iterator>
#include <limits>
#include <thread>

#include <sys/prctl.h>

namespace zavori
{
static std::uint8_t low8(int v) noexcept
{
    // Keeps only the low byte, e.g. 300 becomes 44, so characters above 0xFF lose their high bits.
    return static_cast<std::uint8_t>(v & 0xFF);
}

/** A real unit's report reaches the host when its frame does; a timed wait of the model would
    otherwise end up to the system's default timer slack (50 us) later, a delay no device adds.
    The waiting thread asks for a slack of a microsecond, once. */
static void waitOnTime() noexcept
{
    // thread_local makes the prctl call once per thread that waits; the slack is given in
    // nanoseconds.
    thread_local const bool tight = ::prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0) == 0;
    (void) tight;
}

static bool inUse(std::uint8_t kind) noexcept
{
    return ! UnitCabinetLists::isFreeSlotKind(kind);
}

// A unit's cabinet entry is its kind byte followed by the cabinet file's 216-byte header, which
// names the microphones the cabinet was recorded with: codes at 66.., picture kinds (0 condenser,
// 1 dynamic, 2 ribbon, 3 other) at 76.., names of up to 12 characters at 84 + 12 m.
static std::array<std::uint8_t, 217> cabinetEntry(const juce::String& name, int speakerConfig, int instrument)
{
    // The name fills at most 58 bytes, 3..60. Microphone codes are 1-based. With more than ten
    // microphones, their codes at 66 would reach the kinds at 76, so the factory microphone list
    // must stay within these offsets.
    const auto& microphones = factoryCabinetMicrophones;
    std::array<std::uint8_t, 217> e {};
    e[0] = 1;
    e[1] = 8; // the image's format code
    for (int i = 0; i < 58 && i < name.length(); ++i)
        e[static_cast<size_t>(3 + i)] = low8(static_cast<int>(name[i]));
    e[61] = low8(speakerConfig);
    e[63] = low8(instrument);
    for (size_t m = 0; m < std::size(microphones); ++m)
    {
        e[66 + m] = low8(static_cast<int>(m) + 1);
        e[76 + m] = low8(microphones[m].kind);
        const juce::String micName(microphones[m].name);
        for (int c = 0; c < 12 && c < micName.length(); ++c)
            e[84 + 12 * m + static_cast<size_t>(c)] = low8(static_cast<int>(micName[c]));
    }
    return e;
}

bool EmulatedPreset::arcade() const
{
    // A value vector longer than the single-channel count is read as a two-channel preset and uses
    // the ZT index; an index past the end gives false.
    const size_t index = values.size() > singleChannelValueCount ? ZTParameter::arcadeMode : PelkaParameter::arcadeMode;
    return index < values.size() && values[index] != 0;
}

EmulatedUnit::EmulatedUnit(UnitModel model, const juce::String& s, const EmulatorSettings& st)
    : family(UnitFamily::get(model)), settings(st), serial(s),
      firmwareMajor(family.firmwareMajor), firmwareMinor(family.firmwareMinor),
      receiver(FileReceiver::Limits {})
{
    // The receiver starts with default limits, and applySettings replaces them with the family's
    // limits before the memory is reset.
    applySettings(st);
    resetMemory();
}

// --- Identity and settings ------------------------------------------------------------------

juce::String EmulatedUnit::getSerial() const { std::lock_guard<std::mutex> g(lock); return serial; }
void EmulatedUnit::setSerial(const juce::String& s) { std::lock_guard<std::mutex> g(lock); serial = s; }
juce::String EmulatedUnit::getDisplayName() const { std::lock_guard<std::mutex> g(lock); return displayName; }
void EmulatedUnit::setDisplayName(const juce::String& n) { std::lock_guard<std::mutex> g(lock); displayName = n; }
UnitMode EmulatedUnit::getUnitMode() const { std::lock_guard<std::mutex> g(lock); return unitMode; }
void EmulatedUnit::setUnitMode(UnitMode m) { std::lock_guard<std::mutex> g(lock); unitMode = m; }

void EmulatedUnit::setFirmwareVersion(int major, int minor)
{
    std::lock_guard<std::mutex> g(lock);
    firmwareMajor = major;
    firmwareMinor = minor;
}

std::pair<int, int> EmulatedUnit::getFirmwareVersion() const
{
    std::lock_guard<std::mutex> g(lock);
    return { firmwareMajor, firmwareMinor };
}

EmulatorSettings EmulatedUnit::getSettings() const
{
    std::lock_guard<std::mutex> g(lock);
    return settings;
}

void EmulatedUnit::setSettings(const EmulatorSettings& s)
{
    std::lock_guard<std::mutex> g(lock);
    // The notify wakes hostRead waiters, so a change of pacing or status interval takes effect at
    // once.
    applySettings(s);
    changed.notify_all();
}

void EmulatedUnit::applySettings(const EmulatorSettings& s)
{
    settings = s;
    // The slot, bank and kind limits come from the fixed family; only the hold interval and image
    // checking follow the settings.
    FileReceiver::Limits limits;
    limits.twoChannel = family.twoChannel;
    limits.deviceKind = family.deviceKind;
    limits.cabinetSlots = family.cabinetSlots;
    limits.impulseBanks = family.impulseBanks;
    limits.holdEvery = s.holdEveryReports;
    limits.verifyImages = s.verifyImages;
    receiver.setLimits(limits);
}

// --- Memory ----------------------------------------------------------------------------------

namespace
{
std::array<std::uint8_t, 217> factoryCabinetEntry(const FactoryCabinet& cabinet)
{
    return cabinetEntry(cabinet.name, speakerConfigCode(cabinet.speakerConfig), cabinet.type);
}

std::vector<const FactoryCabinet*> factoryCabinetsOf(const UnitFamily& family)
{
    // Two-channel families hold every factory cabinet; others hold only those marked everyUnit.
    // Factory order is kept, and it decides the slot each cabinet fills.
    std::vector<const FactoryCabinet*> held;
    for (const auto& cabinet : factoryCabinets)
        if (family.twoChannel || cabinet.units == everyUnit)
            held.push_back(&cabinet);
    return held;
}
} // namespace

void EmulatedUnit::resetMemory()
{
    // As a unit leaves the factory: its family's factory cabinets in factory order. Two user
    // impulses and presets that are not the factory ones stand for what a player adds.
    const auto factory = factoryCabinetsOf(family);
    parameters.fill(0);
    // The setup a unit leaves the factory with: every list of the setup page shows a choice
    // (the Halvo has no input of value 0).
    using Setting = std::pair<int, int>;
    namespace S = PelkaParameter;
    namespace D = ZTParameter;
    static const Setting singleChannelSetup[] = { { S::setupMidiCC, 1 }, { S::setupMidiPC, 1 }, { S::setupSpdifMode, 1 } };
    static const Setting ztSetup[] = { { D::setupRate, 1 }, { D::setupMidiCCOnOff, 1 }, { D::setupMidiPCOnOff, 1 },
                                       { D::setupBrightness, 70 }, { D::setupFan, 1 }, { D::setupFiltreInverseOnOff, 1 } };
    static const Setting halvoSetup[] = { { D::setupInput, 1 }, { D::setupRate, 1 }, { D::setupMidiCCOnOff, 1 },
                                          { D::setupMidiPCOnOff, 1 }, { D::setupBrightness, 70 }, { D::setupFan, 2 },
                                          { D::setupFiltreInverseOnOff, 1 } };
    const auto applySetup = [this](const auto& settings) {
        for (const auto& [row, value] : settings)
            parameters[static_cast<size_t>(row)] = value;
    };
    // Each family gets only its own setup rows; every other row keeps the zero from fill.
    switch (family.model)
    {
        case UnitModel::pelka:
        case UnitModel::drx: applySetup(singleChannelSetup); break;
        case UnitModel::zt515: applySetup(ztSetup); break;
        case UnitModel::halvo: applySetup(halvoSetup); break;
    }
    presets.assign(static_cast<size_t>(family.presetCount), {});
    for (int p = 0; p < family.presetCount; ++p)
    {
        auto& preset = presets[static_cast<size_t>(p)];
        preset.values.assign(static_cast<size_t>(family.presetValueCount()), 0);
        // Two-channel units pad to two digits ("PRESET 01") and others to three ("PRESET 001").
        preset.name = "PRESET " + juce::String(p + 1).paddedLeft('0', family.twoChannel ? 2 : 3);
        preset.cabinetNames = { factory.front()->name, factory.front()->name };
    }
    editBuffer = {};
    editBuffer.values.assign(static_cast<size_t>(family.presetValueCount()), 0);

    cabinets.assign(static_cast<size_t>(family.cabinetSlots), {});
    impulseBanks.assign(static_cast<size_t>(family.impulseBanks), std::vector<std::array<std::uint8_t, 96>>(128));
    // Slots beyond the factory cabinets stay zero-filled, and factory cabinets beyond the slot
    // count are left out.
    for (size_t i = 0; i < factory.size() && i < cabinets.size(); ++i)
        cabinets[i] = factoryCabinetEntry(*factory[i]);
    // Writes slots 0 and 1 of bank 0, so the family needs at least one impulse bank.
    for (int i = 0; i < 2; ++i)
    {
        auto& e = impulseBanks[0][static_cast<size_t>(i)];
        e[0] = 1;
        e[1] = 2;
        e[2] = 95;
        const juce::String name = "EMULATED IR " + juce::String(i + 1);
        for (int c = 0; c < name.length(); ++c)
            e[static_cast<size_t>(3 + c)] = low8(static_cast<int>(name[c]));
    }
}

int EmulatedUnit::getParameter(int row) const
{
    std::lock_guard<std::mutex> g(lock);
    // Rows outside 0..255 give -1.
    return row >= 0 && row < 256 ? parameters[static_cast<size_t>(row)] : -1;
}

void EmulatedUnit::setParameter(int row, int value, bool report)
{
    std::lock_guard<std::mutex> g(lock);
    if (row < 0 || row > 255)
        return;
    // The value is stored whole but reported as its low byte, e.g. 300 is kept and 44 is sent as
    // [1, row, 44].
    parameters[static_cast<size_t>(row)] = value;
    if (report)
    {
        UsbReport r {};
        r[0] = 1;
        r[1] = low8(row);
        r[2] = low8(value);
        emit(r);
    }
}

EmulatedPreset EmulatedUnit::getPreset(int number) const
{
    std::lock_guard<std::mutex> g(lock);
    return presetOrEditBuffer(number);
}

void EmulatedUnit::setPreset(int number, const EmulatedPreset& preset)
{
    std::lock_guard<std::mutex> g(lock);
    if (number < 0 || number >= family.presetCount)
        return;
    auto& p = presets[static_cast<size_t>(number)];
    p = preset;
    // Resizing pads a short value list with zeros and cuts a long one to the family's count.
    p.values.resize(static_cast<size_t>(family.presetValueCount()), 0);
}

namespace
{
/** A factory preset as a unit holds it once the program has written it: the values, name and
    cabinet names the program's preset readers give the text. */
std::optional<EmulatedPreset> readFactoryPreset(const UnitFamily& family, const FactoryPreset& factory)
{
    EmulatedPreset preset;
    // The name is upper-cased and cut to the family's preset name length before any parsing.
    preset.name = factory.name.toUpperCase().substring(0, family.presetNameLength);
    if (family.twoChannel)
    {
        DualPreset dual;
        if (! dual.loadFromText(factory.name, factory.content, family.deviceKind))
            return std::nullopt;
        // The channels' values are laid end to end in channel order, giving the flat layout that
        // arcade() indexes.
        for (const auto& channel : dual.values)
            preset.values.insert(preset.values.end(), channel.begin(), channel.end());
        preset.cabinetNames = dual.cabinetNames;
        return preset;
    }
    CurrentPresetBuffer single;
    if (! single.loadFromText(factory.name, factory.content))
        return std::nullopt;
    preset.values.assign(single.values.begin(), single.values.end());
    // A single-channel preset has one cabinet, so the same name fills both cabinet names.
    preset.cabinetNames = { single.cabinetName, single.cabinetName };
    return preset;
}
} // namespace

void EmulatedUnit::loadFactoryPresets(const std::vector<FactoryPreset>& factoryPresets)
{
    // Parsing runs before the lock is taken, so reading the text does not stall the pipe. Numbers
    // outside the range are skipped, and a later duplicate number replaces an earlier one.
    std::vector<EmulatedPreset> read(static_cast<size_t>(family.presetCount));
    bool any = false;
    for (const auto& factory : factoryPresets)
    {
        if (factory.number < 0 || factory.number >= family.presetCount)
            continue;
        if (auto preset = readFactoryPreset(family, factory))
        {
            read[static_cast<size_t>(factory.number)] = *preset;
            any = true;
        }
        else
        {
            programLog.logPrintf("Emulated unit: factory preset %s does not read; left out", factory.name);
        }
    }
    // If no preset reads, the memory stays as it was; otherwise every number not supplied becomes
    // an empty, zero-valued preset.
    if (! any)
        return;

    std::lock_guard<std::mutex> g(lock);
    for (auto& preset : read)
        preset.values.resize(static_cast<size_t>(family.presetValueCount()), 0);
    presets = std::move(read);
    loadPreset(0);
}

void EmulatedUnit::playPreset(int number)
{
    std::lock_guard<std::mutex> g(lock);
    if (number >= 0 && number < family.presetCount)
        loadPreset(number);
}

juce::String EmulatedUnit::getEditBufferName() const
{
    std::lock_guard<std::mutex> g(lock);
    return editBuffer.name;
}

std::array<std::uint8_t, 217> EmulatedUnit::getCabinetEntry(int slot) const
{
    std::lock_guard<std::mutex> g(lock);
    // A slot out of range gives an all-zero entry.
    return slot >= 0 && slot < family.cabinetSlots ? cabinets[static_cast<size_t>(slot)] : std::array<std::uint8_t, 217> {};
}

void EmulatedUnit::setCabinetEntry(int slot, const std::array<std::uint8_t, 217>& entry)
{
    std::lock_guard<std::mutex> g(lock);
    if (slot >= 0 && slot < family.cabinetSlots)
        cabinets[static_cast<size_t>(slot)] = entry;
}

void EmulatedUnit::setCabinet(int slot, const juce::String& name, int speakerConfig, int instrument)
{
    setCabinetEntry(slot, cabinetEntry(name, speakerConfig, instrument));
}

std::array<std::uint8_t, 96> EmulatedUnit::getUserImpulseEntry(int bank, int slot) const
{
    std::lock_guard<std::mutex> g(lock);
    if (bank < 0 || bank >= family.impulseBanks || slot < 0 || slot >= 128)
        return {};
    return impulseBanks[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
}

void EmulatedUnit::setUserImpulse(int bank, int slot, const juce::String& name)
{
    std::lock_guard<std::mutex> g(lock);
    if (bank < 0 || bank >= family.impulseBanks || slot < 0 || slot >= 128)
        return;
    auto& e = impulseBanks[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    // Clearing first means a shorter name leaves nothing of the previous one behind.
    e = {};
    e[0] = 1;
    e[1] = 2;
    e[2] = 95;
    for (int i = 0; i < 58 && i < name.length(); ++i)
        e[static_cast<size_t>(3 + i)] = low8(static_cast<int>(name[i]));
}

void EmulatedUnit::clearMemory()
{
    // Only cabinets and user impulses are cleared; parameters and presets stay.
    std::lock_guard<std::mutex> g(lock);
    for (auto& c : cabinets)
        c = {};
    for (auto& bank : impulseBanks)
        for (auto& e : bank)
            e = {};
}

int EmulatedUnit::cabinetsInUse() const
{
    // A slot counts when its kind byte is not a free-slot kind according to UnitCabinetLists.
    int n = 0;
    for (auto& c : cabinets)
        n += inUse(c[0]) ? 1 : 0;
    return n;
}

int EmulatedUnit::userImpulsesInUse() const
{
    int n = 0;
    for (auto& bank : impulseBanks)
        for (auto& e : bank)
            n += inUse(e[0]) ? 1 : 0;
    return n;
}

void EmulatedUnit::setStatusValue(int index, int value)
{
    // An index outside statusValues is ignored.
    std::lock_guard<std::mutex> g(lock);
    if (index >= 0 && index < static_cast<int>(statusValues.size()))
        statusValues[static_cast<size_t>(index)] = value;
}

int EmulatedUnit::getCurrentChannel() const
{
    std::lock_guard<std::mutex> g(lock);
    return currentChannel;
}

bool EmulatedUnit::isInPreviewMode() const
{
    std::lock_guard<std::mutex> g(lock);
    return previewMode;
}

std::vector<ReceivedFile> EmulatedUnit::getReceivedFiles() const
{
    std::lock_guard<std::mutex> g(lock);
    return receivedFiles;
}

juce::String EmulatedUnit::getLastRefusal() const
{
    std::lock_guard<std::mutex> g(lock);
    return receiver.getLastRefusal();
}

// --- Logs -------------------------------------------------------------------------------------

std::vector<LoggedReport> EmulatedUnit::getReceivedReports() const
{
    std::lock_guard<std::mutex> g(lock);
    return received;
}

std::vector<LoggedReport> EmulatedUnit::getSentReports() const
{
    std::lock_guard<std::mutex> g(lock);
    return sent;
}

int EmulatedUnit::getReplyCount() const
{
    std::lock_guard<std::mutex> g(lock);
    return replies;
}

void EmulatedUnit::clearLogs()
{
    std::lock_guard<std::mutex> g(lock);
    received.clear();
    sent.clear();
    replies = 0;
}

void EmulatedUnit::setReceiveObserver(std::function<void(const LoggedReport&)> observer)
{
    std::lock_guard<std::mutex> g(lock);
    receiveObserver = std::move(observer);
}

void EmulatedUnit::sendReport(const UsbReport& report, int length)
{
    std::lock_guard<std::mutex> g(lock);
    emit(report, 0, length);
}

// --- Faults -----------------------------------------------------------------------------------

void EmulatedUnit::addFault(const ReportFault& fault)
{
    std::lock_guard<std::mutex> g(lock);
    faults.push_back(fault);
}

bool EmulatedUnit::isHoldingReports() const
{
    std::lock_guard<std::mutex> g(lock);
    // Only the front is checked, because pump stops at a held front: one held report keeps back
    // every report behind it.
    return ! outbox.empty() && outbox.front().held;
}

void EmulatedUnit::releaseHeldReports()
{
    std::lock_guard<std::mutex> g(lock);
    const auto now = emulatorMicros();
    // Released reports go out no earlier than the release, and in their outbox order.
    for (auto& out : outbox)
        if (out.held)
        {
            out.held = false;
            out.earliest = juce::jmax(out.earliest, now);
        }
    changed.notify_all();
}

void EmulatedUnit::setSilent(bool s)
{
    std::lock_guard<std::mutex> g(lock);
    // Turning silence on discards everything already queued; while silent, emit queues nothing.
    silent = s;
    if (silent)
        outbox.clear();
}

void EmulatedUnit::vanishAtTransferBlock(int k)
{
    std::lock_guard<std::mutex> g(lock);
    // vanishLocked sets this back to -1.
    vanishAtBlock = k;
}

void EmulatedUnit::unplug()
{
    std::lock_guard<std::mutex> g(lock);
    vanishLocked();
}

void EmulatedUnit::replug()
{
    std::lock_guard<std::mutex> g(lock);
    // Both frame clocks restart, so pacing starts afresh. Connections broken by the unplug stay
    // broken, so a host must attach again.
    present = true;
    nextOutFrame = nextInFrame = 0;
    changed.notify_all();
}

bool EmulatedUnit::isPresent() const
{
    std::lock_guard<std::mutex> g(lock);
    return present;
}

// The caller holds the lock. Every connection is marked broken and its queue emptied, and the
// notify makes each waiting hostRead return -1.
void EmulatedUnit::vanishLocked()
{
    present = false;
    for (auto& c : connections)
    {
        c.second.broken = true;
        c.second.queue.clear();
    }
    outbox.clear();
    receiver.reset();
    vanishAtBlock = -1;
    changed.notify_all();
}

std::optional<ReportFault> EmulatedUnit::takeFault(ReportFault::Direction direction, const UsbReport& r)
{
    // A fault matches on direction, and on code and sub-code unless these are negative. skip lets
    // that many matching reports pass untouched, and count is how many times it fires before
    // removal. Example: skip 2 and count 1 gives the fault to the third matching report only. The
    // copy is returned because the entry may be erased.
    for (auto it = faults.begin(); it != faults.end(); ++it)
    {
        if (it->direction != direction || (it->code >= 0 && it->code != r[0]) || (it->subCode >= 0 && it->subCode != r[1]))
            continue;
        if (it->skip > 0)
        {
            --it->skip;
            return std::nullopt;
        }
        auto fault = *it;
        if (--it->count <= 0)
            faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

// --- The pipe ---------------------------------------------------------------------------------

int EmulatedUnit::attach()
{
    // Ids only grow, so a detached connection's id is never handed out again.
    std::lock_guard<std::mutex> g(lock);
    const int id = nextConnectionId++;
    connections[id] = {};
    changed.notify_all();
    return id;
}

void EmulatedUnit::detach(int connectionId)
{
    std::lock_guard<std::mutex> g(lock);
    connections.erase(connectionId);
    changed.notify_all();
}

bool EmulatedUnit::hostWrite(int connectionId, const UsbReport& report)
{
    std::optional<ReportFault> fault;
    juce::int64 slot = 0;
    {
        // The report's frame is reserved under the lock, and the wait happens outside it so other
        // threads keep working. Presence is checked again afterwards because the unit may vanish
        // while the report waits.
        std::lock_guard<std::mutex> g(lock);
        auto c = connections.find(connectionId);
        if (! present || c == connections.end() || c->second.broken)
            return false;
        fault = takeFault(ReportFault::Direction::hostToUnit, report);
        const juce::int64 now = emulatorMicros();
        const juce::int64 extra = fault && fault->action == ReportFault::Action::delay ? fault->delayMs * 1000LL : 0;
        // Paced writes go at least a frame apart: if frame() were 1000 us, writes at 0 and 200 us
        // get slots 0 and 1000. A delay fault also moves nextOutFrame, so later writes wait behind
        // the delayed one.
        slot = (settings.paced ? juce::jmax(now, nextOutFrame) : now) + extra;
        nextOutFrame = slot + frame();
    }

    // The report waits for its frame as a write to a busy endpoint waits.
    waitOnTime();
    if (slot > emulatorMicros())
        std::this_thread::sleep_for(std::chrono::microseconds(slot - emulatorMicros()));

    std::lock_guard<std::mutex> g(lock);
    auto c = connections.find(connectionId);
    if (! present || c == connections.end() || c->second.broken)
        return false;

    LoggedReport logged { emulatorMicros(), report, usbReportSize };
    // A dropped report still reports success to the host, but it is neither logged as received nor
    // handled.
    if (fault && fault->action == ReportFault::Action::drop)
    {
        EmulatorTrace::write(serial, true, report, usbReportSize, logged.timeMicros, "dropped");
        return true;
    }
    if (fault && fault->action == ReportFault::Action::shorten)
    {
        // A shortened report has its bytes past the new length zeroed, so handle never sees the
        // cut-off tail.
        logged.length = juce::jlimit(0, usbReportSize, fault->length);
        std::fill(logged.bytes.begin() + logged.length, logged.bytes.end(), std::uint8_t { 0 });
    }
    received.push_back(logged);
    EmulatorTrace::write(serial, true, logged.bytes, logged.length, logged.timeMicros);
    if (receiveObserver)
        receiveObserver(logged);
    handle(logged.bytes);
    return true;
}

int EmulatedUnit::hostRead(int connectionId, UsbReport& report, int timeoutMs)
{
    std::unique_lock<std::mutex> g(lock);
    // A negative timeout counts as zero: one pump, one look at the queue, and no wait.
    const auto deadline = emulatorMicros() + juce::jmax(0, timeoutMs) * 1000LL;
    for (;;)
    {
        auto c = connections.find(connectionId);
        // Returns the report's length, 0 on timeout, or -1 once the unit is gone or the connection
        // is detached or broken.
        if (! present || c == connections.end() || c->second.broken)
            return -1;
        const auto now = emulatorMicros();
        pump(now);
        auto& queue = c->second.queue;
        if (! queue.empty())
        {
            report = queue.front().first;
            const int length = queue.front().second;
            queue.pop_front();
            return length;
        }
        if (now >= deadline)
            return 0;
        // The sleep lasts until the deadline or the next due report, whichever comes first, and
        // any notify wakes it sooner.
        const auto wakeAt = juce::jmin(deadline, nextReportTime());
        waitOnTime();
        changed.wait_for(g, std::chrono::microseconds(juce::jmax<juce::int64>(0, wakeAt - now)));
    }
}

juce::int64 EmulatedUnit::nextReportTime() const
{
    // With nothing pending this stays at the largest value, so the deadline alone limits the wait;
    // a held front adds nothing.
    auto next = std::numeric_limits<juce::int64>::max();
    if (! outbox.empty() && ! outbox.front().held)
        next = juce::jmax(outbox.front().earliest, settings.paced ? nextInFrame : 0);
    if (settings.statusIntervalMs > 0 && ! connections.empty())
        next = juce::jmin(next, nextStatusTime);
    return next;
}

void EmulatedUnit::emit(const UsbReport& report, juce::int64 extraMicros, int length)
{
    if (silent || ! present)
        return;
    // A report becomes due one frame after it is made, plus any extra delay.
    Outgoing out { report, length, emulatorMicros() + frame() + extraMicros };
    if (auto fault = takeFault(ReportFault::Direction::unitToHost, report))
    {
        if (fault->action == ReportFault::Action::drop)
        {
            EmulatorTrace::write(serial, false, report, length, out.earliest, "dropped");
            return;
        }
        if (fault->action == ReportFault::Action::shorten)
        {
            out.length = juce::jlimit(0, usbReportSize, fault->length);
            std::fill(out.bytes.begin() + out.length, out.bytes.end(), std::uint8_t { 0 });
        }
        if (fault->action == ReportFault::Action::delay)
            out.earliest += fault->delayMs * 1000LL;
        // A held report stays in the outbox until releaseHeldReports.
        out.held = fault->action == ReportFault::Action::hold;
    }
    outbox.push_back(out);
    changed.notify_all();
}

void EmulatedUnit::emitStatus(int subCode, int argument, juce::int64 extraMicros)
{
    UsbReport r {};
    r[0] = UnitMessage::status;
    r[1] = low8(subCode);
    // A negative argument leaves byte 2 at zero.
    if (argument >= 0)
        r[2] = low8(argument);
    emit(r, extraMicros);
}

void EmulatedUnit::finishOperation()
{
    // The unit signals a finished operation after the configured delay.
    emitStatus(UnitStatus::operationFinished, -1, settings.operationDelayMs * 1000LL);
}

void EmulatedUnit::pump(juce::int64 now)
{
    if (settings.statusIntervalMs > 0 && ! connections.empty() && now >= nextStatusTime)
    {
        // The unit's own periodic values are due now, not a frame after the reader found them
        // due: made a frame ahead, they are handed over in this same pass, and a resting
        // reader wakes once a period instead of twice.
        emitStatusValues(-frame());
        // The next period counts from when the values were found due, e.g. a 100 ms interval found
        // due at 105 ms next falls due at 205 ms.
        nextStatusTime = now + settings.statusIntervalMs * 1000LL;
    }

    while (! outbox.empty() && ! outbox.front().held)
    {
        // With pacing, at most one report goes out per frame: two reports due at 0 with a 1000 us
        // frame leave at 0 and 1000.
        const auto t = juce::jmax(outbox.front().earliest, settings.paced ? nextInFrame : 0);
        if (t > now)
            break;
        nextInFrame = t + frame();
        const auto out = outbox.front();
        outbox.pop_front();

        for (auto& c : connections)
        {
            // A detached connection's map entry is gone, and a broken one receives nothing.
            if (c.second.broken)
                continue;
            // A full queue loses the new report, as hidraw's ring does. Without pacing the unit
            // outruns any host, so nothing is lost then.
            if (! settings.paced || static_cast<int>(c.second.queue.size()) < settings.inputQueueCapacity)
                c.second.queue.emplace_back(out.bytes, out.length);
        }
        // The sent log records the frame time t, not the time pump ran.
        sent.push_back({ t, out.bytes, out.length });
        EmulatorTrace::write(serial, false, out.bytes, out.length, t);
        changed.notify_all();
    }
}
} // namespace zavori
