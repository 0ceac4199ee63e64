/*
 * Implements an editor session over the program's shared preset buffer and dual-preset store and
 * two optional collaborators. Cabinet previews and sends go to cabinetSender, and the store
 * catalogue comes from storeInformation. When cabinetSender or presetSender is null, queries
 * answer empty, false or null, and sends do nothing, some of them logging the missing sender. The
 * cart keeps only store ids found in the catalogue at the time addToCart was called.
 */
#include "services/SenderEditorSession.h"

#include "controller/CabinetSender.h"
#include "data/CurrentPresetBuffer.h"
#include "platform/LogWriter.h"
#include "web/InternetInfosThread.h"

#include <algorithm>

namespace zavori
{
bool SenderEditorSession::loadPresetFile(const juce::File& file)
{
    return zavori::loadPresetFile(file);
}

LoadedPreset SenderEditorSession::getLoadedPreset() const
{
    const auto& buffer = currentPresetBuffer();
    LoadedPreset loaded;
    loaded.arcade = buffer.arcade;
    loaded.name = buffer.presetName;
    loaded.cabinetName = buffer.cabinetName;
    loaded.values = buffer.values;
    return loaded;
}

void SenderEditorSession::sendCurrentPresetToUnit(int slot)
{
    if (presetSender != nullptr)
        zavori::sendCurrentPresetToUnit(slot, *presetSender);
}

bool SenderEditorSession::loadDualPresetFile(const juce::File& file, DeviceType deviceType)
{
    // On failure only the log is written, and the current preset file and last folder stay as they
    // were; on success both follow the file, the folder being its parent.
    if (! dualPresetStore().loadFile(file, deviceType))
    {
        programLog.logPrintf("Error reading preset file %s", file.getFileName());
        return false;
    }
    setCurrentPresetFile(file);
    setLastPresetFolder(file.getParentDirectory());
    return true;
}

DualPreset SenderEditorSession::getLoadedDualPreset() const
{
    return dualPresetStore();
}

void SenderEditorSession::sendLoadedDualPreset(int slot)
{
    if (presetSender != nullptr)
        zavori::sendLoadedDualPreset(slot, *presetSender);
}

MicrophoneTable SenderEditorSession::getMicrophoneTable(int set) const
{
    // recordOf turns the set into the index used by both the getter and the setter, so the two
    // agree on which table a set names.
    return microphoneTables[recordOf(set)];
}

void SenderEditorSession::setMicrophoneTable(int set, const MicrophoneTable& table)
{
    microphoneTables[recordOf(set)] = table;
}

MicrophoneTable SenderEditorSession::getPreviewMicrophoneTable(int channel) const
{
    MicrophoneTable table;
    // Without a cabinet sender the table comes back default-built.
    if (cabinetSender == nullptr)
        return table;
    const auto microphones = cabinetSender->getPreview(channel).microphones;
    // Only the name and picture index of each preview microphone are taken, entry by entry over
    // the table's size.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = { microphones[i].name, microphones[i].pictureIndex };
    return table;
}

CabinetListEntry SenderEditorSession::getPreviewCabinet(int channel) const
{
    return cabinetSender != nullptr ? cabinetSender->getPreview(channel).cabinet : CabinetListEntry();
}

juce::String SenderEditorSession::getPreviewCabinetName(int channel) const
{
    return getPreviewCabinet(channel).name;
}

bool SenderEditorSession::sendComputerCabinet(const juce::String& name, int channel)
{
    if (cabinetSender != nullptr)
        return cabinetSender->sendComputerCabinet(name, channel);
    // The request is logged and reported as failed rather than dropped without a trace.
    programLog.logPrintf("sendComputerCabinet %s: no cabinet sender", name);
    return false;
}

bool SenderEditorSession::sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int channel)
{
    if (cabinetSender != nullptr)
        return cabinetSender->sendUserImpulse(file, bank, slot, name, channel);
    programLog.logPrintf("sendUserImpulse %s: no cabinet sender", file.getFullPathName());
    return false;
}

bool SenderEditorSession::sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name)
{
    if (cabinetSender != nullptr)
        return cabinetSender->sendAccountCabinet(file, bank, slot, name);
    programLog.logPrintf("sendAccountCabinet %s: no cabinet sender", file.getFullPathName());
    return false;
}

bool SenderEditorSession::canSendAccountCabinet(const juce::File& file)
{
    return cabinetSender != nullptr && cabinetSender->canSendAccountCabinet(file);
}

bool SenderEditorSession::canSendUserImpulse(const juce::File& file)
{
    return cabinetSender != nullptr && cabinetSender->canSendUserImpulse(file);
}

DownloadThread* SenderEditorSession::getPreviewDownloadThread()
{
    return cabinetSender != nullptr ? &cabinetSender->getPreviewDownloadThread() : nullptr;
}

juce::MemoryBlock* SenderEditorSession::getPreviewBuffer()
{
    return cabinetSender != nullptr ? cabinetSender->getPreviewDownloadBuffer() : nullptr;
}

void SenderEditorSession::loadPreviewCabinet(const juce::String& cabinetName, int channel)
{
    if (cabinetSender != nullptr)
        cabinetSender->loadPreviewCabinet(cabinetName, channel);
}

bool SenderEditorSession::sendPreviewCabinet(int channel)
{
    return cabinetSender != nullptr && cabinetSender->sendPreviewCabinet(channel);
}

void SenderEditorSession::choosePreviewCabinet(const juce::String& cabinetName)
{
    if (cabinetSender != nullptr)
        cabinetSender->setStoreSelectedCabinetName(cabinetName);
}

bool SenderEditorSession::isMarkettaMode() const
{
    return cabinetSender != nullptr && cabinetSender->isMarkettaMode();
}

bool SenderEditorSession::isPreviewMode() const
{
    return cabinetSender != nullptr && cabinetSender->getPreviewMode();
}

void SenderEditorSession::setMarkettaMode(bool on)
{
    if (cabinetSender != nullptr)
        cabinetSender->setMarkettaMode(on);
}

int SenderEditorSession::getStoreChannel() const
{
    // Without a cabinet sender the channel is whatever recordOf gives for -1.
    return cabinetSender != nullptr ? cabinetSender->getStoreChannel() : (int) recordOf(-1);
}

juce::Array<StoreCabinet> SenderEditorSession::getStoreCatalogue() const
{
    return storeInformation != nullptr ? storeInformation->getStoreCabinets() : juce::Array<StoreCabinet>();
}

bool SenderEditorSession::isInCatalogue(int storeId) const
{
    // The catalogue is fetched afresh on each call, so an id is checked against the current list.
    const auto catalogue = getStoreCatalogue();
    return std::any_of(catalogue.begin(), catalogue.end(), [storeId](const StoreCabinet& c) { return c.id == storeId; });
}

bool SenderEditorSession::addToCart(int storeId)
{
    if (! isInCatalogue(storeId))
        return false;
    // Duplicates are not checked: adding an id twice puts it in the cart twice, and removeFromCart
    // takes out one copy per call.
    cartIds.add(storeId);
    return true;
}

bool SenderEditorSession::recordAt(const juce::Array<CabinetListEntry>& records, int listIndex, CabinetListEntry& record)
{
    // An index out of range, a negative one included, leaves record untouched and returns false.
    if (! juce::isPositiveAndBelow(listIndex, records.size()))
        return false;
    record = records.getReference(listIndex);
    return true;
}

bool SenderEditorSession::lastRecordNamed(const juce::Array<CabinetListEntry>& records, const juce::String& name,
                                          CabinetListEntry& record)
{
    // The scan runs to the end, so among records that share a name the last one wins; names A, B,
    // A give the third record.
    bool found = false;
    for (const auto& r : records)
    {
        if (r.name == name)
        {
            record = r;
            found = true;
        }
    }
    return found;
}

bool SenderEditorSession::removeFromCart(int storeId)
{
    // indexOf finds the first match, so only that copy of the id is removed.
    const int index = cartIds.indexOf(storeId);
    if (index < 0)
        return false;
    cartIds.remove(index);
    return true;
}
} // namespace zavori
