#pragma once

#include "controller/WriterPresetSender.h"
#include "services/ControllerPresetSaveService.h"
#include "services/EditorServices.h"
#include "services/QuorleEditorMessages.h"
#include "services/SenderEditorSession.h"

namespace zavori
{
class MainTraitement;

/** The session of the editor pages over the controller: the preset and user impulse folders and
    the current preset file of the settings file, the preset saves' menu refresh and preset
    files, the controller's current cabinets, cabinet sender, cabinet list, store address and
    store-information thread, and the account flags of the last sign-in check. What the
    controller does not keep yet (the microphone tables, the cart) the sender session keeps.
    Message thread only. */
class ControllerEditorSession : public SenderEditorSession
{
public:
    /** Sends presets through presetSender, which must outlive it. */
    ControllerEditorSession(MainTraitement& controller, PresetSender& presetSender);

    juce::File getPresetFolder() const override;
    juce::File getCurrentPresetFile() const override;
    void setCurrentPresetFile(const juce::File& file) override;
    bool takePresetSaved() override;
    juce::File getLastPresetFolder() const override;
    void setLastPresetFolder(const juce::File& folder) override;
    bool chooseFolder(int which) override;
    juce::File getUserImpulseFolder() const override;
    bool writePresetFile(const juce::File& file) override;
    CabinetDescription getCurrentCabinet(int channel) const override;
    void setCurrentCabinet(const CabinetDescription& cabinet, int channel) override;
    bool getCabinetRecord(int listIndex, CabinetListEntry& record) const override;
    bool findCabinetRecord(const juce::String& name, CabinetListEntry& record) const override;
    juce::File getCabinetsFolder() const override;
    juce::URL getPreviewUrl(const juce::String& cabinetName) const override;
    bool isAccountOnline() const override;
    bool isAccountLoggedIn() const override;
    bool checkInternetConnection() override;
    juce::URL getVoteUrl(int vote, int storeId) const override;
    bool getShowConvertPreset() const override;
    void setShowConvertPreset(bool show) override;
    bool isMarkettaWelcomeDue() const override;
    void setMarkettaWelcomeShown() override;
    void neverShowMarkettaWelcome() override;

private:
    MainTraitement& controller;
};

/** The editor services the application installs over its controller: the unit side over the
    controller's unit state and USB threads, the controller's session, the messages in the
    program's message window, and the save-preset panel's service. The application makes one
    after the controller, installs it before it shows a page and destroys it (which uninstalls
    it) after the last page has gone. Message thread only. */
class ControllerEditorServices
{
public:
    explicit ControllerEditorServices(MainTraitement& controller);
    ~ControllerEditorServices();

    EditorServices& getServices() noexcept { return services; }
    ControllerEditorSession& getSession() noexcept { return session; }

    /** Installs these services for the pages, and the save-preset panel's. */
    void install();

private:
    UnitStateEditorUnit unit;
    WriterPresetSender presetSender;
    ControllerEditorSession session;
    QuorleEditorMessages messages;
    EditorServices services { unit, session, messages };
    ControllerPresetSaveService presetSaves;
};
} // namespace zavori
