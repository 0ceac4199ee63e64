#pragma once

#include "services/SenderEditorSession.h"
#include "web/StoreAddress.h"

#include <functional>

namespace zavori::test
{
/** The tests' editor session: plain members a test sets and reads, and a log of every send the
    pages asked for. Presets, cabinets and user impulses go through the senders a test gives it
    (the previews and store mode come from the cabinet sender too); without a cabinet sender the
    preview and store-mode members below answer, and the sends answer false. */
class LocalEditorSession : public SenderEditorSession
{
public:
    using SenderEditorSession::SenderEditorSession;

    juce::File presetFolder, currentPresetFile, lastPresetFolder, userImpulseFolder, cabinetsFolder;
    bool presetSaved = false;
    /** What chooseFolder does (the dialog); unset: cancelled. */
    std::function<bool(int which)> folderChooser;
    /** Writes writePresetFile's files; unset: nothing is written. */
    std::function<bool(const juce::File&)> presetFileWriter;
    std::array<CabinetDescription, 2> currentCabinets;
    MicrophoneTable previewMicrophones {};
    juce::Array<CabinetListEntry> cabinetRecords;
    CabinetListEntry previewCabinet;
    juce::String previewCabinetName;
    /** Store ids the cart takes beside the catalogue's. */
    juce::Array<int> storeCatalogueIds;
    /** The catalogue when there is no store-information thread. */
    juce::Array<StoreCabinet> storeCatalogue;
    juce::String storeLogin, storePasswordCipher, programVersionText;
    bool accountOnline = false, accountLoggedIn = false;
    /** Where previews come from. */
    StoreAddress storeAddress;
    bool markettaMode = false, previewMode = false;
    bool showConvertPreset = true;
    /** The store's welcome window: off unless a test turns it on. */
    bool showWelcomeMarketta = false, markettaWelcomeShown = false;
    /** Every send the pages asked for, as text. */
    juce::StringArray sendLog;
    /** The channel that channel -1 names on a two-channel unit; unset: channel A. */
    std::function<int()> currentChannel;

    juce::File getPresetFolder() const override { return presetFolder; }
    juce::File getCurrentPresetFile() const override { return currentPresetFile; }
    void setCurrentPresetFile(const juce::File& file) override { currentPresetFile = file; }
    juce::File getLastPresetFolder() const override { return lastPresetFolder; }
    void setLastPresetFolder(const juce::File& folder) override { lastPresetFolder = folder; }
    bool takePresetSaved() override;
    bool chooseFolder(int which) override { return folderChooser && folderChooser(which); }
    juce::File getUserImpulseFolder() const override { return userImpulseFolder; }
    void sendCurrentPresetToUnit(int slot) override;
    void sendLoadedDualPreset(int slot) override;
    bool writePresetFile(const juce::File& file) override;
    CabinetDescription getCurrentCabinet(int channel) const override { return currentCabinets[recordOf(channel)]; }
    void setCurrentCabinet(const CabinetDescription& cabinet, int channel) override { currentCabinets[recordOf(channel)] = cabinet; }
    MicrophoneTable getPreviewMicrophoneTable(int channel) const override;
    bool getCabinetRecord(int listIndex, CabinetListEntry& record) const override;
    bool findCabinetRecord(const juce::String& name, CabinetListEntry& record) const override;
    CabinetListEntry getPreviewCabinet(int channel) const override;
    juce::String getPreviewCabinetName(int channel) const override;
    juce::File getCabinetsFolder() const override { return cabinetsFolder; }
    bool sendComputerCabinet(const juce::String& name, int channel) override;
    bool sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int channel) override;
    bool sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name) override;
    juce::URL getPreviewUrl(const juce::String& cabinetName) const override { return storeAddress.getPreviewCabinetUrl(cabinetName); }
    void loadPreviewCabinet(const juce::String& cabinetName, int channel) override;
    bool sendPreviewCabinet(int channel) override;
    void choosePreviewCabinet(const juce::String& cabinetName) override;
    juce::Array<StoreCabinet> getStoreCatalogue() const override;
    juce::URL getVoteUrl(int vote, int storeId) const override;
    bool checkInternetConnection() override { return accountOnline; }
    bool isAccountOnline() const override { return accountOnline; }
    bool isAccountLoggedIn() const override { return accountLoggedIn; }
    bool isMarkettaMode() const override;
    bool isPreviewMode() const override;
    void setMarkettaMode(bool on) override;
    bool getShowConvertPreset() const override { return showConvertPreset; }
    void setShowConvertPreset(bool show) override { showConvertPreset = show; }
    bool isMarkettaWelcomeDue() const override { return showWelcomeMarketta && ! markettaWelcomeShown; }
    void setMarkettaWelcomeShown() override { markettaWelcomeShown = true; }
    void neverShowMarkettaWelcome() override { showWelcomeMarketta = false; }

protected:
    bool isInCatalogue(int storeId) const override;
    size_t recordOf(int channel) const override
    {
        if (channel == -1 && currentChannel)
            channel = currentChannel();
        return SenderEditorSession::recordOf(channel);
    }
};
} // namespace zavori::test
