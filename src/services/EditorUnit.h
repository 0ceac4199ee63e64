#pragma once

#include "data/DeviceType.h"
#include "usb/ReaderState.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitState.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace zavori
{
class USBThread;

/** What the editor and manager pages read of the connected unit and ask of its USB link: the
    parameter value table with its changed flags, the unit's identity and level meters, its
    cabinet and user-impulse memory, the preset names and the preset-mode flags, the writer's
    mailboxes and the two threads' transfer flags. The application installs one over the
    controller; tests put one over an emulated unit. Message thread only (the implementation
    reads atomics the USB threads write). */
class EditorUnit
{
public:
    virtual ~EditorUnit() = default;

    // Identity and link state.
    virtual DeviceType getDeviceType() const = 0;
    /** "Pelka", "D.R.X.", "ZT-515", "Halvo"; empty for any other type. */
    virtual juce::String getDeviceName() const = 0;
    /** "Corvane " + the model name + " - " + the unit's name or serial. */
    virtual juce::String getDeviceTitle() const = 0;
    /** The unit's serial, 8 hexadecimal digits. */
    virtual juce::String getSerial() const = 0;
    /** The link is being replaced (the unit went away or is being reopened). */
    virtual bool isDeviceLost() const = 0;
    /** Grows each time the link was replaced: a change since the last look is a loss, however
        short it was. */
    virtual int getLinkReplacements() const = 0;
    /** Grows each time the player chooses a unit: a loss since such a choice is a switch to
        another unit, not the unit going away. */
    virtual int getUnitChoices() const = 0;
    /** The application is closing. */
    virtual bool isQuitting() const = 0;
    /** The writer is sending a file to the unit. */
    virtual bool isFileTransferActive() const = 0;

    // The parameter value table. Channel -1 is the unit's current channel; single-channel units
    // ignore the channel. Values are the editor's (percent parameters already converted).
    virtual int getParameter(int number, bool* changed, bool clear, int channel) = 0;
    virtual void setParameter(int number, int value, int channel) = 0;
    /** The unit has reported number (or a page has set it) since the unit was opened: until
        then the table reads 0 for it, a value the unit never gave. */
    virtual bool isParameterGiven(int number, int channel) const = 0;
    /** getParameter as far as the unit has given the value: UnitState::noValueYet (-1), its
        flag left for the report, until isParameterGiven. What a page reads where it leaves a
        value the unit has not reported alone. */
    int getGivenParameter(int number, bool* changed, bool clear, int channel)
    {
        if (isParameterGiven(number, channel))
            return getParameter(number, changed, clear, channel);
        if (changed != nullptr)
            *changed = false;
        return UnitState::noValueYet;
    }
    /** The raw entry of number on channel 0 or 1, its changed flag left alone. */
    virtual ParameterValue getParameterEntry(int number, int channel) const = 0;
    /** Puts a value in the table at an absolute row, as if the unit had reported it (nothing is
        sent). */
    virtual void storeParameterValue(int row, int value) = 0;
    virtual int getStatusValue(int index) const = 0;

    /** Queues a command message for the unit (byte 0 is the command code). */
    virtual void sendMessage(std::initializer_list<std::uint8_t> bytes) = 0;
    /** Request [109, from, to, bank]: the unit takes the entry at `from` out of the bank (0
        cabinets, 1..4 user banks) and puts it in at `to`. */
    virtual void moveEntry(int from, int to, int bank) = 0;

    /** The reader's operation-finished flag (the unit reported the end of an operation). */
    virtual bool isOperationDone() const = 0;
    virtual void clearOperationDone() = 0;
    /** Raises the flag as the unit's report would: whoever waits for the unit next goes on. */
    virtual void raiseOperationDone() = 0;
    virtual void setReaderProgress(float progress) = 0;
    /** The progress 0..1 of the file transfer under way, as the reader takes it from the unit's
        reports and as the writer counts what it sent. */
    virtual double getReaderProgress() const = 0;
    virtual double getWriterProgress() const = 0;
    virtual void setWriterProgress(float progress) = 0;
    /** A number that changes each time the reader takes in the list of bank 0 (cabinets) .. 4
        from the unit (0 while none arrived, and again for a new reader). */
    virtual int getListArrivals(int bank) const = 0;

    // The unit's memory as it reported it; an index, bank or offset outside it reads 0.
    virtual int getUnitCabinetCount() const = 0;
    virtual int getUnitCabinetByte(int index, int offset) const = 0;
    virtual int getUserImpulseByte(int bank, int index, int offset) const = 0;

    // Presets of the unit and the preset-mode flags the reader keeps.
    virtual juce::String getUnitPresetName(int slot) const = 0;
    /** The name the program shows for a slot until the unit lists its presets again. */
    virtual void setUnitPresetName(int slot, const juce::String& name) = 0;
    /** Queues a preset name for the unit (its edit buffer, 128 or 100: the name its next store
        command takes), as the unit keeps it (unitPresetText), length characters of it. */
    virtual void sendPresetName(int preset, const juce::String& name, int length) = 0;
    /** The name has not gone out yet (a command that must follow it waits). */
    virtual bool isPresetNamePending() const = 0;
    virtual bool getUnitPresetArcadeFlag(int slot) const = 0;
    virtual void setUnitPresetArcadeFlag(int slot, bool arcade) = 0;
    /** The current preset is one of the unit's (not a file). */
    virtual bool isUnitPresetSelected() const = 0;
    virtual void setUnitPresetSelected(bool selected) = 0;
    /** The current preset is an arcade preset (the application then shows the arcade page). */
    virtual bool getArcadeMode() const = 0;
    virtual void setArcadeMode(bool arcade) = 0;
    /** The two arcade channels of a two-channel unit are linked (channel B's arcade mode
        parameter is not 0): the arcade page then shows channel A only. */
    virtual bool isArcadeLinked() const = 0;
    virtual void setArcadeLinked(bool linked) = 0;
    /** True when the unit's preset names or its current preset changed since the last call;
        both flags are lowered. */
    virtual bool takePresetListChanged() = 0;

    // The unit's preset memory, as the preset managers work on it.
    /** Request [103, from, to]: the unit copies its preset `from` onto slot `to`. */
    virtual void copyPreset(int from, int to) = 0;
    /** Request [104, from, to]: the unit takes preset `from` out and puts it in at `to`. */
    virtual void movePreset(int from, int to) = 0;
    /** The stored preset the unit plays, by slot; -1 when it plays its edit buffer (a preset
        sent from the computer, or one it marks as changed) or the editors show a computer file. */
    virtual int getPlayedUnitPreset() const = 0;
    /** Has the unit play its preset `slot` as the slot holds it now, also when that is the slot it
        plays: a copy, move, load or reset changes the slot's memory, not what the unit plays. The
        unit then reports the preset's values. The arcade mode follows as for a choice in the
        editors: a single-channel unit's takes the slot's arcade flag at once, a two-channel unit's
        comes with the values (channel A's parameter 66). */
    virtual void playUnitPreset(int slot) = 0;
    /** A request changed what the slot the unit with that serial plays holds (its preset, or the
        cabinet its preset plays): the unit is to play the slot again, at its next opening before
        its values are read (while it still plays the slot then), or as the program ends, unless
        it is told to here first (playUnitPreset; -1 then: nothing is owed). Kept whichever unit
        is selected meanwhile (UnitState::owedOnReturn). */
    virtual void owePresetReplay(const juce::String& serial, int slot) = 0;
    /** The whole list of preset names arrived since it was last asked for ([9]) or taken. */
    virtual bool isPresetNameListReceived() const = 0;
    virtual void clearPresetNameListReceived() = 0;
    /** The values of a stored preset asked for with [107, slot] arrived. */
    virtual bool isPresetDumpReceived() const = 0;
    virtual void clearPresetDumpReceived() = 0;
    /** A long operation runs: the link's idle watch leaves the unit alone meanwhile. */
    virtual void markActivity() = 0;
    // Two-channel units.
    /** The channel that channel -1 names: 0 (A) or 1 (B). The unit reports it; the editor sets it
        when it switches (and tells the unit itself). */
    virtual int getCurrentChannel() const = 0;
    virtual void setCurrentChannel(int channel) = 0;
    /** As the unit reported it or the editor last set it. */
    virtual SoloState getSoloState() const = 0;
    virtual void setSoloState(SoloState solo) = 0;
};

/** An EditorUnit over the link's unit state; the writer and reader are reached through the
    state (the writer's mailboxes through its parameter sink, the reader's flags through the
    reader given, which may be absent). */
class UnitStateEditorUnit : public EditorUnit
{
public:
    explicit UnitStateEditorUnit(UnitState& state);

    /** Finds the current reader's state, whose operation-finished flag and progress the pages
        follow (the reader is replaced whenever the link is reopened); null while there is none. */
    void setReaderLookup(std::function<ReaderState*()> lookup) { readerLookup = std::move(lookup); }
    void setQuittingCheck(std::function<bool()> check) { quitting = std::move(check); }
    /** Finds the current writer (replaced like the reader); null while there is none. */
    void setWriterLookup(std::function<USBThread*()> lookup) { writerLookup = std::move(lookup); }

    DeviceType getDeviceType() const override;
    juce::String getDeviceName() const override;
    juce::String getDeviceTitle() const override;
    juce::String getSerial() const override;
    bool isDeviceLost() const override;
    int getLinkReplacements() const override;
    int getUnitChoices() const override;
    bool isQuitting() const override;
    bool isFileTransferActive() const override;
    int getParameter(int number, bool* changed, bool clear, int channel) override;
    void setParameter(int number, int value, int channel) override;
    bool isParameterGiven(int number, int channel) const override;
    ParameterValue getParameterEntry(int number, int channel) const override;
    void storeParameterValue(int row, int value) override;
    int getStatusValue(int index) const override;
    void sendMessage(std::initializer_list<std::uint8_t> bytes) override;
    void moveEntry(int from, int to, int bank) override;
    bool isOperationDone() const override;
    void clearOperationDone() override;
    void raiseOperationDone() override;
    void setReaderProgress(float progress) override;
    double getReaderProgress() const override;
    double getWriterProgress() const override;
    void setWriterProgress(float progress) override;
    int getListArrivals(int bank) const override;
    int getUnitCabinetCount() const override;
    int getUnitCabinetByte(int index, int offset) const override;
    int getUserImpulseByte(int bank, int index, int offset) const override;
    juce::String getUnitPresetName(int slot) const override;
    void setUnitPresetName(int slot, const juce::String& name) override;
    void sendPresetName(int preset, const juce::String& name, int length) override;
    bool isPresetNamePending() const override;
    bool getUnitPresetArcadeFlag(int slot) const override;
    void setUnitPresetArcadeFlag(int slot, bool arcade) override;
    bool isUnitPresetSelected() const override;
    void setUnitPresetSelected(bool selected) override;
    bool getArcadeMode() const override;
    void setArcadeMode(bool arcade) override;
    bool isArcadeLinked() const override;
    void setArcadeLinked(bool linked) override;
    bool takePresetListChanged() override;
    void copyPreset(int from, int to) override;
    void movePreset(int from, int to) override;
    int getPlayedUnitPreset() const override;
    void playUnitPreset(int slot) override;
    void owePresetReplay(const juce::String& serial, int slot) override;
    bool isPresetNameListReceived() const override;
    void clearPresetNameListReceived() override;
    bool isPresetDumpReceived() const override;
    void clearPresetDumpReceived() override;
    void markActivity() override;
    int getCurrentChannel() const override;
    void setCurrentChannel(int channel) override;
    SoloState getSoloState() const override;
    void setSoloState(SoloState solo) override;

private:
    ReaderState* reader() const { return readerLookup ? readerLookup() : nullptr; }

    UnitState& state;
    std::function<ReaderState*()> readerLookup;
    std::function<USBThread*()> writerLookup;
    std::function<bool()> quitting;
};
} // namespace zavori
