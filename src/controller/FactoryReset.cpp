/*
 * Drives a factory reset of the connected unit as a chain of stages. Cabinets are checked, erased,
 * sent and put in order, user impulses are erased, factory presets are written and the remaining
 * slots erased, and then setup defaults are sent and the unit restarted. Each stage posts the next
 * message through the host. The unit's reports arrive as CommandFinOperation and CommandFinFat,
 * and are routed by syncPhase and the step counters cabinetStep and presetStep. The progress bar
 * is composed from stageStart and stageSpan per stage. A 500 ms timer fails the reset when neither
 * messages nor transfer progress show activity for stallTimeoutMs.
 */
#include "controller/FactoryReset.h"

#include "controller/CabinetConverter.h"
#include "data/CurrentPresetBuffer.h"
#include "data/DeviceTables.h"
#include "data/DualPreset.h"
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

juce::int64 nowMs()
{
    return juce::Time::currentTimeMillis();
}

using CabinetEntry = UnitCabinetLists::CabinetEntry;

bool inUse(const CabinetEntry& entry)
{
    // An entry is in use when its first byte is 1 to 128; any other value, 0 included, marks a
    // free slot.
    return entry[0] >= 1 && entry[0] <= 128;
}

juce::String entryName(const CabinetEntry& entry)
{
    // The name field need not end with a zero: the length stops at the first zero or at
    // nameLength, whichever comes first.
    const auto* text = reinterpret_cast<const char*>(entry.data() + UnitCabinetLists::nameOffset);
    int length = 0;
    while (length < UnitCabinetLists::nameLength && text[length] != 0)
        ++length;
    return juce::String::fromUTF8(text, length);
}
} // namespace

double FactoryReset::Host::getTransferProgress()
{
    auto* writer = getWriter();
    // With no writer there is no transfer, so progress reads as complete (1.0), which also makes
    // refineCabinetProgress leave the bar alone.
    return writer != nullptr ? writer->getProgress() : 1.0;
}

FactoryReset::FactoryReset(Host& h, UnitState& state) : host(h), unitState(state) {}

FactoryReset::~FactoryReset()
{
    // Stopping the timer here keeps a stall check from running on a destroyed object.
    stopTimer();
}

juce::StringArray FactoryReset::factoryCabinetNames(DeviceType type)
{
    juce::StringArray names;
    // Single-channel families get the Pelka table and two-channel families the ZT table. A type in
    // neither gets an empty list, so no cabinet counts as missing.
    if (UnitFamily::isSingleChannel(type))
        for (auto* n : pelkaCabinetNames)
            names.add(n);
    else if (UnitFamily::isTwoChannel(type))
        for (auto* n : ztCabinetNames)
            names.add(n);
    return names;
}

juce::String FactoryReset::getError() const
{
    const juce::ScopedLock guard(errorLock);
    return error;
}

bool FactoryReset::singleChannel() const
{
    return UnitFamily::isSingleChannel(deviceType);
}

// Only the models this version edits are reset, and each has a row.
int FactoryReset::cabinetSlots() const
{
    return UnitFamily::cabinetSlotCount(deviceType);
}

int FactoryReset::presetSlots() const
{
    // presetNumbersOf takes true for two-channel units.
    return UnitFamily::presetNumbersOf(! singleChannel()).count;
}

std::vector<CabinetEntry> FactoryReset::cabinetEntries() const
{
    std::vector<CabinetEntry> entries;
    for (int i = 0; i < cabinetSlots(); ++i)
        entries.push_back(unitState.cabinetLists.getUnitCabinetEntry(i));
    return entries;
}

//==================================================================================================
void FactoryReset::startSynchronisation(bool start)
{
    if (! start)
    {
        // Stopping only clears the flag and the timer; all other state is reset on the next start.
        syncActive.store(false);
        stopTimer();
        return;
    }

    // The device type is read once, so every table and branch of this reset uses the same type
    // even if the unit state changes meanwhile.
    deviceType = unitState.deviceType.load();
    {
        const juce::ScopedLock guard(errorLock);
        error.clear();
    }
    cabinetStep = presetStep = 0;
    cabinetEraseList.clear();
    cabinetSendList.clear();
    userImpulseEraseList.clear();
    cabinetEraseTotal = cabinetSendTotal = userImpulseEraseTotal = 0;
    lastEraseBank = -1;
    presetOperationIndex = lastErasedPreset = 0;
    movesRequested = 0;
    syncProgress.store(0.0);
    syncPhase.store(idlePhase);
    syncActive.store(true);

    // syncActive is already set, so fail() can clear it and the error is readable through
    // getError.
    if (! UnitFamily::isEditedByThisVersion(deviceType))
    {
        fail("this unit has no factory reset");
        return;
    }
    // Activity is noted before the timer starts, so the first stall check measures from now.
    noteActivity();
    startTimer(500);
    // The chain starts through a posted message, so this method returns before checkCabinets
    // blocks waiting for the unit's list.
    host.postMessage("CheckCabinet");
}

void FactoryReset::handleMessage(const juce::String& message)
{
    // Messages arriving after a finish, a failure or a stop are dropped.
    if (! syncActive.load())
        return;
    noteActivity();

    if (message == "CheckCabinet")
    {
        syncProgress.store(0.0);
        // True means the cabinets need no work or no list came, so the cabinet stages get no share
        // of the bar. User impulses take 0 to 0.3, presets 0.3 to 0.99, and the setup the last
        // 0.01.
        if (checkCabinets())
        {
            stageSpan[3] = 0.3f; stageSpan[4] = 0.69f; stageSpan[5] = 0.01f;
            stageStart[3] = 0.0f; stageStart[4] = 0.3f; stageStart[5] = 0.99f;
            syncPhase.store(cabinetsDone);
            host.postMessage("EraseUserCabinets");
        }
        else if (syncActive.load())
        {
            // False with the reset still active means cabinet work has begun, and the bar is split
            // into six stages, starting with erase 0.05 and send 0.55. The send total is the free
            // slots plus the erased ones. For example, 16 slots with 12 used and 2 erased gives 16
            // - 12 + 2 = 6.
            stageSpan = { 0.05f, 0.55f, 0.1f, 0.1f, 0.19f, 0.01f };
            stageStart = { 0.0f, 0.05f, 0.6f, 0.7f, 0.8f, 0.99f };
            cabinetSendTotal = cabinetSlots() - unitCabinetCount + cabinetEraseTotal;
            cabinetEraseFraction = cabinetSendFraction = 0.0;
        }
    }
    else if (message == "EraseUserCabinets")
    {
        syncProgress.store(stageStart[3]);
        // When no user impulse needs erasing, the preset stage takes the whole bar except the
        // setup's last 0.01.
        if (startUserImpulseErasure())
        {
            stageSpan[4] = 0.99f; stageSpan[5] = 0.01f;
            stageStart[4] = 0.0f; stageStart[5] = 0.99f;
            syncPhase.store(userImpulsesDone);
            host.postMessage("CheckPreset");
        }
    }
    else if (message == "CheckPreset")
    {
        syncProgress.store(stageStart[4]);
        // startPresets returns true only when no preset names came. Otherwise the preset chain
        // runs, and its last report posts CheckSetup.
        if (startPresets())
        {
            syncPhase.store(presetsDone);
            host.postMessage("CheckSetup");
        }
    }
    else if (message == "CheckSetup")
    {
        syncProgress.store(stageStart[5]);
        writeSetupDefaults();
        // Setup values are sent without waiting for reports, then finish restarts the unit.
        finish();
    }
    else if (message == "CommandFinOperation")
    {
        // A unit operation's completion goes to the stage whose phase is current; in any other
        // phase it is ignored.
        switch (syncPhase.load())
        {
            case cabinetPhase: onCabinetOperationFinished(); break;
            case userImpulsePhase: onUserImpulseOperationFinished(); break;
            case presetPhase: onPresetOperationFinished(); break;
            default: break;
        }
    }
    else if (message == "CommandFinFat")
    {
        // A list arriving at cabinetStep 4 is the one asked for after a reinitialise. If the
        // cabinets are in order the stage ends. Otherwise step 5 waits for the move
        // cabinetsInOrder requested, which again leads through a reinitialise and a list reload
        // back here.
        if (syncPhase.load() == cabinetPhase && cabinetStep == 4)
        {
            if (cabinetsInOrder())
            {
                cabinetStep = 0;
                syncPhase.store(cabinetsDone);
                host.postMessage("EraseUserCabinets");
            }
            else
            {
                cabinetStep = 5;
            }
        }
        else if (syncPhase.load() == userImpulsePhase && cabinetStep == 4)
        {
            // Erasures go one bank at a time. After a bank's list is reloaded, the next bank's
            // erasures start, or the preset stage begins when none are left.
            if (userImpulseEraseList.empty())
            {
                cabinetStep = 0;
                syncPhase.store(userImpulsesDone);
                host.postMessage("CheckPreset");
            }
            else
            {
                cabinetStep = 1;
                eraseNextUserImpulse();
            }
        }
    }
}

//==================================================================================================
bool FactoryReset::waitFor(const std::function<bool()>& condition)
{
    const auto start = nowMs();
    while (! condition())
    {
        // Polls every 5 ms, blocking the caller, and gives up once listWaitMs has passed.
        if (nowMs() - start > listWaitMs)
            return false;
        juce::Thread::sleep(5);
    }
    return true;
}

bool FactoryReset::checkCabinets()
{
    // Without a committed list the reset goes on with the cabinets untouched; returning true skips
    // the cabinet stages.
    if (! waitFor([this] { return unitState.cabinetLists.isListCommitted(0); }))
    {
        programLog.logPrintf("Factory reset: no cabinet list from the unit, the cabinets are left as they are");
        return true;
    }

    cabinetStep = 0;
    const auto factory = factoryCabinetNames(deviceType);
    const auto entries = cabinetEntries();
    const int slots = cabinetSlots();

    // The unit keeps its cabinets packed from slot 0: the first free entry ends the list.
    juce::StringArray used;
    for (int i = 0; i < slots && inUse(entries[(size_t) i]); ++i)
        used.add(entryName(entries[(size_t) i]));
    unitCabinetCount = used.size();

    juce::StringArray missing;
    // Names compare exactly, so a factory cabinet stored under another spelling counts as missing.
    for (const auto& name : factory)
        if (! used.contains(name))
            missing.add(name);

    // All factory cabinets are present. Either they are already in order, or step 5 waits for the
    // move cabinetsInOrder asked for. false is also returned when that call failed, and
    // handleMessage then sees syncActive cleared.
    if (missing.isEmpty())
    {
        if (cabinetsInOrder())
        {
            syncPhase.store(cabinetsDone);
            return true;
        }
        cabinetStep = 5;
        return false;
    }

    // Non-factory cabinets are queued from low to high and erased from the back. Because the list
    // closes up after each erasure, erasing the highest index first keeps the lower queued indices
    // where they were.
    for (int i = 0; i < used.size(); ++i)
        if (! factory.contains(used[i]))
            cabinetEraseList.push_back(i);
    cabinetEraseTotal = (int) cabinetEraseList.size();
    if (! cabinetEraseList.empty())
    {
        syncPhase.store(cabinetPhase);
        // Only the first erase is sent here; each later one follows a completion report in
        // onCabinetOperationFinished.
        if (auto* writer = host.getWriter())
            writer->eraseCabinet(cabinetEraseList.back(), 0);
        cabinetEraseList.pop_back();
        cabinetStep = 1;
    }

    // After the erasures the list closes up: the missing cabinets go after what stays. With no
    // free entry the list holds all `slots` cabinets, so the count, not the last index, is
    // where the next free slot will be.
    int nextSlot = unitCabinetCount - cabinetEraseTotal;
    // For example, with 10 used and 3 erased, the missing cabinets go to slots 7, 8 and so on.
    for (const auto& name : missing)
        cabinetSendList.push_back({ name, nextSlot++ });

    syncPhase.store(cabinetPhase);
    // With erasures pending, the first send waits for their completions; otherwise it starts at
    // once.
    if (cabinetEraseTotal == 0)
    {
        const auto first = cabinetSendList.front();
        cabinetSendList.erase(cabinetSendList.begin());
        sendFactoryCabinet(first);
    }
    // Step 1 marks erasing and step 2 sending; both lead to the same reinitialise once the lists
    // are empty.
    if (cabinetStep != 1)
        cabinetStep = 2;
    return false;
}

bool FactoryReset::cabinetsInOrder()
{
    const auto factory = factoryCabinetNames(deviceType);
    const auto entries = cabinetEntries();
    // Only the positions covered by both the slots and the factory list are checked.
    const int slots = std::min(cabinetSlots(), factory.size());

    for (int p = 0; p < slots; ++p)
    {
        // A free entry ends the packed list, so nothing beyond it can be out of order.
        if (! inUse(entries[(size_t) p]))
            return true;
        if (entryName(entries[(size_t) p]) == factory[p])
            continue;

        int source = -1;
        for (int q = p + 1; q < slots && inUse(entries[(size_t) q]); ++q)
            if (entryName(entries[(size_t) q]) == factory[p])
            {
                source = q;
                break;
            }
        // A factory cabinet that is not there cannot be moved into place.
        if (source < 0)
            return true;

        // Each move puts one cabinet in its final place, so more moves than slots mean the
        // unit does not do what it is asked.
        if (++movesRequested > 2 * cabinetSlots())
        {
            fail("the unit does not put its cabinets in order");
            return false;
        }
        syncPhase.store(cabinetPhase);
        // Asks the unit to put the cabinet at source into position p. Its report leads, through
        // step 5, to a reinitialise and a list reload, after which the check runs again on the new
        // list.
        if (auto* writer = host.getWriter())
            writer->confirmCabinetErase(source, p, 0);
        return false;
    }
    return true;
}

void FactoryReset::onCabinetOperationFinished()
{
    // Step 0 means no cabinet operation of this reset is under way, so a stray report is ignored.
    if (cabinetStep == 0)
        return;
    auto* writer = host.getWriter();
    if (writer == nullptr)
        return;

    if (! cabinetEraseList.empty())
    {
        // Fraction of erasures done, counted before this pop: for example, 4 to erase with 1 left
        // gives (4 - 1) / 4 = 0.75 of the erase stage.
        if (cabinetEraseTotal > 0)
            cabinetEraseFraction = (double) (cabinetEraseTotal - (int) cabinetEraseList.size()) / cabinetEraseTotal;
        syncProgress.store(stageSpan[0] * cabinetEraseFraction);
        writer->eraseCabinet(cabinetEraseList.back(), 0);
        cabinetEraseList.pop_back();
    }
    else if (! cabinetSendList.empty())
    {
        // The first send after the erasures moves the step to 2 and fills the erase part of the
        // bar.
        cabinetStep = 2;
        cabinetEraseFraction = 1.0;
        if (cabinetSendTotal > 0)
            cabinetSendFraction = (double) (cabinetSendTotal - (int) cabinetSendList.size()) / cabinetSendTotal;
        syncProgress.store(stageStart[1] + stageSpan[1] * cabinetSendFraction);
        const auto first = cabinetSendList.front();
        cabinetSendList.erase(cabinetSendList.begin());
        sendFactoryCabinet(first);
    }
    else if (cabinetStep == 1 || cabinetStep == 2 || cabinetStep == 5)
    {
        // With both lists empty the unit is reinitialised. Its report (step 3) asks for the
        // cabinet list again, which is answered by CommandFinFat at step 4.
        cabinetStep = 3;
        writer->sendMessage({ UnitCommand::reinitialise });
    }
    else if (cabinetStep == 3)
    {
        cabinetStep = 4;
        writer->sendMessage({ UnitCommand::askList, UnitList::cabinets });
    }
}

void FactoryReset::sendFactoryCabinet(const CabinetSendItem& item)
{
    syncPhase.store(cabinetPhase);
    auto* writer = host.getWriter();
    if (writer == nullptr)
    {
        fail("the unit is gone");
        return;
    }

    juce::MemoryBlock image, converted;
    if (! host.loadFactoryCabinet(item.name, image))
    {
        // The factory cabinets come from the account's cabinets on the computer.
        fail("the factory cabinet \"" + item.name + "\" is not among your account's cabinets on this computer");
        return;
    }
    // Single-channel units get a converted copy. Two-channel conversion works in place, and the
    // swap moves the result into converted.
    bool built = false;
    if (singleChannel())
    {
        built = CabinetConverter::buildSingleChannelCabinet(image, converted);
    }
    else
    {
        built = CabinetConverter::buildTwoChannelCabinet(image);
        converted.swapWith(image);
    }
    if (! built)
    {
        fail("the factory cabinet " + item.name + " cannot be converted");
        return;
    }
    if (! singleChannel())
        writer->setProgress(0.0f);

    host.clearOperationDone();
    // The unit's completion report also frees the writer, but the two travel separately: give
    // the writer a moment before counting the request as refused.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // A false return is taken as the writer still being busy, so the send is retried every 1 ms
    // for up to 2 seconds.
    while (! writer->sendFile(cabinetFile, converted, 0, item.slot, item.name, -1))
    {
        if (std::chrono::steady_clock::now() >= end)
        {
            fail("the writer does not take the factory cabinet " + item.name);
            return;
        }
        juce::Thread::sleep(1);
    }
}

//==================================================================================================
bool FactoryReset::startUserImpulseErasure()
{
    userImpulseEraseList.clear();
    userImpulseEraseTotal = 0;
    lastEraseBank = -1;
    if (! UnitFamily::isEditedByThisVersion(deviceType))
        return true;

    // Single-channel units have four user banks and two-channel units one. Every entry whose kind
    // byte is not a free kind is queued.
    const int banks = singleChannel() ? 4 : 1;
    for (int bank = 0; bank < banks; ++bank)
    {
        for (int e = 0; e < UnitCabinetLists::userImpulseSlots; ++e)
        {
            const int kind = unitState.cabinetLists.getUserImpulseByte(bank, e, UnitCabinetLists::kindOffset);
            if (! UnitCabinetLists::isFreeSlotKind(kind))
                userImpulseEraseList.push_back({ bank, e });
        }
    }
    if (userImpulseEraseList.empty())
        return true;

    syncPhase.store(userImpulsePhase);
    userImpulseEraseTotal = (int) userImpulseEraseList.size();
    const auto last = userImpulseEraseList.back();
    lastEraseBank = last.bank;
    // Cabinet erasures use bank 0 for the cabinet list, so user banks are sent as bank + 1.
    if (auto* writer = host.getWriter())
        writer->eraseCabinet(last.entry, last.bank + 1);
    userImpulseEraseList.pop_back();
    // The queue is worked from its end, so the highest bank goes first.
    cabinetStep = 1;
    return false;
}

void FactoryReset::eraseNextUserImpulse()
{
    const auto remaining = (int) userImpulseEraseList.size();
    // .back() needs a non-empty queue, and both callers check that. Progress runs over the
    // user-impulse stage: for example, 8 queued with 2 left gives 0.75 of stageSpan[3].
    if (userImpulseEraseTotal > 0)
        syncProgress.store(stageStart[3] + stageSpan[3] * (double) (userImpulseEraseTotal - remaining) / userImpulseEraseTotal);
    const auto last = userImpulseEraseList.back();
    if (auto* writer = host.getWriter())
        writer->eraseCabinet(last.entry, last.bank + 1);
    userImpulseEraseList.pop_back();
}

void FactoryReset::onUserImpulseOperationFinished()
{
    if (cabinetStep == 0)
        return;
    auto* writer = host.getWriter();
    if (writer == nullptr)
        return;

    // Erasures continue while the next entry is in the bank just erased. At a bank change, or when
    // the queue is empty, the unit is reinitialised and the finished bank's list reloaded before
    // anything else.
    if (! userImpulseEraseList.empty() && userImpulseEraseList.back().bank == lastEraseBank)
    {
        eraseNextUserImpulse();
    }
    else if (cabinetStep == 1)
    {
        cabinetStep = 3;
        writer->sendMessage({ UnitCommand::reinitialise });
    }
    else if (cabinetStep == 3)
    {
        cabinetStep = 4;
        writer->sendMessage({ UnitCommand::askList, (std::uint8_t) (UnitList::firstUserBank + lastEraseBank) });
        // The list request uses the finished bank; only after it is sent does lastEraseBank move
        // on to the next queued bank.
        lastEraseBank = userImpulseEraseList.empty() ? 0 : userImpulseEraseList.back().bank;
    }
}

//==================================================================================================
bool FactoryReset::startPresets()
{
    if (! waitFor([this] { return unitState.presetNamesComplete.load(); }))
    {
        programLog.logPrintf("Factory reset: no preset names from the unit, the presets are left as they are");
        return true;
    }
    factoryPresets = host.getFactoryPresets();
    presetStep = 1;
    syncPhase.store(presetPhase);
    writeFactoryPreset(0);
    return false;
}

void FactoryReset::writeFactoryPreset(int index)
{
    syncPhase.store(presetPhase);
    if (index > presetSlots() - 1)
        return;
    presetOperationIndex = index;
    if (index >= (int) factoryPresets.size())
    {
        fail("there is no factory preset " + juce::String(index));
        return;
    }

    // Each preset is written into the slot of its place in the list, which is the factory order.
    const auto& preset = factoryPresets[(size_t) index];
    if (singleChannel())
    {
        // Single-channel presets go through the current-preset buffer and two-channel ones through
        // the dual-preset loader. In both cases the chain continues on the next
        // CommandFinOperation.
        if (loadPresetFromText(preset.name, preset.content))
        {
            sendCurrentPresetToUnit(index, host.getPresetSender());
            return;
        }
    }
    else if (loadDualPresetFromText(preset.name, preset.content, deviceType))
    {
        sendLoadedDualPreset(index, host.getPresetSender());
        return;
    }
    fail("the factory preset " + preset.name + " does not load");
}

void FactoryReset::erasePresetSlot(int slot)
{
    syncPhase.store(presetPhase);
    lastErasedPreset = slot;
    if (auto* writer = host.getWriter())
        writer->erasePreset(slot);
}

void FactoryReset::onPresetOperationFinished()
{
    auto* writer = host.getWriter();
    if (writer == nullptr)
        return;
    // Slots past the factory presets are erased. For example, with 20 slots and 16 presets, slots
    // 0 to 15 are written, the unit is reinitialised, and slots 16 to 19 are erased. A final
    // reinitialise then ends the stage.
    const int factoryCount = std::min((int) factoryPresets.size(), presetSlots());
    const int lastSlot = presetSlots() - 1;
    auto showProgress = [this](double fraction) {
        presetFraction = fraction;
        syncProgress.store(stageStart[4] + stageSpan[4] * presetFraction);
    };

    // Step 4 is the final reinitialise's report: the preset names are asked for again and the
    // setup stage is posted.
    if (presetStep == 4)
    {
        presetStep = 0;
        writer->sendMessage({ UnitCommand::askPresetNames });
        syncPhase.store(presetsDone);
        host.postMessage("CheckSetup");
        return;
    }

    if (singleChannel())
    {
        // Single-channel steps: 1 is writing, 3 is erasing (entered through a reinitialise after
        // the writes), and 4 is the final reinitialise. presetOperationIndex tracks the position
        // for both.
        if (presetStep != 1 && presetStep != 3)
            return;
        showProgress(presetOperationIndex / (double) presetSlots());
        const int next = presetOperationIndex + 1;
        if (next < factoryCount)
        {
            presetStep = 1;
            writeFactoryPreset(next);
        }
        else if (next > lastSlot)
        {
            presetStep = 4;
            writer->sendMessage({ UnitCommand::reinitialise });
        }
        else if (presetStep == 1)
        {
            presetStep = 3;
            writer->sendMessage({ UnitCommand::reinitialise });
        }
        else
        {
            erasePresetSlot(next);
            ++presetOperationIndex;
        }
        return;
    }

    // Two-channel steps: 1 is writing, 2 is the reinitialise after the writes, 3 is erasing, and 4
    // is the final reinitialise. lastErasedPreset carries the erase position.
    if (presetStep == 1)
    {
        showProgress(presetOperationIndex / (double) presetSlots());
        const int next = presetOperationIndex + 1;
        if (next < factoryCount)
        {
            writeFactoryPreset(next);
        }
        else if (next > lastSlot)
        {
            presetStep = 4;
            writer->sendMessage({ UnitCommand::reinitialise });
        }
        else
        {
            lastErasedPreset = presetOperationIndex;
            presetStep = 2;
            writer->sendMessage({ UnitCommand::reinitialise });
        }
    }
    else if (presetStep == 2 || presetStep == 3)
    {
        const int next = lastErasedPreset + 1;
        if (next > lastSlot)
        {
            presetStep = 4;
            writer->sendMessage({ UnitCommand::reinitialise });
        }
        else
        {
            showProgress(lastErasedPreset / (double) presetSlots());
            presetStep = 3;
            erasePresetSlot(next);
        }
    }
}

//==================================================================================================
void FactoryReset::writeSetupDefaults()
{
    auto* writer = host.getWriter();
    if (writer == nullptr)
        return;
    auto set = [writer](std::initializer_list<std::pair<int, int>> values) {
        for (const auto& [number, value] : values)
            writer->setParameter(number, value);
    };
    // The unit plays preset 0 as it now is, even when it played slot 0 before the reset: the
    // page then shows the factory preset's values and its mode.
    auto playFirstPreset = [writer] { writer->sendParameter(S::setupPreset, 0); };

    // The D.R.X.'s quirk: its footswitches get their defaults before the single-channel setup.
    if (deviceType == DeviceType::drx)
    {
        set({ { S::setupMute, 0 }, { S::setupReserved, 1 }, { S::setupLevel, 95 }, { S::setupMidiCC, 1 },
              { S::setupMidiPC, 1 }, { S::setupMidiChannel, 16 }, { S::setupSwitchA, 1 }, { S::setupSwitchAHold, 3 },
              { S::setupSwitchB, 2 }, { S::setupSwitchBHold, 7 } });
        juce::Thread::sleep(100);
        playFirstPreset();
        juce::Thread::sleep(3);
    }
    if (UnitFamily::isSingleChannel(deviceType))
    {
        set({ { S::setupMute, 0 }, { S::setupReserved, 1 }, { S::setupLevel, 95 }, { S::setupMidiCC, 1 },
              { S::setupMidiPC, 1 }, { S::setupMidiChannel, 16 }, { S::setupSpdifFreq, 1 }, { S::setupSpdifMode, 3 } });
        juce::Thread::sleep(100);
        playFirstPreset();
        juce::Thread::sleep(3);
    }
    // The Halvo's quirk: setup values of its own (this version does not reset a ZT-515).
    else if (deviceType == DeviceType::halvo)
    {
        set({ { D::setupInput, 1 }, { D::setupSync, 0 }, { D::setupRate, 3 }, { D::setupMidiChannel, 16 },
              { D::setupMidiCCOnOff, 1 }, { D::setupMidiPCOnOff, 1 }, { D::setupBrightness, 100 }, { D::setupFan, 2 },
              { D::setupAutoGain, 0 }, { D::setupFiltreInverseOnOff, 1 }, { D::notAssigned, 1 }, { D::setupLatence, 0 },
              { D::setupGain, 0 }, { D::setupLoadbox, 1 }, { D::setupOutput, 0 } });
        // After its setup values the Halvo selects preset 0 and saves it.
        writer->sendMessage({ UnitCommand::selectPreset, 0 });
        juce::Thread::sleep(3);
        writer->sendMessage({ UnitCommand::savePreset, 0 });
        juce::Thread::sleep(3);
    }
}

//==================================================================================================
void FactoryReset::finish()
{
    // The reset is marked finished before the restart is sent, so any late report is dropped by
    // handleMessage.
    syncPhase.store(finishedPhase);
    syncActive.store(false);
    stopTimer();
    if (auto* writer = host.getWriter())
        writer->sendMessage({ UnitCommand::restart });
}

void FactoryReset::fail(const juce::String& why)
{
    {
        const juce::ScopedLock guard(errorLock);
        error = why;
    }
    programLog.logPrintf("Factory reset error: %s", why);
    // The error is stored under errorLock, so getError can read it from elsewhere. Clearing
    // syncActive then ends the chain, because handleMessage and the timer both stop on it.
    syncPhase.store(failedPhase);
    syncActive.store(false);
    stopTimer();
}

void FactoryReset::noteActivity()
{
    lastActivityMs = nowMs();
}

void FactoryReset::timerCallback()
{
    if (! syncActive.load())
    {
        stopTimer();
        return;
    }
    // A file transfer in progress counts as the unit answering.
    const double progress = host.getTransferProgress();
    if (progress != lastTransferProgress)
    {
        lastTransferProgress = progress;
        noteActivity();
    }
    if (syncPhase.load() == cabinetPhase)
        refineCabinetProgress(progress);
    if (nowMs() - lastActivityMs > stallTimeoutMs)
        fail("the unit stopped answering");
}

void FactoryReset::refineCabinetProgress(double transferProgress)
{
    const auto f = static_cast<float>(transferProgress);
    // A finished or absent transfer (1.0) leaves the step-based progress as it is.
    if (f >= 1.0f)
        return;
    // The current file adds its share of one item to the stage fraction. For example, while
    // sending with 4 to send, a fraction of 0.25 and the file half done gives (0.5 / 4 + 0.25) ×
    // 0.55 + 0.05 = 0.25625.
    if (cabinetStep == 2 && cabinetSendTotal > 0)
        syncProgress.store((f / static_cast<float>(cabinetSendTotal) + cabinetSendFraction) * stageSpan[1] + stageStart[1]);
    else if (cabinetStep == 1 && cabinetEraseTotal > 0)
        syncProgress.store((f / static_cast<float>(cabinetEraseTotal) + cabinetEraseFraction) * stageSpan[0]);
}
} // namespace zavori
