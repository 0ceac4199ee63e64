/*
 * LocalEditorSession serves the editor pages from three places: program-wide buffers
 * (currentPresetBuffer, dualPresetStore), optional collaborators (presetSender, cabinetSender,
 * storeInformation, presetFileWriter, folderChooser) and its own fields, which stand in whenever a
 * collaborator is null or unset. Each send request is added to sendLog before the collaborator is
 * checked, so the log records requests that end up doing nothing. Failures that return false are
 * written to programLog. Getters and setters of a value always go to the same place (the
 * collaborator when present, else the local field), so what a setter stores is what the matching
 * getter reads.
 */
#include "services/EditorSession.h"

#include "controller/CabinetSender.h"
#include "data/CurrentPresetBuffer.h"
#include "platform/LogWriter.h"
#include "web/InternetInfosThread.h"
#include "web/StoreSession.h"

namespace zavori
{
LocalEditorSession::LocalEditorSession(FilterThread& f) : filter(f) {}

// Read-and-clear: a second call returns false until something raises presetSaved again.
bool LocalEditorSession::takePresetSaved()
{
    const bool saved = presetSaved;
    presetSaved = false;
    return saved;
}

bool LocalEditorSession::chooseFolder(int which)
{
    // Without a chooser installed the call returns false, the same answer as a cancel.
    return folderChooser && folderChooser(which);
}

bool LocalEditorSession::loadPresetFile(const juce::File& file)
{
    // The namespace qualification is needed: unqualified, the name would find this member and call
    // itself.
    return zavori::loadPresetFile(file);
}

LoadedPreset LocalEditorSession::getLoadedPreset() const
{
    // Copies the buffer's fields, the whole values array included, so later changes to the buffer
    // do not reach the returned preset.
    const auto& buffer = currentPresetBuffer();
    LoadedPreset loaded;
    loaded.arcade = buffer.arcade;
    loaded.name = buffer.presetName;
    loaded.cabinetName = buffer.cabinetName;
    loaded.values = buffer.values;
    return loaded;
}

void LocalEditorSession::sendCurrentPresetToUnit(int slot)
{
    // The log line comes first, so it is kept even when no sender is installed and nothing goes
    // out.
    sendLog.add("preset " + juce::String(slot) + " " + currentPresetBuffer().presetName);
    if (presetSender != nullptr)
        zavori::sendCurrentPresetToUnit(slot, *presetSender);
}

bool LocalEditorSession::loadDualPresetFile(const juce::File& file, DeviceType deviceType)
{
    // On failure this returns before the current file and the last folder are set, so both keep
    // their earlier values.
    if (! dualPresetStore().loadFile(file, deviceType))
    {
        programLog.logPrintf("Error reading preset file %s", file.getFileName());
        return false;
    }
    setCurrentPresetFile(file);
    setLastPresetFolder(file.getParentDirectory());
    return true;
}

DualPreset LocalEditorSession::getLoadedDualPreset() const
{
    return dualPresetStore();
}

void LocalEditorSession::sendLoadedDualPreset(int slot)
{
    sendLog.add("two-channel preset " + juce::String(slot) + " " + dualPresetStore().presetName);
    if (presetSender != nullptr)
        zavori::sendLoadedDualPreset(slot, *presetSender);
}

bool LocalEditorSession::writePresetFile(const juce::File& file)
{
    sendLog.add("preset file " + file.getFileName());
    // Without a writer the full path is logged and false returned.
    if (presetFileWriter)
        return presetFileWriter(file);
    programLog.logPrintf("writePresetFile %s: no preset writer", file.getFullPathName());
    return false;
}

CabinetDescription LocalEditorSession::getCurrentCabinet(int channel) const
{
    // The getter and setter map the channel through the same recordOf, so they address the same
    // entry of currentCabinets.
    return currentCabinets[recordOf(channel)];
}

void LocalEditorSession::setCurrentCabinet(const CabinetDescription& cabinet, int channel)
{
    currentCabinets[recordOf(channel)] = cabinet;
}

MicrophoneTable LocalEditorSession::getMicrophoneTable(int set) const
{
    return microphoneTables[recordOf(set)];
}

void LocalEditorSession::setMicrophoneTable(int set, const MicrophoneTable& table)
{
    microphoneTables[recordOf(set)] = table;
}

bool LocalEditorSession::getCabinetRecord(int listIndex, CabinetListEntry& record) const
{
    // A negative index or one at or past the end returns false and leaves record untouched.
    if (! juce::isPositiveAndBelow(listIndex, cabinetRecords.size()))
        return false;
    record = cabinetRecords.getReference(listIndex);
    return true;
}

bool LocalEditorSession::findCabinetRecord(const juce::String& name, CabinetListEntry& record) const
{
    bool found = false;
    // The loop does not stop at a match, so with duplicate names the last one wins; with no match
    // record is left as it was.
    for (const auto& r : cabinetRecords)
    {
        if (r.name == name)
        {
            record = r;
            found = true;
        }
    }
    return found;
}

MicrophoneTable LocalEditorSession::getPreviewMicrophoneTable() const
{
    // Without a sender this returns the locally kept table. Otherwise it indexes the sender's
    // microphones for every one of the table's positions, putting each name and picture index into
    // the entry's two fields.
    if (cabinetSender == nullptr)
        return previewMicrophones;
    MicrophoneTable table;
    const auto microphones = cabinetSender->getPreviewMicrophones();
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = { microphones[i].name, microphones[i].pictureIndex };
    return table;
}

CabinetListEntry LocalEditorSession::getPreviewCabinet() const
{
    // The same fallback as the other preview getters: the sender's value when it is installed,
    // else the local field.
    return cabinetSender != nullptr ? cabinetSender->getPreviewEntry() : previewCabinet;
}

juce::String LocalEditorSession::getPreviewCabinetName() const
{
    return cabinetSender != nullptr ? cabinetSender->getLastPreviewName() : previewCabinetName;
}

bool LocalEditorSession::sendComputerCabinet(const juce::String& name, int channel)
{
    // Each send below logs, delegates when a sender exists, and otherwise logs the missing sender
    // and returns false.
    sendLog.add("computer cabinet " + name + " " + juce::String(channel));
    if (cabinetSender != nullptr)
        return cabinetSender->sendComputerCabinet(name, channel);
    programLog.logPrintf("sendComputerCabinet %s: no cabinet sender", name);
    return false;
}

bool LocalEditorSession::sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int channel)
{
    sendLog.add("user impulse " + file.getFileName() + " " + juce::String(bank) + " " + juce::String(slot) + " " + name);
    if (cabinetSender != nullptr)
        return cabinetSender->sendUserImpulse(file, bank, slot, name, channel);
    programLog.logPrintf("sendUserImpulse %s: no cabinet sender", file.getFullPathName());
    return false;
}

bool LocalEditorSession::sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name)
{
    sendLog.add("account cabinet " + file.getFileName() + " " + juce::String(bank) + " " + juce::String(slot) + " " + name);
    if (cabinetSender != nullptr)
        return cabinetSender->sendAccountCabinet(file, bank, slot, name);
    programLog.logPrintf("sendAccountCabinet %s: no cabinet sender", file.getFullPathName());
    return false;
}

bool LocalEditorSession::canSendAccountCabinet(const juce::File& file)
{
    // Both checks answer false without a sender.
    return cabinetSender != nullptr && cabinetSender->canSendAccountCabinet(file);
}

bool LocalEditorSession::canSendUserImpulse(const juce::File& file)
{
    return cabinetSender != nullptr && cabinetSender->canSendUserImpulse(file);
}

DownloadThread* LocalEditorSession::getPreviewDownloadThread()
{
    // The thread lives in the sender; this returns its address, or null without a sender, as
    // getPreviewBuffer does for the block.
    return cabinetSender != nullptr ? &cabinetSender->getPreviewDownloadThread() : nullptr;
}

juce::MemoryBlock* LocalEditorSession::getPreviewBuffer()
{
    return cabinetSender != nullptr ? cabinetSender->getPreviewDownloadBuffer() : nullptr;
}

juce::URL LocalEditorSession::getPreviewUrl(const juce::String& cabinetName) const
{
    // Built from storeAddress alone, so it works without a sender.
    return storeAddress.getPreviewCabinetUrl(cabinetName);
}

void LocalEditorSession::loadPreviewCabinet(const juce::String& cabinetName, int channel)
{
    sendLog.add("preview cabinet " + cabinetName + " " + juce::String(channel));
    // There is no local fallback: without a sender only the log line is left.
    if (cabinetSender != nullptr)
        cabinetSender->loadPreviewCabinet(cabinetName, channel);
}

bool LocalEditorSession::sendPreviewCabinet(int channel)
{
    sendLog.add("preview cabinet again " + juce::String(channel));
    // Short-circuits to false when no sender is installed.
    return cabinetSender != nullptr && cabinetSender->sendPreviewCabinet(channel);
}

bool LocalEditorSession::isMarkettaMode() const
{
    return cabinetSender != nullptr ? cabinetSender->isMarkettaMode() : markettaMode;
}

bool LocalEditorSession::isPreviewMode() const
{
    return cabinetSender != nullptr ? cabinetSender->getPreviewMode() : previewMode;
}

void LocalEditorSession::setMarkettaMode(bool on)
{
    // The mode goes either to the sender or to markettaMode, never both, matching where
    // isMarkettaMode reads it.
    sendLog.add(on ? "store mode on" : "store mode off");
    if (cabinetSender != nullptr)
        cabinetSender->setMarkettaMode(on);
    else
        markettaMode = on;
}

void LocalEditorSession::choosePreviewCabinet(const juce::String& cabinetName)
{
    // Without a sender only the name of the local preview cabinet is changed.
    if (cabinetSender != nullptr)
        cabinetSender->setStoreSelectedCabinetName(cabinetName);
    else
        previewCabinet.name = cabinetName;
}

juce::Array<StoreCabinet> LocalEditorSession::getStoreCatalogue() const
{
    return storeInformation != nullptr ? storeInformation->getStoreCabinets() : storeCatalogue;
}

juce::URL LocalEditorSession::getVoteUrl(int vote, int storeId) const
{
    // A StoreSession is built on each call from the address, program version, login and password
    // cipher; vote and id are added as query parameters.
    StoreSession store { storeAddress, programVersionText, storeLogin, storePasswordCipher };
    return store.accountRequest("vote").withParameter("val", juce::String(vote)).withParameter("id", juce::String(storeId));
}

bool LocalEditorSession::addToCart(int storeId)
{
    // The id is known when it is in storeCatalogueIds or the local catalogue; only when neither
    // holds it is the store information's catalogue searched.
    bool known = storeCatalogueIds.contains(storeId)
                 || std::any_of(storeCatalogue.begin(), storeCatalogue.end(), [storeId](const StoreCabinet& c) { return c.id == storeId; });
    // With the program's store information, the catalogue it fetched decides.
    if (! known && storeInformation != nullptr)
        for (const auto& cabinet : storeInformation->getStoreCabinets())
            if (cabinet.id == storeId)
            {
                known = true;
                break;
            }
    if (! known)
        return false;
    // juce::Array::add does not check for duplicates, so adding an id twice puts it in the cart
    // twice.
    cartIds.add(storeId);
    return true;
}

bool LocalEditorSession::removeFromCart(int storeId)
{
    // indexOf gives -1 when absent; only the first occurrence is removed, so a duplicated id needs
    // one call per copy.
    const int index = cartIds.indexOf(storeId);
    if (index < 0)
        return false;
    cartIds.remove(index);
    return true;
}
} // namespace zavori
