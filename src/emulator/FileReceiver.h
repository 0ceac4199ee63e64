#pragma once

#include "data/DeviceType.h"
#include "usb/UsbReport.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace zavori
{
/** A file as a unit received it. */
struct ReceivedFile
{
    int type = 0;
    int bank = 0;
    int zone = 0;
    int channel = -1;                    // two-channel cabinet and impulse headers only
    int versionMajor = -1, versionMinor = -1; // Halvo firmware headers only
    juce::String name;                   // two-channel firmware headers only (10 bytes)
    std::vector<std::uint8_t> data;
};

/** The unit's side of a file transfer: the header (and its continuations), the 60-byte data
    reports and the end report, answered with the unit's statuses.

    - The complete header set is answered with [4, 112].
    - Single-channel units, and two-channel firmware (types 1 and 2): each data report is
      answered with [4, 112]; single-channel units add [8, 1, 5, percent, 100] whenever the
      percentage received changes.
    - Two-channel cabinets and impulses come in bursts: after every `holdEvery` data reports the
      unit asks for a pause with [4, 121] and releases the writer with [4, 112]; the report that
      completes the data is answered with [4, 112].
    - The end report completes the file ([4, 13] from the unit, which stores it) when every byte
      arrived and the image checks pass; otherwise the unit refuses it with [4, 113].
    - A header the unit cannot take (unknown type, bank or slot, size smaller than the header)
      is refused at once with [4, 113]. */
class FileReceiver
{
public:
    struct Limits
    {
        bool twoChannel = false;
        DeviceType deviceKind = DeviceType::pelka; // the Halvo's firmware header has a layout of its own
        int cabinetSlots = 32;
        int impulseBanks = 4;
        int holdEvery = 64;        // two-channel bursts; 0 = never hold
        bool verifyImages = true;
    };

    explicit FileReceiver(const Limits& limits) : limits(limits) {}

    void setLimits(const Limits& l) { limits = l; }

    /** Takes a 0x6E report: a new header, or the continuation of the current one. */
    std::vector<UsbReport> takeHeader(const UsbReport& report);
    /** Takes a 0x6F report. */
    std::vector<UsbReport> takeData(const UsbReport& report);
    /** Takes a 0x70 report; a complete, valid file is handed out through `completed`. */
    std::vector<UsbReport> takeEnd(std::optional<ReceivedFile>& completed);

    bool isActive() const noexcept { return state != State::idle; }
    /** Data reports of the current transfer so far. */
    int dataReportsReceived() const noexcept { return dataReports; }
    /** Why the last transfer was refused (empty when it was not). */
    juce::String getLastRefusal() const { return lastRefusal; }

    void reset();

private:
    enum class State { idle, header, data };

    std::vector<UsbReport> refuse(const juce::String& why);
    bool validateHeader(juce::String& why) const;

    Limits limits;
    State state = State::idle;
    ReceivedFile file;
    int size = 0;
    int headerBytes = 0;       // header bytes expected in the header phase
    int continuationsLeft = 0;
    int dataReports = 0;
    int sinceAcknowledgement = 0;
    int lastPercent = -1;
    juce::String lastRefusal;
};
} // namespace zavori
