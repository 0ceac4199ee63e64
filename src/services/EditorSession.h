#pragma once

#include "data/DeviceType.h"
#include "web/CabinetDescription.h"
#include "data/DualPreset.h"
#include "data/UnitFamily.h"
#include "web/CabinetListEntry.h"
#include "web/StoreCabinet.h"

#include <juce_core/juce_core.h>

#include <array>

namespace zavori
{
class DownloadThread;
class FilterThread;
class InternetInfosThread;

/** One microphone of the current cabinet: its name (at most 12 characters) and its kind,
    0 condenser, 1 dynamic, 2 ribbon, 3 other. */
struct MicrophoneEntry
{
    juce::String name;
    int kind = 0;
};

using MicrophoneTable = std::array<MicrophoneEntry, 8>;

/** What a preset file held after a successful load into the current-preset buffer. */
struct LoadedPreset
{
    bool arcade = false;
    juce::String name;
    juce::String cabinetName;
    std::array<int, singleChannelValueCount> values {};
};

/** What the simulation editor pages keep with the controller beyond the unit's own state: the
    current preset file and the preset folder, the current-preset buffer, the cabinet shown as
    current with its microphones, the cabinet browser's filter, the cabinets sent from the
    computer, the store cart and the account flags. The application installs one over the
    controller; the pages never reach the controller themselves. Message thread only. */
class EditorSession
{
public:
    virtual ~EditorSession() = default;

    // Preset files.
    virtual juce::File getPresetFolder() const = 0;
    virtual juce::File getCurrentPresetFile() const = 0;
    virtual void setCurrentPresetFile(const juce::File& file) = 0;
    virtual juce::File getLastPresetFolder() const = 0;
    virtual void setLastPresetFolder(const juce::File& folder) = 0;
    /** True when a preset was saved since the last call (the flag is lowered). */
    virtual bool takePresetSaved() = 0;
    /** The folder chooser: 0 the user impulse folder, 1 the preset folder. False when cancelled. */
    virtual bool chooseFolder(int which) = 0;
    virtual juce::File getUserImpulseFolder() const = 0;

    // The current-preset buffer (one-instance presets).
    /** Loads a preset file into the buffer; false (and nothing changed) when it cannot. */
    virtual bool loadPresetFile(const juce::File& file) = 0;
    virtual LoadedPreset getLoadedPreset() const = 0;
    /** Sends the buffer to a preset slot of the unit (128: the edit buffer). */
    virtual void sendCurrentPresetToUnit(int slot) = 0;
    /** Writes the editor's current settings and cabinet as a one-instance .top file; false (and
        a log line) when it could not. */
    virtual bool writePresetFile(const juce::File& file) = 0;

    // The two-instance preset store (two-channel units).
    /** Loads a .top file into the store for a unit of that device type; on success the file
        becomes the current preset file and its folder the last preset folder. False (logged,
        nothing changed) when the file is missing, not XML or its root is not "TOP". */
    virtual bool loadDualPresetFile(const juce::File& file, DeviceType deviceType) = 0;
    /** The two-instance preset last loaded. */
    virtual DualPreset getLoadedDualPreset() const = 0;
    /** Sends it, both channels, to a preset of the unit (100: the unit's edit buffer). */
    virtual void sendLoadedDualPreset(int slot) = 0;

    // The current cabinet of a channel (-1 the current one; single-channel units have one).
    virtual CabinetDescription getCurrentCabinet(int channel) const = 0;
    virtual void setCurrentCabinet(const CabinetDescription& cabinet, int channel) = 0;
    /** The microphones of the current unit or computer cabinet, set 0 (channel A and the
        single-channel units) or 1. */
    virtual MicrophoneTable getMicrophoneTable(int set) const = 0;
    virtual void setMicrophoneTable(int set, const MicrophoneTable& table) = 0;
    /** The microphones of the store cabinet the unit keeps for a channel (-1: the channel shown;
        single-channel units keep one); none while it keeps none there. */
    virtual MicrophoneTable getPreviewMicrophoneTable(int channel) const = 0;

    // Cabinet data.
    /** The cabinet filter the editors browse (its lists are read once a pass has finished). */
    virtual FilterThread& getFilter() = 0;
    /** The cabinet-list record at listIndex; false when there is none. */
    virtual bool getCabinetRecord(int listIndex, CabinetListEntry& record) const = 0;
    /** The last cabinet-list record of that name; false when there is none. */
    virtual bool findCabinetRecord(const juce::String& name, CabinetListEntry& record) const = 0;
    /** The store cabinet the unit keeps for a channel (-1: the channel shown), as the pages show
        it (without its data), and its name; nothing while it keeps none there. */
    virtual CabinetListEntry getPreviewCabinet(int channel) const = 0;
    virtual juce::String getPreviewCabinetName(int channel) const = 0;
    /** Where the pictures of the account's cabinets lie (name + "F", "B", "T"). */
    virtual juce::File getCabinetsFolder() const = 0;

    // Sending to the unit.
    /** Converts the computer cabinet of that name with the channel's microphone and side and
        sends it for the unit to play. */
    virtual bool sendComputerCabinet(const juce::String& name, int channel) = 0;
    /** Converts a user impulse file and sends it to a slot of a bank (bank 5: play at once). */
    virtual bool sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int channel) = 0;
    /** Sends an account cabinet file into a cabinet slot of the unit. */
    virtual bool sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name) = 0;
    /** Whether the two sends above would send the file (read and converted); nothing is sent. */
    virtual bool canSendAccountCabinet(const juce::File& file) = 0;
    virtual bool canSendUserImpulse(const juce::File& file) = 0;

    // Previews of store cabinets.
    /** The download thread of previews; null while the program has none. */
    virtual DownloadThread* getPreviewDownloadThread() = 0;
    /** The block previews are downloaded into; null with the thread. */
    virtual juce::MemoryBlock* getPreviewBuffer() = 0;
    virtual juce::URL getPreviewUrl(const juce::String& cabinetName) const = 0;
    /** Plays the store cabinet of the last preview, which the controller keeps once it has read
        its download, again on the unit (nothing when that was another cabinet). */
    virtual void loadPreviewCabinet(const juce::String& cabinetName, int channel) = 0;
    /** Sends the preview cabinet loaded last again, built with the channel's microphone and side
        as they are now (-1: the single-channel units); false when none is loaded or it could
        not be sent. */
    virtual bool sendPreviewCabinet(int channel) = 0;

    /** The store cabinet a preview is being fetched for: the controller plays a finished
        download only when it is this one. Set before the download starts. */
    virtual void choosePreviewCabinet(const juce::String& cabinetName) = 0;
    // Store and account.
    virtual int getCartSize() const = 0;
    /** The store ids in the cart, in the order they were added. */
    virtual juce::Array<int> getCartIds() const = 0;
    /** The store's catalogue as the last store-information run left it. */
    virtual juce::Array<StoreCabinet> getStoreCatalogue() const = 0;
    /** The store's vote request for a cabinet (vote 1..5) with the account; every query value
        escaped on its own. */
    virtual juce::URL getVoteUrl(int vote, int storeId) const = 0;
    virtual bool isInCart(int storeId) const = 0;
    /** Puts the store cabinet of that id into the cart; false when the store's catalogue has no
        such cabinet. */
    virtual bool addToCart(int storeId) = 0;
    /** False when it was not in the cart. */
    virtual bool removeFromCart(int storeId) = 0;
    /** A blocking account check that shows its own message when the server cannot be reached;
        true when the server answered. */
    virtual bool checkInternetConnection() = 0;
    /** The store-information thread the pages listen to; null while the program has none. */
    virtual InternetInfosThread* getStoreInformationThread() = 0;
    /** The last account check reached the server / accepted the login. */
    virtual bool isAccountOnline() const = 0;
    virtual bool isAccountLoggedIn() const = 0;
    /** The unit is in store mode / plays a store cabinet on preview. */
    virtual bool isMarkettaMode() const = 0;
    virtual bool isPreviewMode() const = 0;
    /** Enters or leaves store mode (the application then shows the store page or the editor). */
    virtual void setMarkettaMode(bool on) = 0;
    /** The channel the store tries its cabinets on, which its whole strip edits and shows (the
        other one is muted while the store is open): 0 or 1 on a two-channel unit, 0 on a
        single-channel one. */
    virtual int getStoreChannel() const = 0;

    // Settings.
    /** The "ShowConvertPreset" setting: warn before a preset is converted to an arcade preset. */
    virtual bool getShowConvertPreset() const = 0;
    /** Stores the setting and saves the settings file. */
    virtual void setShowConvertPreset(bool show) = 0;
    /** The store's welcome window is due: not yet shown in this run, and the
        "ShowWelcomeMarkettaWindow" setting is on. */
    virtual bool isMarkettaWelcomeDue() const = 0;
    /** Shown once per run. */
    virtual void setMarkettaWelcomeShown() = 0;
    /** Turns the setting off and saves the settings file. */
    virtual void neverShowMarkettaWelcome() = 0;
};
} // namespace zavori
