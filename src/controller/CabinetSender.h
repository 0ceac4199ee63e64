#pragma once

#include "data/DeviceType.h"
#include "web/CabinetDescription.h"
#include "web/CabinetListEntry.h"
#include "web/DownloadThread.h"
#include "web/StoreAddress.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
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
    preview entry, the loaded-cabinet entries, the preview microphones, the unit they were loaded
    for and the names the two sides share are behind previewLock; the flags are atomic. Host calls
    can therefore come from either thread.

    The preview belongs to the unit it was loaded for (by its serial): the pages of another unit
    see none and cannot send it again, and it is that unit's again should it be selected again.
    The cabinet itself is the store's, the same for every unit: a unit that asks for it again is
    given the one kept. */
class CabinetSender : private DownloadThread::Listener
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
    /** Tries the preview entry again on the unit it was loaded for; true once its image was
        built, even when it is no longer wanted and therefore not sent. False, with nothing sent,
        while another unit is selected. */
    bool sendPreviewCabinet(int channel);
    /** Sends a ".tur", ".wav", ".aif" or ".aiff" file as a user impulse. */
    bool sendUserImpulse(const juce::File& file, int bank, int zone, const juce::String& name, int channel);

    /** Takes the bytes of the preview download buffer, which it empties, as the preview cabinet
        called name and tries it. With the buffer empty, tries the cabinet that the last load
        kept in the preview entry again, when it is the one called name. The preview is then the
        selected unit's. False (logged) when neither holds such a cabinet. */
    bool loadPreviewCabinet(const juce::String& name, int channel);

    void setPreviewMode(bool on);
    bool getPreviewMode() const noexcept { return previewMode.load(); }

    /** Store mode: entering keeps the unit's stored values and quiets the unit, leaving puts
        them back and brings the current cabinet back onto a single-channel unit. */
    void setMarkettaMode(bool enter);
    bool isMarkettaMode() const noexcept { return markettaMode.load(); }
    /** The unit goes: another is chosen, its link is reopened or it is gone. A unit still open
        leaves the store as through the store button (its values come back, and a single-channel
        unit's cabinet), and what that sends goes out before the link is closed (within
        unitGoesWaitMs); a unit out of reach keeps what it has. Either way store and preview mode
        end here. Message thread. */
    void leaveStoreAsUnitGoes();
    static constexpr int unitGoesWaitMs = 5000;
    /** The unit state forgets its unit (another is chosen, or the one it had was gone), after
        the unit has left the store: a preview download still under way was asked for that unit
        and is stopped (within previewStopWaitMs). The preview entry stays that unit's. Message
        thread. */
    void forgetUnit();
    static constexpr int previewStopWaitMs = 5000;

    /** The installed cabinet called name as a cabinet image (its header, then its data); false
        when the account has no cabinet of that name or its file does not read. */
    bool loadInstalledCabinet(const juce::String& name, juce::MemoryBlock& image);

    void setStoreSelectedCabinetName(const juce::String& name);
    juce::String getStoreSelectedCabinetName() const;
    /** The preview as the selected unit has it: the name of the last preview downloaded and
        played, the preview entry and its microphones; empty while the preview was loaded for
        another unit. */
    juce::String getLastPreviewName() const;
    CabinetListEntry getPreviewEntry() const;
    /** What the pages show of the cabinet loaded on channel 0 or 1. */
    CabinetListEntry getLoadedCabinet(int channel) const;
    std::array<Microphone, 8> getPreviewMicrophones() const;

    void setStoreAddress(const StoreAddress& address);
    DownloadThread& getPreviewDownloadThread() noexcept { return previewDownloadThread; }
    /** The target of every preview download (the pages start some of their own); emptied once
        the controller has read the download. */
    juce::MemoryBlock* getPreviewDownloadBuffer() noexcept { return &previewDownloadBuffer; }

    /** The microphone table of a cabinet header. */
    static std::array<Microphone, 8> readMicrophones(const CabinetHeader& header);

private:
    bool isSingleChannel() const;
    int resolveChannel(int channel);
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
    bool sendPreviewCabinetSingle();
    bool sendPreviewCabinetDual(int channel);
    bool sendUserImpulseSingle(const juce::File& file, int bank, int zone, const juce::String& name);
    bool sendUserImpulseDual(const juce::File& file, int bank, int zone, const juce::String& name, int channel);
    bool queuePreviewIfWanted(USBThread& writer, const juce::MemoryBlock& image, const juce::String& name, int channel);
    bool hasPreviewData() const;
    /** The preview entry's cabinet image and name. */
    bool buildPreviewImage(juce::MemoryBlock& image, juce::String& name) const;
    /** The preview entry holds the cabinet called name, with its data. */
    bool holdsPreviewOf(const juce::String& name) const;
    /** The preview entry was loaded for the unit selected. previewLock held. */
    bool isSelectedUnitsPreview() const;

    void enterMarkettaMode(USBThread& writer);
    void leaveMarkettaMode(USBThread& writer);
    void restoreCurrentCabinetSingle();

    void downloadFinished() override;

    Host& host;
    UnitState& unitState;
    ImpulseFileReader& impulseReader;

    std::atomic<bool> markettaMode { false };
    std::atomic<bool> previewMode { false };

    mutable juce::CriticalSection previewLock;
    juce::String storeSelectedCabinetName;
    juce::String lastPreviewName;
    CabinetListEntry previewEntry;
    /** The serial of the unit the preview entry was last loaded for. */
    juce::String previewUnit;
    CabinetListEntry loadedCabinets[2];
    std::array<Microphone, 8> previewMicrophones {};
    StoreAddress storeAddress;

    // Store mode, message thread only.
    std::vector<int> savedValues;
    DeviceType savedDeviceType = DeviceType::none;
    int savedChannel = 0;
    bool savedArcadeMode = false;

    juce::MemoryBlock previewDownloadBuffer;
    DownloadThread previewDownloadThread { "Preview Download", 5 };

    JUCE_DECLARE_NON_COPYABLE(CabinetSender)
};
} // namespace zavori
