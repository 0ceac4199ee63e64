/*
 * Implements the test session's out-of-line overrides. Every send first appends a line of text to
 * sendLog and then goes on to SenderEditorSession, so a test can read what the pages asked for,
 * whatever the senders answered. Preview, store-mode and catalogue queries defer to the base class
 * only when a cabinet sender (for the catalogue, a store-information thread) is present; otherwise
 * they answer from the plain members a test sets.
 */
#include "editors/LocalEditorSession.h"

#include "data/CurrentPresetBuffer.h"
#include "platform/LogWriter.h"
#include "web/StoreSession.h"

#include <algorithm>

namespace zavori::test
{
// Reads the saved flag once: it is cleared, so a second call answers false until a test sets
// presetSaved again.
bool LocalEditorSession::takePresetSaved()
{
    const bool saved = presetSaved;
    presetSaved = false;
    return saved;
}

void LocalEditorSession::sendCurrentPresetToUnit(int slot)
{
    // The line is logged before the base class sends, so it is there even if the send fails; for
    // example, slot 5 with the buffer named "Clean" logs "preset 5 Clean".
    sendLog.add("preset " + juce::String(slot) + " " + currentPresetBuffer().presetName);
    SenderEditorSession::sendCurrentPresetToUnit(slot);
}

void LocalEditorSession::sendLoadedDualPreset(int slot)
{
    sendLog.add("two-channel preset " + juce::String(slot) + " " + dualPresetStore().presetName);
    SenderEditorSession::sendLoadedDualPreset(slot);
}

bool LocalEditorSession::writePresetFile(const juce::File& file)
{
    sendLog.add("preset file " + file.getFileName());
    // With a writer set, its answer is returned as it stands; without one, the call is logged to
    // both logs and nothing is written.
    if (presetFileWriter)
        return presetFileWriter(file);
    programLog.logPrintf("writePresetFile %s: no preset writer", file.getFullPathName());
    return false;
}

MicrophoneTable LocalEditorSession::getPreviewMicrophoneTable(int channel) const
{
    // The base class's table is used only over a cabinet sender; otherwise the test's
    // previewMicrophones answers, whatever the channel.
    return getCabinetSender() != nullptr ? SenderEditorSession::getPreviewMicrophoneTable(channel) : previewMicrophones;
}

bool LocalEditorSession::getCabinetRecord(int listIndex, CabinetListEntry& record) const
{
    // Only the test's cabinetRecords are searched; the base class is not consulted.
    return recordAt(cabinetRecords, listIndex, record);
}

bool LocalEditorSession::findCabinetRecord(const juce::String& name, CabinetListEntry& record) const
{
    return lastRecordNamed(cabinetRecords, name, record);
}

CabinetListEntry LocalEditorSession::getPreviewCabinet(int channel) const
{
    return getCabinetSender() != nullptr ? SenderEditorSession::getPreviewCabinet(channel) : previewCabinet;
}

juce::String LocalEditorSession::getPreviewCabinetName(int channel) const
{
    return getCabinetSender() != nullptr ? SenderEditorSession::getPreviewCabinetName(channel) : previewCabinetName;
}

bool LocalEditorSession::sendComputerCabinet(const juce::String& name, int channel)
{
    sendLog.add("computer cabinet " + name + " " + juce::String(channel));
    return SenderEditorSession::sendComputerCabinet(name, channel);
}

bool LocalEditorSession::sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int channel)
{
    sendLog.add("user impulse " + file.getFileName() + " " + juce::String(bank) + " " + juce::String(slot) + " " + name);
    return SenderEditorSession::sendUserImpulse(file, bank, slot, name, channel);
}

bool LocalEditorSession::sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name)
{
    sendLog.add("account cabinet " + file.getFileName() + " " + juce::String(bank) + " " + juce::String(slot) + " " + name);
    return SenderEditorSession::sendAccountCabinet(file, bank, slot, name);
}

void LocalEditorSession::loadPreviewCabinet(const juce::String& cabinetName, int channel)
{
    sendLog.add("preview cabinet " + cabinetName + " " + juce::String(channel));
    SenderEditorSession::loadPreviewCabinet(cabinetName, channel);
}

bool LocalEditorSession::sendPreviewCabinet(int channel)
{
    sendLog.add("preview cabinet again " + juce::String(channel));
    return SenderEditorSession::sendPreviewCabinet(channel);
}

void LocalEditorSession::choosePreviewCabinet(const juce::String& cabinetName)
{
    // Without a sender only the name of previewCabinet changes; its other fields keep what the
    // test put there.
    if (getCabinetSender() != nullptr)
        SenderEditorSession::choosePreviewCabinet(cabinetName);
    else
        previewCabinet.name = cabinetName;
}

juce::Array<StoreCabinet> LocalEditorSession::getStoreCatalogue() const
{
    // This switch depends on the store-information thread, not on the cabinet sender as the
    // preview queries do.
    return hasStoreInformationThread() ? SenderEditorSession::getStoreCatalogue() : storeCatalogue;
}

bool LocalEditorSession::isInCatalogue(int storeId) const
{
    // The test's extra ids and local catalogue are checked first; the base class is asked only
    // when neither of them matches.
    return storeCatalogueIds.contains(storeId)
           || std::any_of(storeCatalogue.begin(), storeCatalogue.end(), [storeId](const StoreCabinet& c) { return c.id == storeId; })
           || SenderEditorSession::isInCatalogue(storeId);
}

juce::URL LocalEditorSession::getVoteUrl(int vote, int storeId) const
{
    // A store session is built on each call from the test's address and login; for example, vote 1
    // on item 12 gives the account's "vote" request with val=1 and id=12.
    StoreSession store { storeAddress, programVersionText, storeLogin, storePasswordCipher };
    return store.accountRequest("vote").withParameter("val", juce::String(vote)).withParameter("id", juce::String(storeId));
}

bool LocalEditorSession::isMarkettaMode() const
{
    return getCabinetSender() != nullptr ? SenderEditorSession::isMarkettaMode() : markettaMode;
}

bool LocalEditorSession::isPreviewMode() const
{
    return getCabinetSender() != nullptr ? SenderEditorSession::isPreviewMode() : previewMode;
}

void LocalEditorSession::setMarkettaMode(bool on)
{
    // The switch is logged whether or not a cabinet sender takes it.
    sendLog.add(on ? "store mode on" : "store mode off");
    if (getCabinetSender() != nullptr)
        SenderEditorSession::setMarkettaMode(on);
    else
        markettaMode = on;
}
} // namespace zavori::test
