/*
 * A session that stands in for the application's services before they are installed. Each getter
 * returns an empty file, URL or description, or false, and each setter discards its argument.
 * Nothing is kept between calls, so a page over it sees the same empty answers every time.
 */
#pragma once

#include "services/SenderEditorSession.h"

namespace zavori
{
/** The session of pages made before the application installed its services: no folders, no
    senders, no account, nothing kept. Sends answer false and say so in the log. Message thread
    only. */
class AbsentEditorSession : public SenderEditorSession
{
public:
    using SenderEditorSession::SenderEditorSession;

    juce::File getPresetFolder() const override { return {}; }
    juce::File getCurrentPresetFile() const override { return {}; }
    void setCurrentPresetFile(const juce::File&) override {}
    juce::File getLastPresetFolder() const override { return {}; }
    void setLastPresetFolder(const juce::File&) override {}
    // No preset is ever saved here, so the preset menu is never told to refresh.
    bool takePresetSaved() override { return false; }
    // Any folder choice fails, so the page keeps its current folders.
    bool chooseFolder(int) override { return false; }
    juce::File getUserImpulseFolder() const override { return {}; }
    bool writePresetFile(const juce::File& file) override;
    CabinetDescription getCurrentCabinet(int) const override { return {}; }
    void setCurrentCabinet(const CabinetDescription&, int) override {}
    bool getCabinetRecord(int, CabinetListEntry&) const override { return false; }
    bool findCabinetRecord(const juce::String&, CabinetListEntry&) const override { return false; }
    juce::File getCabinetsFolder() const override { return {}; }
    juce::URL getPreviewUrl(const juce::String&) const override { return {}; }
    juce::URL getVoteUrl(int, int) const override { return {}; }
    bool checkInternetConnection() override { return false; }
    bool isAccountOnline() const override { return false; }
    bool isAccountLoggedIn() const override { return false; }
    // The only member here that answers true, so the convert-preset prompt stays enabled.
    bool getShowConvertPreset() const override { return true; }
    void setShowConvertPreset(bool) override {}
    bool isMarkettaWelcomeDue() const override { return false; }
    void setMarkettaWelcomeShown() override {}
    void neverShowMarkettaWelcome() override {}
};
} // namespace zavori
