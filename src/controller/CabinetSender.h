#pragma once

#include "data/DeviceType.h"
#include "usb/OwedOnReturn.h"
#include "web/CabinetDescription.h"
#include "web/CabinetListEntry.h"
#include "web/DownloadThread.h"
#include "web/StoreAddress.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zavori
{
class ImpulseFileReader;
class UnitState;
class USBThread;

/** Puts cabinets and user impulses into the connected unit, lets the user try a cabinet of the
    computer or of the store on it, and switches the unit into and out of store mode.

    Single-channel units (device types 3 and 4) get the 48 kHz images, the others the 96 kHz
    ones; each send is one file transfer on the writer. A send that has to wait for the writer's
    previous transfer waits at most about 0.5 s (trying a cabinet) or 2 s (storing a whole
    cabinet on a two-channel unit), then gives up.

    Threads: everything runs on the message thread except the preview download's callback,
    which runs on the preview download thread and loads and sends the preview from there. The
    previews kept for the units, the store's choices and the cabinet set aside for the store are
    behind previewLock; the flags are atomic. Host calls can therefore come from either thread.

    Each unit keeps, by its serial, the store cabinet last played on each of its channels (a
    single-channel unit has one): its pictures, its microphones and the data that plays it again.
    The pages of the unit selected show its own, a channel its own, and it is that unit's again
    when the unit is selected again. A cabinet is held once, however many units and channels keep
    it, and a unit that asks for one held already is given it from memory. While a unit is in the
    store, the cabinet its channel had before is set aside, so that leaving the store gives it
    back without a download. The previews stay for the program's run, as the units' current
    cabinets do: at most one a channel of each unit met.

    A cabinet sent for a unit to play (from the computer or the store) that a change of unit cut,
    or that was still on its way from the store then, is owed to that unit: it is sent again, whole,
    as soon as the unit is selected again and has told its microphone and side, while it plays the
    preset it played then. What a unit is owed, and the rule for when it gets it, is the unit
    state's OwedOnReturn.

    The store's state while it is open (the values it keeps, the channel it tries its cabinets on)
    is an OwedOnReturn::StoreLeave, the part of the sender that a unit lost in its store is owed
    whole and takes back whole on its return. */
class CabinetSender : private DownloadThread::Listener, private juce::Timer, private OwedOnReturn::StoreLeave
{
public:
    /** What the sends need of the controller. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** The selected unit's writer as it is (none is created); null when there is none. */
        virtual USBThread* getWriter() = 0;
        /** Lowers the reader's operation-done flag; the unit's end-of-operation report raises it. */
        virtual void clearOperationDone() = 0;
        /** A copy of the cabinet-list thread's list of the cabinets installed on the computer. */
        virtual juce::Array<CabinetListEntry> getInstalledCabinets() = 0;
        /** A copy of the current-cabinet record of a channel (-1: the current channel). Called
            from the preview download thread too. */
        virtual CabinetDescription getCurrentCabinet(int channel) = 0;
        /** Makes the preview entry from the bytes of a preview download, which it may let go as
            soon as it has read them; false when they are not a cabinet. */
        virtual bool decodePreviewCabinet(juce::MemoryBlock bytes, const juce::String& name,
                                          CabinetListEntry& entry) = 0;
    };

    /** One microphone of a cabinet as the pages show it. */
    struct Microphone
    {
        int code = 0;
        juce::String name, secondName;
        int pictureIndex = 0; // 0..3
    };

    static constexpr int shortWriterWaitMs = 500;
    static constexpr int longWriterWaitMs = 2000;
    static constexpr int computerCabinetBank = 6;
    static constexpr int previewCabinetBank = 7;
    static constexpr int twoChannelComputerZone = 105;
    static constexpr int userImpulsePlayBank = 5;

    /** The unit state gives the device type, the current channel, the arcade flag and the stored
        values (the microphone and side of a channel, the values store mode keeps). */
    CabinetSender(Host& host, UnitState& unitState, ImpulseFileReader& reader);
    ~CabinetSender() override;

    /** Stores an installed cabinet (found in the cabinet list by its file) into unit memory
        position bank / zone under name. */
    bool sendAccountCabinet(const juce::File& file, int bank, int zone, const juce::String& name);
    /** Whether sendAccountCabinet would send the file: it is an installed cabinet that reads and
        converts for the connected unit. Nothing is sent. */
    bool canSendAccountCabinet(const juce::File& file);
    /** Whether sendUserImpulse would send the file (it reads and packs). Nothing is sent. */
    bool canSendUserImpulse(const juce::File& file);
    /** Tries the installed cabinet called name on the unit with the channel's microphone and
        side (channel -1: the current channel). */
    bool sendComputerCabinet(const juce::String& name, int channel);
    /** Tries the store cabinet the selected unit keeps for the channel (-1: the current one)
        again, built with the channel's microphone and side as they are now; true once its image
        was built, even when it is no longer wanted and therefore not sent. False, with nothing
        sent, while the unit keeps none there. */
    bool sendPreviewCabinet(int channel);
    /** Sends a ".tur", ".wav", ".aif" or ".aiff" file as a user impulse. */
    bool sendUserImpulse(const juce::File& file, int bank, int zone, const juce::String& name, int channel);

    /** Takes the bytes of the preview download buffer, which it empties, as the store cabinet
        called name and tries it on the channel (-1: channel 0). With the buffer empty, tries the
        cabinet of that name held already (for any unit, or set aside for the store). The selected
        unit then keeps it for that channel. False (logged) when neither holds such a cabinet. */
    bool loadPreviewCabinet(const juce::String& name, int channel);

    void setPreviewMode(bool on);
    bool getPreviewMode() const noexcept { return previewMode.load(); }

    /** Store mode: entering keeps the unit's stored values and quiets the unit, leaving puts
        them back and brings the current cabinet of the channel the store tried its cabinets on
        back onto the unit. */
    void setMarkettaMode(bool enter);
    bool isMarkettaMode() const noexcept { return markettaMode.load(); }
    /** The channel the store tries its cabinets on, which the store's whole strip edits and
        shows: in the store, the channel under edit as the store opened (the other one is muted
        until it closes); else the channel under edit. 0 on a single-channel unit. Message
        thread. */
    int getStoreChannel() const;
    /** The unit goes: another is chosen, its link is reopened or it is gone. A unit still open
        leaves the store as through the store button (its values come back, and the store
        channel's cabinet), and what that sends goes out before the link is closed (within
        unitGoesWaitMs); a unit out of reach keeps what it has. Either way store and preview mode
        end here. Message thread. */
    void leaveStoreAsUnitGoes();
    /** The unit's link was lost (unplugged, or its link is opened again): nothing sent now would
        reach it, so what the store kept for its leave is kept for it until it is back (see
        unitSelected). Store and preview mode end here. Message thread. */
    void leaveStoreAsUnitIsLost();
    static constexpr int unitGoesWaitMs = 5000;
    /** The program ends with the unit in its store: it leaves the store as through the store
        button while its link is open, and what that sends goes out within limitMs (at most
        unitGoesWaitMs); the log says what the unit did not get back by then. Store and preview
        mode end here. Message thread. */
    void leaveStoreAsProgramEnds(int limitMs);
    /** The unit state forgets its unit (another is chosen, or the one it had was gone), after
        the unit has left the store: a preview download still under way was asked for that unit
        and is stopped (within previewStopWaitMs). What the unit was sent to play and has not got
        whole (a file transfer still under way, the current cabinet's preview still on its way) is
        owed to it. Its previews stay its own. Message thread. */
    void forgetUnit();
    static constexpr int previewStopWaitMs = 5000;
    /** A unit was selected (the unit state has taken it): what it is owed goes to it once its
        link is open, it has told its microphone and side, and the writer and the preview download
        are free; looked at every owedCheckMs until then. A unit lost in its store leaves it first,
        as through the store button. Message thread. */
    void unitSelected();
    static constexpr int owedCheckMs = 50;
    /** The selected unit was lost in its store and has not left it yet: what it reports is the
        store's state, not the mode it will play. Message thread. */
    bool isStoreLeaveOwed() const;
    /** Once, after the selected unit lost in its store has left it: whether it plays in Arcade
        mode again (the mode it had before the store). Message thread. */
    std::optional<bool> takeModeGivenBack();
    /** The selected unit is owed a cabinet that has not gone to it yet. */
    bool owesSelectedUnit() const;

    /** The installed cabinet called name as a cabinet image (its header, then its data); false
        when the account has no cabinet of that name or its file does not read. */
    bool loadInstalledCabinet(const juce::String& name, juce::MemoryBlock& image);

    /** The store cabinet the selected unit's store presents (each unit's store its own). */
    void setStoreSelectedCabinetName(const juce::String& name);
    juce::String getStoreSelectedCabinetName() const;

    /** What the pages show of the store cabinet the selected unit keeps for a channel (-1: the
        current one): its record without its data, and its microphones. No name while it keeps
        none there. */
    struct ShownPreview
    {
        CabinetListEntry cabinet;
        std::array<Microphone, 8> microphones {};
    };
    ShownPreview getPreview(int channel) const;

    void setStoreAddress(const StoreAddress& address);
    DownloadThread& getPreviewDownloadThread() noexcept { return previewDownloadThread; }
    /** The target of every preview download (the pages start some of their own); emptied once
        the controller has read the download. */
    juce::MemoryBlock* getPreviewDownloadBuffer() noexcept { return &previewDownloadBuffer; }

    /** The microphone table of a cabinet header. */
    static std::array<Microphone, 8> readMicrophones(const CabinetHeader& header);

private:
    /** A store cabinet as a preview download brought it: what the pages show of it (without its
        data), the data file that plays it again, and its microphones. Shared, never changed. */
    struct HeldPreview
    {
        CabinetListEntry shown;
        juce::MemoryBlock data;
        std::array<Microphone, 8> microphones {};
    };
    using Held = std::shared_ptr<const HeldPreview>;

    /** What is kept for one unit. */
    struct UnitPreviews
    {
        std::array<Held, 2> channels; // the store cabinet last played on each channel
        juce::String storeChoice;     // the cabinet its store presents
        Held setAside;                // lost in its store: what its store had set aside
    };

    bool isSingleChannel() const;
    int resolveChannel(int channel) const;
    /** The channel a unit keeps a preview for: 0 on single-channel units, else 1 or 0 (-1: the
        current channel). */
    int previewRecordOf(int channel) const;
    /** The preview the selected unit keeps for a channel record; previewLock held. */
    Held heldForSelectedUnit(int record) const;
    /** A cabinet of that name held for any unit, or set aside for the store; previewLock held. */
    Held heldNamed(const juce::String& name) const;
    bool waitForWriter(USBThread& writer, int timeoutMs) const;
    /** Waits (bounded) until a connected writer has sent the message of that code. */
    void waitUntilSent(USBThread& writer, int code) const;
    /** The entry installed at file (path compared ignoring case), with its header; false when
        none. */
    bool findEntryByFile(const juce::File& file, CabinetListEntry& entry);
    /** The installed cabinet called name; false when none, or its file is gone. */
    bool findEntryByName(const juce::String& name, CabinetListEntry& entry);
    void setChannelRow(USBThread& writer, int number, int channel, int value);

    bool sendAccountCabinetSingle(const juce::File& file, int bank, int zone, const juce::String& name);
    bool sendAccountCabinetDual(const juce::File& file, int bank, int zone, const juce::String& name);
    bool sendComputerCabinetSingle(const juce::String& name);
    bool sendComputerCabinetDual(const juce::String& name, int channel);
    /** Builds the held cabinet's image for the channel record's microphone and side and queues
        it when still wanted; false when it could not be built. queued tells whether it went. */
    bool sendPreviewCabinetSingle(const HeldPreview& held, bool& queued);
    bool sendPreviewCabinetDual(const HeldPreview& held, int record, bool& queued);
    /** The held cabinet becomes the selected unit's on the record, and is tried there. True when
        it was queued. */
    bool playHeld(Held held, int record);
    bool sendUserImpulseSingle(const juce::File& file, int bank, int zone, const juce::String& name);
    bool sendUserImpulseDual(const juce::File& file, int bank, int zone, const juce::String& name, int channel);
    bool queuePreviewIfWanted(USBThread& writer, const juce::MemoryBlock& image, const juce::String& name, int record);

    void enterMarkettaMode(USBThread& writer);
    void leaveMarkettaMode(USBThread& writer);
    /** Leaves the store as through its button while the link is open, and waits (within limitMs)
        until the unit has taken it all, the store channel's cabinet too; false, with what the unit
        did not get back in missing, when it has not. */
    bool leaveStoreWithin(int limitMs, juce::String& missing);
    /** Store and preview mode end; what the store kept for its leave goes. */
    void endStoreMode();
    /** What the store kept for its leave is owed to the unit, lost in it. */
    void keepLeftInStore();
    /** The selected unit was lost in its store: once it is back on a link of its own and has told
        the preset it plays, it leaves the store as through the store button while it plays the
        preset it played before the store; otherwise that is dropped and it only leaves its
        preview. False while it is not back yet. */
    bool settleLeftInStore();
    /** Sends the channel record's current cabinet again for the unit to play: a store cabinet
        from memory (or asked for again from the store), a computer cabinet or user impulse from
        its file; a cabinet of the unit needs nothing. False when it could not go (the writer
        busy, the file gone). */
    bool playCurrentCabinet(int record);
    /** Marks the channel record's current cabinet as owed to the unit with that serial (the
        selected one, which plays the preset it reports now), and looks out for a chance to send
        it while that unit is selected. */
    void owe(const juce::String& unit, int record);
    /** The selected unit can take what it is owed on the record now: the writer is free and the
        unit has told the preset it plays, and the record's microphone and side. */
    bool readyToPlay(int record);
    /** The selected unit's link is open and nothing else is on its way to it. */
    bool isWriterFree();
    /** The unit has told the record's microphone and side, which the cabinet is built for. */
    bool hasToldMicrophoneAndSide(int record) const;
    /** The selected unit is owed the record's current cabinet. */
    bool isOwed(int record) const;
    /** Clears what the selected unit is owed on the record; true when it is to be sent now, false
        when it was owed nothing there, has not told its preset yet, or plays another preset than
        when it came to be owed it (dropped then). */
    bool takeOwed(int record);
    /** What the unit state holds of what units are owed. */
    OwedOnReturn& owed() noexcept;
    const OwedOnReturn& owed() const noexcept;
    /** The store's part of the sender, as a unit lost in its store is owed it. */
    OwedOnReturn::StoreLeave& storeKept() noexcept { return *this; }

    void downloadFinished() override;
    void timerCallback() override;

    Host& host;
    UnitState& unitState;
    ImpulseFileReader& impulseReader;

    std::atomic<bool> markettaMode { false };
    std::atomic<bool> previewMode { false };

    mutable juce::CriticalSection previewLock;
    /** By the unit's serial. */
    std::map<juce::String, UnitPreviews> unitPreviews;
    /** In the store: the cabinet the store's channel had before. */
    Held setAside;
    StoreAddress storeAddress;

    /** The pause the unit gets before the store's values, entering and leaving. */
    static constexpr int storeModePauseMs = 50;

    // Store mode, message thread only; what it keeps for its leave is the StoreLeave base.
    /** The preset the unit played as it entered the store. */
    int presetBeforeStore = OwedOnReturn::unknownPreset;
    /** The unit that last left its store on its return, on which link, and the mode that gave
        it back. */
    struct ModeGivenBack
    {
        juce::String unit;
        int linkReplacements = 0;
        bool arcade = false;
    };
    std::optional<ModeGivenBack> modeGivenBack;

    /** The owed cabinet's wait for the unit's microphone and side is in the log (message thread). */
    bool owedWaitLogged = false;

    juce::MemoryBlock previewDownloadBuffer;
    DownloadThread previewDownloadThread { "Preview Download", 5 };

    JUCE_DECLARE_NON_COPYABLE(CabinetSender)
};
} // namespace zavori
