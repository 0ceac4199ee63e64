#pragma once

#include "data/FactoryPreset.h"
#include "emulator/FileReceiver.h"
#include "data/UnitFamily.h"
#include "usb/UsbReport.h"

#include <juce_core/juce_core.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

/*  A model of one Corvane unit on USB, for tests, benchmarks and a first run without hardware.
    A new unit holds its family's factory cabinets in factory order, two user impulses in bank 0
    ("EMULATED IR 1", "EMULATED IR 2") and presets named "PRESET 001" (two-channel "PRESET 01")
    and so on, all values 0. The factory presets are the program's resources, above this layer:
    loadFactoryPresets puts them in (the program does so for the units it starts with).

    What the unit answers, and when (the host side waits for exactly these):

    Host report                  Unit answer
    [1, row, v]                  stores the row. Single-channel row 38 (current preset) < 128
                                 loads that preset and reports rows 0..34 as [1, row, v].
    [2, ...] block               stores the values: into the preset given, or into the current
                                 settings for the edit buffer (128 / 100). A two-channel block is
                                 complete after B half 2. Answer [4, 13]; a single-channel edit
                                 buffer then plays: row 38 becomes 128, and rows 0..34 and 38 are
                                 reported as [1, row, v].
    [3, P, name]                 the name of preset P; P = 128 / 100 names the edit buffer for a
                                 later [115, slot].
    [4, 1]                       identity [11, mode, b2, b3, major, minor, kind, .., b15].
    [4, 3]                       restarts in the firmware loader: mode 1, identity.
    [4, 8, n]                    list n (0 cabinets, 1..4 user-impulse banks, 7 all):
                                 [7, cabinets in use, impulses in use], then each entry in use as
                                 [6, list, entry, block, 60 bytes], then [4, 16, n]. A two-channel
                                 unit with both lists empty sends only [7, 0, 0] for n = 7.
    [4, 9]                       every preset name [3, P, (flag,) name] in the layout of its
                                 firmware (single-channel: 12 characters before 2.29, flag from
                                 3.11; two-channel: flag from major 4).
    [4, 10]                      the current settings: single-channel [1, row, v] rows 0..34;
                                 two-channel both channels' cabinet names [4, 15, 0, c, name] and
                                 the dump of preset 100.
    [4, 11]                      the unit-wide rows as [1, row, v] (35..49 / 134..152).
    [4, 4], [4, 14]              [4, 13] (end of a factory reset; the memory is tidied).
    [4, 15, ...]                 a preset's cabinet name: single-channel for the next block or
                                 save; two-channel [15, P, instance, name] for preset P.
    [4, 22] / [4, 23] / [4, 24]  [4, 120, channel] / [4, 116, compare] / [4, 119, solo].
    [4, 26], [4, 117, 0]         status values [5, ...].
    [4, 25, n], [4, 28]          preview mode, store mode: stored, no answer.
    [4, 2], [4, 100(, 100)]      no answer (menu item; host attached; between two firmware
                                 files).
    [4, 101, n]                  two-channel: loads preset n, [4, 101, n], cabinet names, dump 100.
    [4, 103|104|109, a, b, c]    109 takes entry a of list c (0 cabinets, 1..4 user-impulse
                                 banks) out and puts it in before the entry at b; 104 does the
                                 same with preset a; 103 copies preset a onto preset b. Each
                                 [4, 13].
    [4, 105, n]                  erases preset n, [4, 13].
    [4, 107, n]                  the cabinet name(s) of preset n, then its dump [2, ...].
    [4, 108, n, m]               erases entry n of list m, the entries after it moving up one
                                 slot (a bank has no gaps), [4, 13].
    [4, 114, s7..s0]             the new serial, [4, 13].
    [4, 115, n]                  single-channel: stores the current settings as preset n under
                                 the edit buffer's name. Two-channel: the same when a name for the
                                 edit buffer (100) came since the last save; otherwise the preset
                                 was already written by its blocks. [4, 13].
    [4, 116|119|120, n]          compare (row 152), solo, current channel: stored, no answer.
    [0x7E, 0x7E, 0xFF]           counted (the host's reply).
    0x6E / 0x6F / 0x70           the file receiver (FileReceiver); a file it completes is stored
                                 (cabinet slot, user-impulse slot, firmware) and answered with
                                 [4, 13]; the last firmware file (single-channel type 4, the
                                 two-channel second file) then restarts the unit in mode 2 with
                                 its identity and the file's version. Cabinets go to bank 0 (put
                                 in before the entry at slot = zone, unless the bank is full from
                                 there) or play at once
                                 (banks 6 and 7); user impulses go to banks 1..4 (list numbers,
                                 as [4, 108] counts them) or play at once (bank 5).
    anything else                kept in the received log, no answer.

    Two-channel dumps on firmware 3 and below use the older layout: channel A's 67 values, 61 in
    part 0 and the last six in part 1.

    With statusInterval set, the unit also sends its status values [5, ...] at that interval
    while a connection is open (the level meters; they keep a two-channel unit from looking
    silent).

    The pipe: an interrupt pipe at full speed moves at most one report per 1 ms frame each way.
    A write waits for its frame; an answer is ready in the frame after the report it answers,
    and the unit's reports leave one per frame, in order. Each open connection receives a copy of
    every report into a queue of 64 (a full queue drops the new report, as hidraw does). A read
    may wait for a report, as a read with a time-out waits on a device.
    With pacing off everything moves at once and the queues have no limit. */

namespace zavori
{
/** How an emulated unit behaves in time. */
struct EmulatorSettings
{
    bool paced = true;
    int frameMicros = 1000;
    int statusIntervalMs = 250;     // 0 = no unsolicited status values
    int holdEveryReports = 64;      // two-channel bursts: pause after this many data reports
    bool verifyImages = true;
    int operationDelayMs = 0;       // extra time before each [4, 13]
    int inputQueueCapacity = 64;

    /** No pacing and no unsolicited reports: for fast, exact tests. */
    static EmulatorSettings unpaced()
    {
        EmulatorSettings s;
        s.paced = false;
        s.statusIntervalMs = 0;
        return s;
    }
};

/** One stored preset of an emulated unit. */
struct EmulatedPreset
{
    juce::String name;                 // empty: no preset in that slot
    std::vector<int> values;           // 35, or 134 (channel A then B)
    std::array<juce::String, 2> cabinetNames;
    bool arcade() const;               // value 34 (single-channel) or 66 (two-channel A)
};

/** A report as the unit saw it or sent it. */
struct LoggedReport
{
    juce::int64 timeMicros = 0; // emulatorMicros()
    UsbReport bytes {};
    int length = usbReportSize;
};

/** A fault a test injects into the pipe. */
struct ReportFault
{
    enum class Direction { hostToUnit, unitToHost };
    /** hold (unit to host only): the report, and every report the unit sends after it, stays
        with the unit until releaseHeldReports. */
    enum class Action { drop, shorten, delay, hold };

    Direction direction = Direction::unitToHost;
    Action action = Action::drop;
    int count = 1;     // how many matching reports it applies to
    int code = -1;     // only reports with this byte 0 (-1: any)
    int subCode = -1;  // and this byte 1 (-1: any)
    int length = 0;    // shorten: bytes kept
    int delayMs = 0;   // delay: extra time
    int skip = 0;      // matching reports let through before it applies: 2 acts on the third
};

class EmulatedUnit
{
public:
    EmulatedUnit(UnitModel model, const juce::String& serial, const EmulatorSettings& settings = {});

    const UnitFamily& getFamily() const noexcept { return family; }

    // --- Identity ---------------------------------------------------------------------------
    juce::String getSerial() const;
    void setSerial(const juce::String& serial);
    juce::String getDisplayName() const;
    void setDisplayName(const juce::String& name); // string descriptor 4 (hidraw cannot read it)
    UnitMode getUnitMode() const;
    void setUnitMode(UnitMode mode);
    void setFirmwareVersion(int major, int minor);
    std::pair<int, int> getFirmwareVersion() const;

    EmulatorSettings getSettings() const;
    void setSettings(const EmulatorSettings& settings);

    // --- Memory, as a test sees and changes it -----------------------------------------------
    int getParameter(int row) const;
    /** Changes a value "on the unit" (a knob turned); with report, the unit tells the host. */
    void setParameter(int row, int value, bool report = true);
    EmulatedPreset getPreset(int number) const;
    void setPreset(int number, const EmulatedPreset& preset);
    /** The unit as it leaves the factory: each factory preset (its number is its slot) read as
        the program reads it before writing it into a unit, every other slot empty, and the
        first slot playing. Presets that do not read are logged and left out; an empty list
        changes nothing. */
    void loadFactoryPresets(const std::vector<FactoryPreset>& factoryPresets);
    /** Makes preset `number` the current settings without telling the host: a starting state,
        set before the unit is opened. */
    void playPreset(int number);
    juce::String getEditBufferName() const;

    std::array<std::uint8_t, 217> getCabinetEntry(int slot) const;
    void setCabinetEntry(int slot, const std::array<std::uint8_t, 217>& entry);
    /** A cabinet in use with this name (entry bytes 3..60), speaker configuration and instrument,
        recorded with six microphones, as the default cabinets are. */
    void setCabinet(int slot, const juce::String& name, int speakerConfig = 0, int instrument = 0);
    std::array<std::uint8_t, 96> getUserImpulseEntry(int bank, int slot) const;
    void setUserImpulse(int bank, int slot, const juce::String& name);
    /** Frees every cabinet slot and every user-impulse slot. */
    void clearMemory();
    int cabinetsInUse() const;
    int userImpulsesInUse() const;

    void setStatusValue(int index, int value);
    int getCurrentChannel() const;
    /** The host's last [25, n] asked for preview mode (n not 0); off at start. */
    bool isInPreviewMode() const;

    /** Files the unit completed, in order. */
    std::vector<ReceivedFile> getReceivedFiles() const;
    /** Why the last file was refused ([4, 113]), empty when none was. */
    juce::String getLastRefusal() const;

    // --- What crossed the pipe -----------------------------------------------------------------
    std::vector<LoggedReport> getReceivedReports() const; // host to unit, as the unit took them
    std::vector<LoggedReport> getSentReports() const;     // unit to host, as they left
    int getReplyCount() const;
    void clearLogs();
    /** Called (on the writing thread, unit locked) for every report the unit takes. */
    void setReceiveObserver(std::function<void(const LoggedReport&)> observer);

    /** Makes the unit send a report of the test's own. */
    void sendReport(const UsbReport& report, int length = usbReportSize);

    // --- Faults --------------------------------------------------------------------------------
    void addFault(const ReportFault& fault);
    /** A report held by a hold fault waits to leave, with those after it. */
    bool isHoldingReports() const;
    /** The held reports leave, in their order. */
    void releaseHeldReports();
    /** A silent unit sends nothing (and drops what it had queued); it still takes reports. */
    void setSilent(bool silent);
    /** The unit disappears from USB when data report k (from 0) of a transfer arrives; that
        report is lost. -1 cancels. */
    void vanishAtTransferBlock(int k);
    void unplug();
    void replug();
    bool isPresent() const;

    // --- The connections' side (EmulatorBackend) -------------------------------------------
    int attach();
    void detach(int connectionId);
    bool hostWrite(int connectionId, const UsbReport& report);
    /** -1 error, 0 nothing came within timeoutMs, else the length of the report copied. */
    int hostRead(int connectionId, UsbReport& report, int timeoutMs = 0);

private:
    struct Outgoing
    {
        UsbReport bytes {};
        int length = usbReportSize;
        juce::int64 earliest = 0;
        bool held = false;
    };

    struct Connection
    {
        bool broken = false;
        std::deque<std::pair<UsbReport, int>> queue;
    };

    void resetMemory();
    void applySettings(const EmulatorSettings& s);
    juce::int64 frame() const { return settings.paced ? settings.frameMicros : 0; }
    std::optional<ReportFault> takeFault(ReportFault::Direction, const UsbReport&);
    void vanishLocked();

    void emit(const UsbReport& report, juce::int64 extraMicros = 0, int length = usbReportSize);
    void emitStatus(int subCode, int argument = -1, juce::int64 extraMicros = 0);
    void finishOperation();
    void pump(juce::int64 now);
    /** When the next report may leave on its own: the first waiting one, or the status values. */
    juce::int64 nextReportTime() const;

    void handle(const UsbReport& r);
    void handleParameter(const UsbReport& r);
    void handleBlock(const UsbReport& r);
    void handleName(const UsbReport& r);
    void handleCommand(const UsbReport& r);
    void handleFileReport(const UsbReport& r);
    void storeFile(const ReceivedFile& file);

    void emitIdentity();
    void emitStatusValues(juce::int64 extraMicros = 0);
    void emitRows(int first, int last);
    void emitPresetNames();
    void emitCabinetNames(int preset);
    void emitDump(int preset);
    void emitLists(int list);
    void emitListEntries(int list);
    void loadPreset(int number);
    void storeCurrentAs(int number);
    EmulatedPreset presetOrEditBuffer(int number) const;

    const UnitFamily& family;
    mutable std::mutex lock;
    std::condition_variable changed; // a report was queued or left, a connection broke
    EmulatorSettings settings;

    juce::String serial, displayName;
    UnitMode unitMode = UnitMode::normal;
    int firmwareMajor, firmwareMinor;
    std::array<int, 256> parameters {};
    std::vector<EmulatedPreset> presets;
    EmulatedPreset editBuffer; // the current settings' name and cabinet names
    bool editBufferNamed = false;
    juce::String pendingCabinetName; // single-channel [15, name]
    std::array<int, 134> incomingBlock {};
    std::vector<std::array<std::uint8_t, 217>> cabinets;
    std::vector<std::vector<std::array<std::uint8_t, 96>>> impulseBanks;
    std::array<int, 21> statusValues {};
    int currentChannel = 0, solo = 0, compare = 0;
    bool previewMode = false, storeMode = false;

    FileReceiver receiver;
    std::vector<ReceivedFile> receivedFiles;

    std::map<int, Connection> connections;
    int nextConnectionId = 1;
    std::deque<Outgoing> outbox;
    juce::int64 nextOutFrame = 0; // host to unit
    juce::int64 nextInFrame = 0;  // unit to host
    juce::int64 nextStatusTime = 0;
    bool present = true;
    bool silent = false;
    int vanishAtBlock = -1;
    std::vector<ReportFault> faults;

    std::vector<LoggedReport> received, sent;
    int replies = 0;
    std::function<void(const LoggedReport&)> receiveObserver;
};
} // namespace zavori
