#pragma once

#include "editors/CabinetFlowTable.h"
#include "editors/EditorDialogs.h"
#include "web/CabinetDescription.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>

namespace zavori
{
/** Stores the current cabinet or user impulse of the computer in the unit's memory ("Load" on a
    simulation page), asking which slot to replace when the memory or the bank is full, and which
    bank and which name an impulse gets.

    A transfer goes one step per operation the unit reports finished:
        (erase the replaced slot [108, slot, bank] ->) send the file -> [14] -> [8, bank] -> done.
    The page's timer calls advance() while its gate is open and watch() on every tick.

    Unlike the unit, the transfer never waits for ever: a step that sees no finished operation
    and no progress for the table's step time-out, a unit that goes away, or a send that cannot
    start ends the transfer with an error in its window. A file is checked before a slot is
    erased, so a file that cannot be sent never costs the user a cabinet.

    One per page and channel; the two-channel page gives its own table. Message thread only. */
class CabinetTransfer
{
public:
    /** What the transfer needs of the unit, the controller and the page. */
    class Host
    {
    public:
        virtual ~Host() = default;

        virtual juce::String getDeviceName() = 0;
        virtual CabinetDescription getCurrentCabinet(int channel) = 0;
        virtual void setCurrentCabinet(const CabinetDescription& cabinet, int channel) = 0;
        virtual void setParameter(int number, int value, int channel) = 0;

        virtual int getUnitCabinetCount() = 0;
        /** The unit's cabinets in slot order. */
        virtual juce::StringArray getUnitCabinetNames() = 0;
        /** The user impulses of bank 0.. as the unit listed them. */
        virtual juce::StringArray getUserImpulseNames(int bank) = 0;
        /** Where the account's cabinet files (name + ".qvx") lie. */
        virtual juce::File getCabinetsFolder() = 0;

        /** Whether the file would be sent: read and converted, without sending anything. */
        virtual bool canSendAccountCabinet(const juce::File& file, const juce::String& name) = 0;
        virtual bool canSendUserImpulse(const juce::File& file) = 0;
        /** Queue the file's transfer; false when nothing was queued. */
        virtual bool sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name) = 0;
        virtual bool sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name,
                                     int channel) = 0;
        virtual void sendMessage(std::initializer_list<std::uint8_t> bytes) = 0;

        /** The reader's flag for an operation the unit reported finished. */
        virtual bool isOperationDone() = 0;
        virtual void clearOperationDone() = 0;
        virtual bool isFileTransferActive() = 0;
        virtual bool isDeviceLost() = 0;
        /** Grows each time the link to the unit was replaced. */
        virtual int getLinkReplacements() = 0;
        virtual double getReaderProgress() = 0;
        virtual double getWriterProgress() = 0;
        virtual void resetTransferProgress() = 0;

        /** Rebuilds the cabinet lists (the unit's lists have changed). */
        virtual void rebuildCabinetLists() = 0;
        virtual void showWaitOverlay() = 0;
        virtual void hideWaitOverlay() = 0;
        /** The transferred item is now played from the unit with this cabinet source. */
        virtual void cabinetSourceChanged(CabinetSource source) = 0;
        /** Clicks "Load" again once the current click has been handled ("Change bank"). */
        virtual void clickLoadAgain() = 0;
    };

    CabinetTransfer(Host& host, EditorDialogs& dialogs, const CabinetFlowTable& table, int channel);
    ~CabinetTransfer();

    /** "Load": stores the current cabinet when it is a file of the computer; anything else, or
        a cabinet already in the unit, does nothing. */
    void transferCurrentCabinet();

    /** One step when the unit has reported an operation finished (the page's timer, gate open). */
    void advance();
    /** Ends a transfer that cannot finish any more (every tick of the page's timer). */
    void watch();

    bool isStarted() const noexcept { return started; }
    int getKind() const noexcept { return kind; }
    int getPhase() const noexcept { return phase; }
    const juce::String& getCabinetName() const noexcept { return cabinetName; }

    /** Kinds: the file is sent at once, or after the slot it replaces was erased. */
    enum Kind { direct = 2, afterErase = 3 };

    static juce::String successText(const juce::String& name, bool userImpulse, const juce::String& model);

private:
    void transferCabinet(const CabinetDescription& cabinet);
    void transferUserImpulse(const CabinetDescription& impulse);
    /** The name the impulse gets in the bank: its file name, or another one asked for when
        that one is taken or does not fit; empty when the user cancels. Sets gone when the page
        went while the rename dialog ran. */
    juce::String resolveImpulseName(const juce::String& fileName, const juce::StringArray& names, bool& gone);
    void begin(Kind newKind, const juce::String& path, int newSlot, int newBank, const juce::String& name);
    bool sendFile();
    void openProgressWindow();
    void succeed();
    void fail(const juce::String& reason);
    void refuse(const juce::String& reason);
    void noteActivity();

    Host& host;
    EditorDialogs& dialogs;
    const CabinetFlowTable& table;
    const int channel;

    int kind = direct;
    int phase = 0;
    int slot = 0;
    int bank = 0;
    juce::String filePath, cabinetName;
    bool started = false;
    bool slotErased = false;
    juce::uint32 lastActivity = 0;
    double lastReaderProgress = -1.0, lastWriterProgress = -1.0;
    int linkReplacementsAtBegin = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE(CabinetTransfer)
    JUCE_DECLARE_NON_COPYABLE(CabinetTransfer)
};
} // namespace zavori
